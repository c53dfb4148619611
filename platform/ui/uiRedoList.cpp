#include "ui/uiRedoList.h"
#include "log/hostLog.h"
#include "ui/uiUndoObject.h"

namespace {
// Stands for an undone step that cannot be redone.
class redoRefusal_c : public uiUndoObject_c {
public:
    explicit redoRefusal_c(const CString& name) : uiUndoObject_c(name) {}
    int redo() override { return 0; }
};
}  // namespace

void uiRedoList_c::pushRefusal(const CString& stepName) {
    push(new redoRefusal_c(stepName));
}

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
    ++m_redoing;
    const int done = u->redo();
    --m_redoing;
    delete u;
    hostLogLine("redo popped");
    return done;
}

void uiRedoList_c::clear() {
    for (uiUndoObject_c* u : m_steps) delete u;
    m_steps.clear();
}
