#pragma once
#include "addin/rtuiApiToolbar.h"

// The command group of the main routing group: the route-type toolbar toggles.
class rtuiRoutingMainToolbar_c : public rtuiApiToolbar_c {
    DECLARE_DYNAMIC(rtuiRoutingMainToolbar_c)
public:
    explicit rtuiRoutingMainToolbar_c(IQmlApp* app) : rtuiApiToolbar_c(app) {}
    int getTitleId() const override { return 24262; }
    int getGroupUserId() const override { return 59544; }
    int getDescriptionId() const override { return 21115; }
    int getPosition() override;
    int addCommandItems(ICommandGroup* group) override;
};
