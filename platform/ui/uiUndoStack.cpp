#include "ui/uiUndoStack.h"
#include "log/hostLog.h"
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
}

int uiUndoStack_c::pop() {
    if (m_steps.empty()) return 0;
    uiUndoObject_c* u = m_steps.back();
    m_steps.pop_back();
    u->undo();
    if (uiUndoObject_c* mates = u->getAttachedMateUndo()) mates->undo();
    delete u;
    hostLogLine("undo popped");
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

void uiUndoStack_c::clear() {
    for (auto* u : m_steps) delete u;
    m_steps.clear();
}
