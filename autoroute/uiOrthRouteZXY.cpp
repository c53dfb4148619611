/*
 * Gives the base its axis order: offset (1, 2, 3) turns at (0, 0, 3), then (1, 0, 3).
 */
#include "autoroute/uiOrthRouteZXY.h"

uiOrthRouteZXY::uiOrthRouteZXY(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiCircOrthRoute(assemblyDoc, routeDoc) {}

uiOrthRouteZXY::~uiOrthRouteZXY() = default;

int uiOrthRouteZXY::getIntermediatePoints() {
    return layCorners(2, 0, 1);
}
