#pragma once
#include "ui/uiMode.h"

// The mode of the repair command: the right button steps like Tab; the left
// button, while the repair's message page is up, is the page's OK.
class QMLAPI rtuiRepairRouteMode_c : public uiMode_c {
    DECLARE_DYNAMIC(rtuiRepairRouteMode_c)
public:
    int onLButtonDown(uiBaseView_c* view, int x, int y) override;
    int onRButtonDown(uiBaseView_c* view, int x, int y) override;
};
