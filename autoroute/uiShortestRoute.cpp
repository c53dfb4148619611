/*
 * Hands both documents to the base class, or neither; no routing happens here.
 */
#include "autoroute/uiShortestRoute.h"

uiShortestRoute::uiShortestRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiAutoRouteGenerator(assemblyDoc, routeDoc) {}

uiShortestRoute::uiShortestRoute() = default;

uiShortestRoute::~uiShortestRoute() = default;
