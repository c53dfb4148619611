#pragma once
#include "afx/CObject.h"
#include "routing/moPipeSlope.h"
#include "sketch/sgPointHandle.h"

#include <map>
#include <memory>
#include <vector>

class moComponent_c;
class sgLineHandle;

// The slopes of a route's lines: one entry per sloped line.
class QMLAPI moPipeSlopeMgr_c : public CObject {
    DECLARE_DYNAMIC(moPipeSlopeMgr_c)
public:
    void setSlope(int lineIndex, double slope) { m_details[lineIndex].slope = slope; }
    // A line split off a sloped line keeps its slope.
    void setSplitLine(int lineIndex) { m_split[lineIndex] = 1; }
    int hasSlope(const sgLineHandle* line) const;
    int isSlopeSplitLine(const sgLineHandle* line) const;
    // The details of the line; with create 1 they are made when missing.
    // Null when the line has none.
    moPipeSlope_c* getPipeSlopeDetails(const sgLineHandle* line, int create);

    // A slope entry for the sloped line, its roles and its slope; an entry
    // the line had is replaced. The stubs become split lines of the slope.
    moPipeSlope_c* createEntryInMap(const sgLineHandle& selectedFixedLine, const sgLineHandle& slopedLine,
                                    const std::shared_ptr<moPlaneRef_w>& plane, const sgPointHandle& pivotPoint,
                                    const sgPointHandle& moveableSplitPoint, const sgPointHandle& fixedPoint,
                                    const sgPointHandle& moveablePoint, const sgLineHandle& fixedStubLine,
                                    const sgLineHandle& moveableStubLine, const sgLineHandle& fixedRunLine,
                                    const sgLineHandle& moveableRunLine, double rise, double run, const CString& text,
                                    const mgXform_c& rotation);
    // Files another line of the run under the sloped line's entry.
    void modifyPipeSlopeDetails(const sgLineHandle& slopedLine, const sgLineHandle& line);
    void removeEntryInMap(const sgLineHandle& slopedLine);
    // The sloped line and the lines filed under its entry.
    void getRunLines(const sgLineHandle& slopedLine, std::vector<sgLineHandle>* out) const;
    // The sloped lines whose slopes share the fixed point of this line's
    // slope, the line itself included.
    void getSlopedLineListHavingCommonFixedPoint(const sgLineHandle& line, std::vector<sgLineHandle>* out) const;
    void getSlopedLineList(std::vector<sgLineHandle>* out) const;
    // 1 when all the lines' slopes share one fixed point.
    int hasCommonFixedPoint(const std::vector<sgLineHandle>& lines) const;
    // A line that shares an end point with a sloped line and is not one.
    int isAttachedToSlopedLine(const sgLineHandle* line) const;

    // Every entry, by line index (for saving and undo).
    const std::map<int, moPipeSlope_c>& entries() const { return m_details; }
    const std::map<int, int>& splitLines() const { return m_split; }
    void copyFrom(const moPipeSlopeMgr_c& o) {
        m_details = o.m_details;
        m_split = o.m_split;
        m_filedUnder = o.m_filedUnder;
    }
    // Lines of a run filed under a sloped line's entry: line, sloped line.
    const std::map<int, int>& filedUnderLines() const { return m_filedUnder; }
    // Puts an entry back as it was stored (a document read): the entry under
    // its line, split lines and filed lines as the store had them.
    void restoreEntry(int lineIndex, const moPipeSlope_c& e) { m_details[lineIndex] = e; }
    void restoreFiledUnder(int lineIndex, int slopedLineIndex) { m_filedUnder[lineIndex] = slopedLineIndex; }

private:
    std::map<int, moPipeSlope_c> m_details;
    std::map<int, int> m_split;
    // Lines of a run filed under another line's entry.
    std::map<int, int> m_filedUnder;
};
