#pragma once
#include "model/moDisplayDim.h"

// A distance dimension between a route point and a surface of the model
// brought into the sketch: what holds the leg of a point-to-surface route
// at its distance. It carries two route options and a display switch.
class QMLAPI moDisplayDistanceDim_c : public moDisplayDim_c {
    DECLARE_DYNAMIC(moDisplayDistanceDim_c)
public:
    moDisplayDistanceDim_c(sgSketch* sketch, int index, const CString& name);

    // Measured to the outside of the route's covering (1) or not (0).
    int getIncludeCovering() const { return m_includeCovering; }
    void setIncludeCovering(int on) { m_includeCovering = on ? 1 : 0; }
    // Measured from the route's centreline (1) or from its outside (0).
    int isRouteCenterlineDim() const { return m_centreline; }
    void setRouteCenterlineDim(int on) { m_centreline = on ? 1 : 0; }
    // Shown in the graphics area (1) or hidden (0).
    int isShown() const { return m_shown; }
    void setShown(int on) { m_shown = on ? 1 : 0; }

private:
    int m_includeCovering = 1;
    int m_centreline = 1;
    int m_shown = 1;
};
