#pragma once
#include "ui/uiCommand.h"

// Starts an isometric drawing of the route being edited: tubing (mode 1) or
// piping (mode 2). The drawing is made by the route-function library; with
// no route edited the route-selecting command goes to the active view
// instead, so the user picks a route first.
class QMLAPI rtuiISODrawCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiISODrawCmd_c)
public:
    enum mode_e { modeTubing = 1, modePiping = 2 };
    rtuiISODrawCmd_c(uiModelDoc_c* doc, int mode);
    int getIsoMode() const { return m_mode; }

    int iRun() override;
    int abortCommandWithESC() override;
    int onKeyDown(unsigned, unsigned, unsigned) override { return 1; }

private:
    int m_mode;
};
