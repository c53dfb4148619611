/*
 * Keeps an axis frame for each ribbon point, keyed by the point's index in the route sketch, and
 * beside it a set of points marked as twisted. A frame either is computed while addRibbonSpline
 * lays a new orientation line, or is read back by frameFromSketch from an existing line and the
 * path at that point. Both ways store it through setFrame, which refuses dead points and logs.
 * prepare brings the store in step with the sketch, and refresh runs it before computing the
 * unmarked frames again. Sketch edits are not noticed by themselves, so a caller has to ask for
 * one of these.
 */
#include "routing/rtmoRibbonCableMgrBase.h"
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <cstdio>

IMPLEMENT_DYNAMIC(rtmoRibbonCableMgrBase_c, CObject)

namespace {
// Length of a new orientation line when the route gives no ribbon width.
constexpr double kDefaultOrientationLength = 0.01;

int isLiveConstructionLine(const sgEntHandle& e, void*) {
    return e.getType() == sgEntHandle::typeLine && e.isValid() && e.isConstructionGeom() ? 1 : 0;
}
// Arcs do not count here, so a point where nothing but an arc runs has no path direction and gets
// no frame from the sketch.
int isPathSegment(const sgEntHandle& e, void*) {
    return (e.getType() == sgEntHandle::typeLine || e.getType() == sgEntHandle::typeSpline) && e.isValid() &&
                   !e.isConstructionGeom()
               ? 1
               : 0;
}

// The unit direction square to the path that a new ribbon lies along.
mgVector_c squareTo(const mgVector_c& path) {
    // The path must be a unit vector, as its dot product with Z is read as a cosine; 0.999 is
    // about 2.6 degrees off Z. Nearer than that, the part of Z square to the path is too short to
    // give a steady direction, so Y is used. A path (0.6, 0, 0.8) leaves (-0.48, 0, 0.36), which
    // becomes (-0.8, 0, 0.6).
    mgVector_c up = std::fabs(path.dot(mgVector_c(0, 0, 1))) > 0.999 ? mgVector_c(0, 1, 0) : mgVector_c(0, 0, 1);
    return (up - path * up.dot(path)).normalised();
}

// Replaces the three axes and carries the rest of the old frame over, its ribbon values included.
// With first and third square to each other the axes are right-handed: third X and first Z give
// second -Y.
ribbonAxisFrame_s frameOf(const mgVector_c& first, const mgVector_c& third, const ribbonAxisFrame_s& old) {
    ribbonAxisFrame_s f = old;
    f.first = mgUnitVector_c(first);
    f.third = mgUnitVector_c(third);
    f.second = mgUnitVector_c(third.cross(first));
    return f;
}
}  // namespace

rtmoRibbonCableMgrBase_c::rtmoRibbonCableMgrBase_c(moFabricatedRoute_c* route) : m_route(route) {}

rtmoRibbonCableMgrBase_c::~rtmoRibbonCableMgrBase_c() = default;

int rtmoRibbonCableMgrBase_c::prepare() {
    dropFramesOfGonePoints();
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (sk)
        for (sgLineHandle l = sk->lineBegin(); l != sk->lineEnd(); sk->nextHandle(l)) {
            // Temporary and external construction lines are passed over. A line whose start point
            // has no path adds no frame either, because takeFrame then fails.
            if (!l.isConstructionGeom() || l.isNotPermanent() || l.isExternal()) continue;
            takeFrame(l.getStartPointHandle().getIndex(), nullptr);
        }
    return static_cast<int>(m_frames.size());
}

