// Number formats, safe names and symbol keys of piping component files.
#include "fabrication/uiPcfWriter.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

// Pins the text helpers of uiPcfWriter_c by calling them as static functions, so no host, route or
// file on disk is needed. Numbers are covered first: formatNumber reshapes text that is already a
// number, while appendFixed4 and appendFixed turn doubles into digits and are held to what
// snprintf gives for the same value. The remaining tests cover values and names made fit for a
// line or a path, and the lookup from a symbol key to a component type. The tests share no state
// and can run in any order.
TEST(pcfFormats, NumbersArePaddedCutAndRightAligned) {
    struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"100", L"  100.0000"},           // no point: "." and four zeros
        {L"100.5", L"  100.5000"},         // missing digits filled
        {L"12.345678", L"   12.3456"},     // extra digits dropped, not rounded
        {L"-300.0000", L" -300.0000"},     // negative values keep their sign
        {L"123456.0000", L"123456.0000"},  // ten or more characters: no padding
        {L"-99999.99999", L"-99999.9999"},
    };
    for (const auto& c : cases) {
        CString s = c.in;
        // The text is changed in place, with 4 as the number of decimals. "100" becomes
        // "100.0000", eight characters, and two spaces then bring it to the column width of ten.
        uiPcfWriter_c::formatNumber(s, 4);
        EXPECT_EQ(s.str(), std::wstring(c.out)) << c.in;
    }
}

// Co-ordinates are written by the writer's own 4-decimal formatter: it must
// give what "%.4f" gives, ties and values just beside them included.
TEST(pcfFormats, FourDecimalsAsPrintfHasThem) {
    // The list holds ties such as 0.00005, a negative zero, and sizes beyond integer arithmetic:
    // 5e15 times 10000 is 5e19, more than 64 bits hold.
    std::vector<double> values = {0.0,       -0.0,         0.00005, -0.00005, 0.00015,    0.00025,    1.23445,
                                  -1.23445,  2.5e-5,       0.49995, 9.99995,  -568.00005, 1234.56785, 123456.78905,
                                  3.9999e11, 4.0000001e11, 5e15,    1e300,    -1e300,     60.3,       -503.0};
    // The fixed seed gives the same draws on every run with the same library, so a failing value
    // turns up again.
    std::mt19937_64 random(44);
    std::uniform_real_distribution<double> span(-20000.0, 20000.0);
    for (int i = 0; i < 20000; ++i) {
        const double v = span(random);
        values.push_back(v);
        // Halfway between two ten-thousandths, and the doubles beside it.
        const double half = (std::floor(v * 10000.0) + 0.5) / 10000.0;
        for (double h : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)}) values.push_back(h);
    }
    for (double v : values) {
        // 1e300 needs 301 digits before its point, well within 400 characters with the sign,
        // decimals and terminator.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.4f", v);
        std::string got;
        uiPcfWriter_c::appendFixed4(got, v);
        // Hexfloat shows the exact double, since two neighbours can look alike in decimal. The
        // assertion stops at the first mismatch instead of listing thousands.
        ASSERT_EQ(got, expected) << std::hexfloat << v;
    }
}

// WEIGHT is written with "%f"'s six decimals by the same formatter.
TEST(pcfFormats, SixDecimalsAsPrintfHasThem) {
    // The pair around 4e9 matches the pair around 4e11 in the four-decimal test: scaled by their
    // decimals, both limits come to 4e15.
    std::vector<double> values = {0.0,    1.0,      2.2046226218, 0.0000005, 0.0000015, 0.0000025,
                                  14.9e3, 3.9999e9, 4.0000001e9,  5e15,      1e300,     0.1234565};
    std::mt19937_64 random(45);
    std::uniform_real_distribution<double> span(0.0, 5000.0);
    for (int i = 0; i < 20000; ++i) {
        const double v = span(random);
        values.push_back(v);
        // The same tie one step finer: 2.2046226 scales to 2204622.6, and the half is 2.2046225.
        const double half = (std::floor(v * 1e6) + 0.5) / 1e6;
        for (double h : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)}) values.push_back(h);
    }
    for (double v : values) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", v);
        std::string got;
        uiPcfWriter_c::appendFixed(got, v, 6);
        ASSERT_EQ(got, expected) << std::hexfloat << v;
    }
}

