/*
 * Gives the base its axis order: offset (1, 2, 3) turns at (0, 0, 3), then (0, 2, 3).
 */
#include "autoroute/uiOrthRouteZYX.h"

uiOrthRouteZYX::uiOrthRouteZYX(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiCircOrthRoute(assemblyDoc, routeDoc) {}

uiOrthRouteZYX::~uiOrthRouteZYX() = default;

int uiOrthRouteZYX::getIntermediatePoints() {
    return layCorners(2, 1, 0);
}
