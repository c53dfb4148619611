/*
 * Keeps the slopes of a route's lines in three maps keyed by sketch line index: the entries
 * themselves, the stubs marked as split lines, and the other lines of a run with the index of the
 * sloped line they are filed under. Creating an entry marks its stubs, and further lines can be
 * filed only after that, since filing under a line without an entry does nothing. Questions about
 * a line look for its own entry first and then for the one it is filed under. Removal clears the
 * entry together with its marks and filings. The copying and the completeness test of a single
 * slope are defined here too.
 */
#include "routing/moPipeSlopeMgr.h"
#include "model/moCompSketchEntHandle.h"
#include "model/moPlaneRef.h"
#include "model/moVisualProperties.h"
#include "sketch/sgLineHandle.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(moPipeSlopeMgr_c, CObject)

moPipeSlope_c& moPipeSlope_c::operator=(const moPipeSlope_c& o) {
    if (this == &o) return *this;
    slope = o.slope;
    // The penetration point has one owner, so a copy gets a point of its own, while the penetrated
    // component, the plane and the two component line handles stay shared between the copies.
    penetration = o.penetration ? std::make_unique<sgPointHandle>(*o.penetration) : nullptr;
    penetrated = o.penetrated;
    selectedFixedLine = o.selectedFixedLine;
    slopedLine = o.slopedLine;
    selectedLineHandle = o.selectedLineHandle;
    slopedLineHandle = o.slopedLineHandle;
    plane = o.plane;
    pivotPoint = o.pivotPoint;
    moveableSplitPoint = o.moveableSplitPoint;
    fixedPoint = o.fixedPoint;
    moveablePoint = o.moveablePoint;
    fixedStubLine = o.fixedStubLine;
    moveableStubLine = o.moveableStubLine;
    fixedRunLine = o.fixedRunLine;
    moveableRunLine = o.moveableRunLine;
    rise = o.rise;
    run = o.run;
    rotation = o.rotation;
    slopeText = o.slopeText;
    intMember = o.intMember;
    kept1 = o.kept1;
    kept2 = o.kept2;
    kept3 = o.kept3;
    transferred2 = o.transferred2;
    transferred3 = o.transferred3;
    added = o.added;
    referenceLines = o.referenceLines;
    // Copied by value, so that changing the look kept in one entry leaves its copies as they were.
    visualProperties =
        o.visualProperties ? std::make_shared<moVisualProperties_c>(o.visualProperties->copy()) : nullptr;
    return *this;
}

int moPipeSlope_c::isComplete() const {
    // Only the index and the type are tested, not whether the sketch still has the entity, so
    // callers that read geometry ask isValid() as well.
    auto line = [](const sgLineHandle& l) { return l.getIndex() >= 0 && l.getType() == sgEntHandle::typeLine; };
    auto point = [](const sgPointHandle& p) { return p.getIndex() >= 0 && p.getType() == sgEntHandle::typePoint; };
    return plane && line(selectedFixedLine) && line(slopedLine) && point(pivotPoint) && point(moveableSplitPoint) &&
                   point(fixedPoint) && point(moveablePoint) && line(fixedStubLine) && line(moveableStubLine) &&
                   line(fixedRunLine) && line(moveableRunLine)
               ? 1
               : 0;
}

int moPipeSlopeMgr_c::hasSlope(const sgLineHandle* line) const {
    if (!line) return 0;
    auto it = m_details.find(line->getIndex());
    // An entry merely made on request has slope 0 and no roles and does not count, whereas a
    // complete entry counts even at slope 0.
    if (it != m_details.end() && (it->second.slope != 0.0 || it->second.isComplete())) return 1;
    return m_filedUnder.count(line->getIndex()) ? 1 : 0;
}

int moPipeSlopeMgr_c::isSlopeSplitLine(const sgLineHandle* line) const {
    return line && m_split.count(line->getIndex()) ? 1 : 0;
}

moPipeSlope_c* moPipeSlopeMgr_c::getPipeSlopeDetails(const sgLineHandle* line, int create) {
    if (!line) return nullptr;
    auto it = m_details.find(line->getIndex());
    if (it != m_details.end()) return &it->second;
    // With create set, a filed line gets an entry of its own instead of its owner's.
    if (auto f = m_filedUnder.find(line->getIndex()); f != m_filedUnder.end() && !create) {
        auto owner = m_details.find(f->second);
        return owner != m_details.end() ? &owner->second : nullptr;
    }
    return create ? &m_details[line->getIndex()] : nullptr;
}

