#include "app/hostLineOverlap.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <cmath>

namespace {
// A sketch point is met within a micrometre, as a click on it is.
constexpr double kPointTolerance = 1e-6;
// Lines this near parallel (their angle under 30 degrees) that share more
// than twice a body's width run along each other; lines meeting at an end
// or crossing more steeply share at most about one width.
constexpr double kAlongSine = 0.5;

// How far from a line of the route another line must stay: pipes and tubes
// are solid, and two of them whose axes run closer than their diameter
// would lie one inside the other; cables of a bundle may lie together.
double clearanceOf(moFabricatedRoute_c* route, const sgLineHandle& line, bool* solid) {
    const int type = route ? route->getRouteTypeForSketchEntity(&line) : 0;
    *solid = type == moRoutePiping || type == moRouteTubing;
    if (!*solid) return kPointTolerance;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    const moBaseRouteProperty_c* p = map ? map->getProperty(&line) : nullptr;
    if (!p && map) p = map->getDefaultProperty();
    return std::max(kPointTolerance, p ? p->diameter() - kPointTolerance : 0.0);
}

double distanceToSegment(const mgPoint_c& p, const mgPoint_c& s, const mgPoint_c& e) {
    const mgVector_c se = e - s;
    const double l2 = se.dot(se);
    const double t = l2 > 0.0 ? std::clamp((p - s).dot(se) / l2, 0.0, 1.0) : 0.0;
    return p.distance(s + se * t);
}

// The length of the piece from a to b (unit u, length len) that lies
// within `reach` of the segment s-e. The distance along the piece is convex:
// its least is found by a ternary search, the ends of the stretch within
// reach by halving on either side of it.
double lengthWithin(const mgPoint_c& a, const mgVector_c& u, double len, const mgPoint_c& s, const mgPoint_c& e,
                    double reach) {
    auto f = [&](double x) { return distanceToSegment(a + u * x, s, e); };
    double lo = 0.0, hi = len;
    for (int i = 0; i < 100; ++i) {
        const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        if (f(m1) < f(m2)) hi = m2;
        else lo = m1;
    }
    const double best = 0.5 * (lo + hi);
    if (f(best) >= reach) return 0.0;
    auto edge = [&](double inside, double outside) {
        if (f(outside) < reach) return outside;
        for (int i = 0; i < 60; ++i) {
            const double m = 0.5 * (inside + outside);
            if (f(m) < reach) inside = m;
            else outside = m;
        }
        return inside;
    };
    return edge(best, len) - edge(best, 0.0);
}
}  // namespace

int hostLineOverlapped(moFabricatedRoute_c* route, sgSketch* sk, const mgPoint_c& a, const mgPoint_c& b,
                       const std::vector<int>& skip) {
    const mgVector_c ab = b - a;
    const double len = ab.length();
    if (!sk || len <= kPointTolerance) return -1;
    const mgVector_c u = ab / len;
    for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h)) {
        if (!h.isValid() || h.isConstructionGeom()) continue;
        if (std::find(skip.begin(), skip.end(), h.getIndex()) != skip.end()) continue;
        const mgPoint_c s = h.getLineStartPoint(), e = h.getLineEndPoint();
        bool solid = false;
        const double reach = clearanceOf(route, h, &solid);
        // The part of the line that lies over the piece's span: on the
        // piece, or beside it within reach at both ends of that part.
        const double t0 = (s - a).dot(u), t1 = (e - a).dot(u);
        if (std::fabs(t1 - t0) > kPointTolerance) {
            const double from = std::max(0.0, std::min(t0, t1)), to = std::min(len, std::max(t0, t1));
            if (to - from > kPointTolerance) {
                const auto at = [&](double t) { return s + (e - s) * ((t - t0) / (t1 - t0)); };
                const auto off = [&](const mgPoint_c& p) { return ((p - a) - u * (p - a).dot(u)).length(); };
                if (off(at(from)) < reach && off(at(to)) < reach) return h.getIndex();
            }
        }
        // A pipe drawn a little askew along another shares its body over a
        // stretch though the far ends part.
        const mgVector_c se = e - s;
        if (solid && se.length() > kPointTolerance && u.cross(se / se.length()).length() < kAlongSine &&
            lengthWithin(a, u, len, s, e, reach) > 2.0 * reach)
            return h.getIndex();
    }
    return -1;
}
