// What the guidelines and the discrete-wire merge ask of the route model:
// pin points of connectors, the pairs still to be routed and the
// discrete-wire data.
#include "afx/suObList.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "routing/PnIDData.h"
#include "routing/filteredGuideline.h"
#include "routing/moConnectedRouteSegments.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"

#include <cwctype>
#include <numeric>

namespace {
// Finds the route points of connector pins and fitting ports, and lists the pairs that no route
// segments join yet. Pins are looked up by reference and pin in lower case with a newline between
// them, so case does not matter and "A" with "B1" stays apart from "AB" with "1"; a second map
// keeps the names as written. The link generators and the completion count each group the sketch's
// points afresh with joinedPoints_c, then compare the two ends of a wire or run.
std::wstring pinKey(const CString& ref, const CString& pin) {
    std::wstring k = ref.str() + L"\n" + pin.str();
    for (auto& c : k) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return k;
}

// Route points joined by route segments (not construction geometry, not
// guidelines) share a root.
class joinedPoints_c {
public:
    // Each point starts as its own root, and each usable segment then merges the groups of its two
    // ends. The groups are a snapshot: segments added to the sketch later are not seen.
    explicit joinedPoints_c(const sgSketch* sketch) : m_root(static_cast<size_t>(sketch->slotCount(0))) {
        std::iota(m_root.begin(), m_root.end(), 0);
        for (int type : {sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
            for (int i = 0; i < sketch->slotCount(type); ++i) {
                sgSegmentHandle s(sgEntHandle(sketch, i, type));
                if (!s.isValid() || s.isConstructionGeom() || s.isTempRatsEnt()) continue;
                join(s.getStartPointHandle().getIndex(), s.getEndPointHandle().getIndex());
            }
    }
    // An index out of range, such as -1, is joined to nothing, not even to itself. Not const,
    // because looking up a root shortens the chains.
    bool joined(int a, int b) { return inRange(a) && inRange(b) && root(a) == root(b); }

private:
    bool inRange(int p) const { return p >= 0 && static_cast<size_t>(p) < m_root.size(); }
    // Follows the chain to the point that is its own root, and hangs each visited point on its
    // grandparent on the way. With 1 under 2, 2 under 3 and 3 under root 4, root(1) puts 1 under 3
    // and returns 4.
    int root(int p) {
        while (m_root[p] != p) p = m_root[p] = m_root[m_root[p]];
        return p;
    }
    void join(int a, int b) {
        // Root is hung under root, so the whole group of a moves and not just the point a.
        if (inRange(a) && inRange(b)) m_root[root(a)] = root(b);
    }
    std::vector<int> m_root;
};
}  // namespace

// A negative index removes the pin. Both maps change together, because pinPoints finds the written
// name by the same key.
void moFabricatedRoute_c::setConnectorPinPoint(const CString& ref, const CString& pin, int pointIndex) {
    if (pointIndex < 0) {
        m_pinPoints.erase(pinKey(ref, pin));
        m_pinNames.erase(pinKey(ref, pin));
    } else {
        m_pinPoints[pinKey(ref, pin)] = pointIndex;
        m_pinNames[pinKey(ref, pin)] = ref.str() + L"\n" + pin.str();
    }
}

std::map<std::wstring, int> moFabricatedRoute_c::pinPoints() const {
    std::map<std::wstring, int> out;
    for (const auto& [key, point] : m_pinPoints) {
        auto name = m_pinNames.find(key);
        out[name == m_pinNames.end() ? key : name->second] = point;
    }
    return out;
}

// A pin without a point of its own takes the point of its connector, which is -1 when the
// connector has none either.
int moFabricatedRoute_c::getConnectorPinPoint(const CString& ref, const CString& pin) const {
    auto it = m_pinPoints.find(pinKey(ref, pin));
    return it == m_pinPoints.end() ? getConnectorPoint(ref) : it->second;
}

// Null for a route that is not electrical. Otherwise the data is made on the first call and owned
// by the route, so the pointer is good only until setDiscreteWire replaces it.
moDiscreteWire_c* moFabricatedRoute_c::getDiscreteWire() {
    if (m_type != moRouteElectrical) return nullptr;
    if (!m_discreteWire) m_discreteWire = std::make_unique<moDiscreteWire_c>(this);
    return m_discreteWire.get();
}

// Works on the route passed in. Null comes back unless that route is electrical and there are
// exactly two trunk ends, neither null, and two directions.
moDiscreteWire_c::bundle_s* moFabricatedRoute_c::createDiscreteWires(
    moFabricatedRoute_c* route, suObList* startLines, suObList* endLines,
    const std::vector<std::pair<sgPointHandle*, sgPointHandle*>>& pairs, const std::vector<sgPointHandle*>& trunkEnds,
    const std::vector<mgVector_c>& directions, const std::vector<int>&, const std::vector<int>& spliceFlags, int, int) {
    moDiscreteWire_c* data = route ? route->getDiscreteWire() : nullptr;
    if (!data || trunkEnds.size() != 2 || directions.size() != 2 || !trunkEnds[0] || !trunkEnds[1]) return nullptr;
    std::vector<std::pair<int, int>> wires;
    // Pairs with a null end are dropped, so the bundle may be given fewer wires than there are
    // pairs.
    for (const auto& p : pairs)
        if (p.first && p.second) wires.emplace_back(p.first->getIndex(), p.second->getIndex());
    moDiscreteWire_c::bundle_s* made =
        data->createBundle(*trunkEnds[0], *trunkEnds[1], directions[0], directions[1], wires);
    if (!made) return nullptr;
    // The host lays the bundle's ends out along the fitting lines of each
    // side; the stand-in tells what it was given.
    auto lineIndexes = [](suObList* lines) {
        std::string out;
        if (lines)
            for (POSITION pos = lines->GetHeadPosition(); pos;)
                if (CObject* o = lines->GetNext(pos); o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)))
                    out += (out.empty() ? "" : ",") + std::to_string(static_cast<sgEntHandle*>(o)->getIndex());
        return out.empty() ? std::string("none") : out;
    };
    // Flags left out count as 0, so an empty list or one with the start only is accepted.
    const int spliceStart = spliceFlags.size() > 0 ? spliceFlags[0] : 0;
    const int spliceEnd = spliceFlags.size() > 1 ? spliceFlags[1] : 0;
    hostLogLine("discrete wire ends on spline " + std::to_string(made->spline) + ": fitting lines " +
                lineIndexes(startLines) + " | " + lineIndexes(endLines) + ", splice " + std::to_string(spliceStart) +
                " " + std::to_string(spliceEnd));
    return made;
}

