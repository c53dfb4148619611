/*
 * Gives the base its axis order: offset (1, 2, 3) turns at (0, 2, 0), then (0, 2, 3).
 */
#include "autoroute/uiOrthRouteYZX.h"

uiOrthRouteYZX::uiOrthRouteYZX(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiCircOrthRoute(assemblyDoc, routeDoc) {}

uiOrthRouteYZX::~uiOrthRouteYZX() = default;

int uiOrthRouteYZX::getIntermediatePoints() {
    return layCorners(1, 2, 0);
}
