/*
 * Remembers which route segments meet at a split fitting's point, as pairs of type and index taken
 * once when the fitting is built. sitsOn looks a segment up in that list, and moveSegment rewrites
 * an entry when the fitting passes to another segment. The search over the route's fittings relies
 * on sitsOn, so its answer is only as current as those lists. The middle fitting shares all of
 * this and differs here only in the class its clone creates.
 */
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "afx/suObList.h"
#include "routing/moFabRouteInLineMiddleFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgPointHandle.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(moFabRouteInLineSplitFittingRef_c, moFabRouteInLineFittingRef_c)
IMPLEMENT_DYNAMIC(moFabRouteInLineMiddleFittingRef_c, moFabRouteInLineSplitFittingRef_c)

moFabRouteInLineSplitFittingRef_c::moFabRouteInLineSplitFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp,
                                                                     const sgPointHandle* point, moComponent_c* target,
                                                                     moRoutePoint_c* routePoint)
    : moFabRouteInLineFittingRef_c(route, comp), m_routePoint(routePoint) {
    // Without a valid point the fitting gets no handle and an empty segment list; both clone
    // methods build their copy this way and fill it afterwards.
    if (!point || !point->isValid()) return;
    setHandle(*point, target);
    suDynamicArray<sgEntHandle> ents;
    // No single type is asked for here, because the fitting may sit on splines as well as lines.
    point->getEntitiesUsingPoint(-1, 1, nullptr, &ents);
    for (int i = 0; i < ents.count(); ++i)
        if (!ents[i].isConstructionGeom()) m_segments.emplace_back(ents[i].getType(), ents[i].getIndex());
}

int moFabRouteInLineSplitFittingRef_c::sitsOn(const sgEntHandle& seg) const {
    // Type and index must both match, since a line and a spline can carry the same index.
    return std::find(m_segments.begin(), m_segments.end(), std::make_pair(seg.getType(), seg.getIndex())) !=
                   m_segments.end()
               ? 1
               : 0;
}

void moFabRouteInLineSplitFittingRef_c::moveSegment(const sgEntHandle& from, const sgEntHandle& to) {
    // If the fitting does not sit on the old segment, nothing changes and the new one is not
    // added.
    for (auto& s : m_segments)
        if (s == std::make_pair(from.getType(), from.getIndex())) s = {to.getType(), to.getIndex()};
}

void moFabRouteInLineSplitFittingRef_c::FindConnectedInlineSplitFittings(moFabricatedRoute_c* route,
                                                                         const sgEntHandle& seg, suObList* out) {
    if (!route || !out) return;
    suObArray& a = route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        // The array is filtered by class before the cast. Middle fittings pass too, because their
        // class derives from this one.
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineSplitFittingRef_c)) &&
            static_cast<moFabRouteInLineSplitFittingRef_c*>(o)->sitsOn(seg))
            out->AddTail(o);
    }
}

void moFabRouteInLineSplitFittingRef_c::copySplitInto(moFabRouteInLineSplitFittingRef_c* c) const {
    copyInLineInto(c);
    // The route point is shared with the copy, as neither record owns it.
    c->m_routePoint = m_routePoint;
    c->m_segments = m_segments;
}

moFabRouteFittingRef_c* moFabRouteInLineSplitFittingRef_c::clone() const {
    auto* c = new moFabRouteInLineSplitFittingRef_c(getRoute(), getComponent(), nullptr, nullptr, nullptr);
    copySplitInto(c);
    return c;
}

moFabRouteFittingRef_c* moFabRouteInLineMiddleFittingRef_c::clone() const {
    // The middle fitting has to create its own class here; the inherited clone would return a
    // plain split fitting.
    auto* c = new moFabRouteInLineMiddleFittingRef_c(getRoute(), getComponent(), nullptr, nullptr, nullptr);
    copySplitInto(c);
    return c;
}