// The result holds the index of the sketch point where the segments meet, not segment ids, and has
// one entry at most.
std::vector<int> GetConnectedRouteSegmentFromDefaultConfig(moFabricatedRoute_c* route, const sgPointHandle* connection,
                                                           moFabRouteCompFactory_c* reference) {
    // The route segments a fitting joins meet at the point it sits on.
    std::vector<int> out;
    if (!route || !reference || !reference->getComponent()) return out;
    auto* fitting = reference->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))
                        ? static_cast<moFabRouteFittingRef_c*>(reference)
                        : nullptr;
    const sgEntHandle* at = fitting ? fitting->getHandle() : nullptr;
    // The fitting's own point comes first; the connection is used only when the reference is no
    // such fitting or its handle is not a valid point.
    if (at && at->isValid() && at->isPoint()) out.push_back(at->getIndex());
    else if (connection && connection->isValid()) out.push_back(connection->getIndex());
    return out;
}

// Reads the member directly instead of calling getDiscreteWire, so that asking does not create the
// data.
int moFabricatedRoute_c::isEntityInDiscreteBundle(const sgEntHandle* entity) {
    return m_discreteWire ? m_discreteWire->isEntityInDiscreteBundle(entity) : 0;
}

// The pairs and both handles in each are allocated here and pass to the caller, who has to delete
// all three.
void moFabricatedRoute_c::generateRatsNestLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* pairs, int) {
    if (!pairs || !m_wires || !m_sketch) return;
    // Built once for all the wires and not changed by the pairs found, so two wires between the
    // same unjoined points give two pairs.
    joinedPoints_c joined(m_sketch);
    for (fromToData_c* w : *m_wires) {
        if (!w) continue;
        // Two pins without points of their own on one connector both fall back to its point; then
        // a equals b and there is nothing to route.
        const int a = getConnectorPinPoint(w->fromRef, w->fromPin), b = getConnectorPinPoint(w->toRef, w->toPin);
        if (a < 0 || b < 0 || a == b || !sgPointHandle(m_sketch, a).isValid() || !sgPointHandle(m_sketch, b).isValid())
            continue;
        if (joined.joined(a, b)) continue;
        pairs->push_back(new std::pair<sgPointHandle*, sgPointHandle*>(new sgPointHandle(m_sketch, a),
                                                                       new sgPointHandle(m_sketch, b)));
    }
}

moGuidelineFollowRoutingPath_c* moFabricatedRoute_c::getGuidelineFollowRoutingPath() {
    if (!m_pathConverter) m_pathConverter = std::make_unique<moGuidelineFollowRoutingPath_c>(this);
    return m_pathConverter.get();
}

// Keeps a copy, so the caller's line need not outlive the call. The name in it later picks the
// line whose completion is counted.
void moFabricatedRoute_c::setPnIDPipeLine(const pipeLineData_c& line) {
    m_pnidPipe = std::make_unique<pipeLineData_c>(line);
}

void moFabricatedRoute_c::setPnIDTubeLine(const pipeLineData_c& line) {
    m_pnidTube = std::make_unique<pipeLineData_c>(line);
}

// Names are compared without regard to case and the first match wins. An empty name finds nothing,
// even if a component has an empty name.
moComponent_c* moFabricatedRoute_c::findCompByNameInList(const CString& name, suObList* list) {
    if (!list || name.IsEmpty()) return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CObject* o = list->GetNext(pos);
        if (o && o->IsKindOf(RUNTIME_CLASS(moComponent_c)) &&
            static_cast<moComponent_c*>(o)->name().CompareNoCase(name.GetString()) == 0)
            return static_cast<moComponent_c*>(o);
    }
    return nullptr;
}

