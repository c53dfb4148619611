/*
 * Reverts a component rename by finding the component under its new name and restoring the old
 * one, on the model and in the document's storages.
 */
#include "ui/uiRenameComponentUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/suFileStorage.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(uiRenameComponentUndoObject_c, uiUndoObject_c)

uiRenameComponentUndoObject_c::uiRenameComponentUndoObject_c(uiModelDoc_c* doc, const CString& oldName,
                                                             const CString& newName)
    : uiUndoObject_c(L"Rename"), m_doc(doc), m_old(oldName), m_new(newName) {}

int uiRenameComponentUndoObject_c::undo() {
    moModel_c* m = m_doc ? m_doc->getModel() : nullptr;
    moComponent_c* comp = m ? m->findComponentByName(m_new) : nullptr;
    // Leaves before anything is logged or changed.
    if (!comp) return 0;
    hostLogLine("component renamed " + toUtf8(m_new.str()) + " to " + toUtf8(m_old.str()));
    comp->setName(m_old);
    suFileStorage::renameNode(&m_doc->storages(), m_new.str(), m_old.str());
    return 1;
}

uiUndoObject_c* uiRenameComponentUndoObject_c::makeCounterpart() {
    // For a rename of A to B, the counterpart holds B as old and A as new, so running it finds A
    // and names it B.
    return new uiRenameComponentUndoObject_c(m_doc, m_new, m_old);
}
