/*
 * Folds an entity's index and type into one number, unfolds that into a new handle, and filters
 * entities for routes.
 */
#include "routeservices/sketchEntityId.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSplineHandle.h"

#include <new>

unsigned sketchEntityId(const sgEntHandle& entity) {
    // Index 5 with type 2 (arc) gives 15 + 2 - 1 = 16.
    return static_cast<unsigned>(entity.getIndex()) * 3u + static_cast<unsigned>(entity.getType()) - 1u;
}

sgEntHandle* sketchEntityFromId(unsigned id, const sgSketch* sketch) {
    // Id 16 gives back index 5 and type 2; the remainder keeps the type within 1 to 3, so the
    // default case is not reached from here.
    return sketchEntityFromIndex(static_cast<int>(id / 3u), static_cast<int>(id % 3u) + 1, sketch);
}

sgEntHandle* sketchEntityFromIndex(int index, int type, const sgSketch* sketch) {
    switch (type) {
    case 1: return new (std::nothrow) sgLineHandle(sketch, index, -1, 0);
    case 2: return new (std::nothrow) sgArcHandle(sketch, index, -1);
    case 3: return new (std::nothrow) sgSplineHandle(sketch, index, -1);
    default: return nullptr;
    }
}

int isRouteSketchEntityUsable(const sgEntHandle& entity, void*) {
    // Construction geometry first; the external test is not made for it.
    if (entity.isConstructionGeom()) return 0;
    return entity.isExternal(1) ? 0 : 1;
}
