#pragma once
#include "model/moAngleUserUnits.h"
#include "model/moLengthUserUnits.h"
#include "model/moPercentUserUnits.h"

// The units a model shows values in, by kind.
class QMLAPI moUnitsTable_c {
public:
    enum kind_e { kindLength = 0, kindAngle = 1, kindPercent = 2 };
    // Angles show four decimals of a degree, so that a value read back from
    // its text stays within 1e-6 of what was written.
    moUnitsTable_c(const moLengthUnit_c& length, const moAngleUserUnits_c& angle) : m_length(length), m_angle(angle) {
        m_angle.setDecimals(4);
    }
    // The units of a kind; null for an unknown kind.
    moUserUnits_c* getUserUnits(int kind);

private:
    moLengthUserUnits_c m_length;
    moAngleUserUnits_c m_angle;
    moPercentUserUnits_c m_percent;
};
