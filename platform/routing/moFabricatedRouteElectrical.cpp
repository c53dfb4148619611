// The electrical part of the route model: wire list, connectors, wire
// routing through the route segments and the segment display data.
#include "log/hostLog.h"
#include "routing/baseRouteErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgSketch.h"
#include "sketch/utStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <set>
#include <string_view>
#include <unordered_map>

namespace {
std::wstring lowerKey(const CString& s) {
    std::wstring k = s.str();
    for (auto& c : k) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return k;
}
}  // namespace

void moFabricatedRoute_c::setWireList(fromToWireList_t* list, int own) {
    if (list == m_wires) return;
    if (m_wires) {
        for (fromToData_c* w : *m_wires) delete w;
        delete m_wires;
        m_wires = nullptr;
    }
    if (!list) return;
    if (own) {
        m_wires = list;
        return;
    }
    m_wires = new fromToWireList_t;
    for (fromToData_c* w : *list)
        if (w) m_wires->Add(new fromToData_c(*w));
}

void moFabricatedRoute_c::setConnectorPoint(const CString& ref, int pointIndex) {
    if (pointIndex < 0) {
        m_connectors.erase(lowerKey(ref));
        m_connectorRefs.erase(lowerKey(ref));
    } else {
        m_connectors[lowerKey(ref)] = pointIndex;
        m_connectorRefs[lowerKey(ref)] = ref.str();
    }
}

CString moFabricatedRoute_c::connectorRef(const std::wstring& key) const {
    auto it = m_connectorRefs.find(key);
    return CString(it == m_connectorRefs.end() ? key : it->second);
}

int moFabricatedRoute_c::getConnectorPoint(const CString& ref) const {
    auto it = m_connectors.find(lowerKey(ref));
    return it == m_connectors.end() ? -1 : it->second;
}

int moFabricatedRoute_c::routeWires(fromToWireList_t* fromTo, unsigned flags, void*, void*) {
    ++m_wireRoutings;
    fromToWireList_t* list = fromTo ? fromTo : m_wires;
    moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(this);
    // The connectors hashed once for all the wires (the ordered map's
    // look-ups cost more the more connectors there are); the keys are the
    // map's own, lowered into one buffer per look-up.
    std::unordered_map<std::wstring_view, int> points;
    points.reserve(m_connectors.size());
    for (const auto& [key, point] : m_connectors) points.emplace(key, point);
    std::wstring key;
    auto pointOf = [&](const CString& ref) {
        key.assign(ref.str());
        for (auto& c : key) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        auto it = points.find(key);
        return it == points.end() ? -1 : it->second;
    };
    int routed = 0, total = 0;
    if (list)
        for (fromToData_c* w : *list) {
            if (!w) continue;
            ++total;
            w->segments.clear();
            w->length = 0.0;
            int a = pointOf(w->fromRef), b = pointOf(w->toRef);
            if (a < 0 || b < 0) continue;
            w->segments = graph.shortestPath(a, b, &w->length);
            if (w->isRouted()) ++routed;
        }
    char buf[96];
    std::snprintf(buf, sizeof buf, "wires routed %d of %d flags 0x%X", routed, total, flags);
    hostLogLine(buf);
    return 1;
}

int moFabricatedRoute_c::routeContainsLoops(utStatus_c* status, int) const {
    if (status) *status = utStatus_c(m_loopStatus);
    return moRouteSegmentGraph_c::ofRoute(this).hasLoop();
}

void moFabricatedRoute_c::updateSolidSegmentInfo() {
    ++m_solidUpdates;
    int n = 0;
    if (m_propMap) m_propMap->getAllRouteSegmentIds(&n, nullptr, 1);
    hostLogLine("solid segment info updated segments " + std::to_string(n));
}

void moFabricatedRoute_c::updateSpliceSphereInfo() {
    int splices = 0;
    if (m_sketch && m_propMap)
        for (int i = 0; i < m_sketch->slotCount(sgEntHandle::typePoint); ++i)
            if (moJunction_c* j = m_propMap->getJunction(i); j && j->isSplicePoint()) ++splices;
    hostLogLine("splice spheres updated " + std::to_string(splices));
}

namespace {
// Only one flattened route of no configuration is kept (the one shown
// where no configuration has its own): a newer one replaces it. A document
// holding two could not be opened again.
void dropUnconfigured(std::vector<moFlattenedRoute_c*>& others) {
    for (auto it = others.begin(); it != others.end(); ++it)
        if ((*it)->getConfigurationName().IsEmpty()) {
            delete *it;
            others.erase(it);
            return;
        }
}

// Keeps a flattened route among the others.
void keepAside(std::vector<moFlattenedRoute_c*>& others, moFlattenedRoute_c* flat) {
    if (!flat) return;
    if (flat->getConfigurationName().IsEmpty()) dropUnconfigured(others);
    others.push_back(flat);
}
}  // namespace

void moFabricatedRoute_c::adoptFlattenedRoute(moFlattenedRoute_c* flat) {
    if (flat == m_ownedFlat) return;
    // The one shown so far stays: a configuration's with it (its bodies,
    // notes and form-board moves), one of no configuration for the
    // configurations without their own, and either comes back should the
    // new one be taken away again.
    auto kept = std::find(m_otherFlats.begin(), m_otherFlats.end(), flat);
    if (kept != m_otherFlats.end()) m_otherFlats.erase(kept);
    // A new one of no configuration replaces the one kept aside (the one
    // shown so far is kept below, for its caller to drop or bring back).
    if (flat && flat->getConfigurationName().IsEmpty()) dropUnconfigured(m_otherFlats);
    keepAside(m_otherFlats, m_ownedFlat);
    m_ownedFlat = flat;
    if (!flat) return;
    flat->setFabricatedRoute(this);
    m_flat = flat;
}

