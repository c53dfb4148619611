/*
 * Hands a weld gap to a line that now ends at the gap's point once the gap's former line no longer
 * does.
 */
#include "routing/moWeldGapMgr.h"
#include "log/hostLog.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

#include <string>

void moWeldGapMgr_c::updateWeldGapMapForLine(const sgLineHandle* line, const moComponent_c*, double, double) {
    if (!line || !line->isValid()) return;
    sgSketch* sk = line->getSketch();
    const int ends[2] = {line->getStartPointHandle().getIndex(), line->getEndPointHandle().getIndex()};
    for (moWeldGap_s& g : m_gaps) {
        // Passes over gaps the line already has and gaps at neither of its ends.
        if (g.lineIndex == line->getIndex() || (g.pointIndex != ends[0] && g.pointIndex != ends[1])) continue;
        // The gap's own line still ends at the point: the gap is its.
        const sgLineHandle owner(sk, g.lineIndex);
        // The former line may be gone from the sketch, so validity is asked before its end points.
        if (owner.isValid() && (owner.getStartPointHandle().getIndex() == g.pointIndex ||
                                owner.getEndPointHandle().getIndex() == g.pointIndex))
            continue;
        g.lineIndex = line->getIndex();
        hostLogLine("weld gap moved to line " + std::to_string(line->getIndex()));
    }
}
