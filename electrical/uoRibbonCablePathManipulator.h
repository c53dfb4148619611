#pragma once
#include "geom/mgPoint.h"
#include "ui/uoMoveManipulator.h"

class sgPointHandle;
class uiModelDoc_c;
class uiRouteFab_c;

// The path manipulator of a ribbon cable on one ribbon point of the route
// sketch: its arrows (handles 1 to 3) move the point, its rings (7 about
// the path, 8 about the ribbon) turn the ribbon; each step is a drag of
// the route sketch, and the new frame goes back to the route model. The
// route document keeps the ones made for it; a manipulator takes itself
// out of the document's list when deleted.
class QMLAPI uoRibbonCablePathManipulator_c : public uoMoveManipulator_c {
    DECLARE_DYNAMIC(uoRibbonCablePathManipulator_c)
public:
    uoRibbonCablePathManipulator_c(uiModelDoc_c* doc, const mgPoint_c& origin, double size, const mgUnitVector_c* first,
                                   const mgUnitVector_c* second, const mgUnitVector_c* third);
    ~uoRibbonCablePathManipulator_c() override;

    int isRibbonCablePathManipulator() const override { return 1; }
    // No popup menu.
    int doPopup() const { return 0; }
    void getInferenceSelRequest() const {}

    void beginDrag(int handle, const mgPoint_c& cursor) override;
    int updateDrag(int handle, void* uoHandle, const mgPoint_c& cursor) override;
    void onEndDrag(int) override;
    // Runs the move or the turn of the step (only while a step runs).
    void runManipulatorMove(int handle);
    void movePathPoint(int moveMode);
    void rotateAboutAxis(int handle);
    void refreshSketchDisplay();
    void resetTriadFromRibbonMgr();

    // The cursor's offset from the manipulator on the handle's plane.
    mgVector_c dragVector(int handle, const mgPoint_c& cursor) const;

    int pointIndex = -1;
    int lineIndex = -1;
    mgPoint_c storedPoint;
    int moving = 0;
    uiRouteFab_c* owner = nullptr;  // not owned
    int undoPushed = 0;
};

// A new path manipulator on the point (its centre in the edit target's
// frame), the axes given or global; its proxy gets the value.
QMLAPI uoRibbonCablePathManipulator_c* createRibbonCablePathManipulator(uiModelDoc_c* doc, const sgPointHandle* point,
                                                                        const mgUnitVector_c* first,
                                                                        const mgUnitVector_c* second,
                                                                        const mgUnitVector_c* third, long proxyValue);
