#include "ui/uiUndoStack.h"
#include "app/messageBox.h"
#include "log/hostLog.h"
#include "log/qmlAssert.h"
#include "resources/stringTable.h"
#include "ui/uiRedoList.h"
#include "ui/uiStepRun.h"
#include "ui/uiUndoObject.h"

namespace {
constexpr int kMsgStepNotUndone = 90006;
}  // namespace

uiUndoStack_c::~uiUndoStack_c() {
    uiStepRun_c::listFreed(this);
    clear();
}

void uiUndoStack_c::push(uiUndoObject_c* u) {
    if (!u) return;
    // The stack owns its steps: one pushed twice would be undone and freed
    // twice.
    QML_ASSERT(m_steps.empty() || m_steps.back() != u, "an undo step is pushed once");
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
    const int redoable = u->isRedoSupported();
    // The state the undo leaves is what a redo makes again, its mates with it.
    uiUndoObject_c* forward = redoable && m_redo ? u->makeCounterpart() : nullptr;
    uiUndoObject_c* mates = u->getAttachedMateUndo();
    if (forward && mates) forward->setAttachedMateUndo(mates->makeCounterpart());
    uiStepRun_c run(this);
    const int undone = u->undo();
    if (run.listGone()) {
        // The step closed the document: the stack and the step went with it.
        delete forward;
        return 0;
    }
    if (!undone) {
        // The step stays where it was and nothing new can be redone: the
        // designer is told, and the next undo tries the same step again.
        delete forward;
        hostLogLine("undo failed " + toUtf8(u->getName().str()));
        ui_MessageBox(ut_FormatString1(kMsgStepNotUndone, u->getName()), MB_ICONEXCLAMATION);
        return 0;
    }
    if (mates) mates->undo();
    // What follows takes the step off the top and frees it: an undo that
    // pushed or took off steps of its own would leave it freed on the stack.
    QML_ASSERT(!m_steps.empty() && m_steps.back() == u, "an undo leaves the steps below it as they were");
    m_steps.pop_back();
    const CString name = u->getName();
    delete u;
    hostLogLine("undo popped");
    // Steps undone before one that cannot be redone cannot be made again
    // past it; its place on the redo list refuses with its name.
    if (!redoable && m_redo) m_redo->clear();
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
