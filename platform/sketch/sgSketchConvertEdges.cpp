// Model edges converted into lines of a sketch.
#include "log/hostLog.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

// Makes a permanent line between two new points for each edge longer than 1e-12, shifted by the
// offset along the unit direction. Direction (0, 0, 2) with offset 3 shifts by (0, 0, 3); a zero
// direction gives no shift.
int sgSketch::offsetOrConvertEdges(const std::vector<std::pair<mgPoint_c, mgPoint_c>>& edges, double offset,
                                   const mgVector_c& offsetDirection, std::vector<int>* lines) {
    const mgVector_c shift = offsetDirection.length() > 0.0 ? offsetDirection.normalised() * offset : mgVector_c();
    int made = 0;
    for (const auto& [a, b] : edges) {
        if (a.distance(b) <= 1e-12) continue;
        sgPointHandle s = addNewPointH(a + shift), e = addNewPointH(b + shift);
        s.makeSelfPermanent();
        e.makeSelfPermanent();
        const int i = addLine(s, e);
        if (i < 0) continue;
        sgLineHandle(this, i).makeSelfPermanent();
        // Indexes are appended, so earlier contents of the caller's list stay.
        if (lines) lines->push_back(i);
        ++made;
    }
    hostLogLine("edges converted " + std::to_string(made));
    return made;
}
