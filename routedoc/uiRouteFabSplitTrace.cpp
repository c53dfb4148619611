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
    // A split point joins exactly two route segments, both lines.
    suDynamicArray<sgEntHandle> segments, lines;
    int count = pt->getEntitiesUsingPoint(-1, -2, uiRouteFab_c::s_isGeometry, &segments);
    int lineCount = pt->getEntitiesUsingPoint(1, -2, uiRouteFab_c::s_isGeometry, &lines);
    if (count != 2 || lineCount != 2) return nullptr;
    for (const sgEntHandle& e : lines) {
        if (e.getIndex() == line->getIndex()) continue;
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
