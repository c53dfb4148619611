/*
 * Gives the shared toolbar code the tubing group's ids; title id 30629 is also the key under which
 * toolbarIcons.cpp finds the group's icon resources.
 */
#pragma once
#include "addin/rtuiApiToolbar.h"

// The command group of the tubing commands.
class rtuiTubingToolbar_c : public rtuiApiToolbar_c {
    DECLARE_DYNAMIC(rtuiTubingToolbar_c)
public:
    explicit rtuiTubingToolbar_c(IQmlApp* app) : rtuiApiToolbar_c(app) {}
    int getTitleId() const override { return 30629; }
    int getGroupUserId() const override { return 59547; }
    int getDescriptionId() const override { return 21119; }
    int addCommandItems(ICommandGroup* group) override;
};
