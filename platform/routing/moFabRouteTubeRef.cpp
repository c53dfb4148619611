/*
 * Turns a chain of route segments into the path, cut length and body of a tube. The path is
 * sampled segment by segment, shortened at its ends by what the fittings take, then by a
 * penetration cut. An update writes that path to the part when it differs and files the body with
 * the path's length; a regeneration sums the segments' own lengths instead and leaves the path
 * alone. The segments must be in path order, since each is joined on where the one before it
 * ended.
 */
#include "routing/moFabRouteTubeRef.h"
#include "geom/mgUnitVector.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "model/moTubeBodyFeature.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"

#include <algorithm>
#include <cmath>

namespace {
// Distance up to which two points count as one, or a point counts as lying on a line.
constexpr double kOnLine = 1e-6;
}  // namespace

IMPLEMENT_DYNAMIC(moFabRouteTubeRef_c, moFabRouteCompFactory_c)

CString moFabRouteTubeRef_c::getPathName() const {
    moComponent_c* c = getComponent();
    return c ? c->file() : CString();
}

// The fitting's points are in its part's space, so they are moved by the component's transform
// before they are compared with the line. With a line of length 1.0, the route point at its end
// and connection points 0.05 and 0.1 inside it, the answer is 0.05: the nearest one counts.
double moFabRouteTubeRef_c::fittingTakeAt(const moFabRouteCompFactory_c* f, const sgLineHandle& line,
                                          const mgPoint_c& at) {
    moComponent_c* c = f ? f->getComponent() : nullptr;
    moModel_c* m = c ? c->getModel(0) : nullptr;
    if (!m || !line.isValid()) return 0.0;
    const mgXform_c& x = c->getTransform();
    bool routePointHere = false;
    for (moRoutePoint_c* rp : m->getRoutePoints())
        routePointHere = routePointHere || (rp && x.transform(rp->getPoint()).distance(at) <= kOnLine);
    // A fitting that merely has a connection point on this line, with its route point elsewhere,
    // takes nothing at this end.
    if (!routePointHere) return 0.0;
    const mgPoint_c a = line.getLineStartPoint();
    const mgVector_c d = line.getLineEndPoint() - a;
    const double len = d.length();
    if (len <= 0.0) return 0.0;
    const mgVector_c u = d / len;
    double take = 0.0;
    for (moConnectionPoint_c* cp : m->getConnectionPoints()) {
        if (!cp) continue;
        const mgPoint_c w = x.transform(cp->getPoint());
        const double along = (w - a).dot(u);
        // Only a connection point on the line, short of its other end.
        if ((a + u * along).distance(w) > kOnLine || along < -kOnLine || along > len + kOnLine) continue;
        const double fromEnd = w.distance(at);
        // A connection point at the line's far end is passed over, as it would take the whole
        // line; a take of 0.0 stands for none found yet.
        if (fromEnd < len - kOnLine && (take == 0.0 || fromEnd < take)) take = fromEnd;
    }
    return take;
}

double moFabRouteTubeRef_c::getActualEndPoint(const moFabRouteCompFactory_c* f1, const moFabRouteCompFactory_c* f2,
                                              const sgLineHandle* line, const mgPoint_c& at, mgUnitVector_c* u) {
    if (!line || !line->isValid()) return 0.0;
    mgVector_c d = line->getLineEndPoint() - line->getLineStartPoint();
    if (u) *u = mgUnitVector_c(d);
    double take = fittingTakeAt(f1, *line, at);
    if (take == 0.0) take = fittingTakeAt(f2, *line, at);
    return d.length() - take;
}

std::vector<mgPoint_c> moFabRouteTubeRef_c::centreLine() const {
    return centreLine(nullptr);
}

// Only the takes are used from the centre line. The length comes from the segments themselves,
// because the sampled chords of an arc are shorter than the arc. Segments of 1.0 and 0.5 with
// takes of 0.05 and 0.02 give 1.43.
double moFabRouteTubeRef_c::cutLength() const {
    double takes[2] = {0.0, 0.0};
    centreLine(takes);
    double length = 0.0;
    for (const sgEntHandle& h : m_segments)
        if (h.isSegment() && sgSegmentHandle(h).isValid()) length += sgSegmentHandle(h).getLength();
    return std::max(0.0, length - takes[0] - takes[1]);
}

