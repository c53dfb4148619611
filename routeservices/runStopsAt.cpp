/*
 * Answers from the sketch segments meeting at the point, leaving construction geometry out.
 */
#include "routeservices/runStopsAt.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/suDynamicArray.h"

bool runStopsAt(const sgPointHandle& end, bool partHeld) {
    if (partHeld) return true;
    suDynamicArray<sgEntHandle> segs;
    end.getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    int lines = 0;
    for (int i = 0; i < segs.count(); ++i) {
        if (segs[i].isConstructionGeom()) continue;
        if (segs[i].getType() == sgEntHandle::typeArc) return true;
        ++lines;
    }
    // The line itself is counted, so 1 means a free end and 2 a continuation.
    return lines < 2;
}
