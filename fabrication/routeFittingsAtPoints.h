#pragma once
// The fitting sitting on each sketch point of a route, by the point's
// index, gathered once for writers that ask it of every line end: the first
// fitting on a point answers, as the route's own look-up does.
#include <unordered_map>

class moFabricatedRoute_c;
class moFabRouteFittingRef_c;

using routeFittingsAtPoints_t = std::unordered_map<int, moFabRouteFittingRef_c*>;
routeFittingsAtPoints_t routeFittingsAtPoints(moFabricatedRoute_c* route);
// The fitting on the point of index `point`, or null.
inline moFabRouteFittingRef_c* fittingAtPoint(const routeFittingsAtPoints_t& at, int point) {
    auto it = at.find(point);
    return it == at.end() ? nullptr : it->second;
}
