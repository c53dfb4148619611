/*
 * Converts lengths between metres and text. format multiplies by the units per metre, and the two
 * parsers divide by it unless the text names its own unit. The unit's code and full name come from
 * matching that factor against a table. Both parsers leave the output untouched when they answer
 * 0.
 */
#include "model/moLengthUnit.h"

#include <cctype>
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
    // Empty text needs its own test, since strtod would stop at the terminator and pass for a full
    // read of 0.
    if (narrow.empty() || m_perMetre == 0.0) return 0;
    char* end = nullptr;
    double v = std::strtod(narrow.c_str(), &end);
    // The number must use up the whole text: in millimetres "25.4" gives 0.0254, while "25.4 mm"
    // is refused.
    if (!end || *end != '\0' || !std::isfinite(v)) return 0;
    if (metres) *metres = v / m_perMetre;
    return 1;
}

namespace {
struct unitName_s {
    double perMetre;
    const wchar_t* one;
    const wchar_t* many;
};
// The order is the unit code, as getUnitCode answers the index and getFullUnitName uses it to look
// up the name.
const unitName_s kUnits[] = {
    {1000.0, L"millimeter", L"millimeters"}, {100.0, L"centimeter", L"centimeters"}, {1.0, L"meter", L"meters"},
    {1.0 / 0.0254, L"inch", L"inches"},      {1.0 / 0.3048, L"foot", L"feet"},
};
}  // namespace

int moLengthUnit_c::getUnitCode() const {
    // The tolerance is relative, since inch and foot factors are quotients that may differ in the
    // last digits. A factor that matches nothing counts as metre.
    for (int i = 0; i < 5; ++i)
        if (std::fabs(m_perMetre - kUnits[i].perMetre) <= 1e-9 * kUnits[i].perMetre) return i;
    return 2;
}

CString moLengthUnit_c::getFullUnitName(int plural) const {
    const unitName_s& u = kUnits[getUnitCode()];
    return CString(plural ? u.many : u.one);
}

int moLengthUnit_c::parseWithUnit(const CString& text, double* metres) const {
    std::string narrow = toUtf8(text.str());
    char* end = nullptr;
    const double v = std::strtod(narrow.c_str(), &end);
    if (!end || end == narrow.c_str() || !std::isfinite(v)) return 0;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.front()))) unit.erase(0, 1);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const struct {
        const char* name;
        double metres;
    } kNames[] = {{"mm", 0.001},  {"cm", 0.01},   {"m", 1.0},     {"km", 1000.0},
                  {"in", 0.0254}, {"\"", 0.0254}, {"ft", 0.3048}, {"'", 0.3048}};
    if (unit.empty()) {
        if (m_perMetre == 0.0) return 0;
        if (metres) *metres = v / m_perMetre;
        return 1;
    }
    for (const auto& n : kNames)
        if (unit == n.name) {
            // "2 FT" is trimmed and lowered to "ft" and gives 2 * 0.3048 = 0.6096, whatever this
            // unit is.
            if (metres) *metres = v * n.metres;
            return 1;
        }
    return 0;
}
