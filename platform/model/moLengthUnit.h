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
    // A length in metres as the unit shows it; the ints are the host's
    // format options and not used.
    CString format(double metres, int = 0, int = 0, int = -1, int = 0) const;
    // Text in the unit back to metres; 0 when the text is no number.
    int parse(const CString& text, double* metres) const;

private:
    double m_perMetre = 1.0;
    int m_decimals = 8;
};
