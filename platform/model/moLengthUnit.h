#pragma once
#include "afx/CString.h"

// A length unit of a model: how lengths (kept in metres) are shown and
// typed: the factor of metres to the unit and the decimals shown.
class QMLAPI moLengthUnit_c {
public:
    moLengthUnit_c() = default;
    moLengthUnit_c(double unitsPerMetre, int decimals) : m_perMetre(unitsPerMetre), m_decimals(decimals) {}
    double unitsPerMetre() const { return m_perMetre; }
    int decimals() const { return m_decimals; }
    void setDecimals(int d) { m_decimals = d; }
    // The host's unit code: 0 millimetre, 1 centimetre, 2 metre, 3 inch,
    // 4 foot, 5 foot and inch; taken from the factor.
    int getUnitCode() const;
    // Full name ("millimeters"); plural with a non-zero argument.
    CString getFullUnitName(int plural) const;
    // A length in metres as the unit shows it; the ints are the host's
    // format options and not used.
    CString format(double metres, int = 0, int = 0, int = -1, int = 0) const;
    // Text in the unit back to metres; 0 when the text is no number.
    int parse(const CString& text, double* metres) const;
    // Text of a number followed by a unit (mm, cm, m, km, in or ", ft or ',
    // any case; none: this unit) to metres; 0 for anything else.
    int parseWithUnit(const CString& text, double* metres) const;

private:
    double m_perMetre = 1.0;
    int m_decimals = 8;
};
