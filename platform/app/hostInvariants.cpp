#include "app/hostInvariants.h"
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routing/ABaseError.h"
#include "routing/baseRouteErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/routeStorageNodes.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoCalloutManipulator.h"
#include "ui/uoErrorBoxCalloutManipulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace {
int usable(const sgEntHandle& e, void*) {
    return e.isSegment() && !e.isConstructionGeom() && !e.isExternal(1);
}

std::vector<sgEntHandle> usableAt(const sgSketch& sketch, int point) {
    suDynamicArray<sgEntHandle> ents;
    sgPointHandle(&sketch, point).getEntitiesUsingPoint(-1, 0, usable, &ents);
    return std::vector<sgEntHandle>(ents.begin(), ents.end());
}

std::string fmt(const char* f, double a = 0, double b = 0, double c = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

std::string name(const sgEntHandle& e) {
    static const char* kinds[] = {"point", "line", "arc", "spline"};
    int t = e.getType();
    return std::string(t >= 0 && t <= 3 ? kinds[t] : "entity") + " " + std::to_string(e.getIndex());
}

// Travel direction (unit) at the start (atEnd 0) or end (1) of segment i of
// the path, in the sense the route runs.
mgVector_c travel(const routePath_s& path, size_t i, int atEnd) {
    sgSegmentHandle s(path.segments[i]);
    bool forward = s.getStartPointHandle().getIndex() == path.points[i];
    int end = forward ? atEnd : 1 - atEnd;
    mgVector_c d = s.getDirectionAtEnd(end);
    return forward ? d : -d;
}
}  // namespace

routePath_s traceRoutePath(const sgSketch& sketch, int from, int to) {
    routePath_s path;
    if (!sgPointHandle(&sketch, from).isValid() || !sgPointHandle(&sketch, to).isValid()) {
        path.error = "an end point of the route does not exist";
        return path;
    }
    std::vector<sgEntHandle> first = usableAt(sketch, from);
    if (first.size() != 1) {
        path.error = "the route's first point has " + std::to_string(first.size()) + " segments, not 1";
        return path;
    }
    path.points.push_back(from);
    sgEntHandle cur = first[0];
    int at = from;
    for (int guard = 0; guard < 100000; ++guard) {
        sgSegmentHandle seg(cur);
        sgPointHandle next = seg.getOtherEndPointHandle(sgPointHandle(&sketch, at));
        if (!next.isValid()) {
            path.error = name(cur) + " does not run on from point " + std::to_string(at);
            return path;
        }
        path.segments.push_back(cur);
        at = next.getIndex();
        path.points.push_back(at);
        std::vector<sgEntHandle> here = usableAt(sketch, at);
        if (at == to) {
            if (here.size() != 1)
                path.error = "the route's last point has " + std::to_string(here.size()) + " segments, not 1";
            return path;
        }
        if (here.size() != 2) {
            path.error = "point " + std::to_string(at) + " joins " + std::to_string(here.size()) + " segments, not 2";
            return path;
        }
        cur = here[0] == cur ? here[1] : here[0];
    }
    path.error = "the route does not end";
    return path;
}

std::string checkRoutePath(const sgSketch& sketch, const routePath_s& path, const routeInvariants_s& inv) {
    if (!path.error.empty()) return path.error;
    if (path.segments.empty()) return "the route has no segment";
    const double tol = inv.tol;
    for (size_t i = 0; i < path.segments.size(); ++i) {
        const sgEntHandle& e = path.segments[i];
        sgSegmentHandle s(e);
        if (!(s.getLength() > tol)) return name(e) + " has no length";
        if (e.getType() == sgEntHandle::typeLine && inv.axisParallelLines) {
            mgVector_c d = s.getEndPoint() - s.getStartPoint();
            double l = d.length();
            int along = 0;
            for (int a = 0; a < 3; ++a) along += std::fabs(std::fabs(d[a]) - l) <= tol ? 1 : 0;
            if (!along) return name(e) + fmt(" runs along no axis (%g %g %g)", d.x(), d.y(), d.z());
        }
        if (e.getType() == sgEntHandle::typeArc) {
            sgArcHandle a(e);
            if (std::fabs(a.getRadius() - inv.bendRadius) > tol)
                return name(e) + fmt(" has radius %.12g, not the bend radius %.12g", a.getRadius(), inv.bendRadius);
            if (!(a.getAngle() < 3.14159265358979 - 1e-9)) return name(e) + fmt(" turns by %g", a.getAngle());
        }
        if (e.getType() == sgEntHandle::typeSpline && !inv.allowSplines) return name(e) + " in an orthogonal route";
    }
    for (size_t i = 0; i + 1 < path.segments.size(); ++i) {
        mgVector_c out = travel(path, i, 1), in = travel(path, i + 1, 0);
        if ((out - in).length() > 1e-7)
            return "the route turns without a bend at point " + std::to_string(path.points[i + 1]) + " between " +
                   name(path.segments[i]) + " and " + name(path.segments[i + 1]);
    }
    // Each leg, from corner to corner, must hold the fillets at both ends.
    std::vector<mgPoint_c> corners;
    std::vector<double> trims;
    corners.push_back(sgPointHandle(&sketch, path.points.front()).getPoint());
    trims.push_back(0.0);
    for (size_t i = 0; i < path.segments.size(); ++i) {
        if (path.segments[i].getType() != sgEntHandle::typeArc) continue;
        sgArcHandle a(path.segments[i]);
        double t = a.getRadius() * std::tan(a.getAngle() / 2);
        corners.push_back(sgPointHandle(&sketch, path.points[i]).getPoint() + travel(path, i, 0) * t);
        trims.push_back(t);
    }
    corners.push_back(sgPointHandle(&sketch, path.points.back()).getPoint());
    trims.push_back(0.0);
    for (size_t k = 0; k + 1 < corners.size(); ++k)
        if (corners[k].distance(corners[k + 1]) + tol < trims[k] + trims[k + 1])
            return fmt("a leg of length %.12g is shorter than its fillets need (%.12g)",
                       corners[k].distance(corners[k + 1]), trims[k] + trims[k + 1]);
    return checkRecordedRelations(sketch, tol);
}