moFlattenedRoute_c* moFabricatedRoute_c::makeFlattenedRouteCurrent(const CString& configuration) {
    if (configuration.IsEmpty()) return nullptr;
    if (m_ownedFlat && m_ownedFlat->getConfigurationName().CompareNoCase(configuration) == 0) return m_ownedFlat;
    auto it = std::find_if(m_otherFlats.begin(), m_otherFlats.end(), [&](const moFlattenedRoute_c* f) {
        return f->getConfigurationName().CompareNoCase(configuration) == 0;
    });
    // A configuration without its own shows the one of no configuration.
    if (it == m_otherFlats.end() && (!m_ownedFlat || !m_ownedFlat->getConfigurationName().IsEmpty()))
        it = std::find_if(m_otherFlats.begin(), m_otherFlats.end(),
                          [](const moFlattenedRoute_c* f) { return f->getConfigurationName().IsEmpty(); });
    if (it == m_otherFlats.end()) return nullptr;
    moFlattenedRoute_c* f = *it;
    adoptFlattenedRoute(f);
    hostLog_c::get().addW(L"flattened route current " + f->getConfigurationName().str());
    return f;
}

int moFabricatedRoute_c::deleteOtherFlattenedRoute(const moFlattenedRoute_c* flat) {
    auto it = std::find(m_otherFlats.begin(), m_otherFlats.end(), flat);
    if (it == m_otherFlats.end()) return 0;
    delete *it;
    m_otherFlats.erase(it);
    return 1;
}

void moFabricatedRoute_c::deleteFlattenedRoute() {
    moFlattenedRoute_c* f = m_ownedFlat;
    m_ownedFlat = nullptr;
    delete f;
}

void moFabricatedRoute_c::requestRebuild(int, int) {
    m_regenRequested = 1;
    hostLogLine("route rebuild requested");
}

void moFabricatedRoute_c::regenerate() {
    m_regenRequested = 0;
    ++m_regenerations;
    hostLogLine("route regenerated");
    // The regenerated feature's errors are drawn from a property map that
    // knows the sketch as it is now.
    if (m_errors) m_errors->updateErrorGraphAfterMapUpdate();
}

void moFabricatedRoute_c::createNonEditRouteSpliceSphereInfo(double radius, int colour) {
    m_spliceSpheres.clear();
    if (m_sketch && m_propMap)
        for (int i = 0; i < m_sketch->slotCount(sgEntHandle::typePoint); ++i)
            if (moJunction_c* j = m_propMap->getJunction(i); j && j->isSplicePoint())
                m_spliceSpheres.push_back({i, radius, colour});
    char text[96];
    std::snprintf(text, sizeof text, "splice spheres %zu radius %.6g colour 0x%X", m_spliceSpheres.size(), radius,
                  static_cast<unsigned>(colour));
    hostLogLine(text);
}

int moFabricatedRoute_c::assignNextAutoNameId(const CString& base) {
    return ++m_autoNames[base.str()];
}

double moFabricatedRoute_c::getSegmentDiameter(const sgEntHandle* segment) const {
    if (!segment) return getPipeDiameter(0);
    if (!segment->isSegment()) return 0.0;
    double area = 0.0;
    int wires = 0;
    const moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(this);
    const moRouteSegmentGraph_c::segment_s* seg = graph.findByEntity(segment->getType(), segment->getIndex());
    const unsigned id = seg ? seg->id : 0;
    if (m_wires && seg)
        for (int i = 0; i < m_wires->GetSize(); ++i) {
            const fromToData_c* w = m_wires->GetAt(i);
            if (!w || std::find(w->segments.begin(), w->segments.end(), id) == w->segments.end()) continue;
            area += w->diameter * w->diameter;
            ++wires;
        }
    if (wires) return std::sqrt(area);
    moBaseRouteProperty_c* p = m_propMap ? m_propMap->getProperty(segment) : nullptr;
    return p ? p->diameter() : 0.0;
}

void moFabricatedRoute_c::setDiscreteWire(moDiscreteWire_c* data) {
    m_discreteWire.reset(data);
}

void moFabricatedRoute_c::noteGeneratedPartFile(const std::wstring& path) {
    // Compared in place: a route that makes a file per pipe notes thousands.
    for (const std::wstring& p : m_generatedParts)
        if (equalNoCase(p, path)) return;
    m_generatedParts.push_back(path);
}

int moFabricatedRoute_c::generateWireSegmentList() {
    m_wireSegments.clear();
    if (m_wires)
        for (int i = 0; i < m_wires->GetSize(); ++i) {
            const fromToData_c* w = m_wires->GetAt(i);
            if (!w) continue;
            for (unsigned seg : w->segments) {
                std::vector<CString>& names = m_wireSegments[seg];
                // A wire through a segment twice is listed there once.
                if (std::find(names.begin(), names.end(), w->wireName) == names.end()) names.push_back(w->wireName);
            }
        }
    hostLogLine("wire segment list " + std::to_string(m_wireSegments.size()));
    return static_cast<int>(m_wireSegments.size());
}
