#include "ui/uiRedoList.h"
#include "app/messageBox.h"
#include "log/hostLog.h"
#include "resources/stringTable.h"
#include "ui/uiStepRun.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"

namespace {
constexpr int kMsgStepNotRedone = 90007;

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
    uiStepRun_c::listFreed(this);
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
    // What the redo changes is what the next undo puts back, its mates with
    // it.
    uiUndoObject_c* back = m_undo ? u->makeCounterpart() : nullptr;
    uiUndoObject_c* mates = u->getAttachedMateUndo();
    if (back && mates) back->setAttachedMateUndo(mates->makeCounterpart());
    ++m_redoing;
    uiStepRun_c run(this);
    const int done = u->redo();
    if (run.listGone()) {
        // The step closed the document: the list, its undo stack and the
        // step went with it.
        delete back;
        return 0;
    }
    // A redo step's mates are the state after the step: put back by undo.
    if (done && mates) mates->undo();
    if (back && done) m_undo->push(back);
    else delete back;
    --m_redoing;
    if (!done) {
        // The step stays to be redone. The place of a step that cannot be
        // made again refuses by its nature, and whoever asked says so; any
        // other step failed.
        hostLogLine("redo failed " + toUtf8(u->getName().str()));
        if (u->isRedoSupported()) ui_MessageBox(ut_FormatString1(kMsgStepNotRedone, u->getName()), MB_ICONEXCLAMATION);
        return 0;
    }
    m_steps.pop_back();
    delete u;
    hostLogLine("redo popped");
    return done;
}

void uiRedoList_c::clear() {
    for (uiUndoObject_c* u : m_steps) delete u;
    m_steps.clear();
}
