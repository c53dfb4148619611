#pragma once
#include "qmlexport.h"

class moFabricatedRoute_c;
class moFabRouteInLineFittingRef_c;

// The stand-in route's index of its in-line fittings by the sketch point
// they sit on: a pipe asks at both of its ends which fitting takes from it,
// and a walk of every fitting of the route per end made a rebuild grow with
// the square of the route. The route and its fittings say when the fittings
// change; the index is made again at the next question.
namespace inLineFittingsByPoint {
// The first in-line fitting, in the route's order, on the sketch point, or
// null.
QMLAPI moFabRouteInLineFittingRef_c* at(moFabricatedRoute_c* route, int pointIndex);
// The route's fittings changed (one added, removed or put on another
// entity).
void changed(const moFabricatedRoute_c* route);
// The route is gone.
void forget(const moFabricatedRoute_c* route);
}  // namespace inLineFittingsByPoint
