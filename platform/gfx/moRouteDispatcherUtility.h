#pragma once
#include "qmlexport.h"

class CObject;
class moFabricatedRoute_c;
class moSolidSegmentInfo_c;

// The host's utility that makes the temporary graphics of a route.
class QMLAPI moRouteDispatcherUtility_c {
public:
    // Segment information for the route sketch of the feature, with one use
    // for the caller; null without a feature or route.
    static moSolidSegmentInfo_c* createSegmentInfo(const CObject* feature, moFabricatedRoute_c* route, double radius,
                                                   unsigned long colour);
    // The graphics of a route that is not edited: a sphere of the radius and
    // colour at each splice of the route (moFabricatedRoute_c::
    // createNonEditRouteSpliceSphereInfo records them on the route), with
    // one use for the caller; null without a feature or route.
    static moSolidSegmentInfo_c* createNonEditRouteSpliceSphereInfo(const CObject* feature, moFabricatedRoute_c* route,
                                                                    double radius, unsigned long colour);
};
