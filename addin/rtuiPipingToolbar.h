/*
 * Gives the shared toolbar code the piping group's ids; title id 24282 is also the key under which
 * toolbarIcons.cpp finds the group's icon resources.
 */
#pragma once
#include "addin/rtuiApiToolbar.h"

// The command group of the piping commands.
class rtuiPipingToolbar_c : public rtuiApiToolbar_c {
    DECLARE_DYNAMIC(rtuiPipingToolbar_c)
public:
    explicit rtuiPipingToolbar_c(IQmlApp* app) : rtuiApiToolbar_c(app) {}
    int getTitleId() const override { return 24282; }
    int getGroupUserId() const override { return 59546; }
    int getDescriptionId() const override { return 21117; }
    int addCommandItems(ICommandGroup* group) override;
};
