#pragma once
#include "routing/moFabRouteInLineFittingRef.h"

#include <vector>

class moRoutePoint_c;
class suObList;

// A fitting without connection points of its own (a part with a reference
// axis and one route point) that splits the route at its sketch point. It
// keeps the route segments it sits on.
class QMLAPI moFabRouteInLineSplitFittingRef_c : public moFabRouteInLineFittingRef_c {
    DECLARE_DYNAMIC(moFabRouteInLineSplitFittingRef_c)
public:
    // The point may be null; the segments that use it are kept. The target
    // component and the route point are kept, not owned.
    moFabRouteInLineSplitFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const sgPointHandle* point,
                                      moComponent_c* target, moRoutePoint_c* routePoint);

    moFabRouteFittingRef_c* clone() const override;
    moRoutePoint_c* getRoutePoint() const { return m_routePoint; }
    // Segments (line and spline indexes with their type) the fitting sits on.
    const std::vector<std::pair<int, int>>& getSegments() const { return m_segments; }
    int sitsOn(const sgEntHandle& seg) const;
    // The fitting moves from one segment to another.
    void moveSegment(const sgEntHandle& from, const sgEntHandle& to);
    // The split fittings of the route that sit on the segment, appended to out.
    static void FindConnectedInlineSplitFittings(moFabricatedRoute_c* route, const sgEntHandle& seg, suObList* out);
    // The defining point of a spline the fitting's alignment added (-1
    // none); deleting it takes the point out of the spline and the sketch.
    // Logged as "spline alignment point deleted <point>". 0 when there was none.
    int getAlignmentSplinePoint() const { return m_alignPoint; }
    void setAlignmentSplinePoint(int point) { m_alignPoint = point; }
    int deleteSplinePointUsedInAlignment();

protected:
    void copySplitInto(moFabRouteInLineSplitFittingRef_c* to) const;

private:
    moRoutePoint_c* m_routePoint;
    std::vector<std::pair<int, int>> m_segments;  // (type, index)
    int m_alignPoint = -1;
};
