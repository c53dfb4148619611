#pragma once
#include "qmlexport.h"

#include <vector>

class uiRedoList_c;
class uiUndoObject_c;

// A document's undo steps, newest last. Pushing and popping are logged as
// "undo pushed <name>" and "undo popped".
class QMLAPI uiUndoStack_c {
public:
    uiUndoStack_c() = default;
    ~uiUndoStack_c();
    uiUndoStack_c(const uiUndoStack_c&) = delete;
    uiUndoStack_c& operator=(const uiUndoStack_c&) = delete;

    // Takes ownership. A new step clears the document's redo list (a step
    // pushed while a redo runs does not).
    void push(uiUndoObject_c* u);
    // Undoes and frees the newest step; answers 0 when there is none. A step
    // that redoes leaves its own redo step; any other leaves a refusal.
    int pop();
    // The document's redo list that undone steps go to (not owned).
    void setRedoList(uiRedoList_c* redo) { m_redo = redo; }
    // The newest step without undoing it, or null.
    uiUndoObject_c* top() const { return m_steps.empty() ? nullptr : m_steps.back(); }
    int size() const { return static_cast<int>(m_steps.size()); }
    void clear();
    // Frees the newest step without undoing it; answers 0 when there is
    // none. Logged as "undo discarded <name>".
    int discardTop();
    // Takes the newest step off without undoing or freeing it (the caller
    // owns it from now on), so that steps can be joined into one; null when
    // there is none. Logged as "undo taken <name>".
    uiUndoObject_c* takeTop();
    // While an operation holds the list (uiUndoNotSupported_c), the steps
    // pushed meanwhile are not recorded: they are freed at once, logged as
    // "undo not recorded <name>".
    void holdNotSupported(int hold) { m_notSupported += hold ? 1 : -1; }
    int isNotSupportedHeld() const { return m_notSupported > 0; }

private:
    std::vector<uiUndoObject_c*> m_steps;
    int m_notSupported = 0;
    uiRedoList_c* m_redo = nullptr;
};