std::vector<mgPoint_c> moFabRouteTubeRef_c::centreLine(double* takes) const {
    std::vector<mgPoint_c> out;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        sgSegmentHandle s(m_segments[i]);
        if (!s.isValid()) continue;
        // A line is exact with its two ends; an arc is sampled in 8 steps and other curves in 16.
        int steps = s.getType() == sgEntHandle::typeLine ? 1 : s.getType() == sgEntHandle::typeArc ? 8 : 16;
        // Each segment runs on from where the path is; the first runs towards the second.
        bool reverse = false;
        // With the path at x = 1, a segment drawn from x = 2 to x = 1 has its end nearer, so it is
        // walked backwards.
        if (!out.empty()) {
            reverse = out.back().distanceSquared(s.getEndPoint()) < out.back().distanceSquared(s.getStartPoint());
        } else if (i + 1 < m_segments.size()) {
            // The first segment has no path to join, so its end nearer to either end of the second
            // one becomes the joint. A lone segment keeps the direction it was drawn in.
            sgSegmentHandle next(m_segments[i + 1]);
            mgPoint_c a = next.getStartPoint(), b = next.getEndPoint();
            double dStart = std::min(s.getStartPoint().distanceSquared(a), s.getStartPoint().distanceSquared(b));
            double dEnd = std::min(s.getEndPoint().distanceSquared(a), s.getEndPoint().distanceSquared(b));
            reverse = dStart < dEnd;
        }
        // Later segments skip their first sample: it is the joint already in the path, and would
        // add a step of zero length.
        for (int k = out.empty() ? 0 : 1; k <= steps; ++k) {
            double t = static_cast<double>(k) / steps;
            out.push_back(s.evaluate(reverse ? 1.0 - t : t));
        }
    }
    // The tube ends at the connection points of the fittings at its ends,
    // not at their faces.
    moFabricatedRoute_c* route = getRoute();
    if (route && out.size() >= 2) {
        // Only a straight end segment is trimmed. On a tube of one line both trims move the ends
        // of the same stretch, so the second is tested against what the first left.
        auto trim = [&](const sgEntHandle& seg, mgPoint_c& end, const mgPoint_c& toward, double* taken) {
            if (seg.getType() != sgEntHandle::typeLine || !seg.isValid()) return;
            sgLineHandle line(seg);
            // The line may be drawn either way, so the end point that coincides with the tube's
            // end is looked up first.
            for (const sgPointHandle& pt : {line.getStartPointHandle(), line.getEndPointHandle()}) {
                if (pt.getPoint().distance(end) > kOnLine) continue;
                const double take = fittingTakeAt(route->findFitting(&pt, 1), line, end);
                // A take that reaches the neighbouring path point is not applied, nor reported in
                // *taken, so the path and cutLength agree on it.
                if (take > 0.0 && take < end.distance(toward)) {
                    end = end + mgVector_c(mgUnitVector_c(toward - end)) * take;
                    if (taken) *taken = take;
                }
                return;
            }
        };
        trim(m_segments.front(), out.front(), out[1], takes);
        trim(m_segments.back(), out.back(), out[out.size() - 2], takes ? takes + 1 : nullptr);
    }
    // A penetrating tube stops short of its penetration point, where it
    // meets the outside of the part it penetrates.
    mgPoint_c cutAt;
    double take = getPenetrationCut(&cutAt);
    if (take > 0.0 && out.size() >= 2) {
        // The path is turned round when the cut is at its start, so that the loop only has to
        // shorten the back; it is turned again afterwards to restore the order.
        const bool atStart = out.front().distance(cutAt) < out.back().distance(cutAt);
        if (atStart) std::reverse(out.begin(), out.end());
        // The cut may use up several steps. With a take of 0.05 and a last step of 0.03, that step
        // is dropped and the remaining 0.02 comes off the next. A cut longer than the path leaves
        // a single point.
        while (out.size() >= 2 && take > 0.0) {
            const double last = out.back().distance(out[out.size() - 2]);
            if (last > take) {
                out.back() = out.back() + mgVector_c(mgUnitVector_c(out[out.size() - 2] - out.back())) * take;
                break;
            }
            take -= last;
            out.pop_back();
        }
        if (atStart) std::reverse(out.begin(), out.end());
    }
    return out;
}