namespace {
mgVector_c lineDirection(const sgEntHandle& e) {
    sgSegmentHandle s(e);
    return mgVector_c(s.getEndPoint() - s.getStartPoint()).normalised();
}

// Where a segment ends at point p, the unit direction it runs in there;
// zero when p is neither of its ends.
mgVector_c directionAt(const sgEntHandle& e, int p) {
    sgSegmentHandle s(e);
    if (s.getStartPointHandle().getIndex() == p) return s.getDirectionAtEnd(0);
    if (s.getEndPointHandle().getIndex() == p) return s.getDirectionAtEnd(1);
    return mgVector_c(0, 0, 0);
}

// Why the relation does not hold, "" when it does or is not looked at.
std::string relationBroken(const sgRelation_s& r, double tol) {
    auto lines = [&](int n) {
        if (r.entCount != n) return false;
        for (int k = 0; k < n; ++k)
            if (r.ents[k].getType() != sgEntHandle::typeLine || !r.ents[k].isValid()) return false;
        return true;
    };
    switch (r.kind) {
    case sgConstraintTangent: {
        if (r.entCount != 2 || !r.ents[0].isSegment() || !r.ents[1].isSegment()) return "";
        sgSegmentHandle a(r.ents[0]), b(r.ents[1]);
        int shared = -1;
        for (int p : {a.getStartPointHandle().getIndex(), a.getEndPointHandle().getIndex()})
            if (p == b.getStartPointHandle().getIndex() || p == b.getEndPointHandle().getIndex()) shared = p;
        if (shared < 0) return "the tangent " + name(r.ents[0]) + " and " + name(r.ents[1]) + " do not meet";
        return directionAt(r.ents[0], shared).cross(directionAt(r.ents[1], shared)).length() > tol
                   ? name(r.ents[0]) + " is not tangent to " + name(r.ents[1])
                   : "";
    }
    case sgConstraintParallel:
    case sgConstraintPerpendicular:
    case sgConstraintCollinear: {
        if (!lines(2)) return "";
        mgVector_c a = lineDirection(r.ents[0]), b = lineDirection(r.ents[1]);
        const bool square = r.kind == sgConstraintPerpendicular;
        const char* what = square                           ? " is not perpendicular to "
                           : r.kind == sgConstraintParallel ? " is not parallel to "
                                                            : " is not collinear with ";
        bool holds = square ? std::fabs(a.dot(b)) <= tol : a.cross(b).length() <= tol;
        if (holds && r.kind == sgConstraintCollinear) {
            sgSegmentHandle l0(r.ents[0]), l1(r.ents[1]);
            holds = a.cross(l1.getStartPoint() - l0.getStartPoint()).length() <= tol;
        }
        return holds ? "" : name(r.ents[0]) + what + name(r.ents[1]);
    }
    case sgConstraintCoincident: {
        if (r.entCount != 2) return "";
        const sgEntHandle& l = r.ents[0].getType() == sgEntHandle::typeLine ? r.ents[0] : r.ents[1];
        const sgEntHandle& p = r.ents[0].getType() == sgEntHandle::typePoint ? r.ents[0] : r.ents[1];
        if (l.getType() != sgEntHandle::typeLine || p.getType() != sgEntHandle::typePoint || !l.isValid() ||
            !p.isValid())
            return "";
        mgVector_c off = sgPointHandle(p).getPoint() - sgSegmentHandle(l).getStartPoint();
        return lineDirection(l).cross(off).length() > tol ? name(p) + " is off " + name(l) : "";
    }
    case sgConstraintAlongZ:
    case sgConstraintAlongX:
    case sgConstraintAlongY: {
        if (!lines(1)) return "";
        const int axis = r.kind == sgConstraintAlongX ? 0 : r.kind == sgConstraintAlongY ? 1 : 2;
        mgVector_c d = lineDirection(r.ents[0]);
        double across = 0;
        for (int k = 0; k < 3; ++k)
            if (k != axis) across += d[k] * d[k];
        return std::sqrt(across) > tol ? name(r.ents[0]) + " does not run along its axis" : "";
    }
    default: return "";
    }
}
}  // namespace

std::string checkRecordedRelations(const sgSketch& sketch, double tol) {
    for (int i = 0; i < sketch.relationCount(); ++i) {
        const sgRelation_s* r = sketch.getRelation(i);
        if (!r || r->deleted) continue;
        std::string broken = relationBroken(*r, tol);
        if (!broken.empty())
            return "relation " + std::to_string(i) + " (kind " + std::to_string(r->kind) + "): " + broken;
    }
    return "";
}

std::string checkFilletedRoute(const sgSketch& sketch, int from, int to, const routeInvariants_s& inv) {
    return checkRoutePath(sketch, traceRoutePath(sketch, from, to), inv);
}

