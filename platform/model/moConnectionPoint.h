#pragma once
#include "geom/mgUnitVector.h"
#include "model/moSketchPntFeat.h"
#include "routing/moRouteType.h"

// A connection point of a part: where a route meets the part, the direction
// in which the route leaves it, the pipe or cable diameter there, and the
// kind of route it takes.
class QMLAPI moConnectionPoint_c : public moSketchPntFeat_c {
    DECLARE_DYNAMIC(moConnectionPoint_c)
public:
    moConnectionPoint_c() = default;
    moConnectionPoint_c(const CString& name, const mgPoint_c& position, const mgUnitVector_c& direction,
                        double diameter, int routeType, int subType = 0)
        : moSketchPntFeat_c(name, position), m_direction(direction), m_diameter(diameter), m_routeType(routeType),
          m_subType(subType) {}

    // Direction in model coordinates.
    mgUnitVector_c getDirection() const { return m_direction; }
    void setDirection(const mgUnitVector_c& d) { m_direction = d; }
    mgUnitVector_c getDirectionInAssembly() const;
    mgUnitVector_c getDirectionInTop() const;
    // Diameter in metres.
    double getDiameter() const { return m_diameter; }
    void setDiameter(double d) { m_diameter = d; }
    // Route type (moRouteType_e).
    int getRouteType() const { return m_routeType; }
    void setRouteType(int t) { m_routeType = t; }
    // Electrical sub-type (30/60 ribbon cable, 40 ducting, 50 cable tray, 2 conduit); 0 none.
    int getRouteSubType() const { return m_subType; }
    void setRouteSubType(int t) { m_subType = t; }
    // The point's own stub length; 0 or less when unset.
    double getStubLength() const { return m_stubLength; }
    void setStubLength(double l) { m_stubLength = l; }
    int isSuppressed() const { return m_suppressed ? 1 : 0; }
    void setSuppressed(bool s) { m_suppressed = s; }
    // The host flag that keeps the point on its route: such a point cannot
    // be taken out of the route (0 by default).
    int isRouteLocked() const { return m_routeLocked; }
    void setRouteLocked(int v) { m_routeLocked = v ? 1 : 0; }
    // Brings the point up to date with its model; answers 1 unless a test
    // set another answer.
    virtual int update() { return m_updateAnswer; }
    void setUpdateAnswer(int a) { m_updateAnswer = a; }
    // The configurable parameter the point supplies to its part's
    // configurations (read there as "name@point"); empty when none.
    const CString& getParameterName() const { return m_parameterName; }
    void setParameterName(const CString& n) { m_parameterName = n; }
    // The name of the point's diameter dimension: its part's configurations
    // give the diameter as "name@point" ("Diameter@CPoint1" unless the part
    // names the dimension otherwise).
    const CString& getDiameterDimName() const { return m_diameterDimName; }
    void setDiameterDimName(const CString& n) { m_diameterDimName = n; }
    // Whether the point sits on a sketch point of its part (a point the
    // part's sketch holds). A point placed on a vertex or an edge end does
    // not; such a point has no sketch entity to take a flat side from.
    bool isOnSketchPoint() const { return m_onSketchPoint; }
    void setOnSketchPoint(bool on) { m_onSketchPoint = on; }

private:
    mgUnitVector_c m_direction;
    double m_diameter = 0.0;
    int m_routeType = moRoutePiping;
    int m_subType = 0;
    double m_stubLength = 0.0;
    bool m_suppressed = false;
    int m_routeLocked = 0;
    int m_updateAnswer = 1;
    CString m_parameterName;
    CString m_diameterDimName = L"Diameter";
    bool m_onSketchPoint = true;
};
