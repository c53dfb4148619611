// Clips, unhooking, fixed-length records and standard cables of the route model.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routing/fromToData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"

#include <algorithm>
#include <string>

// Keeps the clip-constrained entities and fixed-length records of the route, and takes routed
// wires and fixed lengths off again. The clip list owns clones of the handles, and a set of
// sketch, type and index keys beside it keeps each entity there once, however often it is passed
// in. List and keys have to be cleared together, since a key left behind would stop its entity
// from being added again. Fixed-length records can be copied out by value and put back later as
// new objects.
void moFabricatedRoute_c::setClipConstrainedEntList(const std::vector<sgEntHandle*>& ents) {
    for (const sgEntHandle* e : ents) {
        if (!e || !m_clipConstrainedKeys.emplace(e->getSketch(), e->getType(), e->getIndex()).second) continue;
        m_clipConstrained.push_back(e->clone());
    }
}

void moFabricatedRoute_c::clearClipConstrainedEntList() {
    for (auto* e : m_clipConstrained) delete e;
    m_clipConstrained.clear();
    m_clipConstrainedKeys.clear();
}

// Takes the record out of the list without deleting it, so it is still the caller's to dispose of.
int moFabricatedRoute_c::removeFixedLengthData(rtFixedLengthData_c* data) {
    auto it = std::find(m_fixedLengths.begin(), m_fixedLengths.end(), data);
    if (it == m_fixedLengths.end()) return 0;
    m_fixedLengths.erase(it);
    return 1;
}

std::vector<rtFixedLengthData_c> moFabricatedRoute_c::copyFixedLengthData() const {
    std::vector<rtFixedLengthData_c> out;
    for (const rtFixedLengthData_c* r : m_fixedLengths) out.push_back(*r);
    return out;
}

// Deletes the present records, so pointers taken from the list earlier are dead afterwards and
// must be looked up again.
void moFabricatedRoute_c::restoreFixedLengthData(const std::vector<rtFixedLengthData_c>& copies) {
    for (rtFixedLengthData_c* r : m_fixedLengths) delete r;
    m_fixedLengths.clear();
    for (const rtFixedLengthData_c& r : copies) m_fixedLengths.push_back(new rtFixedLengthData_c(r));
}

rtFixedLengthData_c* moFabricatedRoute_c::findFixedLengthData(int id) const {
    for (rtFixedLengthData_c* r : m_fixedLengths)
        if (r->getId() == id) return r;
    return nullptr;
}

void moFabricatedRoute_c::setStandardCableData(const CString& name, const CString& second, double length) {
    m_stdCable = name;
    m_stdCableSecond = second;
    m_stdCableLength = length;
}

// A null wire unroutes the whole list; otherwise only that wire is cleared, and one not in the
// list changes nothing.
void moFabricatedRoute_c::unrouteWire(const fromToData_c* wire) {
    int n = 0;
    if (m_wires)
        for (int i = 0; i < m_wires->GetSize(); ++i) {
            fromToData_c* w = m_wires->GetAt(i);
            if (!w || (wire && w != wire)) continue;
            w->segments.clear();
            w->length = 0.0;
            ++n;
        }
    hostLogLine("wires unrouted " + std::to_string(n));
}

void moFabricatedRoute_c::removeSpliceSphereData(int pointIndex) {
    hostLogLine("splice sphere removed " + std::to_string(pointIndex));
}

void moFabricatedRoute_c::rebuildSpliceSphere(int pointIndex) {
    hostLogLine("splice sphere rebuilt " + std::to_string(pointIndex));
}

// The contents' own minimum wins even when it is smaller: 25 against a route value of 40 gives 25,
// where allowedBendRadius gives 40.
double moFabricatedRoute_c::getMinBendRadius(const sgEntHandle* ent) const {
    const double own = getMinBendRadiusFromContents(ent);
    return own > 0.0 ? own : allowedBendRadius(ent, 0);
}

// Frees the segments of this record but leaves the record in the route's list. The result is 1
// even when no segment was freed.
int rtFixedLengthData_c::removeFixedLength(moFabricatedRoute_c* route, int) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!map) return 0;
    std::vector<moBaseRouteProperty_c*> props;
    getAllRtSegProperties(map, &props);
    for (moBaseRouteProperty_c* p : props) {
        // A listed segment may carry the id of another record; its length belongs to that one and
        // stays.
        if (p->fixedLengthRecordId() != m_id) continue;
        p->setFixedLength(0.0, 0);
        p->setFixedLengthRecordId(-1);
    }
    return 1;
}

int moFabRouteMatedInlineFittingRef::getMatedFittingEntityHandles(const sgEntHandle** first, const sgEntHandle** second,
                                                                  const sgEntHandle* atStart,
                                                                  const sgEntHandle* atEnd) const {
    if (!m_chooses || !first || !second || !atEnd) return 0;
    *first = atEnd;
    *second = atStart;
    return 1;
}

void moFabRouteMatedInlineFittingRef::updateAfterReRoute() {
    hostLogLine("mated fitting re-routed " + (getComponent() ? toUtf8(getComponent()->name().str()) : std::string()));
}
