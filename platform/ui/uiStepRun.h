#pragma once

// An undo or redo step of a document's undo stack or redo list, running.
// A step may wait on a page whose messages close the document: the list
// goes with it, and so does the step. The list asks the run afterwards and,
// when it went, touches nothing of itself or of the step.
class uiStepRun_c {
public:
    explicit uiStepRun_c(const void* list);
    ~uiStepRun_c();
    uiStepRun_c(const uiStepRun_c&) = delete;
    uiStepRun_c& operator=(const uiStepRun_c&) = delete;

    bool listGone() const { return m_gone; }
    // Whether the list of the innermost run went: a step that runs other
    // steps in turn stops after the one that closed its document.
    static bool innermostListGone();
    // From a list's destructor: its runs learn that it went.
    static void listFreed(const void* list);

private:
    const void* m_list;
    bool m_gone = false;
    uiStepRun_c* m_outer;
};