std::vector<mgPoint_c> withoutStraightPoints(const std::vector<mgPoint_c>& points) {
    std::vector<mgPoint_c> out;
    for (const mgPoint_c& p : points) {
        if (!out.empty() && out.back().isSame(p, 1e-12)) continue;
        if (out.size() >= 2) {
            mgVector_c a = out.back() - out[out.size() - 2], b = p - out.back();
            if (a.isSameDirection(b)) out.pop_back();
        }
        out.push_back(p);
    }
    return out;
}

std::vector<mgPoint_c> routeCorners(const sgSketch& sketch, const routePath_s& path) {
    std::vector<mgPoint_c> pts;
    if (path.points.empty()) return pts;
    pts.push_back(sgPointHandle(&sketch, path.points.front()).getPoint());
    for (size_t i = 0; i < path.segments.size(); ++i) {
        if (path.segments[i].getType() != sgEntHandle::typeArc) continue;
        sgArcHandle a(path.segments[i]);
        double t = a.getRadius() * std::tan(a.getAngle() / 2);
        pts.push_back(sgPointHandle(&sketch, path.points[i]).getPoint() + travel(path, i, 0) * t);
    }
    pts.push_back(sgPointHandle(&sketch, path.points.back()).getPoint());
    return withoutStraightPoints(pts);
}

std::string comparePolylines(const std::vector<mgPoint_c>& got, const std::vector<mgPoint_c>& want, double tol) {
    auto text = [](const std::vector<mgPoint_c>& v) {
        std::string s;
        for (const mgPoint_c& p : v) s += fmt("(%.9g %.9g %.9g) ", p.x(), p.y(), p.z());
        return s;
    };
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i) same = got[i].isSame(want[i], tol);
    return same ? "" : "got " + text(got) + "want " + text(want);
}

std::vector<mgPoint_c> orthogonalCorners(const mgPoint_c& startConnection, const mgPoint_c& s, const mgPoint_c& e,
                                         const mgPoint_c& endConnection, const int axes[3]) {
    mgVector_c d = e - s;
    std::vector<mgPoint_c> v{startConnection, s};
    mgPoint_c c = s;
    for (int k = 0; k < 3; ++k) {
        double leg[3] = {0, 0, 0};
        leg[axes[k]] = d[axes[k]];
        c = c + mgVector_c(leg[0], leg[1], leg[2]);
        v.push_back(c);
    }
    v.push_back(endConnection);
    return withoutStraightPoints(v);
}

