#pragma once
#include "afx/CString.h"
#include "routing/moRouteType.h"

class uiModelDoc_c;

// The shared guards of the command state methods. Each reads the host's
// current state: the active document, its edit target, the route sketch in
// edit, the property page that is up and the route-type cache.

// Route kinds are moRouteType_e values; no route kind at all is this.
constexpr int routeKindNone = -1;

int isRoutingCommandAvailable();
int isDocModifyBlocked(uiModelDoc_c* doc);
int isDocLockedForRouting(int strict);
int isEditingShrinkWrapSubassembly();
// Out (may be null) receives the kind of the edited route, -1 when no kind
// test answers.
int getEditedRouteType(int* out);
// As above, and the edited route's sketch is the sketch in progress.
int getSketchEditedRouteType(int* out);
int isFlattenedRouteEdited();
int passesElectricalRouteCheck();
int isElectricalRouteSketchEdited();
int isElectricalRouteSketchReady();
int isEditTargetUnlocked();
int isRibbonCableRouteActive(uiModelDoc_c* doc);
CString getEditTargetUniqId(uiModelDoc_c* doc);
int getActiveRoutePageId();
int isRouteTypeAvailable(int type, int checkEditedRoute, int altType);
int canStartNewRoute();
int routePropertiesState(int kind);
