/*
 * Turns model values into displayed text and back: writing multiplies by the factor and rounds,
 * reading parses a number, checks the unit's text and divides by the factor.
 */
#include "model/moUserUnits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}
}  // namespace

int moUserUnits_c::textToValue(const CString& text, double* value) const {
    std::string narrow = trimmed(toUtf8(text.str()));
    if (narrow.empty() || m_factor == 0.0) return 0;
    char* end = nullptr;
    double v = std::strtod(narrow.c_str(), &end);
    if (!end || end == narrow.c_str() || !std::isfinite(v)) return 0;
    std::string rest = lowered(trimmed(end));
    // A bare number counts as already in this unit. With the text mm, "25 MM" passes and "1 in"
    // returns 0.
    if (!rest.empty() && rest != lowered(toUtf8(m_text.str()))) return 0;
    if (value) *value = v / m_factor;
    return 1;
}

double moUserUnits_c::iRoundValue(double value, int decimals) {
    double scale = std::pow(10.0, std::clamp(decimals, 0, 16));
    return std::round(value * scale) / scale;
}

CString moUserUnits_c::valueToText(double value) const {
    int d = std::min(m_decimals, 16);
    // Rounding to eight decimals first absorbs binary noise below a half: 0.12499999999 becomes
    // 0.125 and then 0.13 at two decimals, where a single rounding would give 0.12.
    double v = iRoundValue(iRoundValue(value * m_factor, 8), d);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string s = buf;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return CString(fromUtf8(s)) + m_text;
}