// A valid segment adds 11 numbers: type, index and three points. The middle point tells apart arcs
// that share their ends but bulge differently. An invalid segment adds only its type and index, so
// losing one changes the signature too.
std::vector<double> moFabRouteTubeRef_c::segmentSignature() const {
    std::vector<double> sig;
    for (const sgEntHandle& h : m_segments) {
        sgSegmentHandle s(h);
        sig.push_back(h.getType());
        sig.push_back(h.getIndex());
        if (!s.isValid()) continue;
        for (const mgPoint_c& p : {s.getStartPoint(), s.evaluate(0.5), s.getEndPoint()}) {
            sig.push_back(p.x());
            sig.push_back(p.y());
            sig.push_back(p.z());
        }
    }
    return sig;
}

// One unsuitable segment rejects the whole tube, and so does an empty chain.
int moFabRouteTubeRef_c::isValidRef() const {
    if (m_segments.empty()) return 0;
    for (const sgEntHandle& h : m_segments)
        if (!h.isSegment() || h.isConstructionGeom()) return 0;
    return 1;
}

// *changed is only ever set to 1, not cleared, so the caller must set it to 0 beforehand. A tube
// without a part is still registered and answered with 1.
int moFabRouteTubeRef_c::update(moPipeSketchMap_c* map, int* changed, int, int, int, int, int* second) {
    if (second) *second = 0;
    if (!isValidRef()) return 0;
    moFabricatedRoute_c* route = getRoute();
    // A diameter already set is kept. Otherwise the first segment's property decides, and the
    // route's pipe diameter stands in when that gives none. This must come before fileBody, which
    // passes the diameter on.
    if (m_outerDiameter <= 0.0 && route) {
        moPropertySketchMap_c* props = route->getPropertySketchMap();
        moBaseRouteProperty_c* p = props ? props->getProperty(&m_segments.front()) : nullptr;
        m_outerDiameter = p && p->diameter() > 0 ? p->diameter() : route->getPipeDiameter(0);
    }
    moComponent_c* comp = getComponent();
    moModel_c* part = comp ? comp->getModel(0) : nullptr;
    std::vector<mgPoint_c> path = centreLine();
    // The part is touched only when the path differs, so an unchanged tube does not report a
    // change.
    if (part && part->getCentreLine() != path) {
        part->setCentreLine(path);
        if (changed) *changed = 1;
        hostLogLine("tube part updated " + toUtf8(comp->name().str()) + ": " + std::to_string(m_segments.size()) +
                    " segments");
    }
    // Taken after the part is brought up to date, so that a later segmentSignature can be compared
    // with it to find moved segments.
    m_signature = segmentSignature();
    m_updateStarted = 0;
    m_regenerate = 0;
    if (map) map->registerTube(this);
    // The length 0.0 makes fileBody measure the centre line.
    fileBody(comp ? comp->name() : CString(), 0.0);
    // The part file holds the tube as drawn, as a pipe's holds its cut
    // length: the plant opened again reads the tube it saved.
    if (part && !comp->file().IsEmpty()) moLocalPartFile_c::writeModel(comp->file(), part);
    return 1;
}

CString moFabRouteTubeRef_c::getBodyName() const {
    if (!m_name.IsEmpty() || !getComponent()) return m_name;
    return getComponent()->name();
}

