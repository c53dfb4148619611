#include "model/moLengthUnit.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

CString moLengthUnit_c::format(double metres, int, int, int, int) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", m_decimals, metres * m_perMetre);
    return CString(fromUtf8(text));
}

int moLengthUnit_c::parse(const CString& text, double* metres) const {
    std::string narrow = toUtf8(text.str());
    if (narrow.empty() || m_perMetre == 0.0) return 0;
    char* end = nullptr;
    double v = std::strtod(narrow.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v)) return 0;
    if (metres) *metres = v / m_perMetre;
    return 1;
}
