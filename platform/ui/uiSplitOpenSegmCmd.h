#pragma once
#include "sketch/sgPointHandle.h"
#include "ui/uiSketchCommand.h"

// The host's sketch command that splits an open segment (line or spline)
// at a picked point: the press splits the segment under the cursor at its
// point nearest the pick (snapped to a sketch point within the view's
// tolerance) into two segments that meet at the split point, or, when the
// findSplitPoint hook says so, takes an existing point as the split point.
class QMLAPI uiSplitOpenSegmCmd_c : public uiSketchCommand_c {
    DECLARE_DYNAMIC(uiSplitOpenSegmCmd_c)
public:
    uiSplitOpenSegmCmd_c(uoSketch* sketch, uiModelDoc_c* doc, int abortive);

    // The split point of the current step (invalid until there is one).
    sgPointHandle& getSplitPointHandle() { return m_splitPoint; }
    sgPointHandle& getSnapHandle() { return m_snap; }
    int isSnapFound() const { return m_snapFound; }
    void setSnapFound(int f) { m_snapFound = f; }
    // An item still waiting for the release (the host's; none here).
    int hasPendingItem() const { return m_pending; }
    void setPendingItem(int p) { m_pending = p; }
    int isAbortiveSetting() const { return getFlag(); }
    // Set: the split tolerance is the smallest (1e-7) whatever the view.
    int getToleranceFlag() const { return m_tolFlag; }
    void setToleranceFlag(int f) { m_tolFlag = f; }

    // The point of the sketch a press at the point would split the picked
    // entity at: its index when a sketch point lies there (within the
    // view's tolerance), -1 when the split makes a new one.
    int getIndexOfSplitPointOnEntity(uiBaseView_c* view, const mgPoint_c& point);
    // The sketch holds an open line or spline that is not construction or
    // external geometry (one the command can split).
    static int hasSplittableSegments(const uoSketch* sketch);
    // Whether the pick is an existing point that becomes the split point;
    // the base answers 0.
    virtual int findSplitPoint(uiBaseView_c* view, const mgPoint_c& point) { return 0; }

    // Splits the picked open segment; 1 when there is a split point, 0 when
    // nothing was picked, the segment is closed or the point is one of its
    // ends. Logged as "sketch segment split <entity> at point <index>".
    int onStartDrag(uiBaseView_c* view, const mgPoint_c& point) override;
    // The step is over: split point and pick are let go.
    void onEndDrag(uiBaseView_c* view, const mgPoint_c& point) override;

private:
    sgPointHandle m_splitPoint;
    sgPointHandle m_snap;
    int m_snapFound = 0;
    int m_pending = 0;
    int m_tolFlag = 0;
};
