/*
 * Finds a route's in-line fittings by sketch point or by component without walking the route's
 * list on each look-up. Each route gets an index, made on the first look-up and made again after
 * changed() or when the list's length differs. The indexes are keyed by route address and hold
 * plain pointers to the fittings, so forget() has to be called when a route goes away.
 */
#include "routing/moInLineFittingsByPoint.h"
#include "model/moChainComponent.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgEntHandle.h"

#include <map>
#include <unordered_map>

namespace {
struct index_s {
    bool stale = true;
    // The route's list of fittings is handed out to be edited in place:
    // one of another length than the index was made from is made again.
    int listed = -1;
    // The in-line fittings on each point, in the route's order.
    std::multimap<int, moFabRouteInLineFittingRef_c*> atPoint;
    // The same by filed component.
    std::unordered_map<const moComponent_c*, std::vector<moFabRouteInLineFittingRef_c*>> byComponent;
};

std::unordered_map<const moFabricatedRoute_c*, index_s>& indexes() {
    static std::unordered_map<const moFabricatedRoute_c*, index_s> all;
    return all;
}

index_s& indexOf(moFabricatedRoute_c* route) {
    index_s& index = indexes()[route];
    suObArray& a = route->getSkConArray();
    // The length shows only additions and removals; a fitting swapped for another or moved to
    // another point needs changed().
    if (!index.stale && index.listed == a.GetSize()) return index;
    index.atPoint.clear();
    index.byComponent.clear();
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        // A fitting without a point handle is left out here but is still filed by its component.
        if (const sgEntHandle* h = f->getHandle(); h && h->isPoint()) index.atPoint.emplace(h->getIndex(), f);
        index.byComponent[inLineFittingsByPoint::filedComponent(f->getComponent())].push_back(f);
    }
    index.stale = false;
    index.listed = a.GetSize();
    return index;
}
}  // namespace

namespace inLineFittingsByPoint {
moFabRouteInLineFittingRef_c* at(moFabricatedRoute_c* route, int pointIndex) {
    if (!route) return nullptr;
    index_s& index = indexOf(route);
    auto [from, to] = index.atPoint.equal_range(pointIndex);
    // The handle is asked again because a fitting may have moved since the index was made. Of
    // several on one point, the first in the route's order wins.
    for (; from != to; ++from)
        if (const sgEntHandle* h = from->second->getHandle(); h && h->isPoint() && h->getIndex() == pointIndex)
            return from->second;
    return nullptr;
}

// The component must already have been through filedComponent, as the index keys have.
std::vector<moFabRouteInLineFittingRef_c*> ofComponent(moFabricatedRoute_c* route, const moComponent_c* filed) {
    std::vector<moFabRouteInLineFittingRef_c*> out;
    if (!route || !filed) return out;
    index_s& index = indexOf(route);
    auto it = index.byComponent.find(filed);
    if (it == index.byComponent.end()) return out;
    for (moFabRouteInLineFittingRef_c* f : it->second)
        if (filedComponent(f->getComponent()) == filed) out.push_back(f);
    return out;
}

const moComponent_c* filedComponent(const moComponent_c* comp) {
    if (comp && comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        return static_cast<const moChainComponent_c*>(comp)->getReference();
    return comp;
}

// Only marks the index; the next look-up rebuilds it, so many edits in a row cost one rebuild.
void changed(const moFabricatedRoute_c* route) {
    auto it = indexes().find(route);
    if (it != indexes().end()) it->second.stale = true;
}

void forget(const moFabricatedRoute_c* route) {
    indexes().erase(route);
}
}  // namespace inLineFittingsByPoint
