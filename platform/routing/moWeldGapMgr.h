#pragma once
#include "qmlexport.h"

#include <map>
#include <vector>

// A weld gap at one end of a route line: where the weld starts (offset from
// the line's end point along the line) and how long it is (gap length times
// factor). Lengths in metres.
struct moWeldGap_s {
    int lineIndex = -1;   // the route sketch line
    int pointIndex = -1;  // the line's end point the gap belongs to
    double offset = 0.0;
    double gap = 0.0;
    int factor = 1;
    // 0 when the gap is kept but its length does not count.
    int applies = 1;
};

// The route's weld gaps, in the order they were set. Seen per line, a
// line's gaps form its list (one per end as the weld-gap page sets them).
class moComponent_c;
class sgLineHandle;

class QMLAPI moWeldGapMgr_c {
public:
    using weldGapMap_t = std::map<int, std::vector<moWeldGap_s>>;

    const std::vector<moWeldGap_s>& getAllWeldGaps() const { return m_gaps; }
    void addWeldGap(const moWeldGap_s& g) { m_gaps.push_back(g); }

    // A copy of the line's list (empty when it has none).
    std::vector<moWeldGap_s> getWeldGapDetailsForSketchEntity(int lineIndex) const {
        std::vector<moWeldGap_s> out;
        for (const moWeldGap_s& g : m_gaps)
            if (g.lineIndex == lineIndex) out.push_back(g);
        return out;
    }
    void removeWeldGapFromMap(int lineIndex) {
        std::erase_if(m_gaps, [lineIndex](const moWeldGap_s& g) { return g.lineIndex == lineIndex; });
    }
    weldGapMap_t getWeldGapMap() const {
        weldGapMap_t m;
        for (const moWeldGap_s& g : m_gaps) m[g.lineIndex].push_back(g);
        return m;
    }
    // Stores the whole map: every list, line by line.
    void setWeldGapMap(const weldGapMap_t& m) {
        m_gaps.clear();
        for (const auto& [line, list] : m) m_gaps.insert(m_gaps.end(), list.begin(), list.end());
    }

    // A line that took over an end point of another line (a line split or
    // merged away) takes over the weld gap kept at that point; logged as
    // "weld gap moved to line N" per gap moved. The component and the two
    // values are the host's.
    void updateWeldGapMapForLine(const sgLineHandle* line, const moComponent_c* editTarget, double, double);

private:
    std::vector<moWeldGap_s> m_gaps;
};