void rtmoRibbonCableMgrBase_c::dropFramesOfGonePoints(int (*seenAlive)(int, const void*), const void* context) {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // Without a route sketch every frame goes. The caller's answer is asked first, so a point
        // it has seen alive is not looked up in the sketch.
        if (!sk || (!(seenAlive && seenAlive(it->first, context)) && !sgPointHandle(sk, it->first).isValid())) {
            // The mark goes while the iterator still gives the index. Left behind, it would keep
            // refresh away from a later frame at the same index.
            m_marked.erase(it->first);
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

int rtmoRibbonCableMgrBase_c::takeFrame(int pointIndex, ribbonAxisFrame_s* out) {
    // A stored frame wins over the sketch, so a moved orientation line is not picked up here but
    // in refresh.
    if (getFrame(pointIndex, out)) return 1;
    // A route read from its file brings its orientation lines: a ribbon
    // point without a frame takes the one its sketch gives.
    ribbonAxisFrame_s f;
    if (!frameFromSketch(pointIndex, &f, 0) || !setFrame(pointIndex, f)) return 0;
    if (out) *out = f;
    return 1;
}

int rtmoRibbonCableMgrBase_c::getFrame(int pointIndex, ribbonAxisFrame_s* out) const {
    auto it = m_frames.find(pointIndex);
    if (it == m_frames.end()) return 0;
    if (out) *out = it->second;
    return 1;
}

int rtmoRibbonCableMgrBase_c::setFrame(int pointIndex, const ribbonAxisFrame_s& f, int) {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (!sk || !sgPointHandle(sk, pointIndex).isValid()) return 0;
    m_frames[pointIndex] = f;
    char buf[320];
    // 0.0 added so that a negative zero is written as 0.
    std::snprintf(buf, sizeof buf, "ribbon frame %d %.10g %.10g %.10g %.10g %.10g %.10g %.10g %.10g %.10g", pointIndex,
                  f.first.x() + 0.0, f.first.y() + 0.0, f.first.z() + 0.0, f.second.x() + 0.0, f.second.y() + 0.0,
                  f.second.z() + 0.0, f.third.x() + 0.0, f.third.y() + 0.0, f.third.z() + 0.0);
    hostLogLine(buf);
    return 1;
}

int rtmoRibbonCableMgrBase_c::markPoint(int pointIndex, int twisted) {
    // A point needs a frame before it can be marked, which keeps the marks a subset of the framed
    // points.
    if (!m_frames.count(pointIndex)) return 0;
    if (twisted) m_marked.insert(pointIndex);
    else m_marked.erase(pointIndex);
    return 1;
}

int rtmoRibbonCableMgrBase_c::isRibbonLine(const sgLineHandle& line, const void*) const {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (!sk || line.getSketch() != sk || !line.isValid() || line.isConstructionGeom()) return 0;
    return m_frames.count(line.getStartPointHandle().getIndex()) || m_frames.count(line.getEndPointHandle().getIndex())
               ? 1
               : 0;
}

int rtmoRibbonCableMgrBase_c::getRibbonValues(const sgEntHandle& entity, double* first, double* second) const {
    double a = 0.0, b = 0.0, c = 0.0;
    if (m_route) m_route->getRibbonRouteDetails(&a, &b, &c);
    int fromFrame = 0;
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (sk && entity.getSketch() == sk && entity.isValid() &&
        (entity.getType() == sgEntHandle::typeLine || entity.getType() == sgEntHandle::typeSpline ||
         entity.getType() == sgEntHandle::typeArc)) {
        const sgSegmentHandle s(entity);
        for (const sgPointHandle& p : {s.getStartPointHandle(), s.getEndPointHandle()}) {
            auto f = m_frames.find(p.getIndex());
            // Both values come from the same frame. With 0, 0 at the start and 0.02, 0 at the end,
            // the answer is 0.02, 0 and the route's second value is not mixed in.
            if (f == m_frames.end() || (f->second.values[0] == 0.0 && f->second.values[1] == 0.0)) continue;
            a = f->second.values[0];
            b = f->second.values[1];
            fromFrame = 1;
            break;
        }
    }
    if (first) *first = a;
    if (second) *second = b;
    return fromFrame;
}

int rtmoRibbonCableMgrBase_c::orientationLineAt(int pointIndex) const {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (!sk) return -1;
    sgPointHandle p(sk, pointIndex);
    suDynamicArray<sgEntHandle> lines;
    // Lines that merely end at the point are found too, hence the test of the start point below.
    // The first match is taken.
    p.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isLiveConstructionLine, &lines);
    for (int i = 0; i < lines.count(); ++i)
        if (sgLineHandle(lines[i]).getStartPointHandle().getIndex() == pointIndex) return lines[i].getIndex();
    return -1;
}

mgVector_c rtmoRibbonCableMgrBase_c::pathDirectionAt(int pointIndex) const {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (!sk) return mgVector_c();
    sgPointHandle p(sk, pointIndex);
    suDynamicArray<sgEntHandle> segs;
    p.getEntitiesUsingPoint(-1, 0, isPathSegment, &segs);
    if (segs.isEmpty()) return mgVector_c();
    int pick = 0;
    for (int i = 0; i < segs.count(); ++i)
        if (segs[i].getType() == sgEntHandle::typeSpline) {
            pick = i;
            break;
        }
    sgSegmentHandle s(segs[pick]);
    int atEnd = s.getEndPointHandle().getIndex() == pointIndex ? 1 : 0;
    mgVector_c d = s.getDirectionAtEnd(atEnd);
    // At a segment's end the direction is turned round to point away from the point: a line along
    // +X gives -X there.
    return atEnd ? d * -1.0 : d;
}

int rtmoRibbonCableMgrBase_c::frameFromSketch(int pointIndex, ribbonAxisFrame_s* out, int straighten) {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    int line = orientationLineAt(pointIndex);
    mgVector_c third = pathDirectionAt(pointIndex);
    if (!sk || !out || line < 0 || third.isZero()) return 0;
    sgLineHandle l(sk, line);
    mgVector_c along = l.getEndPoint() - l.getStartPoint();
    const double length = along.length();
    // The orientation line is kept square to the path; what of it lies
    // along the path is not the ribbon's.
    mgVector_c first = along - third * along.dot(third);
    // A line lying along the path has nothing left square to it and cannot be normalised. For a
    // path along X, a line (0.003, 0, 0.004) leaves (0, 0, 0.004), so first becomes Z;
    // straightening would put the tip at 0.005 along Z.
    if (first.isZero()) return 0;
    first = first.normalised();
    if (straighten && (first * length - along).length() > 1e-12)
        l.getEndPointHandle().set(l.getStartPoint() + first * length);
    *out = frameOf(first, third, *out);
    return 1;
}

int rtmoRibbonCableMgrBase_c::addRibbonSpline(const sgSplineHandle& spline) {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (!sk || !spline.isValid() || spline.getSketch() != sk) return 0;
    double width = 0, b = 0, c = 0;
    m_route->getRibbonRouteDetails(&width, &b, &c);
    if (!(width > 0)) width = kDefaultOrientationLength;
    int made = 0;
    for (int end = 0; end < 2; ++end) {
        sgPointHandle p = end ? spline.getEndPointHandle() : spline.getStartPointHandle();
        // An end that already has a frame is left alone, so a second call for the same spline lays
        // no second line.
        if (!p.isValid() || m_frames.count(p.getIndex())) continue;
        mgVector_c third = spline.getDirectionAtEnd(end);
        if (end) third = third * -1.0;
        if (third.isZero()) continue;
        mgVector_c first = squareTo(third);
        int tip = sk->addNewPoint(p.getPoint() + first * width);
        int line = tip < 0 ? -1 : sk->addLine(p.getIndex(), tip, 1);
        if (line < 0) continue;
        // The line has to be permanent, or prepare would pass it over when it looks for
        // orientation lines.
        sgPointHandle(sk, tip).makeSelfPermanent();
        sgLineHandle(sk, line).makeSelfPermanent();
        if (setFrame(p.getIndex(), frameOf(first, third, ribbonAxisFrame_s()))) ++made;
    }
    return made;
}

int rtmoRibbonCableMgrBase_c::refresh() {
    if (!m_route || !m_route->getRouteSketch()) return 0;
    prepare();
    int set = 0;
    // In point order, so that the frames are logged alike every time.
    for (auto& [index, old] : std::map<int, ribbonAxisFrame_s>(m_frames.begin(), m_frames.end())) {
        // The loop walks a copy because setFrame writes to m_frames. Starting from the old frame
        // keeps its ribbon values.
        ribbonAxisFrame_s f = old;
        // A point that has lost its orientation line or path keeps its old frame and is not
        // counted.
        if (!m_marked.count(index) && frameFromSketch(index, &f, 0)) set += setFrame(index, f);
    }
    return set;
}

// Frames and marks are swapped together so that they still match. Nothing is checked against the
// sketch or logged; the next prepare drops the points that are gone.
void rtmoRibbonCableMgrBase_c::replaceFrames(const frames_t& frames, const std::set<int>& marked) {
    m_frames = frames;
    m_marked = marked;
}
