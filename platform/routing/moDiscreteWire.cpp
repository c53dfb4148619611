/*
 * Keeps the book on wires laid one by one through a route sketch. From the route's from-to list it
 * works out which stub end points each cable joins, draws a bundle as one trunk spline with a
 * spline for each wire end, and records it so that later calls can recognise or split it. Trunk
 * splines and bundles drawn as lines are held in two separate lists. The cable map is built on
 * first request and dropped whenever cables are reassigned or a bundle is created. For clip
 * routing, the preparation must run before the lines move, since the finishing step reads the wire
 * numbers it stored.
 */
#include "routing/moDiscreteWire.h"
#include "afx/suObList.h"
#include "com/variant.h"
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace {

// Gives the key form of a wire name, so "W1" and "w1" reach the same entry of m_cableOfWire on
// writing and on reading.
std::wstring lower(const CString& s) {
    std::wstring w = s.str();
    for (wchar_t& c : w) c = static_cast<wchar_t>(std::towlower(c));
    return w;
}

// The spline a list item names, or null.
const sgSplineHandle* splineOf(CObject* o) {
    // The class is tested before the first cast and the entity type before the second, so null
    // items and items of other kinds come back as null.
    if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) return nullptr;
    auto* e = static_cast<sgEntHandle*>(o);
    return e->getType() == sgEntHandle::typeSpline && e->isValid() ? static_cast<sgSplineHandle*>(e) : nullptr;
}
}  // namespace