namespace {

// The stand-in places geometry where its callers compute it, in metres: a
// micrometre is well above their rounding.
constexpr double kPlaceTol = 1e-6;

// The live points of a route sketch by position, in cells a little larger
// than the tolerance: a look-up by position reads a few cells rather than
// every point of the sketch.
class pointIndex_c {
public:
    explicit pointIndex_c(const sgSketch& sketch) {
        for (sgPointHandle p = sketch.pointBegin(); p != sketch.pointEnd(); sketch.nextHandle(p)) {
            const auto c = cellOf(p.getPoint());
            m_cells[key(c[0], c[1], c[2])].push_back({p.getIndex(), p.getPoint()});
        }
    }
    // The points within kPlaceTol of x (cells that share a key share a
    // list: the positions tell them apart).
    std::vector<int> near(const mgPoint_c& x) const {
        std::vector<int> out;
        const auto c = cellOf(x);
        for (long long i = -1; i <= 1; ++i)
            for (long long j = -1; j <= 1; ++j)
                for (long long k = -1; k <= 1; ++k) {
                    const auto it = m_cells.find(key(c[0] + i, c[1] + j, c[2] + k));
                    if (it == m_cells.end()) continue;
                    for (const auto& [index, at] : it->second)
                        if (at.isSame(x, kPlaceTol)) out.push_back(index);
                }
        return out;
    }

private:
    static constexpr double kCell = 4 * kPlaceTol;
    static std::array<long long, 3> cellOf(const mgPoint_c& x) {
        std::array<long long, 3> c{};
        for (int k = 0; k < 3; ++k) {
            const double v = x[k] / kCell;
            c[k] = std::isfinite(v) && std::fabs(v) < 1e15 ? static_cast<long long>(std::floor(v)) : 0;
        }
        return c;
    }
    // Unsigned: the products wrap rather than overflow.
    static uint64_t key(long long a, long long b, long long c) {
        return (static_cast<uint64_t>(a) * 73856093u) ^ (static_cast<uint64_t>(b) * 19349663u) ^
               (static_cast<uint64_t>(c) * 83492791u);
    }
    std::unordered_map<uint64_t, std::vector<std::pair<int, mgPoint_c>>> m_cells;
};

// Direction of a segment at its point `point`, pointing into the segment.
mgVector_c directionFrom(const sgEntHandle& segment, int point) {
    const sgSegmentHandle s(segment);
    return s.getStartPointHandle().getIndex() == point ? mgVector_c(s.getDirectionAtEnd(0))
                                                       : -mgVector_c(s.getDirectionAtEnd(1));
}

// The usable segments of the sketch, walked once per check.
std::vector<sgEntHandle> usableSegments(const sgSketch& sketch) {
    std::vector<sgEntHandle> out;
    for (sgLineHandle h = sketch.lineBegin(); h != sketch.lineEnd(); sketch.nextHandle(h))
        if (usable(h, nullptr)) out.push_back(h);
    for (sgArcHandle h = sketch.arcBegin(); h != sketch.arcEnd(); sketch.nextHandle(h))
        if (usable(h, nullptr)) out.push_back(h);
    for (sgSplineHandle h = sketch.splineBegin(); h != sketch.splineEnd(); sketch.nextHandle(h))
        if (usable(h, nullptr)) out.push_back(h);
    return out;
}

// A bend joins what it meets at its ends tangentially, whether or not a
// relation says so: a pipe cannot kink where its bend ends.
std::string bendsTangent(const sgSketch& sketch, const std::vector<sgEntHandle>& segments) {
    for (const sgEntHandle& arc : segments) {
        if (arc.getType() != sgEntHandle::typeArc) continue;
        const sgSegmentHandle a(arc);
        for (const int point : {a.getStartPointHandle().getIndex(), a.getEndPointHandle().getIndex()}) {
            const std::vector<sgEntHandle> at = usableAt(sketch, point);
            // A junction's branches meet at angles of their own.
            if (at.size() != 2) continue;
            const sgEntHandle& other = at[0] == arc ? at[1] : at[0];
            if (other == arc) continue;
            const mgVector_c mine = directionFrom(arc, point), theirs = directionFrom(other, point);
            // The two run on from the point in opposite senses.
            if ((mine + theirs).length() > kPlaceTol)
                return name(arc) + " is not tangent to " + name(other) + " where they meet";
        }
    }
    return "";
}

// An orthogonal route holds each of its legs to an axis by a relation.
// Where two legs so held meet, at a corner or through one bend, they meet
// square or run straight on: each relation may hold on its own while a
// bend turns a leg back along its own axis, which no elbow of the route
// can follow.
std::string legsSquare(const sgSketch& sketch, const std::vector<sgEntHandle>& segments) {
    std::map<int, int> axisOf;  // line index -> the axis its relation holds it to
    for (int i = 0; i < sketch.relationCount(); ++i) {
        const sgRelation_s* r = sketch.getRelation(i);
        if (!r || r->deleted || r->entCount != 1 || r->ents[0].getType() != sgEntHandle::typeLine ||
            !r->ents[0].isValid())
            continue;
        if (r->kind == sgConstraintAlongX) axisOf[r->ents[0].getIndex()] = 0;
        if (r->kind == sgConstraintAlongY) axisOf[r->ents[0].getIndex()] = 1;
        if (r->kind == sgConstraintAlongZ) axisOf[r->ents[0].getIndex()] = 2;
    }
    if (axisOf.size() < 2) return "";
    auto held = [&](const sgEntHandle& e) {
        return e.getType() == sgEntHandle::typeLine && axisOf.count(e.getIndex()) != 0;
    };
    // The other usable segment at the point, when exactly two meet there.
    auto onFrom = [&](const sgEntHandle& e, int point, sgEntHandle* other) {
        const std::vector<sgEntHandle> at = usableAt(sketch, point);
        if (at.size() != 2) return false;
        *other = at[0] == e ? at[1] : at[0];
        return !(*other == e);
    };
    auto degrees = [](const mgVector_c& a, const mgVector_c& b) {
        return std::acos(std::clamp(a.dot(b), -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
    };
    for (const sgEntHandle& seg : segments) {
        const sgSegmentHandle s(seg);
        const int ends[2] = {s.getStartPointHandle().getIndex(), s.getEndPointHandle().getIndex()};
        if (seg.getType() == sgEntHandle::typeArc) {
            sgEntHandle legs[2];
            if (!onFrom(seg, ends[0], &legs[0]) || !onFrom(seg, ends[1], &legs[1])) continue;
            if (!held(legs[0]) || !held(legs[1])) continue;
            // Directions of travel into the bend and out of it.
            const mgVector_c in = -directionFrom(legs[0], ends[0]), out = directionFrom(legs[1], ends[1]);
            if (std::fabs(in.dot(out)) > kPlaceTol)
                return name(legs[0]) + " and " + name(legs[1]) + " meet at " + name(seg) +
                       fmt(" turning by %.3f degrees, not square as their axes hold them", degrees(in, out));
        } else if (held(seg)) {
            for (const int p : ends) {
                sgEntHandle other;
                // Each corner once, from its line of the lower index.
                if (!onFrom(seg, p, &other) || !held(other) || other.getIndex() < seg.getIndex()) continue;
                const mgVector_c in = -directionFrom(seg, p), out = directionFrom(other, p);
                if (std::fabs(in.dot(out)) > kPlaceTol && (in - out).length() > kPlaceTol)
                    return name(seg) + " and " + name(other) + " meet at point " + std::to_string(p) +
                           fmt(" turning by %.3f degrees, neither square nor straight on", degrees(in, out));
            }
        }
    }
    return "";
}

// Every line ends at a fitting port, a junction, a break point or a free
// end: an end that stops on another segment's point without being joined
// to it is a route that looks whole and is not. (A free end may lie on the
// inside of another line: a branch that penetrates its header.)
std::string linesEndJoined(const sgSketch& sketch, const std::vector<sgEntHandle>& segments,
                           const pointIndex_c& points) {
    for (const sgEntHandle& line : segments) {
        if (line.getType() != sgEntHandle::typeLine) continue;
        const sgSegmentHandle l(line);
        for (const sgPointHandle& end : {l.getStartPointHandle(), l.getEndPointHandle()}) {
            if (usableAt(sketch, end.getIndex()).size() != 1) continue;
            const mgPoint_c at = end.getPoint();
            for (const int other : points.near(at)) {
                if (other == end.getIndex()) continue;
                const std::vector<sgEntHandle> there = usableAt(sketch, other);
                if (!there.empty())
                    return name(line) + " ends where " + name(there.front()) + " runs on, not joined to it";
            }
        }
    }
    return "";
}

// Is x on the route: at a live point or on a usable segment?
bool onRoute(const mgPoint_c& x, const std::vector<sgEntHandle>& segments, const pointIndex_c& points) {
    if (!points.near(x).empty()) return true;
    for (const sgEntHandle& seg : segments)
        if (sgSegmentHandle(seg).isPointOnEnt(x, kPlaceTol)) return true;
    return false;
}

// A fitting sits on its route: its connection points on the route's lines
// or points, and an in-line fitting in the run (route segments on both sides
// of the sketch point the route holds it at) with its route point there. (An elbow's route point need not be
// one of the sketch's: it is the corner its bend's tangents meet at.)
std::string fittingsOnRoute(moFabricatedRoute_c* route, const std::vector<sgEntHandle>& segments,
                            const pointIndex_c& points) {
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(fittings.GetAt(i));
        moComponent_c* c = f ? f->getComponent() : nullptr;
        moModel_c* part = c ? c->getModel(0) : nullptr;
        if (!part || f->isSuppressed()) continue;
        const std::string fitting = toUtf8(c->name().str());
        for (const moConnectionPoint_c* cp : part->getConnectionPoints()) {
            if (!cp || cp->isSuppressed()) continue;
            const mgPoint_c x = c->getTransform().transform(cp->getPoint());
            if (!onRoute(x, segments, points))
                return fitting + "'s connection point " + toUtf8(cp->getName().str()) + " at " +
                       fmt("(%.9g %.9g %.9g)", x.x(), x.y(), x.z()) + " is not on the route";
        }
        if (!f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) || part->getRoutePoints().empty()) continue;
        // Only a fitting in the run: one at a line's end (a flange's weld
        // end, an olet's branch start) has its route point on its face or
        // on its header's axis.
        const std::unique_ptr<sgPointHandle> at(static_cast<moFabRouteInLineFittingRef_c*>(f)->getSketchPoint());
        if (!at || !at->isValid() || usableAt(*at->getSketch(), at->getIndex()).size() < 2) continue;
        bool there = false;
        mgPoint_c rpAt;
        for (const moRoutePoint_c* rp : part->getRoutePoints()) {
            if (!rp) continue;
            rpAt = c->getTransform().transform(rp->getPoint());
            there = there || rpAt.isSame(at->getPoint(), kPlaceTol);
        }
        if (!there)
            return fitting + "'s route point" + fmt(" at (%.9g %.9g %.9g)", rpAt.x(), rpAt.y(), rpAt.z()) +
                   " is not at its sketch point " + std::to_string(at->getIndex()) +
                   fmt(" (%.9g %.9g %.9g)", at->getPoint().x(), at->getPoint().y(), at->getPoint().z());
    }
    return "";
}

// How far x lies from the segment: from its nearest point, found by the
// sketch for lines and arcs and by a fine walk along a spline (whose
// nearest point the sketch finds only roughly).
double offSegment(const sgEntHandle& seg, const mgPoint_c& x) {
    const sgSegmentHandle s(seg);
    if (seg.getType() != sgEntHandle::typeSpline) {
        const mgPoint_c q = s.evaluate(0.0);
        if (s.isPointOnEnt(x, kPlaceTol)) return 0.0;
        double best = std::min(q.distance(x), s.evaluate(1.0).distance(x));
        // Not on it: how far, for the message, from a walk.
        for (int k = 1; k < 64; ++k) best = std::min(best, s.evaluate(k / 64.0).distance(x));
        return std::max(best, 2 * kPlaceTol);
    }
    constexpr int kSteps = 512;
    int nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (int k = 0; k <= kSteps; ++k)
        if (const double d = s.evaluate(static_cast<double>(k) / kSteps).distance(x); d < best) {
            best = d;
            nearest = k;
        }
    // Halve the step about the nearest sample until it is fine enough.
    double lo = std::max(0, nearest - 1) / static_cast<double>(kSteps);
    double hi = std::min(kSteps, nearest + 1) / static_cast<double>(kSteps);
    for (int i = 0; i < 40 && best > 0.0; ++i) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        const double da = s.evaluate(a).distance(x), db = s.evaluate(b).distance(x);
        if (da < db) hi = b;
        else lo = a;
        best = std::min(best, std::min(da, db));
    }
    return best;
}

