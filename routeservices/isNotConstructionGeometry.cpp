/*
 * Gives the opposite answer to isConstructionGeometry; the context is ignored.
 */
#include "routeservices/isNotConstructionGeometry.h"
#include "sketch/sgEntHandle.h"

int isNotConstructionGeometry(const sgEntHandle& entity, void*) {
    return entity.isConstructionGeom() ? 0 : 1;
}