// Built once and then served from m_cables. The result refers to the member itself, which
// setCableOfWire and createBundle clear, so a caller that needs the content beyond those calls
// must copy it. Without a route the built flag stays unset and an empty or handed-in map is
// returned.
const moDiscreteWire_c::cableIdMap_t& moDiscreteWire_c::getCableIdToStubEndPointIndexMap() {
    if (m_cablesBuilt || !m_route) return m_cables;
    m_cablesBuilt = true;
    const fromToWireList_t* wires = m_route->getWireList();
    if (!wires) return m_cables;
    for (int i = 0; i < wires->GetSize(); ++i) {
        const fromToData_c* w = wires->GetAt(i);
        if (!w) continue;
        const int a = m_route->getConnectorPinPoint(w->fromRef, w->fromPin);
        const int b = m_route->getConnectorPinPoint(w->toRef, w->toPin);
        // A wire with an end that resolves to no pin point is left out whole; half a pair would be
        // of no use to the map's readers.
        if (a < 0 || b < 0) continue;
        const int cable = getCableOfWire(w->wireName);
        // Cable 0 means the wire has no cable. Such wires each get their own list, keyed by their
        // position in the wire list, while the wires of a real cable share the list under 0.0.
        // Wires 0 and 1 without a cable give m_cables[0][0.0] and m_cables[0][1.0], two points
        // each; wires 7-9 and 7-12 of cable 5 give m_cables[5][0.0] = {7, 9, 12}, the shared point
        // listed once.
        std::list<int>& ids = m_cables[cable][cable == 0 ? static_cast<double>(i) : 0.0];
        for (int id : {a, b})
            if (cable == 0 || std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return m_cables;
}

// Sets the built flag too, so the getter hands this map out instead of rebuilding from the from-to
// data. It holds until the next createBundle or setCableOfWire.
void moDiscreteWire_c::setCableIdToStubEndPointIndexMap(const cableIdMap_t& map) {
    m_cables = map;
    m_cablesBuilt = true;
}

// The grouping in the cable map depends on this assignment, so the map is dropped and rebuilt on
// the next request. A map handed in by the setter is lost as well.
void moDiscreteWire_c::setCableOfWire(const CString& wireName, int cableId) {
    m_cableOfWire[lower(wireName)] = cableId;
    m_cablesBuilt = false;
    m_cables.clear();
}

// An unassigned name gives 0, the value the map builder treats as "no cable".
int moDiscreteWire_c::getCableOfWire(const CString& wireName) const {
    auto it = m_cableOfWire.find(lower(wireName));
    return it == m_cableOfWire.end() ? 0 : it->second;
}

int moDiscreteWire_c::checkIfSpliceFittingExistAtpoint(const sgPointHandle* point) const {
    return m_route && point && m_route->getSpliceJunction(point) ? 1 : 0;
}

// Answers 1 when the list holds at least one valid spline and every one of them has a splice at
// either end. Other items are passed over, so an empty list or one without splines gives 0.
int moDiscreteWire_c::allSelectedSegmentsAreConnectedToSplice(suObList& splines) const {
    int seen = 0;
    for (POSITION pos = splines.GetHeadPosition(); pos;) {
        const sgSplineHandle* s = splineOf(splines.GetNext(pos));
        if (!s) continue;
        const sgPointHandle a = s->getStartPointHandle(), b = s->getEndPointHandle();
        if (!checkIfSpliceFittingExistAtpoint(&a) && !checkIfSpliceFittingExistAtpoint(&b)) return 0;
        seen = 1;
    }
    return seen;
}

void moDiscreteWire_c::removeSpliceSegments(suObList& splines) const {
    for (POSITION pos = splines.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the item's own position is kept first; RemoveAt needs it, and
        // pos already stands on the next item when this one goes.
        POSITION here = pos;
        CObject* o = splines.GetNext(pos);
        const sgSplineHandle* s = splineOf(o);
        if (!s) continue;
        const sgPointHandle a = s->getStartPointHandle(), b = s->getEndPointHandle();
        if (checkIfSpliceFittingExistAtpoint(&a) || checkIfSpliceFittingExistAtpoint(&b)) {
            splines.RemoveAt(here);
            // The list item is destroyed along with its entry, so a caller must not hold on to
            // pointers taken from this list.
            delete o;
        }
    }
}

void moDiscreteWire_c::getStubEndPointsAndConnectedSplines(const sgSplineHandle* spline, const sgPointHandle* point,
                                                           std::map<int, std::list<int>>& out) const {
    if (!spline || !spline->isValid() || !point || !point->isValid()) return;
    // Appends to whatever the map already holds, so repeated calls with different splines collect
    // all the splines of a point; the same spline given twice is listed twice.
    out[point->getIndex()].push_back(spline->getIndex());
}

std::vector<std::pair<int, std::vector<int>>> moDiscreteWire_c::getStartAndEndBundleIdsAndAssociatedPoints(
    const sgSplineHandle* spline) const {
    // The answer has two entries, 0 for the start and 1 for the end, each with one point index; it
    // is empty for an invalid spline.
    std::vector<std::pair<int, std::vector<int>>> out;
    if (!spline || !spline->isValid()) return out;
    // A wire spline that leads into a recorded bundle: that bundle's ends.
    for (const bundle_s& b : m_bundles)
        for (int end : b.trunkEnd)
            if (sgPointHandle p(spline->getSketch(), end); p.isValid() && spline->getParameterOfPoint(p) >= 0.0) {
                // One trunk end lying on the spline is enough, and the first recorded bundle that
                // fits decides. Both ends of that trunk are returned, in the trunk's own order and
                // not in the direction of the given spline.
                out.push_back({0, {b.trunkEnd[0]}});
                out.push_back({1, {b.trunkEnd[1]}});
                return out;
            }
    // No recorded bundle is touched, so the spline answers with its own ends.
    out.push_back({0, {spline->getStartPointHandle().getIndex()}});
    out.push_back({1, {spline->getEndPointHandle().getIndex()}});
    return out;
}

void moDiscreteWire_c::postProcessForSpliceComponents(const sgSplineHandle* spline) {
    if (!spline || !spline->isValid()) return;
    // Only the index is noted; the sketch is not changed here.
    m_spliceProcessed.push_back(spline->getIndex());
    hostLogLine("discrete bundle splices processed spline " + std::to_string(spline->getIndex()));
}

moDiscreteWire_c::bundle_s* moDiscreteWire_c::createBundle(const sgPointHandle& a, const sgPointHandle& b,
                                                           const mgVector_c& dirA, const mgVector_c& dirB,
                                                           const std::vector<std::pair<int, int>>& wires) {
    // The trunk needs two different points of one sketch, because splines are added by point index
    // within a sketch.
    if (!a.isValid() || !b.isValid() || a.isSame(b) || a.getSketch() != b.getSketch()) return nullptr;
    sgSketch* sketch = a.getSketch();
    const int index = sketch->addSpline({a.getIndex(), b.getIndex()});
    if (index < 0) return nullptr;
    sgSplineHandle spline(sketch, index);
    spline.makeSelfPermanent();
    // A trunk end that is a stub end itself (no trunk was made there) is
    // left straight on along its stub line.
    auto stubOut = [&](const sgPointHandle& p) {
        suDynamicArray<sgEntHandle> lines;
        p.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &lines);
        // No line at the point gives a zero vector; the length tests below then leave the tangency
        // at that end free.
        if (!lines.count()) return mgVector_c();
        sgLineHandle l(lines[0]);
        // The direction runs from the line's far end to p, which means out of the stub, whichever
        // way the line was drawn.
        const mgPoint_c other = l.getStartPointHandle().isSame(p) ? l.getLineEndPoint() : l.getLineStartPoint();
        return mgVector_c(p.getPoint() - other);
    };
    // Tangents are scaled by the distance between the ends, so that a short and a long trunk bend
    // alike.
    const double chord = a.getPoint().distance(b.getPoint());
    const mgVector_c leaveA = dirA.length() > 0.0 ? dirA : stubOut(a);
    const mgVector_c atB = dirB.length() > 0.0 ? dirB : stubOut(b);
    if (leaveA.length() > 0.0) spline.addTangencyCondition(a, leaveA.normalised() * chord);
    // The direction at b points back into the trunk, against the run from a to b, hence the minus.
    // With a at x = 0, b at x = 2 and direction (-1, 0, 0) at b, the end tangent is (2, 0, 0).
    if (atB.length() > 0.0) spline.addTangencyCondition(b, atB.normalised() * -chord);
    // Every wire runs from its stub end into the bundle at a and out of it
    // at b to its other stub end: a spline each way, leaving the stub line
    // straight on and meeting the bundle along its own direction.
    auto wireSpline = [&](int from, int to, const mgVector_c& leave, const mgVector_c& arrive) {
        sgPointHandle f(sketch, from), t(sketch, to);
        // A wire whose stub end is itself the trunk end needs no spline of its own, and two equal
        // points could not span one.
        if (!f.isValid() || !t.isValid() || f.isSame(t)) return;
        const int w = sketch->addSpline({from, to});
        if (w < 0) return;
        sgSplineHandle s(sketch, w);
        s.makeSelfPermanent();
        const double len = f.getPoint().distance(t.getPoint());
        // Both directions are taken along the run from f to t, without a change of sign here; the
        // callers below turn them as needed.
        if (leave.length() > 0.0) s.addTangencyCondition(f, leave.normalised() * len);
        if (arrive.length() > 0.0) s.addTangencyCondition(t, arrive.normalised() * len);
    };
    // A wire given from its end on b's side is laid the other way round:
    // each stub end joins the trunk end nearer to it.
    std::vector<std::pair<int, int>> oriented = wires;
    for (auto& [from, to] : oriented) {
        const sgPointHandle f(sketch, from), t(sketch, to);
        if (!f.isValid() || !t.isValid()) continue;
        const mgPoint_c pa = a.getPoint(), pb = b.getPoint();
        // The two ways of pairing the ends are compared by total distance. For a at x = 0, b at x
        // = 10 and a wire from x = 11 to x = -1, the crossed pairing costs 1 + 1 = 2 against 11 +
        // 11 = 22, so the ends are swapped. On a tie the given order stays.
        if (f.getPoint().distance(pb) + t.getPoint().distance(pa) <
            f.getPoint().distance(pa) + t.getPoint().distance(pb))
            std::swap(from, to);
    }
    for (const auto& [from, to] : oriented) {
        // Runs out of the stub and arrives at a in the direction the trunk leaves it, which makes
        // the passage into the trunk smooth.
        wireSpline(from, a.getIndex(), stubOut(sgPointHandle(sketch, from)), leaveA);
        // -atB is the direction in which the trunk arrives at b, so the wire carries on along it;
        // the stub's outward direction is negated because the wire runs into that stub.
        wireSpline(b.getIndex(), to, -atB, -stubOut(sgPointHandle(sketch, to)));
    }
    // The cables handed in for this creation were a selection of the route's
    // wires; once used, the map follows the from-to data again, so a later
    // creation (the next splice group, the next merge) finds its own wires.
    m_cables.clear();
    m_cablesBuilt = false;
    bundle_s made;
    made.spline = index;
    made.trunkEnd[0] = a.getIndex();
    made.trunkEnd[1] = b.getIndex();
    // The pairs are stored as turned above, so the first point of a turned or checked pair belongs
    // to the side of trunkEnd[0].
    made.wires = oriented;
    m_bundles.push_back(made);
    hostLogLine("discrete wires created " + std::to_string(wires.size()) + " on spline " + std::to_string(index));
    // The result is a separate heap copy that the caller has to delete. Changes to it do not reach
    // the record in m_bundles, nor does a later split show in it.
    return new bundle_s(made);
}

// Only the trunk counts: the splines createBundle lays from the stub ends to the trunk are not
// recorded by index and answer 0.
int moDiscreteWire_c::isSplineInBundle(const sgEntHandle* entity) const {
    if (!entity || entity->getType() != sgEntHandle::typeSpline || !entity->isValid()) return 0;
    for (const bundle_s& b : m_bundles)
        if (b.spline == entity->getIndex()) return 1;
    return 0;
}

// ---- discrete wires drawn line by line ----

int moDiscreteWire_c::addLineBundle(const std::vector<int>& lineIndexes) {
    // The returned id is the position plus one, the same numbering getBundleIDFromPointIndex uses;
    // lineBundleOf answers with the position from 0. The first bundle added has id 1 and position
    // 0.
    m_lineBundles.push_back(lineIndexes);
    return static_cast<int>(m_lineBundles.size());
}

// Gives the position in m_lineBundles, or -1 for a line in no bundle. Since 0 is a valid answer,
// callers must test for >= 0.
int moDiscreteWire_c::lineBundleOf(const sgEntHandle* line) const {
    if (!line || !line->isValid() || line->getType() != sgEntHandle::typeLine) return -1;
    for (size_t b = 0; b < m_lineBundles.size(); ++b)
        if (std::find(m_lineBundles[b].begin(), m_lineBundles[b].end(), line->getIndex()) != m_lineBundles[b].end())
            return static_cast<int>(b);
    return -1;
}

int moDiscreteWire_c::isEntityInDiscreteBundle(const sgEntHandle* entity) const {
    return isSplineInBundle(entity) || lineBundleOf(entity) >= 0 ? 1 : 0;
}

int moDiscreteWire_c::getAllTheLinesPassingThroughClipInBundle(const sgEntHandle* line,
                                                               suDynamicArray<sgEntHandle>* out) const {
    const int b = lineBundleOf(line);
    if (b < 0 || !out) return 0;
    // The given line always comes first and is counted, so a bundle of one line gives 1. The array
    // is added to, not emptied.
    out->add(sgLineHandle(line->getSketch(), line->getIndex()));
    int n = 1;
    for (int i : m_lineBundles[static_cast<size_t>(b)]) {
        if (i == line->getIndex()) continue;
        sgLineHandle l(line->getSketch(), i);
        // A line that no longer exists in the sketch may still be listed in the bundle; it is
        // neither handed out nor counted.
        if (!l.isValid()) continue;
        out->add(l);
        ++n;
    }
    return n;
}

// Cuts a trunk in two at the junction nearest the position and keeps the records in step with the
// sketch. It answers 1 after a cut, and 0 when the entity is no trunk, has no junction or cannot
// be split.
int moDiscreteWire_c::splitAllEntitiesInBundleAtJunctionPoint(const sgEntHandle* entity, const mgPoint_c& position) {
    if (!entity || !isSplineInBundle(entity)) return 0;
    sgSketch* sketch = entity->getSketch();
    const sgSplineHandle spline(sketch, entity->getIndex());
    // The junctions: inner defining points of the spline that some other
    // segment uses too; the one nearest the position is cut at.
    suDynamicArray<sgPointHandle> defining;
    spline.getPointList(&defining);
    int junction = -1;
    double nearest = 0.0;
    // The first and last defining points are the trunk's own ends and are left out. A trunk with
    // just two defining points, as createBundle makes it, therefore has no junction.
    for (int k = 1; k + 1 < defining.count(); ++k) {
        const sgPointHandle& p = defining[k];
        suDynamicArray<sgEntHandle> users;
        p.getEntitiesUsingPoint(-1, 8, nullptr, &users);
        bool met = false;
        // The trunk itself uses the point as well, so only a user other than the trunk makes it a
        // junction.
        for (const sgEntHandle& u : users) met = met || !(u == static_cast<const sgEntHandle&>(spline));
        const double d = p.getPoint().distance(position);
        if (met && (junction < 0 || d < nearest)) {
            junction = p.getIndex();
            nearest = d;
        }
    }
    if (junction < 0) {
        hostLogLine("discrete bundle " + std::to_string(entity->getIndex()) + " has no junction to split at");
        return 0;
    }
    // The cut is made at the junction's own point; the given position serves only to choose among
    // the junctions.
    const int piece = sketch->splitSegment(spline, sgPointHandle(sketch, junction).getPoint());
    if (piece < 0) return 0;
    sgSplineHandle(sketch, piece).makeSelfPermanent();
    for (size_t i = 0; i < m_bundles.size(); ++i) {
        if (m_bundles[i].spline != entity->getIndex()) continue;
        // The copy is taken before the ends change, so it still holds the old far end. Trunk 5
        // from point 1 to 9, cut at point 4 into piece 12, leaves record 5 with ends 1 and 4 and
        // adds record 12 with ends 4 and 9; both list the same wires. The loop ends after the
        // addition, so the new record is not visited.
        bundle_s rest = m_bundles[i];
        rest.spline = piece;
        rest.trunkEnd[0] = junction;
        m_bundles[i].trunkEnd[1] = junction;
        m_bundles.push_back(rest);
        break;
    }
    hostLogLine("discrete bundle " + std::to_string(entity->getIndex()) + " split at point " +
                std::to_string(junction) + " into " + std::to_string(piece));
    return 1;
}

// Before the lines move: each line's end points (point index -> position)
// and the wire points there (point index -> the line's index) are noted, and
// the line's wire kept; a bundle spline among them gives each of its wires
// an id and notes the wire's two ends.
std::vector<int> moDiscreteWire_c::createDiscreteWireDataForRouteThroughClip(const suDynamicArray<sgEntHandle>& lines,
                                                                             suDynamicArray<sgEntHandle>*,
                                                                             std::multimap<int, mgPoint_c>* points,
                                                                             std::map<int, int>* wirePointOfPoint,
                                                                             bool) {
    std::vector<int> ids;
    // Only the latest preparation counts; the line wires of an earlier one are forgotten here.
    m_preparedWireOfLine.clear();
    auto note = [&](sgSketch* sketch, int point) {
        sgPointHandle p(sketch, point);
        // A point is noted once for each line or wire that ends there, so a shared point has
        // several entries in the multimap.
        if (points && p.isValid()) points->emplace(point, p.getPoint());
    };
    for (const sgEntHandle& h : lines) {
        if (isSplineInBundle(&h)) {
            for (const bundle_s& b : m_bundles) {
                if (b.spline != h.getIndex()) continue;
                for (const auto& [from, to] : b.wires) {
                    // Ids run from 1 across bundle wires and lines together: a trunk with two
                    // wires followed by a line gives 1, 2 and then 3 for the line.
                    ids.push_back(static_cast<int>(ids.size()) + 1);
                    note(h.getSketch(), from);
                    note(h.getSketch(), to);
                }
            }
            continue;
        }
        sgLineHandle l(h);
        if (!l.isValid()) continue;
        const int wire = static_cast<int>(ids.size()) + 1;
        ids.push_back(wire);
        // Only lines are kept by index for the finishing step; the ids of bundle wires go out
        // through the returned list alone.
        m_preparedWireOfLine[l.getIndex()] = wire;
        if (wirePointOfPoint)
            for (const sgPointHandle& p : {l.getStartPointHandle(), l.getEndPointHandle()})
                (*wirePointOfPoint)[p.getIndex()] = l.getIndex();
        note(l.getSketch(), l.getStartPointHandle().getIndex());
        note(l.getSketch(), l.getEndPointHandle().getIndex());
    }
    hostLogLine("discrete wire data prepared lines " + std::to_string(ids.size()));
    return ids;
}

// After the lines moved: a line not noted by the preparation (a route line
// made since, as the flexible route hands on) carries the first given wire
// no line carries yet.
std::map<int, mgPoint_c> moDiscreteWire_c::postProcessDiscreteWireDataForRouteThroughClip(
    const suDynamicArray<sgEntHandle>& lines, const std::multimap<int, mgPoint_c>&,
    const std::map<int, int>& wirePointOfPoint, const std::vector<int>& wireIds, bool) {
    std::map<int, mgPoint_c> moved;
    // The lines the preparation noted are those with wire points in the
    // map; each carries the wire kept for it.
    std::map<int, int> notedWires;
    // A line counts as noted when the given map still names it and the last preparation gave it a
    // wire. Where two lines share a point, the map names the later one for that point.
    for (const auto& [point, line] : wirePointOfPoint)
        if (auto w = m_preparedWireOfLine.find(line); w != m_preparedWireOfLine.end()) notedWires[line] = w->second;
    auto notedWire = [&](const sgLineHandle& l) {
        auto w = notedWires.find(l.getIndex());
        return w == notedWires.end() ? 0 : w->second;
    };
    std::vector<int> carried;
    // All noted wires are marked as taken before the loop, including those of lines missing from
    // this call, so that a new line cannot take a wire that belongs to a noted line.
    for (const auto& lw : notedWires) carried.push_back(lw.second);
    for (const sgEntHandle& h : lines) {
        sgLineHandle l(h);
        if (!l.isValid()) continue;
        int wire = 0;
        if (const int noted = notedWire(l)) {
            // A noted line whose wire the caller left out of wireIds is skipped; it is not given
            // another wire.
            if (std::find(wireIds.begin(), wireIds.end(), noted) != wireIds.end()) wire = noted;
        } else {
            for (int id : wireIds)
                if (std::find(carried.begin(), carried.end(), id) == carried.end()) {
                    wire = id;
                    carried.push_back(id);
                    break;
                }
        }
        // Ids start at 1, so 0 stands for a line without a wire.
        if (!wire) continue;
        // Positions are read now, after the move, under the same point indexes the preparation
        // used, so a caller can compare old and new place by index.
        moved[l.getStartPointHandle().getIndex()] = l.getLineStartPoint();
        moved[l.getEndPointHandle().getIndex()] = l.getLineEndPoint();
    }
    hostLogLine("discrete wire data finished wires " + std::to_string(wireIds.size()));
    return moved;
}

void moDiscreteWire_c::AddDiscreteWireDataInMapForElectrical(VARIANT* first, VARIANT* second) {
    // The counter and the log line are the only effects; neither value is stored.
    ++m_addedWireData;
    // What came in, as far as the stand-in reads it: whole numbers by value.
    auto shown = [](const VARIANT* v) {
        return !v ? std::string("none") : v->vt == VT_I4 ? std::to_string(v->lVal) : "type " + std::to_string(v->vt);
    };
    hostLogLine("discrete wire data added " + std::to_string(m_addedWireData) + ": " + shown(first) + " " +
                shown(second));
}

// Takes a line index, which is what the preparation's point map holds as its values, and gives the
// id from addLineBundle, or -1. Trunk splines are not searched.
int moDiscreteWire_c::getBundleIDFromPointIndex(int wirePointIndex) const {
    // A wire point of a line bundle is known by its line's index.
    for (size_t b = 0; b < m_lineBundles.size(); ++b)
        if (std::find(m_lineBundles[b].begin(), m_lineBundles[b].end(), wirePointIndex) != m_lineBundles[b].end())
            return static_cast<int>(b) + 1;
    return -1;
}

void moDiscreteWire_c::postProcessDiscreteWireDataForUnhookFromClip(int startBundleId, int endBundleId) {
    // The ids are only logged; the bundle records stay as they are.
    hostLogLine("discrete wire data unhooked " + std::to_string(startBundleId) + " " + std::to_string(endBundleId));
}
