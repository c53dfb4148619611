#pragma once
#include "qmlexport.h"

#include <vector>

class moFabRouteCompFactory_c;
class moFabricatedRoute_c;
class sgPointHandle;

// The ids of the route points where the route segments a fitting joins (in
// its default configuration) meet it; the connection is the route point the
// fitting was reached at.
QMLAPI std::vector<int> GetConnectedRouteSegmentFromDefaultConfig(moFabricatedRoute_c* route,
                                                                  const sgPointHandle* connection,
                                                                  moFabRouteCompFactory_c* reference);
