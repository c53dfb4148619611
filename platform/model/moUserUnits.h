#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

// A unit a model shows values in: the factor from model values (metres,
// radians, percent) to the unit, the decimals shown and the unit's text.
// The length, angle and percent units of a model's units table derive
// from it.
class QMLAPI moUserUnits_c {
public:
    moUserUnits_c(double factor, int decimals, const wchar_t* text)
        : m_factor(factor), m_decimals(decimals), m_text(text) {}
    virtual ~moUserUnits_c() = default;
    moUserUnits_c(const moUserUnits_c&) = default;
    moUserUnits_c& operator=(const moUserUnits_c&) = default;

    // Model value to unit value.
    double getConversionFactor() const { return m_factor; }
    int getDecimals() const { return m_decimals; }
    void setDecimals(int d) { m_decimals = d; }
    // The unit's text ("mm", "deg", "%"); the int is the host's.
    CString getUnitName(int = 0) const { return m_text; }
    // A number in the unit, optionally followed by the unit's text (any
    // case, blanks allowed), to a model value. 0 for anything else.
    int textToValue(const CString& text, double* value) const;
    // A model value as the unit shows it: the decimals, then the text.
    CString valueToText(double value) const;
    // The step a spin of a field in the unit takes, in model values.
    virtual double defaultIncrement() const { return m_factor != 0.0 ? 1.0 / m_factor : 1.0; }
    // The value rounded half away from zero to the decimals.
    static double iRoundValue(double value, int decimals);

private:
    double m_factor;
    int m_decimals;
    CString m_text;
};