void moFabRouteTubeRef_c::fileBody(const CString& partName, double length) {
    moComponent_c* comp = getComponent();
    moModel_c* part = comp ? comp->getModel(1) : nullptr;
    const CString name = getBodyName();
    if (!part || name.IsEmpty()) return;
    // The body is a feature of the tube part: the feature tree shows it in
    // the part's route-part folder with the body's length.
    moRoutePartFtrFolderInfo_s info;
    info.name = name;
    info.outerDiameter = m_outerDiameter;
    info.partName = partName;
    if (m_covering) info.covering = m_coveringName;
    // This is the sum of the path's steps, after the trims and any penetration cut.
    if (length <= 0.0) {
        const std::vector<mgPoint_c> path = centreLine();
        for (size_t i = 1; i < path.size(); ++i) length += path[i].distance(path[i - 1]);
    }
    info.totalLength = length;
    info.routeMade = 1;
    moTubeBodyFeature_c::fileBody(part, info);
}

void moFabRouteTubeRef_c::setCoveringData(const moCoveringData_s& d) {
    m_coveringData = d;
    // Set after the copy, so it overrides the flag that came with the data.
    m_coveringData.fixedLength = 0;
    m_name = d.name;
}

void moFabRouteTubeRef_c::setFixedLengthCoveringData(const moCoveringData_s& d) {
    m_coveringData = d;
    m_coveringData.fixedLength = 1;
    m_name = d.name;
}

int moFabRouteTubeRef_c::build(moPipeSketchMap_c*) {
    if (!isValidRef() || !getComponent()) return 0;
    m_signature = segmentSignature();
    // The mark is cleared only on success; a covering that cannot be built keeps it.
    m_rebuild = 0;
    hostLogLine("covering built " + toUtf8(m_name.str()) + " over " + std::to_string(m_segments.size()) + " segments");
    return 1;
}

int moFabRouteTubeRef_c::regenerate() {
    double length = 0.0;
    bool any = false;
    mgPoint_c start;
    for (const sgEntHandle& e : m_segments) {
        sgSegmentHandle s(e);
        if (!s.isValid()) continue;
        if (!any) start = s.getStartPoint();
        any = true;
        length += s.getLength();
    }
    // Nothing has been stored yet, so a failed call leaves the last build's length, placement and
    // count as they were.
    if (!any) return 0;
    ++m_regens;
    // Copied because the caller sets these fields only around the call.
    m_fieldsAtRegen = {m_updateField1, m_updateField2, m_routePropertyId, m_flag};
    m_length = length;
    // The body is as thick as the segment whose property it was given
    // (a covering: that and its wall twice).
    moPropertySketchMap_c* props = m_routePropertyId >= 0 && getRoute() ? getRoute()->getPropertySketchMap() : nullptr;
    // A pipe of 0.1 under a covering 0.01 thick gives 0.12. Without a property the diameter stays
    // as it is.
    if (const moBaseRouteProperty_c* p = props ? props->getPropertyById(m_routePropertyId) : nullptr)
        m_outerDiameter = p->diameter() + (m_covering ? 2.0 * m_coveringData.thickness : 0.0);
    // The placement only moves the body to the first valid segment's start; it does not turn it.
    m_xform = mgXform_c::translation(mgVector_c(start.x(), start.y(), start.z()));
    // Segment 7 gives "Tube7"; with an unknown segment id the present name stays. The name must be
    // settled before the body is filed under it.
    if (m_segmentId != 0xFFFFFFFFu)
        m_name = m_covering ? CString(m_coveringName.str() + L"-" + std::to_wstring(m_segmentId))
                            : CString(L"Tube" + std::to_wstring(m_segmentId));
    // A body without a name is not filed here, although fileBody by itself would fall back on the
    // component's name.
    if (!m_name.IsEmpty()) fileBody(getComponent() ? getComponent()->name() : CString(), m_length);
    return 1;
}

CString moFabRouteTubeRef_c::getSpoolName() const {
    // A name given to the tube wins over the property's; without segments or a route it is
    // returned even when empty.
    if (!m_spool.IsEmpty() || m_segments.empty() || !getRoute()) return m_spool;
    moPropertySketchMap_c* props = getRoute()->getPropertySketchMap();
    moBaseRouteProperty_c* p = props ? props->getProperty(&m_segments.front()) : nullptr;
    return p ? p->getSpoolName() : CString();
}
