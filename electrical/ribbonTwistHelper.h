#pragma once
#include "qmlexport.h"

class rtmoRibbonCableMgrBase_c;
class sgLineHandle;
class sgPointHandle;

// What the ribbon twist page drives: the user picks the three lines that
// meet at a ribbon point and a twist angle, then steps through the two
// solutions; the line of the current solution has its ribbon turned by the
// angle about the path. The page makes and owns the helper and sets the
// angle and the route's ribbon-cable manager.
class QMLAPI ribbonTwistHelper_c {
public:
    ribbonTwistHelper_c() = default;

    // The numbers 1, 2, 3 of the picked lines, the ribbon line first, kept
    // only while no solution is current.
    void setRibbonRouteToModify(const sgLineHandle& l1, const sgLineHandle& l2, const sgLineHandle& l3);
    // Steps to the other solution; 1 while one is current. Stepping past
    // the two resets the helper (solution 0, nothing found).
    int onPrevSolution();
    int onNextSolution();
    // Twists the ribbon at the point when lineNumber is the line of the
    // current solution; 1 also when it is another line (nothing changes),
    // 0 when nothing was found or the point has no frame.
    int updateRibbonMapAtPoint(int lineNumber, const sgPointHandle& point);

    double angle = 0.0;  // radians
    int lineOrder[3] = {1, 2, 3};
    int solution = 0;
    int found = 0;
    rtmoRibbonCableMgrBase_c* manager = nullptr;  // not owned
};
