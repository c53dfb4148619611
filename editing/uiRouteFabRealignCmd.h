#pragma once
#include "ui/uiBaseCommand.h"

#include <memory>

class moFabRouteInLineFittingRef_c;
class moFabricatedRoute_c;
class uiAssemblyDoc_c;
class uiRoutingDropAligner_c;

// Turns an in-line fitting of the route into another of the orientations
// the drop aligner allows at its point: Tab shows the next, Enter keeps the
// one on show. A fitting held by mates, or with fewer than two
// orientations, is refused with message 12752.
class QMLAPI uiRouteFabRealignCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(uiRouteFabRealignCmd_c)
public:
    uiRouteFabRealignCmd_c(uiAssemblyDoc_c* top, moFabRouteInLineFittingRef_c* fitting, moFabricatedRoute_c* route);
    ~uiRouteFabRealignCmd_c() override;

    int getOrientationCount() const;
    int getCurrentOrientation() const { return m_current; }

    int iRun() override;
    void iDone() override;
    void iAbort() override;
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

private:
    void show(int index);
    moFabRouteInLineFittingRef_c* m_fitting;  // the route's
    moFabricatedRoute_c* m_route;
    std::unique_ptr<uiRoutingDropAligner_c> m_aligner;
    int m_current = 0;
    int m_started = 0;
};