struct piece_s {
    std::string name;
    double from, to;
};

// What of a line a part takes: from..to along it, from its start.
void span(const sgSegmentHandle& line, const mgPoint_c& a, const mgPoint_c& b, double* from, double* to) {
    const mgPoint_c start = line.getStartPoint();
    const mgVector_c along = mgVector_c(line.getEndPoint() - start).normalised();
    const double u = along.dot(a - start), v = along.dot(b - start);
    *from = std::min(u, v);
    *to = std::max(u, v);
}

std::string sharesStretch(std::map<std::pair<int, int>, std::vector<piece_s>>& taken, const sgEntHandle& seg,
                          const piece_s& p) {
    std::vector<piece_s>& others = taken[{seg.getType(), seg.getIndex()}];
    for (const piece_s& other : others)
        if (std::max(p.from, other.from) < std::min(p.to, other.to) - kPlaceTol)
            return p.name + " and " + other.name + " share a stretch of " + name(seg);
    others.push_back(p);
    return "";
}

// A tube follows its own segments: each live, its centre line on them, and
// no two tubes on one stretch (a covering lies over its tube, not beside it).
std::string tubesOnRoute(moFabricatedRoute_c* route, bool placed,
                         std::map<std::pair<int, int>, std::vector<piece_s>>& taken) {
    // A part several tubes share (a harness's cable, a body for each run)
    // holds the centre line of the last one made: only a part of its own
    // tells where its tube lies.
    std::map<const moComponent_c*, int> tubesOf;
    for (moFabRouteTubeRef_c* tube : route->getTubes())
        if (tube) ++tubesOf[tube->getComponent()];
    for (moFabRouteTubeRef_c* tube : route->getTubes()) {
        if (!tube) continue;
        moComponent_c* c = tube->getComponent();
        const std::string tubeName = c ? toUtf8(c->name().str()) : "a tube";
        for (const sgEntHandle& seg : tube->getTubeSegments())
            if (!seg.isValid() || seg.isDeleted())
                return tubeName + " lies on no route line: the route no longer has its " + name(seg);
        moModel_c* part = c ? c->getModel(0) : nullptr;
        if (!placed || tube->isCovering() || !part || tubesOf[c] > 1) continue;
        const std::vector<mgPoint_c>& centre = part->getCentreLine();
        if (centre.empty()) continue;
        for (const mgPoint_c& x : centre) {
            bool on = false;
            for (const sgEntHandle& seg : tube->getTubeSegments())
                on = on || sgSegmentHandle(seg).isPointOnEnt(x, kPlaceTol);
            if (on) continue;
            double off = std::numeric_limits<double>::max();
            for (const sgEntHandle& seg : tube->getTubeSegments()) off = std::min(off, offSegment(seg, x));
            if (off > kPlaceTol)
                return tubeName + "'s centre line leaves its route segments by " + fmt("%.6g m at (%.9g", off, x.x()) +
                       fmt(" %.9g %.9g)", x.y(), x.z());
        }
        for (const sgEntHandle& seg : tube->getTubeSegments()) {
            piece_s p{tubeName, 0.0, 1.0};
            if (seg.getType() == sgEntHandle::typeLine) {
                // The part of the centre line on this line.
                double lo = std::numeric_limits<double>::max(), hi = -lo;
                const sgSegmentHandle l(seg);
                for (const mgPoint_c& x : centre) {
                    if (!l.isPointOnEnt(x, kPlaceTol)) continue;
                    double a, b;
                    span(l, x, x, &a, &b);
                    lo = std::min(lo, a);
                    hi = std::max(hi, a);
                }
                if (!(hi > lo)) continue;
                p.from = lo;
                p.to = hi;
            }
            if (std::string broken = sharesStretch(taken, seg, p); !broken.empty()) return broken;
        }
    }
    return "";
}

