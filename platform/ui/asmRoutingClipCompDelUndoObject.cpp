#include "ui/asmRoutingClipCompDelUndoObject.h"
#include "ui/skUndoObject.h"

IMPLEMENT_DYNAMIC(asmRoutingClipCompDelUndoObject, uiUndoObject_c)

asmRoutingClipCompDelUndoObject::asmRoutingClipCompDelUndoObject(const CString& name) : uiUndoObject_c(name) {}

asmRoutingClipCompDelUndoObject::~asmRoutingClipCompDelUndoObject() {
    delete m_sketchUndo;
}

void asmRoutingClipCompDelUndoObject::setSketchUndoObj(skUndoObject* undo) {
    if (undo == m_sketchUndo) return;
    delete m_sketchUndo;
    m_sketchUndo = undo;
}

int asmRoutingClipCompDelUndoObject::undo() {
    return m_sketchUndo ? m_sketchUndo->undo() : 1;
}
