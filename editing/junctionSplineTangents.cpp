/*
 * Records the tangents of the routing splines at a junction point and later rebuilds those splines
 * from them. The constructor collects at once; refitSplines reads the public map, so tangents
 * changed in between shape the result. Both sides share one sign rule: stored vectors leave the
 * junction, whichever end of the spline lies there.
 */
#include "editing/junctionSplineTangents.h"
#include "log/hostLog.h"
#include "sketch/gcCurve.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/suDynamicArray.h"

#include <string>

junctionSplineTangents_s::junctionSplineTangents_s(const sgEntHandle* point)
    : junctionPoint(point && point->isPoint() ? sgPointHandle(point->getSketch(), point->getIndex())
                                              : sgPointHandle()) {
    tangents = new std::map<int, mgVector_c>();
    collectSplines();
}

junctionSplineTangents_s::~junctionSplineTangents_s() {
    delete tangents;
}

void junctionSplineTangents_s::collectSplines() {
    // Entries are not cleared: a repeated call overwrites splines with the same index and keeps
    // the others.
    if (!tangents) tangents = new std::map<int, mgVector_c>();
    if (!junctionPoint.isPoint()) return;
    const sgPointHandle& junction = junctionPoint;
    suDynamicArray<sgEntHandle> users;
    junction.getEntitiesUsingPoint(-1, -2, nullptr, &users);
    for (const sgEntHandle& e : users) {
        if (!e.isValid() || e.getType() != sgEntHandle::typeSpline) continue;
        const sgSplineHandle spline(e);
        if (!spline.getIsLWSRoutingSpline()) continue;
        gcCurve_w* curve = spline.getSplineCurve();
        if (!curve) continue;
        // The tangent at the junction end, leaving the junction.
        const bool atEnd =
            spline.getEndPointHandle().isSame(junction) && !spline.getStartPointHandle().isSame(junction);
        mgVector_c d;
        // Parameter 1.0 is the spline's end and 0.0 its start. A tangent (2,0,0) found at the end
        // is stored as (-2,0,0).
        curve->evaluate(atEnd ? 1.0 : 0.0, &d);
        gcCurve_w::destroy(curve);
        (*tangents)[spline.getIndex()] = atEnd ? d * -1.0 : d;
    }
}

void junctionSplineTangents_s::refitSplines() {
    sgSketch* sk = junctionPoint.getSketch();
    if (!sk || !tangents) return;
    const sgPointHandle& junction = junctionPoint;
    for (const auto& [id, tangent] : *tangents) {
        sgSplineHandle spline(sk, id);
        // A spline recorded earlier may be gone by now; it is skipped.
        if (!spline.isValid()) continue;
        const sgPointHandle start = spline.getStartPointHandle();
        const sgPointHandle end = spline.getEndPointHandle();
        // Through its two end points only, tangent at the junction end (a
        // junction at the end takes the tangent along the spline again).
        suDynamicArray<sgPointHandle> points;
        spline.getPointList(&points);
        // Removes interior points from the back: of five points, 3, 2 and 1 go; of two, none.
        for (int i = points.count() - 2; i >= 1; --i) spline.removeSplinePoint(points[i]);
        spline.removeTangencyCondition(start);
        spline.removeTangencyCondition(end);
        // Here the junction is at the end, so a stored (-2,0,0) is applied as (2,0,0). A spline
        // with both ends on the junction gets no condition.
        if (!start.isSame(junction)) spline.addTangencyCondition(end, tangent * -1.0);
        else if (!end.isSame(junction)) spline.addTangencyCondition(start, tangent);
    }
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    hostLogLine("junction splines refitted " + std::to_string(tangents->size()));
}
