#include "ui/uiRedoList.h"
#include "log/hostLog.h"
#include "ui/uiUndoObject.h"

uiRedoList_c::~uiRedoList_c() {
    clear();
}

void uiRedoList_c::push(uiUndoObject_c* u) {
    if (!u) return;
    m_steps.push_back(u);
    hostLogLine("redo pushed " + toUtf8(u->getName().str()));
}

int uiRedoList_c::pop() {
    if (m_steps.empty()) return 0;
    uiUndoObject_c* u = m_steps.back();
    m_steps.pop_back();
    const int done = u->redo();
    delete u;
    hostLogLine("redo popped");
    return done;
}

void uiRedoList_c::clear() {
    for (uiUndoObject_c* u : m_steps) delete u;
    m_steps.clear();
}
