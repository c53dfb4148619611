#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

#include <memory>

// One undo step. Subclasses restore what the step changed (a sketch snapshot
// is enough). The undo stack owns the objects pushed onto it.
class QMLAPI uiUndoObject_c : public CObject {
    DECLARE_DYNAMIC(uiUndoObject_c)
public:
    explicit uiUndoObject_c(const CString& name) : m_name(name) {}
    // An undo step named by a string id takes the text after its first line
    // break (the text before it is the command's title).
    static CString nameOfString(int id);
    const CString& getName() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    // Restores the state before the step; answers 1 when it did.
    virtual int undo() { return 1; }
    // Makes the step again after its undo; answers 1 when it did. Steps that
    // cannot be redone answer 0.
    virtual int redo() { return 0; }
    // 1 when the step is made again after its undo by its own redo() (its
    // undo leaves its redo step); 0 for a step whose undo ends what can be
    // redone.
    virtual int isRedoSupported() const { return 0; }
    // A mate undo hung on the step (taken): the stack undoes it right after
    // the step and frees it with the step.
    void setAttachedMateUndo(uiUndoObject_c* mateUndo) { m_attachedMateUndo.reset(mateUndo); }
    uiUndoObject_c* getAttachedMateUndo() const { return m_attachedMateUndo.get(); }

private:
    CString m_name;
    std::shared_ptr<uiUndoObject_c> m_attachedMateUndo;
};
