#pragma once
#include "ui/uiUndoObject.h"

#include <memory>
#include <vector>

class moMateNGeoms_c;
class moModel_c;

// The undo of mate changes in an assembly: the assembly's mates as they
// were when it was made, put back on undo.
class QMLAPI uiAsmMateUndoObject_c : public uiUndoObject_c {
    DECLARE_DYNAMIC(uiAsmMateUndoObject_c)
public:
    // The model must outlive the object (the document's own model does).
    uiAsmMateUndoObject_c(moModel_c* assembly, const CString& name);
    ~uiAsmMateUndoObject_c() override;
    int undo() override;
    // The assembly's mates as they are now, put back by its undo: what a
    // redo of the step the object hangs on makes again.
    uiUndoObject_c* makeCounterpart() override;
    // Set by the step the object hangs on once its changes are complete.
    int m_result = 0;

private:
    moModel_c* m_assembly;
    std::vector<std::shared_ptr<moMateNGeoms_c>> m_mates;
};
