/*
 * Joins two sketch points with a single spline. Direct mode makes a two-point spline and then
 * turns its ends to the port lines. Otherwise the code looks for a construction spline that
 * touches both points and hands its index to createSplineBetweenPorts, together with the line
 * found at the end point. In both cases the result is owned by createdSpline.
 */
#include "autoroute/uiCircFlexRoute.h"
#include "afx/suObList.h"
#include "routedoc/uiRouteFab.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>
#include <vector>

uiCircFlexRoute::uiCircFlexRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiFlexRoute(assemblyDoc, routeDoc) {}

uiCircFlexRoute::~uiCircFlexRoute() = default;

namespace {
// The first usable port line at the point; an empty handle when none.
sgLineHandle portLineAt(sgPointHandle& p) {
    suDynamicArray<sgEntHandle> lines;
    p.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isRouteSketchLineUsable, &lines);
    return lines.count() ? sgLineHandle(lines[0]) : sgLineHandle();
}
}  // namespace

int uiCircFlexRoute::generate(sgPointHandle* start, sgPointHandle* end, bool correctBendRadius) {
    if (!start || !end || !routeDoc || start->getIndex() == end->getIndex()) return 0;
    createdSpline.reset();

    if (directMode) {
        sgPointHandle p1(*start), p2(*end);
        std::unique_ptr<sgSplineHandle> spline(createTwoPointSpline(&p1, &p2, 1));
        if (!spline) return 0;
        sgUpdateSplineCurve(*spline);
        // The ends follow the port lines whatever addEndTangency says.
        for (sgPointHandle* p : {&p2, &p1}) {
            // A point without a usable port line keeps the end the spline was made with.
            sgLineHandle port = portLineAt(*p);
            if (!port.isValid()) continue;
            routeDoc->autoRouteAddEndTangency(p, &port);
            // The curve follows the end tangent just imposed.
            sgUpdateSplineCurve(*spline);
        }
        // The member takes over only a finished spline; when creation fails it stays null from the
        // reset above.
        createdSpline = std::move(spline);
        routeDoc->setUpdateMode(1);
        routeDoc->suppressPropertyDialog(1);
        return 1;
    }

    // A guideline is a construction spline that joins the two points.
    std::vector<int> atStart;
    suDynamicArray<sgEntHandle> ents;
    start->getEntitiesUsingPoint(-1, 0, nullptr, &ents);
    // The indices gathered here let the loop over the end point recognise the same spline: if
    // spline 7 is at both points, guide becomes 7; if none is shared, it stays -1.
    for (const sgEntHandle& e : ents)
        if (e.isValid() && e.getType() == sgEntHandle::typeSpline && e.isConstructionGeom())
            atStart.push_back(e.getIndex());
    ents.removeAll();
    if (!end->getEntitiesUsingPoint(-1, 0, nullptr, &ents)) return 0;
    sgLineHandle endLine;
    int guide = -1;
    for (const sgEntHandle& e : ents) {
        if (!e.isValid()) continue;
        // When several lines or shared guidelines meet at the end point, the last one in the list
        // wins.
        if (e.getType() == sgEntHandle::typeLine && !e.isConstructionGeom()) endLine = sgLineHandle(e);
        if (e.getType() == sgEntHandle::typeSpline && e.isConstructionGeom() &&
            std::find(atStart.begin(), atStart.end(), e.getIndex()) != atStart.end())
            guide = e.getIndex();
    }
    int index = -1;
    createdSpline.reset(createSplineBetweenPorts(&endLine, end, endLine.isValid() ? 1 : 0, &index, start, guide));
    if (!createdSpline) return 0;
    // A spline with more than its two end points is left as it was laid.
    if (correctBendRadius && createdSpline->getPoints().size() <= 2) {
        // Both settings are 0 only while the correction runs, and are left at 1 afterwards
        // whatever they were before.
        routeDoc->setUpdateMode(0);
        routeDoc->suppressPropertyDialog(0);
        suObList entities;
        entities.AddTail(createdSpline.get());
        routeDoc->correctMinBendRadiusFaultsForGivenEntities(&entities, nullptr);
        routeDoc->setUpdateMode(1);
        routeDoc->suppressPropertyDialog(1);
    }
    return 1;
}
