#pragma once
#include "qmlexport.h"

class moModel_c;
class sgSketch;

// The route sketch a route sub-assembly keeps of its electrical route after
// a rebuild, to show the route while it is not edited. Null until stored;
// the assembly forgets it when it goes.
QMLAPI void moStoreRouteAssemblySketch(const moModel_c* routeAssembly, sgSketch* sketch);
QMLAPI sgSketch* moStoredRouteAssemblySketch(const moModel_c* routeAssembly);
QMLAPI void moForgetRouteAssemblySketch(const moModel_c* routeAssembly);
