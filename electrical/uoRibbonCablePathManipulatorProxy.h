#pragma once
#include "ui/uoMoveManipulator.h"

// The drag proxy of a ribbon-cable path manipulator: hands each drag step
// to the manipulator's move or turn; a press without drag puts every ribbon
// manipulator's triad back from the route's ribbon frames.
class QMLAPI uoRibbonCablePathManipulatorProxy_c : public uiMoveManipulatorProxy_c {
public:
    uoRibbonCablePathManipulatorProxy_c(uoMoveManipulator_c* manipulator, long value)
        : uiMoveManipulatorProxy_c(manipulator, value) {}
    void onUpdateDrag(int handle, const mgPoint_c& cursor) override;
    void onEndNoDrag() override;

    // 0 nothing set up, 1 a path move was set up, 2 a rotation.
    int dragState = 0;
};