namespace {
// Where the route goes on from a port: the far end of the stub at the
// fitting's point (the point itself when it has no stub); -1 when the
// route holds no fitting of that component and port.
int portRouteEnd(const suObArray& fittings, const sgSketch* sketch, const CString& comp, const CString& port) {
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        const moComponent_c* c = f->getComponent();
        const moConnectionPoint_c* cp = f->getConnectionPoint();
        if (!c || c->name().CompareNoCase(comp.GetString()) != 0) continue;
        // An empty port accepts any connection point, so the first usable fitting of the component
        // is taken.
        if (!port.IsEmpty() && (!cp || cp->getName().CompareNoCase(port.GetString()) != 0)) continue;
        const sgEntHandle* h = f->getHandle();
        // A fitting without a valid point is passed over, and a later one of the same component
        // and port may still answer.
        if (!h || !h->isPoint() || !h->isValid()) continue;
        sgPointHandle at(*h);
        for (int l = 0; l < sketch->slotCount(sgEntHandle::typeLine); ++l) {
            sgLineHandle line(sgEntHandle(sketch, l, sgEntHandle::typeLine));
            if (!line.isValid() || line.isConstructionGeom() || line.isNotPermanent()) continue;
            // The first line found touching the point decides. With the fitting at point 12 and a
            // line from 12 to 15, the route goes on from 15, whichever way round the line was
            // drawn.
            if (line.getStartPointHandle().isSame(at)) return line.getEndPointHandle().getIndex();
            if (line.getEndPointHandle().isSame(at)) return line.getStartPointHandle().getIndex();
        }
        return at.getIndex();
    }
    return -1;
}
}  // namespace

// Takes only guidelines that are both shown and matched, and only the row with selectedText unless
// that is empty. As with the rats nest links, the caller owns the pairs and their handles.
void moFabricatedRoute_c::generatePnIDPipeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* pairs,
                                                suObList*, suObList* connections, const CString& selectedText) {
    if (!pairs || !connections || !m_sketch) return;
    joinedPoints_c joined(m_sketch);
    for (POSITION pos = connections->GetHeadPosition(); pos;) {
        CObject* o = connections->GetNext(pos);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(filteredGuideline))) continue;
        auto* g = static_cast<filteredGuideline*>(o);
        if (!g->shown || !g->matched) continue;
        if (!selectedText.IsEmpty() && g->rowText() != selectedText) continue;
        const int a = portRouteEnd(m_conArray, m_sketch, g->fromComponent, g->fromPort);
        const int b = portRouteEnd(m_conArray, m_sketch, g->toComponent, g->toPort);
        // Skipped when a port has no fitting in the route, when both stubs end at the same point,
        // or when segments already join the ends.
        if (a < 0 || b < 0 || a == b || joined.joined(a, b)) continue;
        pairs->push_back(new std::pair<sgPointHandle*, sgPointHandle*>(new sgPointHandle(m_sketch, a),
                                                                       new sgPointHandle(m_sketch, b)));
    }
}

void moFabricatedRoute_c::generatePnIDTubeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* pairs,
                                                suObList* comps, suObList* connections, const CString& selectedText) {
    // Tube lines pair their ports as pipe lines do.
    generatePnIDPipeLinks(pairs, comps, connections, selectedText);
}

void moFabricatedRoute_c::updatePnIDPipeCompletionStatus(const PnIDData_c* data) {
    // Set to zero first, so that missing data, no stored pipe line or a name that matches none
    // reports 0/0 and not the previous counts.
    m_pnidCompleted = m_pnidRuns = 0;
    const pipeLineData_c* line = nullptr;
    // The loop runs on after a match, so the last of several lines with the same name is used.
    if (data && m_pnidPipe)
        for (const pipeLineData_c& l : data->pipeLines())
            if (l.name.CompareNoCase(m_pnidPipe->name.GetString()) == 0) line = &l;
    if (line && m_sketch) {
        joinedPoints_c joined(m_sketch);
        for (const auto* runs : {&line->lines, &line->inlineLines})
            for (const pnidLineRecord_s& r : *runs) {
                // Counted before the ports are looked up, so a run whose fittings are not in the
                // route yet still belongs to the total.
                ++m_pnidRuns;
                const int a = portRouteEnd(m_conArray, m_sketch, r.fromComponent, r.fromPort);
                const int b = portRouteEnd(m_conArray, m_sketch, r.toComponent, r.toPort);
                // Ends at the same point count as complete. Of three runs, one joined by segments,
                // one with both ends at one point and one lacking a fitting, the log shows 2/3.
                if (a >= 0 && b >= 0 && (a == b || joined.joined(a, b))) ++m_pnidCompleted;
            }
    }
    hostLogLine("P&ID pipe completion " + std::to_string(m_pnidCompleted) + "/" + std::to_string(m_pnidRuns));
}
