/*
 * Builds a route of three axis-parallel legs between two points. generate stores the end points,
 * which fixes the offset; getIntermediatePoints of a derived class then fills the corners through
 * layCorners, and checkIntermediatePoints judges them. Only after that are points, lines,
 * constraints and fillets added, each line being filleted into the one before it, beginning with
 * the start port line. The order is binding, because the corners are computed from the offset and
 * the check reads the corners.
 */
#include "autoroute/uiCircOrthRoute.h"
#include "autoroute/rtFixedConstraintGuard.h"
#include "routedoc/uiRouteFab.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <memory>
#include <vector>

uiCircOrthRoute::uiCircOrthRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiOrthRoute(assemblyDoc, routeDoc) {}

uiCircOrthRoute::~uiCircOrthRoute() = default;

// Each corner is the one before it moved by the offset along one axis, so the third corner is the
// end point. From (0, 0, 0) with offset (3, 4, 5) and order 0, 1, 2 the corners are (3, 0, 0), (3,
// 4, 0) and (3, 4, 5).
int uiCircOrthRoute::layCorners(int first, int second, int third) {
    static const int tags[3] = {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ};
    corners.clear();
    mgPoint_c p = getStartPosition();
    for (int axis : {first, second, third}) {
        double leg[3] = {0, 0, 0};
        leg[axis] = offset[axis];
        p = p + mgVector_c(leg[0], leg[1], leg[2]);
        corners.push_back({p, tags[axis]});
    }
    return 1;
}

int uiCircOrthRoute::checkIntermediatePoints() {
    // A leg with a right-angle fillet at both ends loses one radius at each, hence twice the
    // radius. With radius 10, offsets of 25, 25 and 5 pass with two long legs; 25, 20 and 5 fail,
    // since 20 is not more than 20.
    double twoR = 2 * bendRadius();
    int longLegs = 0;
    for (double d : offset)
        if (std::fabs(d) > twoR) ++longLegs;
    if (longLegs < 2 || corners.empty()) return 0;

    sgPointHandle s = getStartPointHandle(), e = getEndPointHandle();
    sgLineHandle l1, l2;
    mgPoint_c q1, q2;
    if (findSingleLineAtPoint(&s, &l1)) getOtherEndPosition(&l1, &s, &q1);
    if (findSingleLineAtPoint(&e, &l2)) getOtherEndPosition(&l2, &e, &q2);
    // The first leg would run back to the start port line's far end.
    if (corners.front().position.distance(q1) < 1e-8) return 0;
    // The start lies straight ahead of the end port line.
    mgUnitVector_c endPortDir(getEndPosition() - q2), toStart(getStartPosition() - corners.back().position);
    // The last corner is the end point, so toStart points from the end to the start. Both are unit
    // vectors, so a difference near zero means the same direction.
    if ((endPortDir - toStart).length() < 1e-8) return 0;
    return 1;
}

int uiCircOrthRoute::generate(sgSegmentHandle* segment) {
    if (!segment || !segment->isValid()) return 0;
    sgPointHandle s = segment->getStartPointHandle(), e = segment->getEndPointHandle();
    return generate(&s, &e, true);
}

int uiCircOrthRoute::generate(sgPointHandle* start, sgPointHandle* end, bool) {
    if (!start || !end) return 0;
    // A generator without documents has no sketch to work in.
    if (!routeDoc || !sketch) return 0;
    setEndPoints(start, end);
    modifiedSketch = 1;
    // The end point is asked only when the start yields no properties.
    if (!readRouteProperties(start) && !readRouteProperties(end)) {
        setIsRoutable(0);
        modifiedSketch = 0;
        return 0;
    }
    if (!getIntermediatePoints() || !checkIntermediatePoints()) {
        setIsRoutable(0);
        modifiedSketch = 0;
        return 0;
    }
    mgPoint_c startPos = getStartPosition(), endPos = getEndPosition();
    noteConnectionPoints(start, end);

    sgLineHandle startPort, endPort;
    findLineAtPoint(&startPort, start, nullptr, nullptr);
    findLineAtPoint(&endPort, end, nullptr, nullptr);
    if (!directMode) {
        // Each port line is held for a moment: the sketch settles it where
        // it is before the legs are laid.
        for (sgLineHandle* port : {&startPort, &endPort}) {
            if (!port->isValid()) continue;
            rtFixedConstraintGuard_c hold(*port, sketch);
        }
    }

    sgLineHandle prevLine = startPort;
    // Added only after the check, which needs the first real corner in front. The loop does not
    // draw to this entry; it only takes the start handle as the first current point.
    corners.push_front({startPos, 0});
    sgPointHandle cur;
    bool first = true;
    for (const corner_s& c : corners) {
        if (first) {
            cur = getStartPointHandle();
            first = false;
            continue;
        }
        sgPointHandle nxt;
        int found = -1;
        // Reusing a point that is already there makes the last leg finish on the existing end
        // point instead of on a second point in the same place.
        if (sketch->pointExists(c.position, &found, 1e-8)) {
            nxt = sgPointHandle(sketch, found);
        } else {
            sketch->addNewPoint(c.position, 1, 0, &nxt);
            nxt.makeSelfPermanent();
        }
        // A leg of zero length.
        if (nxt.getIndex() == cur.getIndex()) return 0;
        sgLineHandle line;
        if (!addLineBetweenPoints(&cur, &nxt, &line, 1)) return 0;
        if (c.tag) sketch->addConstraint(c.tag, &line);
        if (prevLine.isValid() && line.isValid() && !addBendFillet(&prevLine, &line, 0, 1)) {
            // modifiedSketch stays 1 here, unlike in the refusals above, because lines have
            // already been added.
            setIsRoutable(0);
            return 0;
        }
        if (addEndTangency) routeDoc->autoRouteAddEndTangency(&cur, &line);
        cur = nxt;
        prevLine = line;
        // The leg that reaches the end position gets a second fillet, into the end port line.
        // Without such a line only the tangency is set, at the point just reached.
        if (nxt.isValid() && nxt.getPoint().isSame(endPos, 1e-8)) {
            if (prevLine.isValid() && endPort.isValid()) {
                if (!addBendFillet(&prevLine, &endPort, 0, 1)) {
                    setIsRoutable(0);
                    return 0;
                }
                if (addEndTangency) routeDoc->autoRouteAddEndTangency(end, &prevLine);
            } else if (addEndTangency) {
                routeDoc->autoRouteAddEndTangency(&cur, &prevLine);
            }
        }
    }
    return refuseBendsInComponents(1);
}
