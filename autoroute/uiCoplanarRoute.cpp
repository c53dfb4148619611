#include "autoroute/uiCoplanarRoute.h"
#include "app/messageBox.h"
#include "autoroute/rtFixedConstraintGuard.h"
#include "geom/mgLine.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <cmath>

namespace {
enum meet_e { meetCollinear = 0, meetParallel = 1, meetAtPoint = 2, meetNone = 3 };

// How the line through p1 along d1 and the line through p2 along d2 meet;
// the meeting point in *x for meetAtPoint.
int lineIntLine(const mgPoint_c& p1, const mgVector_c& d1, const mgPoint_c& p2, const mgVector_c& d2, double tol,
                mgPoint_c* x) {
    if (d1.isZero() || d2.isZero()) return meetNone;
    if (d1.isParallelTo(d2)) return mgLine_c(p1, d1).distToPoint(p2) <= tol ? meetCollinear : meetParallel;
    mgVector_c n = d1.cross(d2), w = p1 - p2;
    double nn = n.lengthSquared();
    double s = d2.cross(w).dot(n) / nn, t = d1.cross(w).dot(n) / nn;
    mgPoint_c on1 = p1 + d1 * s, on2 = p2 + d2 * t;
    if (!on1.isSame(on2, tol)) return meetNone;
    *x = on1;
    return meetAtPoint;
}

// Points closer than this are one.
constexpr double kSamePoint = 1e-8;

// The direction in which the line leaves at its end point p.
mgVector_c outwardAt(const sgLineHandle& line, const sgPointHandle& p) {
    if (line.getEndPointHandle().getIndex() == p.getIndex()) return line.getDirectionAtEnd(1);
    return -line.getDirectionAtEnd(0);
}
}  // namespace

int uiCoplanarRoute::runOn(sgPointHandle* end, sgLineHandle* portLine, const mgVector_c& direction, double length) {
    if (length <= kSamePoint) return 1;
    sgPointHandle further = sketch->addNewPointH(end->getPoint() + direction.normalised() * length, 1);
    if (!further.isValid()) return 0;
    further.makeSelfPermanent();
    sgLineHandle reaching;
    if (!addLineBetweenPoints(end, &further, &reaching, 1)) return 0;
    *end = further;
    *portLine = reaching;
    return 1;
}

uiCoplanarRoute::uiCoplanarRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiOrthRoute(assemblyDoc, routeDoc) {}

uiCoplanarRoute::~uiCoplanarRoute() = default;

int uiCoplanarRoute::checkIntermediatePoints() {
    for (double d : offset)
        if (std::fabs(d) <= 1e-8) return 1;
    return 0;
}

int uiCoplanarRoute::generate(sgPointHandle* start, sgPointHandle* end, bool) {
    if (!start || !end) return 0;
    // A generator without documents has no sketch to work in.
    if (!routeDoc || !sketch) return 0;
    setEndPoints(start, end);
    modifiedSketch = 1;
    if ((!readRouteProperties(start) && !readRouteProperties(end)) || !checkIntermediatePoints()) {
        setIsRoutable(0);
        modifiedSketch = 0;
        return 0;
    }
    sgPointHandle s = getStartPointHandle(), e = getEndPointHandle();
    mgPoint_c ps = s.getPoint(), pe = e.getPoint();
    sgLineHandle l1, l2;
    if (!findSingleLineAtPoint(&s, &l1) || !findSingleLineAtPoint(&e, &l2)) return 0;
    mgVector_c d1 = outwardAt(l1, s), d2 = outwardAt(l2, e);
    noteConnectionPoints(&s, &e);

    mgPoint_c x;
    int kind = lineIntLine(ps, d1, pe, d2, 1e-8, &x);
    // Collinear port lines need no bend: the caller has nothing to add.
    if (kind == meetCollinear) errorReported = 1;

    int result = 0;
    if (kind == meetAtPoint) {
        if (x == pe || x == ps) return 0;
        mgVector_c w1 = (x - ps).normalised(), w2 = (x - pe).normalised();
        if (w1.isOppositeDirection(d1) || w2.isOppositeDirection(d2)) {
            // The port lines meet behind a port: two legs parallel to them.
            mgPoint_c k;
            if (lineIntLine(ps, d2, pe, d1, 1e-8, &k) != meetAtPoint) return 0;
            sgPointHandle corner = sketch->addNewPointH(k, 1);
            corner.makeSelfPermanent();
            sgLineHandle a, b;
            if (addLineBetweenPoints(&s, &corner, &a, 1) && addLineBetweenPoints(&e, &corner, &b, 1) &&
                addBendFillet(&l1, &a, 1, 1) && addBendFillet(&a, &b, 1, 1) && addBendFillet(&b, &l2, 1, 1)) {
                sketch->addConstraint(sgConstraintParallel, &b, &l1);
                sketch->addConstraint(sgConstraintParallel, &a, &l2);
                result = 1;
            }
        } else {
            // One fillet where the port lines meet; its answer is the result.
            result = addBendFillet(&l1, &l2, 0, 0);
        }
    } else if (kind == meetParallel) {
        // The middle line runs square to both port lines, so each port line
        // first runs on to where the middle line starts: ports facing each
        // other meet half way; ports facing the same way cross beyond the
        // one further back. Ports facing apart cannot be joined in their
        // plane.
        const double ahead = (pe - ps).dot(d1);
        double onStart = 0, onEnd = 0;
        if (d2.isOppositeDirection(d1)) {
            if (ahead < -kSamePoint) {
                setIsRoutable(0);
                modifiedSketch = 0;
                return 0;
            }
            onStart = onEnd = std::max(ahead, 0.0) / 2;
        } else {
            onStart = std::max(ahead, 0.0);
            onEnd = std::max(-ahead, 0.0);
        }
        sgPointHandle a = s, b = e;
        sgLineHandle legA = l1, legB = l2;
        if (!runOn(&a, &legA, d1, onStart) || !runOn(&b, &legB, d2, onEnd)) return 0;
        rtFixedConstraintGuard_c hold1(legA, sketch), hold2(legB, sketch);
        sgLineHandle m;
        if (addLineBetweenPoints(&a, &b, &m, 1)) {
            sketch->addConstraint(sgConstraintPerpendicular, &legA, &m);
            sketch->addConstraint(sgConstraintPerpendicular, &legB, &m);
            sketch->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
            sgLineHandle scratch;
            int lines = 0;
            findLineAtPoint(&scratch, &a, &lines, nullptr);
            int filletStart = lines <= 2 ? addBendFillet(&legA, &m, 0, 0) : 1;
            findLineAtPoint(&scratch, &b, &lines, nullptr);
            int filletEnd = lines <= 2 ? addBendFillet(&m, &legB, 0, 0) : 1;
            if (!filletStart || !filletEnd) {
                // The lines stay; the user learns which radius did not fit.
                CString radius;
                radius.Format(L"%gmm", bendRadius() * 1000.0);
                ui_MessageBox(ut_FormatString1(25641, radius), MB_ICONEXCLAMATION);
            }
            result = 1;
        }
    } else if (kind == meetCollinear) {
        sgPointHandle t1, t2;
        if (routeDoc->getOtherEndPoint(&l1, &s, &t1) && routeDoc->getOtherEndPoint(&l2, &e, &t2)) {
            int i = sketch->addLine(t2, t1);
            if (i >= 0) {
                sgLineHandle(sketch, i).makeSelfPermanent();
                l1.makeConstructGeom();
                l2.makeConstructGeom();
                result = 1;
            }
        }
    }
    return refuseBendsInComponents(result);
}
