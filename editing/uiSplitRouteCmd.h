#pragma once
#include "ui/uiSplitOpenSegmCmd.h"

class moFabricatedRoute_c;
class uiRouteFab_c;

// The split command of a route: splits an open segment of the route sketch
// at the picked point (or takes an existing end point that segments share)
// and carries the split into the route model through the route document.
// A fixed-length segment is split only after the user confirms; a spline
// loses its length dimension; a segment of a discrete wire bundle gets an
// undo step of its own.
class QMLAPI uiSplitRouteCmd_c : public uiSplitOpenSegmCmd_c {
    DECLARE_DYNAMIC(uiSplitRouteCmd_c)
public:
    uiSplitRouteCmd_c(uoSketch* sketch, uiModelDoc_c* doc, int flag);

    int isAbortive() const { return isAbortiveSetting(); }
    int onStartDrag(uiBaseView_c* view, const mgPoint_c& point) override;
    void onEndDrag(uiBaseView_c* view, const mgPoint_c& point) override;
    int findSplitPoint(uiBaseView_c* view, const mgPoint_c& point) override;

protected:
    // The route document of the document's active route application, or null.
    uiRouteFab_c* routeDocument() const;
    // A segment of a discrete wire bundle is split in a step of its own
    // (named by string 19196): it replaces the current undo object.
    void takeBundleStep(uiBaseView_c* view, const mgPoint_c& point, uiRouteFab_c* routeDoc, moFabricatedRoute_c* route);
};
