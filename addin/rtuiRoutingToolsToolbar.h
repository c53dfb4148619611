/*
 * Gives the shared toolbar code the routing tools group's ids; title id 30434 is also the key to
 * its icon resources in toolbarIcons.cpp.
 */
#pragma once
#include "addin/rtuiApiToolbar.h"

// The command group of the routing tools.
class rtuiRoutingToolsToolbar_c : public rtuiApiToolbar_c {
    DECLARE_DYNAMIC(rtuiRoutingToolsToolbar_c)
public:
    explicit rtuiRoutingToolsToolbar_c(IQmlApp* app) : rtuiApiToolbar_c(app) {}
    int getTitleId() const override { return 30434; }
    int getGroupUserId() const override { return 59545; }
    int getDescriptionId() const override { return 21122; }
    int addCommandItems(ICommandGroup* group) override;
};