// A pipe covers its line's run. Each of its ends stops at an end of its
// line, at a connection point of another component of the route (a
// fitting's port, an elbow's end, a coupling that breaks the run) or
// against another pipe of the line: short of that stop by no more than the
// weld gap kept at the line's ends, and for a pipe that penetrates its
// header by what the header's outside takes too. A pipe cut short of every
// stop leaves a stretch of its line without a pipe.
// (The fittings a route starts and ends at are the plant's, outside the
// route's assembly: every component's ports count, in the route's frame.)
std::string pipesCoverTheirLines(moFabricatedRoute_c* route, moComponent_c* routeComponent, moModel_c* plant) {
    std::set<const moComponent_c*> pipeParts;
    for (moFabRoutePipeRef_c* pipe : route->getPipes())
        if (pipe) pipeParts.insert(pipe->getComponent());
    for (moFabRouteTubeRef_c* tube : route->getTubes())
        if (tube) pipeParts.insert(tube->getComponent());
    std::vector<mgPoint_c> ports;
    const mgXform_c toRoute = routeComponent->getTotalTransform().inverse();
    std::function<void(moModel_c*, int)> collect = [&](moModel_c* assembly, int depth) {
        if (!assembly || depth > 16) return;
        for (moComponent_c* c : assembly->getComponents()) {
            moModel_c* model = c && !pipeParts.count(c) ? c->getModel(0) : nullptr;
            if (!model) continue;
            const mgXform_c x = c->getTotalTransform();
            for (const moConnectionPoint_c* cp : model->getConnectionPoints())
                if (cp) ports.push_back(toRoute.transform(x.transform(cp->getPoint())));
            collect(model, depth + 1);
        }
    };
    collect(plant, 0);
    struct placedPipe_s {
        moFabRoutePipeRef_c* pipe;
        double from, to;
    };
    std::map<int, std::vector<placedPipe_s>> onLine;
    for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
        moComponent_c* c = pipe ? pipe->getComponent() : nullptr;
        const sgLineHandle* line = pipe ? pipe->getLineHandle() : nullptr;
        if (!c || !line || !line->isValid() || line->isDeleted() || !(pipe->getLength() > 0.0)) continue;
        placedPipe_s p{pipe, 0, 0};
        span(sgSegmentHandle(*line), c->getTransform().transform(mgPoint_c(0, 0, 0)),
             c->getTransform().transform(mgPoint_c(0, 0, pipe->getLength())), &p.from, &p.to);
        onLine[line->getIndex()].push_back(p);
    }
    for (const auto& [index, pipes] : onLine) {
        const sgLineHandle& line = *pipes.front().pipe->getLineHandle();
        const sgSegmentHandle l(line);
        const mgPoint_c start = l.getStartPoint();
        const double length = mgVector_c(l.getEndPoint() - start).length();
        std::vector<double> stops = {0.0, length};
        for (const mgPoint_c& x : ports)
            if (l.isPointOnEnt(x, kPlaceTol)) {
                double u, v;
                span(l, x, x, &u, &v);
                stops.push_back(u);
            }
        for (const placedPipe_s& p : pipes) {
            const sgPointHandle ends[2] = {line.getStartPointHandle(), line.getEndPointHandle()};
            double slack = kPlaceTol;
            for (const sgPointHandle& e : ends)
                slack = std::max(slack, kPlaceTol + p.pipe->getWeldGapTakeAt(e) + p.pipe->getPenetrationTakeAt(e));
            for (const double end : {p.from, p.to}) {
                bool stopped = false;
                for (const double u : stops) stopped = stopped || std::fabs(end - u) <= slack;
                for (const placedPipe_s& other : pipes)
                    if (other.pipe != p.pipe)
                        stopped = stopped || std::fabs(end - other.from) <= slack || std::fabs(end - other.to) <= slack;
                if (stopped) continue;
                return toUtf8(p.pipe->getComponent()->name().str()) + " ends " + fmt("%g m", end) + " along " +
                       name(line) + fmt(" (a %g m line) at no fitting, line end or other pipe: it leaves", length) +
                       " a stretch of its route line without a pipe";
            }
        }
    }
    return "";
}

}  // namespace

