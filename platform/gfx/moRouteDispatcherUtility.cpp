#include "gfx/moRouteDispatcherUtility.h"
#include "gfx/moSolidSegmentInfo.h"
#include "sketch/sgSketch.h"

moSolidSegmentInfo_c* moRouteDispatcherUtility_c::createSegmentInfo(const CObject* feature, moFabricatedRoute_c* route,
                                                                    double radius, unsigned long colour) {
    if (!feature || !route || !feature->IsKindOf(RUNTIME_CLASS(sgSketch))) return nullptr;
    return new moSolidSegmentInfo_c(static_cast<const sgSketch*>(feature), radius, colour);
}
