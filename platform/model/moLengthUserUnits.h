#pragma once
#include "model/moLengthUnit.h"
#include "model/moUserUnits.h"

// The length unit of a units table: the model's length unit with its
// short text ("mm", "cm", "m", "in", "ft").
class QMLAPI moLengthUserUnits_c : public moUserUnits_c {
public:
    explicit moLengthUserUnits_c(const moLengthUnit_c& unit);
    // The host's code of the unit (moLengthUnit_c::getUnitCode).
    int getUnitCode() const { return m_code; }

private:
    int m_code;
};
