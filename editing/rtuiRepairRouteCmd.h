#pragma once
#include "routing/rtmoBendRadiusCorrector.h"
#include "sketch/suDynamicArray.h"
#include "sketch/utStatus.h"
#include "ui/uiCommand.h"

#include <map>
#include <memory>
#include <vector>

class gcCurve_w;
class mgXform_c;
class moFabricatedRoute_c;
class uiModelDoc_c;

// Repairs route segments that bend tighter than they may: the host's
// corrector finds up to 28 candidate shapes for every faulty spline (a
// problem). The chosen candidate of every problem is previewed (the current
// problem drawn wider); Tab steps to the next candidate of the current
// problem, Shift+Tab (or the page's Back) to the one before, Ctrl+Tab to the
// next problem and Ctrl with Back to the one before; Enter, the left button
// on the message page or the page's OK apply the chosen candidate of every
// problem. An abort applies nothing.
class QMLAPI rtuiRepairRouteCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiRepairRouteCmd_c)
public:
    // The key the message page's Back button sends.
    static constexpr unsigned kBackKey = static_cast<unsigned>(-9);

    // The segments are copied; radii hold one allowed radius per segment.
    // The corrector runs at once and the preview is shown.
    rtuiRepairRouteCmd_c(uiModelDoc_c* doc, suDynamicArray<sgEntHandle>* segments, const double* radii,
                         moFabricatedRoute_c* route, int zoom);
    ~rtuiRepairRouteCmd_c() override;

    int getProblemCount() const { return static_cast<int>(m_solutions.size()); }
    int getTotalCandidates() const { return m_totalCandidates; }
    // The allowed radii kept (none when no sketch was edited at the start).
    const std::vector<double>& getAllowedRadii() const { return m_radii; }
    // The view is to zoom to the next preview (cleared without candidates
    // and after each zoom).
    int getZoomRequest() const { return m_zoom; }
    // The problem shown as current (its key), -1 without problems.
    int getCurrentProblem() const;
    int getCurrentCandidate() const { return m_candidate; }
    // The index of the problem's chosen candidate within its record, -1
    // for none.
    int getChosenIndex(int problem) const;
    int isMessagePageShown() const { return m_pageShown; }
    void setMessagePageShown(int on) { m_pageShown = on; }

    int iRun() override;
    void iDone() override;
    // The sketch as it was before the command applied its candidates; none
    // when it applied nothing.
    uiUndoObject_c* createUndoObject() override;
    void iAbort() override;
    // Tab (9), the page's Back (kBackKey) and Enter (13); always 1.
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

private:
    void showPreview();
    // Logged as "repair current <problem position> candidate <index>".
    void logStep() const;
    void removePreview();
    int candidatesOf(int problem) const;
    int m_pageShown = 0;
    suDynamicArray<sgEntHandle> m_segments;
    std::map<int, solution_s> m_solutions;
    int m_totalCandidates = 0;
    int m_candidate = 0;
    // Position of the current problem in the map: -1 before the start
    // (the first problem), -2 without problems.
    int m_problemPos = -2;
    std::map<int, gcCurve_w*> m_chosen;
    std::map<int, gcCurve_w*> m_previewBodies;  // owned copies, by preview index
    moFabricatedRoute_c* m_route;
    uiModelDoc_c* m_doc;
    std::vector<double> m_radii;
    bool m_aborting = false;
    utStatus_c m_status;
    mgXform_c* m_savedView = nullptr;
    int m_zoom;
    std::unique_ptr<uiUndoObject_c> m_undo;
    bool m_applied = false;
};
