// A split point that a solve carried past the end it was split from is put
// back on the run side of that end, at its stub's length.
#include "fabrication/pipeSlopeHelper.h"

void pipeSlopeHelper_c::correctSplitPoints() {
    correctFixedSplitPoint();
    correctMoveableSplitPoint();
}

void pipeSlopeHelper_c::correctFixedSplitPoint() {
    if (!pivotPoint.isValid() || !moveableSplitPoint.isValid() || !fixedPoint.isValid()) return;
    const mgPoint_c S1 = pivotPoint.getPoint(), S2 = moveableSplitPoint.getPoint(), F = fixedPoint.getPoint();
    // S1 farther from S2 than F is lies beyond F, away from the run.
    if (!(S2.distance(S1) > F.distance(S2))) return;
    pivotPoint.set(F + mgVector_c(mgUnitVector_c(F - S1)) * fixedStubLength);
    holdFive();
    releaseFive();
}

void pipeSlopeHelper_c::correctMoveableSplitPoint() {
    if (!pivotPoint.isValid() || !moveableSplitPoint.isValid() || !moveablePoint.isValid()) return;
    const mgPoint_c S1 = pivotPoint.getPoint(), S2 = moveableSplitPoint.getPoint(), M = moveablePoint.getPoint();
    if (!(S2.distance(S1) > M.distance(S1))) return;
    moveableSplitPoint.set(M + mgVector_c(mgUnitVector_c(M - S2)) * moveableStubLength);
    holdFive();
    releaseFive();
}
