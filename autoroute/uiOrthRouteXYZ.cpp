/*
 * Gives the base its axis order: offset (1, 2, 3) turns at (1, 0, 0), then (1, 2, 0).
 */
#include "autoroute/uiOrthRouteXYZ.h"

uiOrthRouteXYZ::uiOrthRouteXYZ(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiCircOrthRoute(assemblyDoc, routeDoc) {}

uiOrthRouteXYZ::~uiOrthRouteXYZ() = default;

int uiOrthRouteXYZ::getIntermediatePoints() {
    return layCorners(0, 1, 2);
}
