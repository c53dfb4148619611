#pragma once
#include "qmlexport.h"

class moComponent_c;
class moSolidSegmentInfo_c;

// Switches a route between its component graphics and temporary segment
// graphics while its sketch is edited. A switcher is destroyed through its
// own class, never through this interface.
class QMLAPI rtuiDisplaySwitcher_c {
public:
    // Hides the route's components and shows tubes along the sketch
    // segments; 0 when nothing was switched.
    virtual int switchToTempGraphics() = 0;
    // The reverse; 0 when nothing was switched.
    virtual int switchToComponentGraphics() = 0;
    virtual void hideComponent(int hide, moComponent_c* comp) = 0;
    virtual moSolidSegmentInfo_c* getSolidSegmentInfo() = 0;
    virtual int isComponentHidden(moComponent_c* comp) = 0;

protected:
    rtuiDisplaySwitcher_c() = default;
    ~rtuiDisplaySwitcher_c() = default;
    rtuiDisplaySwitcher_c(const rtuiDisplaySwitcher_c&) = delete;
    rtuiDisplaySwitcher_c& operator=(const rtuiDisplaySwitcher_c&) = delete;
};
