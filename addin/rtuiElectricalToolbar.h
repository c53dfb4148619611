/*
 * Gives the shared toolbar code the electrical group's ids; title id 24281 is also the key under
 * which toolbarIcons.cpp finds the group's icon resources.
 */
#pragma once
#include "addin/rtuiApiToolbar.h"

// The command group of the electrical route commands.
class rtuiElectricalToolbar_c : public rtuiApiToolbar_c {
    DECLARE_DYNAMIC(rtuiElectricalToolbar_c)
public:
    explicit rtuiElectricalToolbar_c(IQmlApp* app) : rtuiApiToolbar_c(app) {}
    int getTitleId() const override { return 24281; }
    int getGroupUserId() const override { return 59548; }
    int getDescriptionId() const override { return 21120; }
    int addCommandItems(ICommandGroup* group) override;
};
