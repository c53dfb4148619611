#pragma once
#include "qmlexport.h"

#include <vector>

class uiUndoObject_c;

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
    // Redoes and frees the newest step; answers what its redo answered, 0
    // when there is none.
    int pop();
    int size() const { return static_cast<int>(m_steps.size()); }
    void clear();

private:
    std::vector<uiUndoObject_c*> m_steps;
};