TEST(pcfFormats, ValuesAndNamePartsAreMadeSafe) {
    // Each control character becomes one space, so the CR and LF pair leaves two and the length
    // stays the same.
    EXPECT_EQ(uiPcfWriter_c::cleanValue(L"A\r\nPIPE\tX").str(), L"A  PIPE X");
    EXPECT_EQ(uiPcfWriter_c::cleanValue(L"plain value").str(), L"plain value");
    struct {
        const wchar_t* in;
        const wchar_t* out;
    } names[] = {
        {L"Pipe1-Route", L"Pipe1-Route"},
        {L"..\\..\\evil", L".._.._evil"},
        {L"a/b:c*d?e\"f<g>h|i", L"a_b_c_d_e_f_g_h_i"},
    };
    // In the second row one of the two leading dots goes and each backslash becomes an underscore,
    // so the name can no longer step up a folder.
    for (const auto& n : names) EXPECT_EQ(uiPcfWriter_c::safeNamePart(n.in).str(), std::wstring(n.out)) << n.in;
    EXPECT_EQ(uiPcfWriter_c::trimFolder(L"D:\\out. ?").str(), L"D:\\out");
    EXPECT_EQ(uiPcfWriter_c::trimFolder(L"D:").str(), L"D:");
    EXPECT_EQ(uiPcfWriter_c::trimFolder(L"D:\\proj\\Pipe1").str(), L"D:\\proj\\Pipe1");
}

TEST(pcfFormats, SymbolKeysGiveComponentTypes) {
    struct {
        const wchar_t* skey;
        const wchar_t* type;  // null: no type
    } cases[] = {
        {L" FLSW ", L"FLANGE"},
        {L"flsw", nullptr},
        {L"FLBL", L"FLANGE-BLIND"},
        {L"T1BW", L"BEND-TEED"},
        {L"T0BW", nullptr},
        {L"TSBW", L"TEE"},
        {L"TEBW", L"TEE"},
        {L"L5FL", L"BEND"},
        {L"LNBW", L"CONNECTOR"},
        {L"VBFL", L"VALVE"},
        {L"VBBW", L"VALVE"},
        {L"VBXX", nullptr},
        {L"C3BW", L"INSTRUMENT-3WAY"},
        {L"C3", nullptr},
        {L"BU1D", L"BEND"},
        {L"BUFL", L"BEND"},
        {L"TB2D", L"BEND-TEED"},
        {L"TBFL", L"BEND-TEED"},
        {L"T1BWX", L"BEND-TEED"},
        {L"EXBW", L"MISC-COMPONENT"},
        {L"EXFL", L"MISC-COMPONENT"},
        {L"WALL", L""},
        {L"DUMY", L""},
        {L"07SP", L""},
        {L"IGNORE", L"IGNORE"},
        {L"TB", nullptr},
        {L"FLBW", nullptr},
        {L"X", nullptr},
        {L"", nullptr},
        {L"ZSP*", L"WELD"},
        {L"GSKT", L"GASKET"},
        {L"KABW", L"CAP"},
        {L"RCBW", L"REDUCER-CONCENTRIC"},
        {L"REBW", L"REDUCER-ECCENTRIC"},
        {L"CTBW", L"REDUCER-CONCENTRIC-TEED"},
        {L"SWBW", L"OLET"},
        {L"HANG", L"SUPPORT"},
        {L"UNSW", L"UNION"},
        {L"CRFL", L"CROSS"},
        {L"COSW", L"COUPLING"},
    };
    for (const auto& c : cases) {
        // The preset text tells two outcomes apart: WALL is found and sets an empty type, while TB
        // is not found and must leave the caller's string as it was.
        CString type = L"unchanged";
        bool found = uiPcfWriter_c::getComponentTypeFromSkey(c.skey, &type);
        EXPECT_EQ(found, c.type != nullptr) << c.skey;
        EXPECT_EQ(type.str(), std::wstring(c.type ? c.type : L"unchanged")) << c.skey;
    }
}
