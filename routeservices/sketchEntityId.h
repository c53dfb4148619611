#pragma once
#include "qmlexport.h"

class sgEntHandle;
class sgSketch;

// A sketch entity named by a plain number, for keeping it across sketch
// edits or as a map key: index * 3 + type - 1 (type 1 line, 2 arc, 3
// spline), in unsigned 32-bit arithmetic. Meaningful only with the sketch it
// came from, and only while the entity keeps its index.
QMLAPI unsigned sketchEntityId(const sgEntHandle& entity);
// A new handle of the right kind for the id; the caller deletes it.
QMLAPI sgEntHandle* sketchEntityFromId(unsigned id, const sgSketch* sketch);
// A new line (1), arc (2) or spline (3) handle; null for any other type. The
// handle is not checked: the caller tests isValid where that matters.
QMLAPI sgEntHandle* sketchEntityFromIndex(int index, int type, const sgSketch* sketch);
// Filter for sgPointHandle::getEntitiesUsingPoint: keeps entities a route
// may be built from (neither construction geometry nor external).
QMLAPI int isRouteSketchEntityUsable(const sgEntHandle& entity, void* userData);
