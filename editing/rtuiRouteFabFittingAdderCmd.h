#pragma once
#include "sketch/sgPointHandle.h"
#include "ui/uiBaseCommand.h"

#include <memory>

class uiAssemblyDoc_c;
class uiDropObject_c;
class uiRoutingDropAligner_c;

// Orients a fitting dropped at a picked route sketch point: the drop
// aligner's orientations are shown one after another with Tab and Enter
// commits the one on show; a fitting with one way to lie is committed at
// once. The application's drop object goes when the command ends.
class QMLAPI rtuiRouteFabFittingAdderCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(rtuiRouteFabFittingAdderCmd_c)
public:
    rtuiRouteFabFittingAdderCmd_c(uiAssemblyDoc_c* top, uiDropObject_c* drop, const sgPointHandle* point);
    ~rtuiRouteFabFittingAdderCmd_c() override;

    uiDropObject_c* getDropObject() const { return m_drop; }
    int getOrientationCount() const;
    int getCurrentOrientation() const { return m_current; }

    int iRun() override;
    void iDone() override;
    void iAbort() override;
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

private:
    uiAssemblyDoc_c* m_top;
    uiDropObject_c* m_drop;  // the application's
    sgPointHandle m_point;
    std::unique_ptr<uiRoutingDropAligner_c> m_aligner;
    int m_current = 0;
};
