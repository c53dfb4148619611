/*
 * Gives the shared toolbar code the user-defined route group's ids; title id 29778 is also the key
 * under which toolbarIcons.cpp finds its icon resources.
 */
#pragma once
#include "addin/rtuiApiToolbar.h"

// The command group of the user-defined route commands.
class rtuiUserDefinedRouteToolbar_c : public rtuiApiToolbar_c {
    DECLARE_DYNAMIC(rtuiUserDefinedRouteToolbar_c)
public:
    explicit rtuiUserDefinedRouteToolbar_c(IQmlApp* app) : rtuiApiToolbar_c(app) {}
    int getTitleId() const override { return 29778; }
    int getGroupUserId() const override { return 59549; }
    int getDescriptionId() const override { return 29772; }
    int addCommandItems(ICommandGroup* group) override;
};
