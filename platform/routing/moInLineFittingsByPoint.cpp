#include "routing/moInLineFittingsByPoint.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgEntHandle.h"

#include <map>
#include <unordered_map>

namespace {
struct index_s {
    bool stale = true;
    // The in-line fittings on each point, in the route's order.
    std::multimap<int, moFabRouteInLineFittingRef_c*> atPoint;
};

std::unordered_map<const moFabricatedRoute_c*, index_s>& indexes() {
    static std::unordered_map<const moFabricatedRoute_c*, index_s> all;
    return all;
}
}  // namespace

namespace inLineFittingsByPoint {
moFabRouteInLineFittingRef_c* at(moFabricatedRoute_c* route, int pointIndex) {
    if (!route) return nullptr;
    index_s& index = indexes()[route];
    if (index.stale) {
        index.atPoint.clear();
        suObArray& a = route->getSkConArray();
        for (int i = 0; i < a.GetSize(); ++i) {
            CObject* o = a.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
            auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
            if (const sgEntHandle* h = f->getHandle(); h && h->isPoint()) index.atPoint.emplace(h->getIndex(), f);
        }
        index.stale = false;
    }
    auto [from, to] = index.atPoint.equal_range(pointIndex);
    for (; from != to; ++from)
        if (const sgEntHandle* h = from->second->getHandle(); h && h->isPoint() && h->getIndex() == pointIndex)
            return from->second;
    return nullptr;
}

void changed(const moFabricatedRoute_c* route) {
    auto it = indexes().find(route);
    if (it != indexes().end()) it->second.stale = true;
}

void forget(const moFabricatedRoute_c* route) {
    indexes().erase(route);
}
}  // namespace inLineFittingsByPoint
