/*
 * Turns the entity's own construction flag into 1 or 0; the context is ignored.
 */
#include "routeservices/isConstructionGeometry.h"
#include "sketch/sgEntHandle.h"

int isConstructionGeometry(const sgEntHandle& entity, void*) {
    return entity.isConstructionGeom() ? 1 : 0;
}
