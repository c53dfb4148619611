/*
 * Writes an angle as degree text by its own factor, so pi / 2 radians gives "90.00deg" whatever
 * the step.
 */
#include "model/moAngleUserUnits.h"

#include <cmath>

CString moAngleUserUnits_c::format(double radians, int, int, int, int) const {
    CString s;
    s.Format(L"%.2fdeg", radians * 180.0 / std::acos(-1.0));
    return s;
}