moPipeSlope_c* moPipeSlopeMgr_c::createEntryInMap(
    const sgLineHandle& selectedFixedLine, const sgLineHandle& slopedLine, const std::shared_ptr<moPlaneRef_w>& plane,
    const sgPointHandle& pivotPoint, const sgPointHandle& moveableSplitPoint, const sgPointHandle& fixedPoint,
    const sgPointHandle& moveablePoint, const sgLineHandle& fixedStubLine, const sgLineHandle& moveableStubLine,
    const sgLineHandle& fixedRunLine, const sgLineHandle& moveableRunLine, double rise, double run, const CString& text,
    const mgXform_c& rotation) {
    moPipeSlope_c e;
    // A rise of 1 over a run of 4 gives 0.25; a run of 0 gives 0 instead of dividing by zero.
    e.slope = run != 0.0 ? rise / run : 0.0;
    e.selectedFixedLine = selectedFixedLine;
    e.slopedLine = slopedLine;
    e.plane = plane;
    e.pivotPoint = pivotPoint;
    e.moveableSplitPoint = moveableSplitPoint;
    e.fixedPoint = fixedPoint;
    e.moveablePoint = moveablePoint;
    e.fixedStubLine = fixedStubLine;
    e.moveableStubLine = moveableStubLine;
    e.fixedRunLine = fixedRunLine;
    e.moveableRunLine = moveableRunLine;
    e.rise = rise;
    e.run = run;
    e.slopeText = text;
    e.rotation = rotation;
    // The line now has its own entry; left filed, it would still be listed among the run lines of
    // its former owner.
    m_filedUnder.erase(slopedLine.getIndex());
    moPipeSlope_c& slot = m_details[slopedLine.getIndex()];
    slot = e;
    // A stub can be the sloped line itself, or on the moveable side the run line, and then it is
    // not marked as split.
    if (fixedStubLine.getIndex() != slopedLine.getIndex()) m_split[fixedStubLine.getIndex()] = 1;
    if (moveableStubLine.getIndex() != slopedLine.getIndex() &&
        moveableStubLine.getIndex() != moveableRunLine.getIndex())
        m_split[moveableStubLine.getIndex()] = 1;
    return &slot;
}

void moPipeSlopeMgr_c::modifyPipeSlopeDetails(const sgLineHandle& slopedLine, const sgLineHandle& line) {
    if (m_details.count(slopedLine.getIndex()) && line.getIndex() != slopedLine.getIndex())
        m_filedUnder[line.getIndex()] = slopedLine.getIndex();
}

void moPipeSlopeMgr_c::removeEntryInMap(const sgLineHandle& slopedLine) {
    auto it = m_details.find(slopedLine.getIndex());
    if (it == m_details.end()) return;
    m_split.erase(it->second.fixedStubLine.getIndex());
    m_split.erase(it->second.moveableStubLine.getIndex());
    // The entry goes last: its stubs are read above, and the handle passed in may be the entry's
    // own slopedLine.
    std::erase_if(m_filedUnder, [&](const auto& kv) { return kv.second == slopedLine.getIndex(); });
    m_details.erase(it);
}

void moPipeSlopeMgr_c::getSlopedLineListHavingCommonFixedPoint(const sgLineHandle& line,
                                                               std::vector<sgLineHandle>* out) const {
    if (!out) return;
    // A line that is only filed under another entry finds nothing here, and results are appended
    // to what the list already holds.
    auto it = m_details.find(line.getIndex());
    if (it == m_details.end()) return;
    for (const auto& [index, e] : m_details)
        if (e.isComplete() && e.fixedPoint.getIndex() == it->second.fixedPoint.getIndex()) out->push_back(e.slopedLine);
}

void moPipeSlopeMgr_c::getSlopedLineList(std::vector<sgLineHandle>* out) const {
    if (!out) return;
    for (const auto& [index, e] : m_details)
        if (e.isComplete()) out->push_back(e.slopedLine);
}

int moPipeSlopeMgr_c::hasCommonFixedPoint(const std::vector<sgLineHandle>& lines) const {
    // Complete entries have point indices of 0 or more, so -1 can mean none seen yet, and an empty
    // list answers 0. Fixed points 5, 5, 8 fail at the third line.
    int fixed = -1;
    for (const sgLineHandle& l : lines) {
        auto it = m_details.find(l.getIndex());
        if (it == m_details.end() || !it->second.isComplete()) return 0;
        if (fixed >= 0 && it->second.fixedPoint.getIndex() != fixed) return 0;
        fixed = it->second.fixedPoint.getIndex();
    }
    return fixed >= 0 ? 1 : 0;
}

int moPipeSlopeMgr_c::isAttachedToSlopedLine(const sgLineHandle* line) const {
    if (!line || !line->isValid() || hasSlope(line)) return 0;
    const int a = line->getStartPointHandle().getIndex(), b = line->getEndPointHandle().getIndex();
    for (const auto& [index, e] : m_details) {
        if (!e.isComplete() || !e.slopedLine.isValid()) continue;
        const int c = e.slopedLine.getStartPointHandle().getIndex(), d = e.slopedLine.getEndPointHandle().getIndex();
        // Ends are compared by point index, so two separate points at the same position do not
        // attach the lines.
        if (a == c || a == d || b == c || b == d) return 1;
    }
    return 0;
}

void moPipeSlopeMgr_c::getRunLines(const sgLineHandle& slopedLine, std::vector<sgLineHandle>* out) const {
    auto it = m_details.find(slopedLine.getIndex());
    if (!out || it == m_details.end()) return;
    out->push_back(it->second.slopedLine);
    // Filed lines are stored as bare indices, so their handles are made in the sloped line's
    // sketch; the sloped line itself comes first.
    for (const auto& [line, owner] : m_filedUnder)
        if (owner == slopedLine.getIndex()) out->push_back(sgLineHandle(it->second.slopedLine.getSketch(), line));
}
