/*
 * Splits the picked segment during the press and keeps the meeting point until the release. It
 * relies on pressAt having set the pick and opened the undo object before onStartDrag runs. An
 * answer of 0 makes pressAt free that undo object, so a refused split leaves no undo step.
 */
#include "ui/uiSplitOpenSegmCmd.h"
#include "log/hostLog.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiUndoObject.h"
#include "ui/uoSketch.h"

#include <memory>
#include <string>

IMPLEMENT_DYNAMIC(uiSplitOpenSegmCmd_c, uiSketchCommand_c)

uiSplitOpenSegmCmd_c::uiSplitOpenSegmCmd_c(uoSketch* sketch, uiModelDoc_c* doc, int abortive)
    : uiSketchCommand_c(sketch, doc, abortive) {}

int uiSplitOpenSegmCmd_c::hasSplittableSegments(const uoSketch* sketch) {
    sgSketch* sk = sketch ? sketch->getSketch() : nullptr;
    if (!sk) return 0;
    // Arcs are not looked at, so a sketch holding only arcs answers 0.
    for (int type : {sgEntHandle::typeLine, sgEntHandle::typeSpline})
        for (int i = 0; i < sk->slotCount(type); ++i) {
            sgSegmentHandle s(sk, i, type);
            if (s.isValid() && !s.isConstructionGeom() && !s.isExternal(1) && !isClosed(s)) return 1;
        }
    return 0;
}

int uiSplitOpenSegmCmd_c::getIndexOfSplitPointOnEntity(uiBaseView_c* view, const mgPoint_c& point) {
    mgPoint_c p = point;
    sgPointHandle snap;
    return searchSnapPoint(view, p, &snap, 1) ? snap.getIndex() : -1;
}

int uiSplitOpenSegmCmd_c::onStartDrag(uiBaseView_c* view, const mgPoint_c& point) {
    // Cleared first, so that a refused press does not show the split point of an earlier step.
    m_splitPoint = sgPointHandle();
    sgEntHandle* picked = getPickedEntity();
    sgSketch* sk = getSketch() ? getSketch()->getSketch() : nullptr;
    if (!picked || !sk || !picked->isValid()) return 0;
    // An override that answers nonzero must also set the split point through getSplitPointHandle,
    // or the press still answers 0.
    if (findSplitPoint(view, point)) {
        // An existing point: the sketch does not change.
        delete getCurUndoObject();
        // With no current undo object, pressAt pushes nothing even though the press answers 1.
        setCurUndoObject(nullptr);
        return m_splitPoint.isValid() ? 1 : 0;
    }
    sgSegmentHandle seg(*picked);
    if (!seg.isValid() || isClosed(seg)) return 0;
    mgPoint_c p = point;
    // On a hit p moves onto the sketch point, so the split is made exactly there. Without one
    // m_snap keeps its old value, and only m_snapFound tells the two cases apart.
    m_snapFound = searchSnapPoint(view, p, &m_snap, 1);
    // Read before makeSplit changes the sketch, so the log names the segment as it was picked.
    const CString id = picked->getStringID();
    std::unique_ptr<sgEntHandle> piece(picked->makeSplit(p, 0, 0));
    if (!piece) return 0;
    // The pieces meet at the new piece's start.
    m_splitPoint = sgSegmentHandle(*piece).getStartPointHandle();
    hostLogLine("sketch segment split " + toUtf8(id.str()) + " at point " + std::to_string(m_splitPoint.getIndex()));
    return m_splitPoint.isValid() ? 1 : 0;
}

void uiSplitOpenSegmCmd_c::onEndDrag(uiBaseView_c*, const mgPoint_c&) {
    m_splitPoint = sgPointHandle();
    m_snapFound = 0;
    setPickedEntity(nullptr);
}
