/*
 * Changes an arc's bend radius in the route sketch by scaling its end points and centre about the
 * corner where its end tangents meet, which keeps the sweep and both tangent directions as they
 * were.
 */
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"

#include <cmath>
#include <cstdio>

int moPropertySketchMap_c::iSetBendRadiusOfArc(const sgEntHandle* arcEnt, double radius) {
    if (!arcEnt || arcEnt->getType() != sgEntHandle::typeArc || !arcEnt->isValid() || !(radius > 0)) return 0;
    sgArcHandle arc(*arcEnt);
    sgSketch* sk = const_cast<sgSketch*>(arc.getSketch());
    if (!sk) return 0;
    const double r = arc.getRadius(), sweep = arc.getAngle();
    const double pi = std::acos(-1.0);
    // At half a turn the end tangents run parallel and meet in no corner, and the tangent of half
    // the sweep grows without bound.
    if (!(r > 0) || sweep >= pi - 1e-9) return 0;
    auto& im = sk->impl();
    const auto* rec = im.entOf(arc);
    if (!rec) return 0;
    const mgPoint_c c = rec->centre, p0 = arc.getStartPoint(), p1 = arc.getEndPoint();
    const mgVector_c n = arc.getNormal();
    const mgVector_c t0 = n.cross(p0 - c).normalised(), t1 = n.cross(p1 - c).normalised();
    const double half = std::tan(sweep / 2.0);
    // A quarter arc of radius 1 about (0,0) from (1,0) to (0,1) has its corner at (1,1); radius
    // 0.5 gives ends (1,0.5) and (0.5,1) and centre (0.5,0.5).
    const mgPoint_c corner = p0 + t0 * (r * half);
    auto moveTo = [&](int index, const mgPoint_c& at) {
        auto pr = im.points[static_cast<size_t>(index)];
        pr.pos = at;
        im.setPoint(index, pr);
    };
    moveTo(rec->start, corner - t0 * (radius * half));
    moveTo(rec->end, corner + t1 * (radius * half));
    auto er = *rec;
    er.centre = corner + (c - corner) * (radius / r);
    im.setEnt(sgEntHandle::typeArc, arc.getIndex(), er);
    char text[96];
    std::snprintf(text, sizeof text, "arc %d bend radius set %.6g", arc.getIndex(), radius);
    hostLogLine(text);
    return 1;
}
