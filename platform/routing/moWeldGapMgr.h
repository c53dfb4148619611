#pragma once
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
};

// The route's weld gaps, in the order they were set.
class moWeldGapMgr_c {
public:
    const std::vector<moWeldGap_s>& getAllWeldGaps() const { return m_gaps; }
    void addWeldGap(const moWeldGap_s& g) { m_gaps.push_back(g); }

private:
    std::vector<moWeldGap_s> m_gaps;
};
