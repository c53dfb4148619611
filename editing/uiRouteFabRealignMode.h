#pragma once
#include "ui/uiMode.h"

// The mode of the realign and fitting-adder commands: the left button
// finishes the command, the right button steps like Tab (flags 9999 mark a
// key the mode made up).
class QMLAPI uiRouteFabRealignMode_c : public uiMode_c {
    DECLARE_DYNAMIC(uiRouteFabRealignMode_c)
public:
    static constexpr unsigned kMadeUpKey = 9999;
    int onLButtonDown(uiBaseView_c* view, int x, int y) override;
    int onRButtonDown(uiBaseView_c* view, int x, int y) override;
};
