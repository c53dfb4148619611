/*
 * Holds the two end points and their offset for generators that lay legs along the axes. Before
 * setEndPoints the positions are default points, the handles empty and the offset zero.
 */
#include "autoroute/uiOrthRoute.h"
#include "sketch/sgSketch.h"

uiOrthRoute::uiOrthRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiAutoRouteGenerator(assemblyDoc, routeDoc) {}

uiOrthRoute::~uiOrthRoute() = default;

int uiOrthRoute::isOrthogonal() {
    return 1;
}

int uiOrthRoute::getIntermediatePoints() {
    return 0;
}

// Only the pointers are kept, so the caller's handles must live as long as the getters are used.
// The offset is computed once and does not follow a point that moves later.
void uiOrthRoute::setEndPoints(sgPointHandle* start, sgPointHandle* end) {
    startPoint = start;
    endPoint = end;
    mgVector_c d = getEndPosition() - getStartPosition();
    offset[0] = d.x();
    offset[1] = d.y();
    offset[2] = d.z();
}

mgPoint_c uiOrthRoute::getStartPosition() const {
    return startPoint ? startPoint->getPoint() : mgPoint_c();
}

mgPoint_c uiOrthRoute::getEndPosition() const {
    return endPoint ? endPoint->getPoint() : mgPoint_c();
}

sgPointHandle uiOrthRoute::getStartPointHandle() const {
    return startPoint ? sgPointHandle(sketch, startPoint->getIndex()) : sgPointHandle();
}

sgPointHandle uiOrthRoute::getEndPointHandle() const {
    return endPoint ? sgPointHandle(sketch, endPoint->getIndex()) : sgPointHandle();
}
