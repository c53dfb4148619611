#pragma once
#include "routing/moRouteType.h"
#include "sketch/sgPointHandle.h"

#include <vector>

class moFabricatedRoute_c;

// Points where two route lines of the given route type meet at an angle
// with nothing to turn the route there: no arc, spline or third line, and
// no fitting, coupling or component at the point. No part made from the
// route fills such a corner: a pipe needs an elbow there, a tube a bend.
std::vector<sgPointHandle> sharpRouteCorners(moFabricatedRoute_c* route, moRouteType_e type);
