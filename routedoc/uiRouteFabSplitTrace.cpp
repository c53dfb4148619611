// Following a route line across the points where it was split.
#include "routedoc/uiRouteFab.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"

#include <set>

namespace {
sgLineHandle* trace(const sgLineHandle* line, const sgPointHandle* pt, const sgEntHandle* target,
                    std::set<int>* visited) {
    if (!line || !line->isValid() || !pt || !pt->isValid() || !target) return nullptr;
    if (*pt == *target) return new sgLineHandle(line->getSketch(), line->getIndex(), -1, 0);
    if (!visited->insert(line->getIndex()).second) return nullptr;
    // Only a point where a split could be merged back again (two pieces
    // end there and nothing else uses it) is crossed.
    sgEntHandle first, second;
    if (!pt->canMergeBackAfterSplit(&first, &second)) return nullptr;
    const int other = first.getIndex() != line->getIndex() ? first.getIndex() : second.getIndex();
    suDynamicArray<sgEntHandle> segments, lines;
    int count = pt->getEntitiesUsingPoint(-1, -2, uiRouteFab_c::s_isGeometry, &segments);
    int lineCount = pt->getEntitiesUsingPoint(1, -2, uiRouteFab_c::s_isGeometry, &lines);
    if (count != lineCount || count == 0) return nullptr;
    for (const sgEntHandle& e : lines) {
        if (e.getIndex() == line->getIndex() || e.getIndex() != other) continue;
        sgLineHandle next(e);
        // Go on from the end that is not this point: a line drawn towards
        // the split point has it as its second end.
        sgPointHandle far = next.getOtherEndPointHandle(*pt);
        return trace(&next, &far, target, visited);
    }
    return nullptr;
}
}  // namespace

sgLineHandle* uiRouteFab_c::s_traceSplitSegment(const sgLineHandle* line, const sgPointHandle* pt,
                                                const sgEntHandle* target) {
    std::set<int> visited;
    return trace(line, pt, target, &visited);
}
