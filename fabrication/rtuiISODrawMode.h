#pragma once
#include "ui/uiMode.h"

// The mode of the isometric-drawing command: keys go to the command, the
// mouse and the drawing hooks do nothing.
class QMLAPI rtuiISODrawMode_c : public uiMode_c {
    DECLARE_DYNAMIC(rtuiISODrawMode_c)
public:
    rtuiISODrawMode_c() = default;
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    int onLButtonDown(uiBaseView_c*, int, int) override { return 0; }
    int onRButtonDown(uiBaseView_c*, int, int) override { return 0; }
    int onMouseMove(uiBaseView_c*, int, int) override { return 0; }
};
