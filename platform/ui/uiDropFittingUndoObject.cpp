#include "ui/uiDropFittingUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(uiDropFittingUndoObject_c, skUndoObject)

struct uiDropFittingUndoObject_c::held_s {
    moComponent_c* comp = nullptr;
    bool out = false;  // taken out of its model: owned here
    ~held_s() {
        if (out) delete comp;
    }
};

uiDropFittingUndoObject_c::uiDropFittingUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch, moModel_c* model,
                                                     const CString& name)
    : skUndoObject(doc, sketch, name, 0, nullptr, 1), m_model(model) {}

void uiDropFittingUndoObject_c::setDropped(moComponent_c* comp) {
    m_held = std::make_shared<held_s>();
    m_held->comp = comp;
}

uiUndoObject_c* uiDropFittingUndoObject_c::makeCounterpart() {
    auto* c = new uiDropFittingUndoObject_c(getDocument(), getSketch(), m_model, getName());
    c->holdCopyOfSketch();
    c->m_held = m_held;
    c->m_putsBack = !m_putsBack;
    return c;
}

int uiDropFittingUndoObject_c::undo() {
    // The fitting records go back first: none of them names a component
    // that is about to be taken out.
    int done = skUndoObject::undo();
    moComponent_c* c = m_held ? m_held->comp : nullptr;
    if (!m_model || !c) return done;
    if (m_putsBack) {
        if (!m_held->out) return done;
        m_model->addComponent(c);
        m_held->out = false;
        hostLogLine("component restored " + toUtf8(c->name().str()));
        return done;
    }
    if (m_held->out || !m_model->removeComponent(c)) return done;
    m_held->out = true;
    // Folders of the document that filed it (a spool) let it go too.
    if (moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr)
        for (moFtrFolder_c* f : own->getFeatureFolders()) f->removeComponent(c);
    hostLogLine("component removed " + toUtf8(c->name().str()));
    return done;
}
