#pragma once
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "sketch/sgLineHandle.h"

class suObArray;

// Re-use of a tube route: as the plain command, but a moved connector's
// stubs keep their own curve length when none is recorded and get no
// length dimension, and a stub between two fittings is not turned.
class QMLAPI reUseTubingRouteDragDropCmd_c : public reUseRouteDragDropCmd_c {
    DECLARE_DYNAMIC(reUseTubingRouteDragDropCmd_c)
public:
    reUseTubingRouteDragDropCmd_c(uiModelDoc_c* doc, int connectorMode, moComponent_c* reference,
                                  moFabRouteCompFactory_c* factory, uiDvePage_c* page)
        : reUseRouteDragDropCmd_c(doc, connectorMode, reference, factory, page) {}
    reUseTubingRouteDragDropCmd_c(uiModelDoc_c* doc, CString fileName, uiDvePage_c* page)
        : reUseRouteDragDropCmd_c(doc, fileName, page) {}

    virtual int isTubingReuseRouteCmd() { return 1; }
    int onDrop(uiBaseView_c* view, unsigned long keyState, const CPoint& point) override;
    int AddSplinesAndAddDimensionsForRouteSegments(moFabricatedRoute_c* route) override;

    // ---- splitting at fittings (reUseTubingRouteSplits.cpp) ----
    // Every fitting of the array that is not external (nor a multi-pin
    // component without its constraining point) is set driving with its
    // minimal constraints; the relations of its stub lines are freed. 0 for
    // a null array, else 1.
    virtual int AddMinimalConstraintsAndSetDrivingState(suObArray* fittings);
    // Splits the segment between the two points at the fitting(s) there:
    // the new line (a handle the caller deletes), or null.
    virtual sgLineHandle* SplitSegment(moFabricatedRoute_c* route, sgPointHandle first, sgPointHandle second,
                                       sgEntHandle* segment);
    // The short segments' lines that end at fittings are split, arcs lose
    // their sharp points, and the lines at each fitting get length and span
    // dimensions; the split lines' segments are recorded in the wrapper.
    // Always 0.
    int AddSplitsAndAddDimensionsForRouteSegments(moFabricatedRoute_c* route);
};
