/*
 * Builds a model's units table on first request and hands out its entries as base-class pointers
 * that the table keeps owning.
 */
#include "model/moUnitsTable.h"
#include "model/moModel.h"

namespace {
// Indexed directly by the unit code, so the order must follow the codes and a code must lie in 0
// to 4.
const wchar_t* const kLengthTexts[] = {L"mm", L"cm", L"m", L"in", L"ft"};
}  // namespace

moLengthUserUnits_c::moLengthUserUnits_c(const moLengthUnit_c& unit)
    : moUserUnits_c(unit.unitsPerMetre(), unit.decimals(), kLengthTexts[unit.getUnitCode()]),
      m_code(unit.getUnitCode()) {}

moUserUnits_c* moUnitsTable_c::getUserUnits(int kind) {
    switch (kind) {
    case kindLength: return &m_length;
    case kindAngle: return &m_angle;
    case kindPercent: return &m_percent;
    default: return nullptr;
    }
}

moUnitsTable_c* moModel_c::getUnitsTable() {
    if (m_noUnitsTable) return nullptr;
    if (!m_unitsTable) m_unitsTable = std::make_shared<moUnitsTable_c>(m_lengthUnit, m_angleUnit);
    return m_unitsTable.get();
}