std::string checkRouteModel(moModel_c* assembly, bool placed) {
    std::string why;
    if (!assembly) return why;
    forEachRouteNode(assembly, [&](moComponent_c* comp, moFabricatedRoute_c* route, const std::wstring&) {
        if (!why.empty() || !route || !route->getRouteSketch()) return;
        const sgSketch& sketch = *route->getRouteSketch();
        const std::string routeName = toUtf8(comp->name().str());
        auto broke = [&](const std::string& what) {
            if (what.empty()) return false;
            why = routeName + ": " + what;
            return true;
        };
        if (broke(checkRecordedRelations(sketch, kPlaceTol))) return;
        const std::vector<sgEntHandle> segments = usableSegments(sketch);
        const pointIndex_c points(sketch);
        if (broke(bendsTangent(sketch, segments))) return;
        if (broke(legsSquare(sketch, segments))) return;
        if (broke(linesEndJoined(sketch, segments, points))) return;
        std::map<std::pair<int, int>, std::vector<piece_s>> taken;
        for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
            if (!pipe) continue;
            const std::string pipeName = pipe->getComponent() ? toUtf8(pipe->getComponent()->name().str()) : "a pipe";
            const sgLineHandle* line = pipe->getLineHandle();
            if (!line || !line->isValid() || line->isDeleted()) {
                why = routeName + ": " + pipeName + " lies on no route line";
                return;
            }
            // Where the pipe is: its part starts at its component's origin
            // and runs its length along its +Z axis.
            moComponent_c* c = pipe->getComponent();
            if (!placed || !c || !(pipe->getLength() > 0.0)) continue;
            const sgSegmentHandle l(*line);
            const mgPoint_c start = l.getStartPoint();
            const mgVector_c along = mgVector_c(l.getEndPoint() - start).normalised();
            const mgPoint_c origin = c->getTransform().transform(mgPoint_c(0, 0, 0));
            const mgPoint_c tip = c->getTransform().transform(mgPoint_c(0, 0, pipe->getLength()));
            const double off = std::max(along.cross(origin - start).length(), along.cross(tip - start).length());
            if (off > kPlaceTol) {
                why = routeName + ": " + pipeName + " lies " + std::to_string(off) + " m off its route line " +
                      std::to_string(line->getIndex());
                return;
            }
            piece_s p{pipeName, 0, 0};
            span(l, origin, tip, &p.from, &p.to);
            // A fitting or a break at an end only cuts a pipe shorter: no
            // pipe reaches past either end of its own line.
            const double lineLength = mgVector_c(l.getEndPoint() - start).length();
            if (p.from < -kPlaceTol || p.to > lineLength + kPlaceTol) {
                why = routeName + ": " + pipeName + " runs past its route line " + std::to_string(line->getIndex()) +
                      fmt(" (%g to %g m on a %g m line)", p.from, p.to, lineLength);
                return;
            }
            if (broke(sharesStretch(taken, *line, p))) return;
        }
        if (placed && broke(pipesCoverTheirLines(route, comp, assembly))) return;
        if (broke(tubesOnRoute(route, placed, taken))) return;
        if (placed && broke(fittingsOnRoute(route, segments, points))) return;
    });
    return why;
}

namespace {

using Quellmarin::Routing::Errors::ABaseError;
using Quellmarin::Routing::Errors::baseRouteErrorManager;

// The host's message text of a route error that a fixed length raises.
constexpr int kFixedLengthDiffersText = 21864;

// A route of the top document and its component.
struct listedError_s {
    moComponent_c* component;
    moFabricatedRoute_c* route;
};

// Is the place of a route's error, in the top document or in its route's
// own frame (an error shown while its route was edited in place is drawn
// where the route component puts it), on the route or at a connection
// point of one of the route's components?
bool errorOnRoute(const mgPoint_c& at, const listedError_s& listed) {
    const sgSketch& sketch = *listed.route->getRouteSketch();
    const std::vector<sgEntHandle> segments = usableSegments(sketch);
    const pointIndex_c points(sketch);
    const mgPoint_c places[] = {at, listed.component->getTotalTransform().inverse().transform(at)};
    for (const mgPoint_c& x : places) {
        if (onRoute(x, segments, points)) return true;
        if (moModel_c* assembly = listed.component->getModel(0))
            for (moComponent_c* c : assembly->getComponents())
                if (moModel_c* part = c ? c->getModel(0) : nullptr)
                    for (const moConnectionPoint_c* cp : part->getConnectionPoints())
                        if (cp && c->getTransform().transform(cp->getPoint()).isSame(x, kPlaceTol)) return true;
    }
    return false;
}

// A fixed length of the route on a segment through the error's place.
bool fixedLengthAt(const mgPoint_c& at, const listedError_s& listed) {
    moPropertySketchMap_c* map = listed.route->getPropertySketchMap();
    if (!map) return false;
    const sgSketch& sketch = *listed.route->getRouteSketch();
    const mgPoint_c places[] = {at, listed.component->getTotalTransform().inverse().transform(at)};
    for (const sgEntHandle& seg : usableSegments(sketch)) {
        const moBaseRouteProperty_c* p = map->getProperty(&seg);
        if (!p || !p->isFixedLengthOn() || !(p->fixedLength() > 0.0)) continue;
        for (const mgPoint_c& x : places)
            if (sgSegmentHandle(seg).isPointOnEnt(x, kPlaceTol)) return true;
    }
    return false;
}

std::string text(const CString& s) {
    return toUtf8(s.str());
}

}  // namespace

