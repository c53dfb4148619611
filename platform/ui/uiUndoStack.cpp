#include "ui/uiUndoStack.h"
#include "log/hostLog.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoObject.h"

uiUndoStack_c::~uiUndoStack_c() {
    clear();
}

void uiUndoStack_c::push(uiUndoObject_c* u) {
    if (!u) return;
    if (m_notSupported > 0) {
        hostLogLine("undo not recorded " + toUtf8(u->getName().str()));
        delete u;
        return;
    }
    m_steps.push_back(u);
    hostLogLine("undo pushed " + toUtf8(u->getName().str()));
    if (m_redo && !m_redo->isRedoing()) m_redo->clear();
}

int uiUndoStack_c::pop() {
    if (m_steps.empty()) return 0;
    uiUndoObject_c* u = m_steps.back();
    m_steps.pop_back();
    // Steps undone before one that cannot be redone cannot be made again
    // past it; its place on the redo list refuses with its name.
    const int redoable = u->isRedoSupported();
    if (!redoable && m_redo) m_redo->clear();
    // The state the undo leaves is what a redo makes again.
    uiUndoObject_c* forward = redoable && m_redo ? u->makeCounterpart() : nullptr;
    u->undo();
    if (uiUndoObject_c* mates = u->getAttachedMateUndo()) mates->undo();
    const CString name = u->getName();
    delete u;
    hostLogLine("undo popped");
    if (forward) m_redo->push(forward);
    if (!redoable && m_redo) m_redo->pushRefusal(name);
    return 1;
}

int uiUndoStack_c::discardTop() {
    if (m_steps.empty()) return 0;
    uiUndoObject_c* u = m_steps.back();
    m_steps.pop_back();
    hostLogLine("undo discarded " + toUtf8(u->getName().str()));
    delete u;
    return 1;
}

uiUndoObject_c* uiUndoStack_c::takeTop() {
    if (m_steps.empty()) return nullptr;
    uiUndoObject_c* u = m_steps.back();
    m_steps.pop_back();
    hostLogLine("undo taken " + toUtf8(u->getName().str()));
    return u;
}

void uiUndoStack_c::clear() {
    for (auto* u : m_steps) delete u;
    m_steps.clear();
}
