/*
 * Puts suppressed driving lengths back on sketch lines, either on one entity or as a distance
 * between two points. The single-entity path goes through the document's dimension creator, while
 * the span path writes straight to the sketch in edit and falls back to the first path when there
 * is no second entity.
 */
#include "editing/reuse/reUseDimensions.h"
#include "model/moDisplayDim.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiModelDoc.h"
#include "ui/uoEntHandle.h"
#include "ui/uoSketch.h"

namespace {
// The end of the entity that the other does not use.
sgPointHandle farEnd(const sgSegmentHandle& seg, const sgSegmentHandle& other) {
    // For A-B against B-C this gives A, and with the arguments swapped C. Entities that share no
    // point give the start.
    const sgPointHandle start = seg.getStartPointHandle();
    const bool otherUsesStart = other.getStartPointHandle().isSame(start) || other.getEndPointHandle().isSame(start);
    return otherUsesStart ? seg.getEndPointHandle() : start;
}
}  // namespace

double entityCurveLength(const sgEntHandle* entity) {
    if (!entity) return 0.0;
    const sgSegmentHandle seg(*entity);
    return seg.isValid() ? seg.getLength() : 0.0;
}

moDisplayDim_c* addEntityLengthDimension(sgEntHandle* entity, uiAssemblyDoc_c* doc, double length) {
    if (!entity || !doc) return nullptr;
    const sgSegmentHandle seg(*entity);
    uoEntHandle picked(*entity);
    uiSketchDimensionCreator_c maker(doc, seg.isValid() ? seg.evaluate(0.5) : mgPoint_c(), &picked, nullptr, nullptr);
    moDisplayDim_c* dim = maker.createDimension(1);
    // Only a negative length asks for measuring; zero is kept as the value.
    if (length < 0.0) length = entityCurveLength(entity);
    if (dim) {
        dim->setValue(length, 1, 0);
        dim->setSupress(3);
    }
    return dim;
}

void addSpanDistanceDimension(sgEntHandle* first, sgEntHandle* second, uiAssemblyDoc_c* doc, double length,
                              int reachNext) {
    if (!first || !doc) return;
    if (!second) {
        addEntityLengthDimension(first, doc, length);
        return;
    }
    uoSketch* inEdit = doc->getSketchInProgress();
    sgSketch* sk = inEdit ? inEdit->getSketch() : nullptr;
    if (!sk) return;
    const sgSegmentHandle a(*first), b(*second);
    if (!a.isValid() || !b.isValid()) return;
    const sgPointHandle p1 = farEnd(a, b);
    sgPointHandle p2 = farEnd(b, a);
    if (reachNext) {
        suDynamicArray<sgEntHandle> at;
        p2.getEntitiesUsingPoint(-1, 1, nullptr, &at);
        // With the span ending at C, where only the second entity and C-D meet, the end moves on
        // to D. With three entities at C the way on is ambiguous and the end stays.
        if (at.count() == 2) {
            const sgSegmentHandle next(at[0] == *second ? at[1] : at[0]);
            if (next.isValid())
                p2 = next.getStartPointHandle().isSame(p2) ? next.getEndPointHandle() : next.getStartPointHandle();
        }
    }
    // The value is the straight distance between the chosen points: square legs of 3 and 4 give 5,
    // not 7.
    const int index =
        sk->addDisplayDim(sgDimension_s::distance, &p1, &p2, p1.getPoint().distance(p2.getPoint()), 1, a.evaluate(0.5));
    if (index >= 0) sk->setDimSuppressed(index, 3);
}
