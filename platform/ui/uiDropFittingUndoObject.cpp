#include "ui/uiDropFittingUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(uiDropFittingUndoObject_c, skUndoObject)

uiDropFittingUndoObject_c::uiDropFittingUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch, moModel_c* model,
                                                     const CString& name)
    : skUndoObject(doc, sketch, name, 0, nullptr, 1), m_model(model) {}

int uiDropFittingUndoObject_c::undo() {
    // The fitting records go back first: none of them names a component
    // that is about to be freed.
    int done = skUndoObject::undo();
    moComponent_c* c = m_dropped;
    m_dropped = nullptr;
    if (!m_model || !c || !m_model->removeComponent(c)) return done;
    // Folders of the document that filed it (a spool) let it go too.
    if (moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr)
        for (moFtrFolder_c* f : own->getFeatureFolders()) f->removeComponent(c);
    hostLogLine("component removed " + toUtf8(c->name().str()));
    delete c;
    return done;
}
