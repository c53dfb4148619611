/*
 * Chooses the factory for a route document by its route type and, for electrical routes, its
 * subtype. The base class answers null for each kind of route, so a derived factory needs to
 * override only the kinds it offers.
 */
#include "autoroute/uiAutoRouteFactory.h"
#include "autoroute/uiCircRouteFactory.h"
#include "autoroute/uiRectRouteFactory.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moRouteType.h"

uiAutoRouteFactory::uiAutoRouteFactory(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : assemblyDoc(assemblyDoc), routeDoc(routeDoc) {}

uiAutoRouteFactory::~uiAutoRouteFactory() = default;

uiAutoRouteGenerator* uiAutoRouteFactory::getOrthRoute() {
    return nullptr;
}
uiAutoRouteGenerator* uiAutoRouteFactory::getFlexRoute() {
    return nullptr;
}
uiAutoRouteGenerator* uiAutoRouteFactory::getShortestRoute() {
    return nullptr;
}

uiAutoRouteFactory* makeAutoRouteFactory(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc) {
    // A route document without a route model is a piping route.
    int type = routeDoc ? routeDoc->getRouteTypeForSketchEntity(nullptr) : moRoutePiping;
    if (type == moRouteAny) return nullptr;
    // routeDoc isn't null in here, as a missing document counts as piping. Electrical routes that
    // aren't ribbons fall through to the round section.
    if (type == moRouteElectrical) {
        int subType = routeDoc->getRouteSubTypeForSketchEntity(nullptr);
        if (moIsRibbonSubType(subType)) return new uiRectRouteFactory(assemblyDoc, routeDoc);
    }
    return new uiCircRouteFactory(assemblyDoc, routeDoc);
}
