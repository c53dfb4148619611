#pragma once
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "qmlexport.h"
#include "routing/moBaseRouteProperty.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSplineHandle.h"

#include <vector>

class moFabricatedRoute_c;
class rtmoRibbonCableMgrBase_c;
class sgEntHandle;
class sgSegmentHandle;
class sgSketch;
class uiAssemblyDoc_c;
class uiRouteFab_c;

// One way of laying route geometry between two points of the route sketch,
// as a rule the free ends of two port lines (the single usable line that
// ends at a route point and gives the direction in which the route leaves
// or enters there). A generator is made for one attempt: switches set,
// generate called, flags read, destroyed by its owner through this base.
//
// A generator never undoes its own partial work: after a failed generate,
// hasModifiedSketch tells the caller whether to roll the sketch back.
class QMLAPI uiAutoRouteGenerator {
public:
    // Route values of a port line as the route document gives them: the
    // first six by their moBaseRouteProperty_c value index, then two more
    // that no generator reads.
    struct lineProps_s {
        double values[6] = {0, 0, 0, 0, 0, 0};
        double seventh = 0;
        double eighth = 0;
    };

    uiAutoRouteGenerator(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    // Without documents: it cannot generate until it has them.
    uiAutoRouteGenerator();
    virtual ~uiAutoRouteGenerator();
    uiAutoRouteGenerator(const uiAutoRouteGenerator&) = delete;
    uiAutoRouteGenerator& operator=(const uiAutoRouteGenerator&) = delete;

    // ---- virtual operations, in table order ----
    virtual int generate(sgSegmentHandle* segment);
    virtual int generate(sgPointHandle* start, sgPointHandle* end, bool correctBendRadius);
    virtual int isRoutable();
    virtual int isOrthogonal();
    virtual int hasModifiedSketch();
    virtual int isErrorReported();
    virtual int isFlexible();
    // Joins two points by a line, or continues a port line that already
    // points the right way; outLine names the line that now reaches from
    // `from` to `to`. 0 when no line may be drawn.
    virtual int addLineBetweenPoints(sgPointHandle* from, sgPointHandle* to, sgLineHandle* outLine, int makePermanent);
    virtual void setIsRoutable(int routable);

    // ---- look-ups at a point (usable: neither construction nor external) ----
    // The last usable line at the point (an empty handle when none); the
    // number of usable lines and of other usable entities there.
    sgLineHandle* findLineAtPoint(sgLineHandle* outLine, sgPointHandle* point, int* lineCount, int* otherCount);
    // 1 when exactly one usable line uses the point; outLine is the first
    // one found either way.
    int findSingleLineAtPoint(sgPointHandle* point, sgLineHandle* outLine);
    // Position of the line's end that is not the point; out is left as it
    // is when the point is neither end.
    void getOtherEndPosition(sgLineHandle* line, sgPointHandle* point, mgPoint_c* out);
    mgVector_c getLineVector(sgLineHandle line);
    // Reads the route values of the port line at the point into lineProps;
    // 1 when there are values with a bend radius.
    int readRouteProperties(sgPointHandle* point);

    // ---- joining points by lines and bend fillets ----
    // Makes the two points one; 1 when the sketch took the join.
    int mergePoints(sgPointHandle* from, sgPointHandle* to);
    // Fillets the bend between two segments at the bend radius; 1 also when
    // the bend needs no fillet. Message 17579 on refusal when reportErrors.
    int addBendFillet(sgSegmentHandle* seg1, sgSegmentHandle* seg2, int reportErrors, int findCorner);
    // A new handle (the caller deletes it) of the point the two segments
    // share, or null.
    sgPointHandle* findCommonPoint(sgSegmentHandle* seg1, sgSegmentHandle* seg2);
    int isFilletNeeded(sgSegmentHandle* seg1, sgSegmentHandle* seg2, sgPointHandle* corner);
    // 1 when the segment's end points lie further apart than length.
    int isLongerThan(double length, sgSegmentHandle* segment);

    // ---- splines tangent to the port geometry ----
    // A new spline from start to end, tangent to the port geometry at both
    // ends and through the inner points of a guideline (its entity index, -1
    // for none); a new handle the caller deletes, or null.
    sgSplineHandle* createSplineBetweenPorts(sgSegmentHandle* endPort, sgPointHandle* end, int useEndPort,
                                             int* outSplineIndex, sgPointHandle* start, int guideSpline);
    // A new spline through two points in p1's sketch; a new handle the
    // caller deletes, or null.
    sgSplineHandle* createTwoPointSpline(sgPointHandle* p1, sgPointHandle* p2, int);
    // Whether the end of a new spline at the point should be made tangent
    // to ref.
    int needsEndTangency(sgPointHandle point, sgEntHandle* ref, int allowSeveralLines);
    // The direction in which the line leaves at that end point; zero when
    // the point is not one of its ends.
    mgVector_c getLineDirectionAtPoint(sgLineHandle* line, sgPointHandle* point);
    sgSplineHandle* findSplineAtPoint(sgSplineHandle* outSpline, sgPointHandle* point, int* splineCount,
                                      int* otherCount);

    // ---- bends outside the components ----
    // Notes, for the port line at each of the two points, where the
    // component at its far end meets the route: the connection point that
    // lies on the port line. Called before any geometry is laid.
    void noteConnectionPoints(sgPointHandle* start, sgPointHandle* end);
    // 1 when the route still leaves every noted component straight: from the
    // port line's far end a line runs along the port line at least as far as
    // the connection point, so no bend starts inside the component.
    int bendsClearComponents() const;
    // A generate's answer: `made`, unless a bend starts inside a component;
    // then the route is refused (not routable, 0), the sketch left for the
    // caller to roll back.
    int refuseBendsInComponents(int made);

    double bendRadius() const { return lineProps.values[moBaseRouteProperty_c::valBendRadius]; }
    double secondRadius() const { return lineProps.values[moBaseRouteProperty_c::valSecondRadius]; }
    uiAssemblyDoc_c* getAssemblyDoc() const { return assemblyDoc; }
    uiRouteFab_c* getRouteDoc() const { return routeDoc; }
    sgSketch* getSketch() const { return sketch; }

    // Switches the caller sets between construction and generate.
    // End tangency of existing route splines at the new lines' ends.
    int addEndTangency = 0;
    // Plain two-point spline (flexible) / no temporary hold of the port
    // lines (orthogonal).
    int directMode = 0;

protected:
    uiAssemblyDoc_c* assemblyDoc = nullptr;
    uiRouteFab_c* routeDoc = nullptr;
    moFabricatedRoute_c* route = nullptr;
    sgSketch* sketch = nullptr;
    // The host's ribbon-cable manager of a ribbon route, else null.
    rtmoRibbonCableMgrBase_c* ribbonCableMgr = nullptr;
    lineProps_s lineProps;
    // The far end (route point) of a port line and the connection point on it.
    struct portFace_s {
        int routePoint = -1;
        mgPoint_c connection;
    };
    std::vector<portFace_s> portFaces;
    int routable = 1;
    int modifiedSketch = 0;
    int errorReported = 0;
};

// Entity filter for sgPointHandle::getEntitiesUsingPoint: a line that is
// neither construction geometry nor external.
QMLAPI int isRouteSketchLineUsable(const sgEntHandle& entity, void* context);
