#pragma once
// Geometric invariants of routes laid in a route sketch, checked on the
// sketch itself: what the route looks like, not how it was made. The host's
// check mode and the tests use them.
#include "geom/mgPoint.h"
#include "qmlexport.h"
#include "sketch/sgEntHandle.h"

#include <string>
#include <vector>

class moModel_c;
class uiModelDoc_c;
class sgSketch;

// A route as it runs through a sketch: its usable segments (neither
// construction nor external) in travel order, and the points it passes.
struct routePath_s {
    std::vector<sgEntHandle> segments;
    std::vector<int> points;  // segments.size() + 1 points, first to last
    std::string error;        // why no path could be followed; empty when it was
};

// Follows the route from the point `from` to the point `to`: one usable
// segment at each end, two at every point between.
QMLAPI routePath_s traceRoutePath(const sgSketch& sketch, int from, int to);

struct routeInvariants_s {
    // Radius every arc of the route must have.
    double bendRadius = 0.0;
    // Every line runs along the sketch's X, Y or Z axis.
    bool axisParallelLines = true;
    // Splines are allowed (flexible routes); otherwise only lines and arcs.
    bool allowSplines = false;
    double tol = 1e-9;
};

// Checks a followed route: every segment of positive length; lines along
// an axis when asked; every arc of the bend radius and less than a half
// turn; the direction of travel continuous at every joint (so each bend is
// an arc tangent to the legs on both sides, and consecutive lines are
// collinear); every leg between two bends long enough for the fillets at
// its ends; and every relation recorded in the sketch holds (see
// checkRecordedRelations). Answers "" when all hold, else the first violation.
QMLAPI std::string checkRoutePath(const sgSketch& sketch, const routePath_s& path, const routeInvariants_s& inv);

// Checks that the relations recorded in the sketch hold within tol:
// tangent (the arc or spline meets the line where both go the same way),
// parallel, perpendicular, coincident (a point on a line), collinear and
// along X, Y or Z. Relations of other kinds are not looked at.
// Answers "" when all hold, else the first that does not.
QMLAPI std::string checkRecordedRelations(const sgSketch& sketch, double tol = 1e-9);

// traceRoutePath, then checkRoutePath.
QMLAPI std::string checkFilletedRoute(const sgSketch& sketch, int from, int to, const routeInvariants_s& inv);

// The route with its fillets taken out: its first point, the corner of
// every arc (where the tangents at its ends meet) and its last point,
// without the points where the route runs straight on.
QMLAPI std::vector<mgPoint_c> routeCorners(const sgSketch& sketch, const routePath_s& path);

// Drops from a polyline the points where it runs straight on.
QMLAPI std::vector<mgPoint_c> withoutStraightPoints(const std::vector<mgPoint_c>& points);

// The corners of an orthogonal route without fillets: from the start port's
// connection through its stub end s, one leg along each axis of `axes`
// (0 X, 1 Y, 2 Z) to the end port's stub end e, to that port's connection.
QMLAPI std::vector<mgPoint_c> orthogonalCorners(const mgPoint_c& startConnection, const mgPoint_c& s,
                                                const mgPoint_c& e, const mgPoint_c& endConnection, const int axes[3]);

// "" when the two polylines agree point by point within tol, else where not.
QMLAPI std::string comparePolylines(const std::vector<mgPoint_c>& got, const std::vector<mgPoint_c>& want,
                                    double tol = 1e-9);

// The route model of every route below an assembly: each route sketch's
// recorded relations hold; every bend is tangent to what it meets; every
// line ends at a fitting port, a junction, a break point or a free end
// (not on another segment's point without being joined to it); every pipe has a live route line and
// every tube live segments. With `placed` (the routes rebuilt since their
// sketches last changed) every pipe's and tube's part also lies along its
// line or segments, no two of them share a stretch of one, and every
// fitting's connection points lie on the route. Answers "" when all hold,
// else the first breach, naming the route.
QMLAPI std::string checkRouteModel(moModel_c* assembly, bool placed = true);

// Every route error listed or shown in the top document has its cause in
// the model: each error a route's manager lists names a line, bend, point
// or segment the route still has; each error callout shows an error some
// route lists, and sits on a route (a line, a bend, a point or a
// connection point of one of its components); an error of a fixed length
// lies on a segment that still has one. No value callout is shown twice.
// Answers "" when all hold, else the first breach.
QMLAPI std::string checkRouteErrors(uiModelDoc_c* top);

// The route errors every route below the top document lists (its manager's
// records and the errors the manager keeps of its own) and the callouts the
// document shows, as text: what undo and redo must give back besides what a
// save writes.
QMLAPI std::string routeErrorsState(uiModelDoc_c* top);
