#include "app/hostInvariants.h"
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/routeStorageNodes.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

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

std::string checkRouteModel(moModel_c* assembly, bool placed) {
    std::string why;
    if (!assembly) return why;
    forEachRouteNode(assembly, [&](moComponent_c* comp, moFabricatedRoute_c* route, const std::wstring&) {
        if (!why.empty() || !route || !route->getRouteSketch()) return;
        const sgSketch& sketch = *route->getRouteSketch();
        const std::string routeName = toUtf8(comp->name().str());
        // The stand-in places geometry where its callers compute it, in
        // metres: a micrometre is well above their rounding.
        if (std::string broken = checkRecordedRelations(sketch, 1e-6); !broken.empty()) {
            why = routeName + ": " + broken;
            return;
        }
        struct piece_s {
            std::string name;
            double from, to;
        };
        std::map<int, std::vector<piece_s>> onLine;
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
            const mgPoint_c start = sgSegmentHandle(*line).getStartPoint();
            const mgVector_c along = mgVector_c(sgSegmentHandle(*line).getEndPoint() - start).normalised();
            const mgPoint_c origin = c->getTransform().transform(mgPoint_c(0, 0, 0));
            const mgPoint_c tip = c->getTransform().transform(mgPoint_c(0, 0, pipe->getLength()));
            const double off = std::max(along.cross(origin - start).length(), along.cross(tip - start).length());
            if (off > 1e-6) {
                why = routeName + ": " + pipeName + " lies " + std::to_string(off) + " m off its route line " +
                      std::to_string(line->getIndex());
                return;
            }
            const double a = along.dot(origin - start), b = along.dot(tip - start);
            const double from = std::min(a, b), to = std::max(a, b);
            for (const piece_s& other : onLine[line->getIndex()])
                if (std::max(from, other.from) < std::min(to, other.to) - 1e-6) {
                    why = routeName + ": " + pipeName + " and " + other.name + " share a stretch of line " +
                          std::to_string(line->getIndex());
                    return;
                }
            onLine[line->getIndex()].push_back({pipeName, from, to});
        }
    });
    return why;
}
