/*
 * Gives the base its axis order: offset (1, 2, 3) turns at (1, 0, 0), then (1, 0, 3).
 */
#include "autoroute/uiOrthRouteXZY.h"

uiOrthRouteXZY::uiOrthRouteXZY(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiCircOrthRoute(assemblyDoc, routeDoc) {}

uiOrthRouteXZY::~uiOrthRouteXZY() = default;

int uiOrthRouteXZY::getIntermediatePoints() {
    return layCorners(0, 2, 1);
}