std::string checkRouteErrors(uiModelDoc_c* top) {
    if (!top || !top->getModel() || !top->getSelectionMan()) return "";
    // The routing library keeps its errors in a manager of its own, which
    // lists them and says what each names; a callout's cause is also where
    // it points.
    std::vector<listedError_s> routes;
    // Every error a route's manager lists names what the route still has,
    // and every error callout shows an error some route lists.
    std::set<const ABaseError*> listed;
    std::string gone;
    forEachRouteNode(top->getModel(), [&](moComponent_c* comp, moFabricatedRoute_c* route, const std::wstring&) {
        if (route && route->getRouteSketch()) routes.push_back({comp, route});
        const baseRouteErrorManager* errors = route ? route->getRouteErrorManager() : nullptr;
        if (!errors) return;
        std::vector<const ABaseError*> all;
        errors->listedErrors(&all);
        for (const ABaseError* e : all) {
            listed.insert(e);
            if (const CString cause = errors->missingCause(e); gone.empty() && !cause.IsEmpty())
                gone = "the route error \"" + text(e->text()) + "\" of " + text(comp->name()) + " names its " +
                       text(cause) + ", which the route no longer has";
        }
    });
    if (!gone.empty()) return gone;
    std::set<std::string> values;
    for (uoManipulator_c* m : top->getSelectionMan()->manipulators()) {
        if (m->IsKindOf(RUNTIME_CLASS(uoCalloutManipulator_c))) {
            // A value callout stands for one record: two alike at one place
            // are one record shown twice.
            const auto* c = static_cast<const uoCalloutManipulator_c*>(m);
            const mgPoint_c& t = c->getTargetPoint();
            const std::string key =
                text(c->getLabel()) + " = " + text(c->getValue()) + fmt(" at %.6f %.6f %.6f", t.x(), t.y(), t.z());
            if (!values.insert(key).second) return "the callout " + key + " is shown twice";
            continue;
        }
        if (!m->IsKindOf(RUNTIME_CLASS(uoErrorBoxCalloutManipulator_c))) continue;
        const auto* c = static_cast<const uoErrorBoxCalloutManipulator_c*>(m);
        const ABaseError* e = c->getError();
        if (!e) continue;
        const std::string what = "the route error \"" + text(c->getMainText()) + "\"";
        if (!listed.count(e)) return what + "'s callout shows an error no route lists";
        const listedError_s* on = nullptr;
        for (const listedError_s& r : routes)
            if (!on && errorOnRoute(c->getPoint(), r)) on = &r;
        if (!on) return what + " is where no route has a line, bend or fitting";
        if (e->messageId() == kFixedLengthDiffersText) {
            bool fixed = false;
            for (const listedError_s& r : routes) fixed = fixed || fixedLengthAt(c->getPoint(), r);
            if (!fixed) return what + " names a fixed length no segment there has";
        }
    }
    return "";
}

std::string routeErrorsState(uiModelDoc_c* top) {
    std::string out;
    if (!top || !top->getModel()) return out;
    // Every error the route's manager lists: its records and the errors the
    // routing library's manager keeps by point and segment, whose callouts
    // may be hidden and so are not among the callouts below.
    forEachRouteNode(top->getModel(), [&](moComponent_c* comp, moFabricatedRoute_c* route, const std::wstring&) {
        if (!route || !route->getRouteErrorManager()) return;
        std::vector<const ABaseError*> listed;
        route->getRouteErrorManager()->listedErrors(&listed);
        for (const ABaseError* e : listed)
            out += "error " + text(comp->name()) + " " + std::to_string(e->messageId()) + " " + text(e->text()) +
                   (e->isCalloutHidden() ? " (hidden)\n" : "\n");
    });
    if (uiSelectionMan_c* sel = top->getSelectionMan())
        for (uoManipulator_c* m : sel->manipulators()) {
            if (m->IsKindOf(RUNTIME_CLASS(uoCalloutManipulator_c))) {
                const auto* c = static_cast<const uoCalloutManipulator_c*>(m);
                const mgPoint_c& t = c->getTargetPoint();
                out += "callout " + text(c->getLabel()) + " = " + text(c->getValue()) +
                       fmt(" at %.6f %.6f %.6f", t.x(), t.y(), t.z()) + (c->isVisible() ? "\n" : " (hidden)\n");
            } else if (m->IsKindOf(RUNTIME_CLASS(uoErrorBoxCalloutManipulator_c))) {
                const auto* c = static_cast<const uoErrorBoxCalloutManipulator_c*>(m);
                const mgPoint_c& t = c->getPoint();
                out += "error callout " + text(c->getMainText()) + fmt(" at %.6f %.6f %.6f", t.x(), t.y(), t.z()) +
                       (c->isShown() ? "\n" : " (not shown)\n");
            }
        }
    return out;
}
