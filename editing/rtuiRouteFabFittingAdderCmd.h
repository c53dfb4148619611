#pragma once
#include "ui/uiCommand.h"

class sgEntHandle;
class sgPointHandle;
class uiDropObject_c;
class uiModelDoc_c;

// Orients a library fitting while it is added at a picked route sketch
// point: the drop object shows the part, Tab (or the right button) steps
// it to its next orientation, Enter or the left button commits it, and an
// abort takes the preview away. A part with fewer than two orientations is
// committed at once. While it runs the document's modify block is pushed.
// The drop object is the command's from construction on; a command whose
// construction found nothing to orient aborted itself and let it go
// (getDropObject null): its maker then frees the command.
class QMLAPI rtuiRouteFabFittingAdderCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiRouteFabFittingAdderCmd_c)
public:
    rtuiRouteFabFittingAdderCmd_c(uiModelDoc_c* document, uiDropObject_c* drop, sgEntHandle* picked);
    ~rtuiRouteFabFittingAdderCmd_c() override;

    uiDropObject_c* getDropObject() const { return m_drop; }
    int isAbortable() const { return m_abortable; }
    // The constructor ended the command; its maker frees it.
    int endedAtConstruction() const { return m_endedEarly; }

    int iRun() override { return 1; }
    void iDone() override;
    void iAbort() override;
    // 0 without drop object, view or picked point; keys that come while
    // the drop is committed are ignored.
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

private:
    void popBlock();
    void releaseDrop();
    int m_committing = 0;
    int m_abortable = 1;
    sgPointHandle* m_picked = nullptr;  // owned clone of the picked point
    uiDropObject_c* m_drop;             // owned; the application's drop object
    int m_blockPushed = 0;
    int m_endedEarly = 0;
};
