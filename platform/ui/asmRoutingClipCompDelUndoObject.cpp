/*
 * Holds two owned objects for one undo step, the sketch step and the component taken out of its
 * model, and frees in the destructor whichever it still has. Undoing hands the component to the
 * model and clears m_comp, so makeCounterpart has to run before undo; afterwards it answers null.
 */
#include "ui/asmRoutingClipCompDelUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "ui/skUndoObject.h"
#include "ui/uiDropFittingUndoObject.h"

IMPLEMENT_DYNAMIC(asmRoutingClipCompDelUndoObject, uiUndoObject_c)

asmRoutingClipCompDelUndoObject::asmRoutingClipCompDelUndoObject(const CString& name) : uiUndoObject_c(name) {}

asmRoutingClipCompDelUndoObject::~asmRoutingClipCompDelUndoObject() {
    delete m_sketchUndo;
    delete m_comp;
}

void asmRoutingClipCompDelUndoObject::setSketchUndoObj(skUndoObject* undo) {
    // The same pointer handed over twice must not be freed, as it is the one still held.
    if (undo == m_sketchUndo) return;
    delete m_sketchUndo;
    m_sketchUndo = undo;
}

void asmRoutingClipCompDelUndoObject::keepComponent(moModel_c* model, moComponent_c* comp) {
    if (comp == m_comp) return;
    delete m_comp;
    m_model = model;
    m_comp = comp;
}

int asmRoutingClipCompDelUndoObject::undo() {
    const int done = m_sketchUndo ? m_sketchUndo->undo() : 1;
    if (m_comp && m_model) {
        m_model->addComponent(m_comp);
        hostLogLine("component restored " + toUtf8(m_comp->name().str()));
        // The model has the component now; clearing the pointer keeps the destructor from deleting
        // it.
        m_comp = nullptr;
    }
    return done;
}

uiUndoObject_c* asmRoutingClipCompDelUndoObject::makeCounterpart() {
    if (!isRedoSupported() || !m_sketchUndo->getSketch()) return nullptr;
    return uiDropFittingUndoObject_c::removalOf(m_sketchUndo->getDocument(), m_sketchUndo->getSketch(), m_model, m_comp,
                                                getName());
}
