#pragma once
#include "afx/CString.h"
#include "routing/moFabRouteCompFactory.h"

class mgPoint_c;
class mgUnitVector_c;
class sgEntHandle;
class sgLineHandle;
class suObList;

// A tube, cable or covering of the route: one part over a chain of route
// segments (lines, arcs and splines), in path order.
class QMLAPI moFabRouteTubeRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRouteTubeRef_c)
public:
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp);
    // The chain: heap copies of the given handles, kept in the given order.
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const suObList& segments);
    ~moFabRouteTubeRef_c() override;

    // The tube's segments (sgEntHandle copies the tube owns), or null when
    // it has none.
    suObList* getTubeSegments() const { return m_segments; }
    // Replaces the chain by copies of the given handles.
    void setTubeSegments(const suObList& segments);

    // File path of the tube's part ("" without a component).
    CString getPathName() const;
    // Name of the tube (a covering's name, or the part's file name).
    const CString& getTubeName() const { return m_name; }
    void setTubeName(const CString& n) { m_name = n; }

    // Lengths the tube runs on past the first and the last segment end.
    double getStartExtension() const { return m_startExt; }
    double getEndExtension() const { return m_endExt; }
    void setExtensions(double start, double end) {
        m_startExt = start;
        m_endExt = end;
    }
    double getTubeOuterDiameter() const { return m_outerDiameter; }
    void setTubeOuterDiameter(double d) { m_outerDiameter = d; }

    // Where the tube ends on the line at the given end point: the distance
    // from the line's other end to the tube end, and in *u the line's unit
    // direction from its start to its end. The tube runs up to the
    // connection point of a fitting there, which the route puts at the
    // line's end, so the distance is the line's length.
    static double getActualEndPoint(const moFabRouteCompFactory_c* f1, const moFabRouteCompFactory_c* f2,
                                    const sgLineHandle* line, const mgPoint_c& at, mgUnitVector_c* u);

private:
    suObList* m_segments = nullptr;
    CString m_name;
    double m_startExt = 0.0;
    double m_endExt = 0.0;
    double m_outerDiameter = 0.0;
};
