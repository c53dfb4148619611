/*
 * Makes a new generator on each call and keeps no pointer to it, so it is the caller's to delete.
 * The flexible one can be refused with null, also when there is no route document to ask for the
 * route type.
 */
#include "autoroute/uiCircRouteFactory.h"
#include "autoroute/uiCircFlexRoute.h"
#include "autoroute/uiCircOrthRoute.h"
#include "autoroute/uiCircShortestRoute.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moRouteType.h"

uiCircRouteFactory::uiCircRouteFactory(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiAutoRouteFactory(assemblyDoc, routeDoc) {}

uiCircRouteFactory::~uiCircRouteFactory() = default;

uiAutoRouteGenerator* uiCircRouteFactory::getOrthRoute() {
    return new uiCircOrthRoute(assemblyDoc, routeDoc);
}

uiAutoRouteGenerator* uiCircRouteFactory::getFlexRoute() {
    // Pipes do not bend freely.
    if (!routeDoc || routeDoc->getRouteTypeForSketchEntity(nullptr) == moRoutePiping) return nullptr;
    return new uiCircFlexRoute(assemblyDoc, routeDoc);
}

uiAutoRouteGenerator* uiCircRouteFactory::getShortestRoute() {
    return new uiCircShortestRoute();
}
