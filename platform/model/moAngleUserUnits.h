#pragma once
#include "afx/CString.h"
#include "model/moUserUnits.h"
#include "qmlexport.h"

// An angle unit of a model: how angles (kept in radians) are shown and the
// step by which a dragged turn snaps, in radians.
class QMLAPI moAngleUserUnits_c : public moUserUnits_c {
public:
    // Degrees with two decimals, "deg".
    moAngleUserUnits_c() : moUserUnits_c(57.29577951308232, 2, L"deg") {}
    explicit moAngleUserUnits_c(double step) : moAngleUserUnits_c() { m_step = step; }
    // One degree.
    double defaultIncrement() const override { return 0.017453292519943295; }
    double getStep() const { return m_step; }
    void setStep(double s) { m_step = s; }
    // An angle in radians as the unit shows it: degrees with two decimals
    // ("60.00deg"); the ints are the host's format options and not used.
    CString format(double radians, int = 0, int = 0, int = -1, int = 0) const;

private:
    double m_step = 0.2617993877991494;  // 15 degrees
};
