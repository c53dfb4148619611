#pragma once
#include "ui/uiUndoObject.h"

class uiModelDoc_c;

// The undo step of renaming a component of a document's model. The
// component is found by its name when undone (a rebuild between may have
// made it again), so a step outlives the object it named.
class QMLAPI uiRenameComponentUndoObject_c : public uiUndoObject_c {
    DECLARE_DYNAMIC(uiRenameComponentUndoObject_c)
public:
    uiRenameComponentUndoObject_c(uiModelDoc_c* doc, const CString& oldName, const CString& newName);
    // Gives the component named newName its old name again, logged as
    // "component renamed NEW to OLD"; 0 when no component has that name.
    int undo() override;
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;

private:
    uiModelDoc_c* m_doc;
    CString m_old, m_new;
};
