#pragma once

// Route types of the host. Route models, properties and connection points
// answer them as int; callers pass and compare these names.
enum moRouteType_e : int {
    moRouteTubing = 1,
    moRoutePiping = 2,
    // Any type: a route query that does not filter by type.
    moRouteAny = 5,
    moRouteElectrical = 6,
    // Every type: the value passed when a component's connection points are
    // collected without regard to their type.
    moRouteAllConpoints = 7,
    moRouteUserDefined = 9,
};

// Sub-types of an electrical route (0 also for a route with none).
enum moRouteSubType_e : int {
    // Plain cable or harness; also the sub-type of a route that has none.
    moRouteSubTypePlain = 0,
    // Plain cable or harness, as some callers give it.
    moRouteSubTypePlain1 = 1,
    moRouteSubTypeConduit = 2,
    // Electrical sub-types the route selection offers alongside plain cables.
    moRouteSubTypeElectrical3 = 3,
    moRouteSubTypeElectrical20 = 20,
    // Ribbon cable: a new route goes straight on to the route-extend page.
    moRouteSubTypeRibbon = 30,
    moRouteSubTypeDucting = 40,
    moRouteSubTypeCableTray = 50,
    // Ribbon cable that is never offered the route-extend page.
    moRouteSubTypeRibbonNoExtend = 60,
};

// Ribbon cable of either sub-type.
inline int moIsRibbonSubType(int subType) {
    return subType == moRouteSubTypeRibbon || subType == moRouteSubTypeRibbonNoExtend ? 1 : 0;
}
