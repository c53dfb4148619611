#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

class uiUndoObject_c;
class uiUndoStack_c;

// A document's redo steps, newest last: what an undo leaves to be made
// again. Pushing and popping are logged as "redo pushed <name>" and
// "redo popped".
class QMLAPI uiRedoList_c {
public:
    uiRedoList_c() = default;
    ~uiRedoList_c();
    uiRedoList_c(const uiRedoList_c&) = delete;
    uiRedoList_c& operator=(const uiRedoList_c&) = delete;

    // Takes ownership.
    void push(uiUndoObject_c* u);
    // The place of an undone step that cannot be made again: its redo
    // refuses, changing nothing.
    void pushRefusal(const CString& stepName);
    // The newest step, or null.
    const uiUndoObject_c* top() const { return m_steps.empty() ? nullptr : m_steps.back(); }
    // Redoes and frees the newest step; answers what its redo answered, 0
    // when there is none or when the step closed the document. A step with
    // a counterpart leaves it on the document's undo stack.
    int pop();
    void setUndoStack(uiUndoStack_c* undo) { m_undo = undo; }
    int size() const { return static_cast<int>(m_steps.size()); }
    void clear();
    // While a redo runs, the steps it pushes onto the undo stack keep the
    // list (a new step of the user's clears it).
    int isRedoing() const { return m_redoing; }

private:
    std::vector<uiUndoObject_c*> m_steps;
    int m_redoing = 0;
    uiUndoStack_c* m_undo = nullptr;  // not owned
};
