#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

// An angle unit of a model: how angles (kept in radians) are shown and the
// step by which a dragged turn snaps, in radians.
class QMLAPI moAngleUserUnits_c {
public:
    moAngleUserUnits_c() = default;
    explicit moAngleUserUnits_c(double step) : m_step(step) {}
    double getStep() const { return m_step; }
    void setStep(double s) { m_step = s; }
    // An angle in radians as the unit shows it: degrees with two decimals
    // ("60.00deg"); the ints are the host's format options and not used.
    CString format(double radians, int = 0, int = 0, int = -1, int = 0) const;

private:
    double m_step = 0.2617993877991494;  // 15 degrees
};
