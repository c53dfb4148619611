#pragma once

// The host's classification of a component in routing, as
// moModel_c::getRouteCompType and uiModelDoc_c::isRouteComp answer it.
enum moRouteCompType_e : int {
    moRouteCompNone = 0,
    // A part with connection points (a fitting, flange or connector).
    moRouteCompPart = 2,
    // An assembly whose parts have connection points.
    moRouteCompAssembly = 5,
};
