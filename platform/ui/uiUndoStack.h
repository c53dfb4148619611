#pragma once
#include "qmlexport.h"
#include <vector>

class uiUndoObject_c;

// A document's undo steps, newest last. Pushing and popping are logged as
// "undo pushed <name>" and "undo popped".
class QMLAPI uiUndoStack_c {
public:
    uiUndoStack_c() = default;
    ~uiUndoStack_c();
    uiUndoStack_c(const uiUndoStack_c&) = delete;
    uiUndoStack_c& operator=(const uiUndoStack_c&) = delete;

    // Takes ownership.
    void push(uiUndoObject_c* u);
    // Undoes and frees the newest step; answers 0 when there is none.
    int pop();
    // The newest step without undoing it, or null.
    uiUndoObject_c* top() const { return m_steps.empty() ? nullptr : m_steps.back(); }
    int size() const { return static_cast<int>(m_steps.size()); }
    void clear();

private:
    std::vector<uiUndoObject_c*> m_steps;
};
