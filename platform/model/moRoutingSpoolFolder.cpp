/*
 * Keeps the components and route segments of a pipe spool. Components are bare pointers in two
 * lists, which the add methods keep apart. Segments are stored as a map serial and a property id
 * and are looked up again at each read, so no property pointer is kept. Changes to the lists do
 * not reach the components until update is called.
 */
#include "model/moRoutingSpoolFolder.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertyMapSerial.h"
#include "routing/moPropertySketchMap.h"

#include <algorithm>
#include <set>
#include <utility>

IMPLEMENT_DYNAMIC(moRoutingSpoolFolder_c, moFtrFolder_c)

namespace {
template <class T> bool listed(const std::vector<T*>& v, const T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

void moRoutingSpoolFolder_c::addSpoolComponent(moComponent_c* comp) {
    // Both lists are checked, so a component must leave one before it can be added to the other.
    if (!comp || listed(m_spool, comp) || listed(m_adjoining, comp)) return;
    m_spool.push_back(comp);
}

void moRoutingSpoolFolder_c::addAdjoiningComponent(moComponent_c* comp) {
    if (!comp || listed(m_spool, comp) || listed(m_adjoining, comp)) return;
    m_adjoining.push_back(comp);
}

namespace {
moSpoolSegmentRef_s refOf(const moBaseRouteProperty_c* p) {
    const moPropertySketchMap_c* map = moPropertyMapHolding(p);
    // A property no map holds gives the default id of -1, which the callers test for before they
    // use the reference.
    return map ? moSpoolSegmentRef_s{moPropertyMapSerial(map), p->getId()} : moSpoolSegmentRef_s{};
}
}  // namespace

std::vector<moBaseRouteProperty_c*> moRoutingSpoolFolder_c::getSegments() const {
    std::vector<moBaseRouteProperty_c*> out;
    // A reference that finds nothing is skipped but stays in m_segments, so it can answer again
    // later.
    for (const moSpoolSegmentRef_s& r : m_segments)
        if (const moPropertySketchMap_c* map = moPropertyMapFromSerial(r.map))
            if (moBaseRouteProperty_c* p = map->getPropertyById(r.id)) out.push_back(p);
    return out;
}

void moRoutingSpoolFolder_c::setSegments(const std::vector<moBaseRouteProperty_c*>& v) {
    m_segments.clear();
    // Each once, in the order given; a spool of thousands of segments is
    // set without comparing each with those before it.
    std::set<std::pair<std::uint64_t, int>> seen;
    // Map and id count together: (1, 5) and (2, 5) are two segments, while a second (1, 5) is
    // dropped.
    for (const moBaseRouteProperty_c* p : v)
        if (const moSpoolSegmentRef_s r = refOf(p); r.id >= 0 && seen.insert({r.map, r.id}).second)
            m_segments.push_back(r);
}

void moRoutingSpoolFolder_c::addSegment(moBaseRouteProperty_c* segment) {
    if (const moSpoolSegmentRef_s r = refOf(segment);
        r.id >= 0 && std::find(m_segments.begin(), m_segments.end(), r) == m_segments.end())
        m_segments.push_back(r);
}

void moRoutingSpoolFolder_c::removeSegment(const moBaseRouteProperty_c* segment) {
    // The property must still be in its map here, as the reference to erase is worked out from it.
    if (const moSpoolSegmentRef_s r = refOf(segment); r.id >= 0) std::erase(m_segments, r);
}

void moRoutingSpoolFolder_c::update() {
    for (moComponent_c* c : getIncludedComponents())
        if (c) c->setSpoolReference(getName());
    hostLogLine("spool folder " + toUtf8(getName().str()) + " updated");
}
