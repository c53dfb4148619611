// The slope's dimensions: lengths held while the run turns, the working
// lengths left on the stubs and the angle that shows the slope.
#include "fabrication/pipeSlopeHelper.h"
#include "model/moDisplayDim.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uoEntHandle.h"

#include <cmath>
#include <vector>

namespace {
// The length dimension of a line: between its two end points.
int lengthDimOf(sgSketch* sk, const sgLineHandle& line) {
    return sk->findDisplayDim(sgDimension_s::distance, line.getStartPointHandle(), line.getEndPointHandle());
}
}  // namespace

uiAssemblyDoc_c* pipeSlopeHelper_c::assemblyDocument() const {
    return document && document->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(document)
                                                                          : nullptr;
}

int pipeSlopeHelper_c::isSolverStuck(int status) {
    return status == 2 || status == 3 || status == 4 || status == 6;
}

void pipeSlopeHelper_c::addLengthDimension(const sgLineHandle& line, double length) {
    sgSketch* sk = line.isValid() ? line.getSketch() : nullptr;
    if (!sk) return;
    const sgPointHandle A = line.getStartPointHandle(), B = line.getEndPointHandle();
    const mgPoint_c a = A.getPoint();
    const mgPoint_c text = a + mgVector_c(mgUnitVector_c(B.getPoint() - a)) * (length / 2);
    // A line already held at a length is not dimensioned twice: a second
    // dimension would only over-define it.
    if (const int d = sk->findDisplayDim(sgDimension_s::distance, A, B); d >= 0) {
        sk->setDimValue(d, length);
        return;
    }
    uoEntHandle first(A), second(B);
    uiSketchDimensionCreator_c maker(assemblyDocument(), text, &first, &second, nullptr);
    if (moDisplayDim_c* dim = maker.createDimension(1)) dim->setValue(length, 1, 0);
}

void pipeSlopeHelper_c::holdSlopedLineLengths() {
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    if (!slopes) return;
    // Every slope's lines, not only this one's: a solve must not stretch
    // a run that was sloped before.
    std::vector<sgLineHandle> sloped;
    slopes->getSlopedLineList(&sloped);
    for (const sgLineHandle& l : sloped)
        if (l.isValid()) addLengthDimension(l, l.getLength());
}

void pipeSlopeHelper_c::holdStubLengths() {
    if (moveableEndFree) addLengthDimension(fixedStubLine, fixedStubLength);
    if (selectedLines.size() == 1 && !fixedEndFree && !moveableEndFree)
        addLengthDimension(slopedLine, slopedLineLength);
    if (fixedEndFree) addLengthDimension(moveableStubLine, moveableStubLength);
    if (!fixedEndFree && !moveableEndFree) {
        addLengthDimension(fixedStubLine, fixedStubLength);
        addLengthDimension(moveableStubLine, moveableStubLength);
    }
    // A moveable end the solver cannot move any more leaves the turning
    // line free in length.
    if (isSolverStuck(moveableSplitPoint.getConstraintStatus()) || isSolverStuck(moveablePoint.getConstraintStatus()))
        deleteLengthDimension(slopedLine);
}

void pipeSlopeHelper_c::setLengthDimension(const sgLineHandle& line, double length) {
    sgSketch* sk = line.isValid() ? line.getSketch() : nullptr;
    if (!sk) return;
    if (const int d = lengthDimOf(sk, line); d >= 0) sk->setDimValue(d, length);
}

void pipeSlopeHelper_c::setWorkingLengthDimensions() {
    setLengthDimension(fixedStubLine, fixedStubLength);
    setLengthDimension(slopedLine, slopedLineLength);
    setLengthDimension(moveableStubLine, moveableStubLength);
}

void pipeSlopeHelper_c::deleteLengthDimension(const sgLineHandle& line) {
    sgSketch* sk = line.isValid() ? line.getSketch() : nullptr;
    if (!sk) return;
    if (const int d = lengthDimOf(sk, line); d >= 0) sk->deleteDispDim(d);
}

void pipeSlopeHelper_c::deleteLengthDimensionsOfSlopedLines() {
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    if (!slopes) return;
    std::vector<sgLineHandle> sloped;
    slopes->getSlopedLineList(&sloped);
    for (const sgLineHandle& l : sloped) deleteLengthDimension(l);
}

void pipeSlopeHelper_c::deleteWorkingLengthDimensions() {
    deleteLengthDimension(slopedLine);
    deleteLengthDimension(fixedStubLine);
    deleteLengthDimension(moveableStubLine);
}

void pipeSlopeHelper_c::setSlopeAngleDimension() {
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk || !fixedStubLine.isValid() || !slopedLine.isValid()) return;
    const int d = sk->findDisplayDim(sgDimension_s::angle, fixedStubLine, slopedLine);
    if (d < 0) return;
    sk->setDimValue(d, slopeAngleValue(sk->getDisplayDim(d)->value, rise, run));
}
