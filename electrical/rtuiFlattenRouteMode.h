#pragma once
#include "ui/uiMode.h"

// The mode of the flatten command: keys go to the command.
class QMLAPI rtuiFlattenRouteMode_c : public uiMode_c {
    DECLARE_DYNAMIC(rtuiFlattenRouteMode_c)
public:
    rtuiFlattenRouteMode_c() = default;
    ~rtuiFlattenRouteMode_c() override;
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
};
