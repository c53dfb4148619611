/*
 * Twists a ribbon's frame at a sketch point for one of two candidate lines. The line order is set
 * first, stepping then selects a solution, and updateRibbonMapAtPoint turns the frame for that
 * solution's line.
 */
#include "electrical/ribbonTwistHelper.h"
#include "geom/mgXform.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"

void ribbonTwistHelper_c::setRibbonRouteToModify(const sgLineHandle& l1, const sgLineHandle& l2,
                                                 const sgLineHandle& l3) {
    if (solution != 0) return;
    static const int kOrders[3][3] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
    const sgLineHandle* lines[3] = {&l1, &l2, &l3};
    found = 1;
    for (int i = 0; i < 3; ++i) {
        if (manager && manager->isRibbonLine(*lines[i], this)) {
            for (int k = 0; k < 3; ++k) lineOrder[k] = kOrders[i][k];
            return;
        }
    }
    found = 0;
}

int ribbonTwistHelper_c::onPrevSolution() {
    int old = solution++;
    if (found && (old == 0 || old == 1)) return 1;
    // The reset clears found too, so the lines must be set again before another step succeeds.
    solution = found = 0;
    return 0;
}

int ribbonTwistHelper_c::onNextSolution() {
    --solution;
    if (found && (solution == 1 || solution == 2)) return 1;
    solution = found = 0;
    return 0;
}

int ribbonTwistHelper_c::updateRibbonMapAtPoint(int lineNumber, const sgPointHandle& point) {
    if (!found || !manager) return 0;
    int current = solution == 1 ? lineOrder[1] : solution == 2 ? lineOrder[2] : 0;
    if (lineNumber != current) return 1;
    ribbonAxisFrame_s frame;
    if (!manager->getFrame(point.getIndex(), &frame)) return 0;
    // The turn is about the third axis, which therefore stays unchanged.
    mgXform_c turn = mg_RotateAtPoint(point.getPoint(), angle, frame.third);
    frame.first = mgUnitVector_c(frame.first * turn);
    // The ribbon stays right-handed about the path: second = third x first
    // (first x third would flip it, even for a zero twist).
    frame.second = mgUnitVector_c(frame.third.cross(frame.first));
    manager->markPoint(point.getIndex(), 1);
    manager->setFrame(point.getIndex(), frame, 0);
    return 1;
}
