#pragma once
#include "editing/reuse/reUseRouteDragDropCmd.h"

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
};
