#pragma once
#include "routing/rtmoBendRadiusCorrector.h"
#include "sketch/suDynamicArray.h"
#include "sketch/utStatus.h"
#include "ui/uiBaseCommand.h"

#include <map>
#include <vector>

class gcCurve_w;
class moFabricatedRoute_c;
class uiModelDoc_c;

// Repairs route segments that bend tighter than they may: the host's
// corrector finds candidate shapes for every faulty spline (a problem);
// Tab steps through the candidates of the current problem and Enter
// applies the chosen candidate of every problem.
class QMLAPI rtuiRepairRouteCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(rtuiRepairRouteCmd_c)
public:
    // The segments are copied; radii hold one allowed radius per segment.
    // The corrector runs at once.
    rtuiRepairRouteCmd_c(uiModelDoc_c* doc, suDynamicArray<sgEntHandle>* segments, const double* radii,
                         moFabricatedRoute_c* route, int zoom);
    ~rtuiRepairRouteCmd_c() override;

    int getProblemCount() const { return static_cast<int>(m_solutions.size()); }
    int getTotalCandidates() const { return m_totalCandidates; }
    // The allowed radii kept (none when no sketch was edited at the start).
    const std::vector<double>& getAllowedRadii() const { return m_radii; }
    // The view is to zoom to the first preview (cleared without candidates).
    int getZoomRequest() const { return m_zoom; }

    int iRun() override;
    void iDone() override;
    void iAbort() override;
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

private:
    void showChoice() const;
    suDynamicArray<sgEntHandle> m_segments;
    std::map<int, solution_s> m_solutions;
    std::map<int, gcCurve_w*> m_chosen;
    int m_totalCandidates = 0;
    int m_current = 0;
    moFabricatedRoute_c* m_route;
    std::vector<double> m_radii;
    utStatus_c m_status;
    int m_zoom;
    bool m_aborting = false;
};
