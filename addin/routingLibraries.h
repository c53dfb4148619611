#pragma once
#include "qmlexport.h"

class uiModelDoc_c;
class moModel_c;

// Calls into qmlRTU and the route-type cache of the active assembly.

// Finds qmlRTU among the loaded modules (without loading it) and calls the
// export by name with the argument; 0 when the library or export is missing.
// The command road: a missing export shows message 10820, once per name.
// Exported so the host (and its tests) can reach it by name like any export.
QML_EXTERN_C int callRoutingUIExport(const char* name, void* arg);
// The state-poll road: the same call, never a message.
int askRoutingUIExport(const char* name, void* arg);
int isDuctingRouteActive(uiModelDoc_c* doc);
int isSpecialDuctingRoute(uiModelDoc_c* doc);
int isRouteTypeCached(int type);
void refreshRouteTypeCache(moModel_c* model, int clear);
const int* routeTypeCacheData(int* count);
// Disconnects and withdraws the route-function bridge.
void shutdownRouteFunction();
