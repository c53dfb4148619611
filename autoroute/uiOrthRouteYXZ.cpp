/*
 * Gives the base its axis order: offset (1, 2, 3) turns at (0, 2, 0), then (1, 2, 0).
 */
#include "autoroute/uiOrthRouteYXZ.h"

uiOrthRouteYXZ::uiOrthRouteYXZ(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiCircOrthRoute(assemblyDoc, routeDoc) {}

uiOrthRouteYXZ::~uiOrthRouteYXZ() = default;

int uiOrthRouteYXZ::getIntermediatePoints() {
    return layCorners(1, 0, 2);
}
