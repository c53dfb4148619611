/*
 * Makes the temporary graphics object for a route's sketch, with spheres at the splices when the
 * route is not being edited. Both methods hand over an object that starts with one use, which the
 * caller gives back through release().
 */
#include "gfx/moRouteDispatcherUtility.h"
#include "gfx/moSolidSegmentInfo.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"

moSolidSegmentInfo_c* moRouteDispatcherUtility_c::createSegmentInfo(const CObject* feature, moFabricatedRoute_c* route,
                                                                    double radius, unsigned long colour) {
    // The kind test must come before the static_cast below; a feature that is no sketch gets null
    // too.
    if (!feature || !route || !feature->IsKindOf(RUNTIME_CLASS(sgSketch))) return nullptr;
    return new moSolidSegmentInfo_c(static_cast<const sgSketch*>(feature), radius, colour);
}

moSolidSegmentInfo_c* moRouteDispatcherUtility_c::createNonEditRouteSpliceSphereInfo(const CObject* feature,
                                                                                     moFabricatedRoute_c* route,
                                                                                     double radius,
                                                                                     unsigned long colour) {
    moSolidSegmentInfo_c* info = createSegmentInfo(feature, route, radius, colour);
    if (!info) return nullptr;
    // The route has to record its spheres first, since the loop copies them from its list into the
    // graphics.
    route->createNonEditRouteSpliceSphereInfo(radius, static_cast<int>(colour));
    for (const moFabricatedRoute_c::spliceSphere_s& s : route->getSpliceSpheres())
        info->addSphere(s.point, s.radius, static_cast<unsigned long>(s.colour));
    return info;
}
