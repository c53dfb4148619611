/*
 * Each call builds a new generator on the factory's documents and keeps no pointer, so the caller
 * must free it.
 */
#include "autoroute/uiRectRouteFactory.h"
#include "autoroute/uiRectFlexRoute.h"

uiRectRouteFactory::uiRectRouteFactory(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiAutoRouteFactory(assemblyDoc, routeDoc) {}

uiRectRouteFactory::~uiRectRouteFactory() = default;

uiAutoRouteGenerator* uiRectRouteFactory::getFlexRoute() {
    return new uiRectFlexRoute(assemblyDoc, routeDoc);
}
