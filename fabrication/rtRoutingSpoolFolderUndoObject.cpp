#include "fabrication/rtRoutingSpoolFolderUndoObject.h"
#include "fabrication/spoolFolderSnapshot.h"
#include "log/hostLog.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoStack.h"

IMPLEMENT_DYNAMIC(rtRoutingSpoolFolderUndoObject, uiUndoObject_c)

rtRoutingSpoolFolderUndoObject::rtRoutingSpoolFolderUndoObject(uiModelDoc_c* doc, moModel_c* model,
                                                               uiUndoObject_c* inner, const CString& name)
    : uiUndoObject_c(name), m_doc(doc), innerUndo(inner), folderModel(model) {
    if (model) visualSnapshot = std::make_unique<spoolFolderSnapshot_c>(model);
}

rtRoutingSpoolFolderUndoObject::~rtRoutingSpoolFolderUndoObject() = default;

int rtRoutingSpoolFolderUndoObject::undo() {
    // The folders as they are now are what a redo puts back.
    if (m_doc) m_doc->getRedoList()->push(new rtRoutingSpoolFolderUndoObject(m_doc, folderModel, nullptr, getName()));
    int done = 0;
    if (innerUndo) done = innerUndo->undo();
    if (visualSnapshot) {
        visualSnapshot->restore();
        done = 1;
    }
    if (m_doc) hostLogLine("feature tree rebuilt");
    return done;
}

int rtRoutingSpoolFolderUndoObject::redo() {
    if (m_doc) m_doc->getUndoStack()->push(new rtRoutingSpoolFolderUndoObject(m_doc, folderModel, nullptr, getName()));
    int done = 0;
    if (innerUndo) done = innerUndo->redo();
    // The folder change itself is made again, not only its display.
    if (visualSnapshot) {
        visualSnapshot->restore();
        done = 1;
    }
    if (m_doc) hostLogLine("feature tree rebuilt");
    return done;
}
