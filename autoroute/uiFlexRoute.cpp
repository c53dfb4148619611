/*
 * Answers 1 to isFlexible for the spline generators derived from it.
 */
#include "autoroute/uiFlexRoute.h"

uiFlexRoute::uiFlexRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiAutoRouteGenerator(assemblyDoc, routeDoc) {}

uiFlexRoute::~uiFlexRoute() = default;

int uiFlexRoute::isFlexible() {
    return 1;
}
