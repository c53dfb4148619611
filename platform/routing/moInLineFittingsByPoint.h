#pragma once
#include "qmlexport.h"

#include <vector>

class moComponent_c;
class moFabricatedRoute_c;
class moFabRouteInLineFittingRef_c;

// The stand-in route's index of its in-line fittings by the sketch point
// they sit on and by their component: a pipe asks at both of its ends which
// fitting takes from it, a writer asks for the route line at every port of
// every component, and a walk of every fitting of the route per question
// made those grow with the square of the route. The route and its fittings
// say when the fittings change; the index is made again at the next
// question.
namespace inLineFittingsByPoint {
// The first in-line fitting, in the route's order, on the sketch point, or
// null.
QMLAPI moFabRouteInLineFittingRef_c* at(moFabricatedRoute_c* route, int pointIndex);
// The in-line fittings of the route whose component is filed as `filed`
// (a chain component stands for its last link), in the route's order.
QMLAPI std::vector<moFabRouteInLineFittingRef_c*> ofComponent(moFabricatedRoute_c* route, const moComponent_c* filed);
// The component that files a component's fittings: a chain's last link,
// else the component itself.
QMLAPI const moComponent_c* filedComponent(const moComponent_c* comp);
// The route's fittings changed (one added, removed, put on another entity
// or given another component).
void changed(const moFabricatedRoute_c* route);
// The route is gone.
void forget(const moFabricatedRoute_c* route);
}  // namespace inLineFittingsByPoint
