/*
 * Runs a table of custom properties through moModel_c::getMassProperties and checks both its
 * answer and the mass it writes. Each row builds a fresh part, puts its own properties on the
 * model and the configured ones on a configuration, then asks. An assembly is asked last, outside
 * the table, because it must answer 0 even with a mass set.
 */
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// A part's mass: its active configuration's value over the part's own, an
// empty one falling back; a pipe's from its wall section, cut length and
// density; no mass properties without a positive number.
TEST(massProperties, TheActiveConfigurationOverThePartsOwn) {
    using props = std::vector<std::pair<const wchar_t*, const wchar_t*>>;
    // Ring area times length times density. The bore is 0.0603 - 2 * 0.0028 = 0.0547, which gives
    // an area of about 0.000506 and a mass of about 7.94. The row using it has its length in the
    // configuration and the rest on the part, so both sets must be read together.
    const double pipe = 3.14159265358979323846 / 4.0 * (0.0603 * 0.0603 - 0.0547 * 0.0547) * 2.0 * 7850.0;
    struct case_s {
        const char* what;
        props own, configured;
        int answer;
        double mass;
    } cases[] = {
        {"the part's own mass", {{L"Mass", L"4.5"}}, {}, 1, 4.5},
        {"the configuration's mass first", {{L"Mass", L"4.5"}}, {{L"Mass", L"6.25"}}, 1, 6.25},
        {"an empty configuration value falls back", {{L"Mass", L"4.5"}}, {{L"Mass", L""}}, 1, 4.5},
        {"a configuration text that is no number", {{L"Mass", L"4.5"}}, {{L"Mass", L"heavy"}}, 0, 0.0},
        {"a decimal comma is no number", {{L"Mass", L"12,5"}}, {}, 0, 0.0},
        {"a number with text after it", {{L"Mass", L"12.5 kg"}}, {}, 0, 0.0},
        {"spaces round the number", {{L"Mass", L" 12.5 "}}, {}, 1, 12.5},
        {"a pipe from its section",
         {{L"Outside Diameter", L"0.0603"}, {L"Wall Thickness", L"0.0028"}, {L"Density", L"7850"}},
         {{L"Length", L"2"}},
         1,
         pipe},
        {"a wall thicker than half the diameter",
         {{L"Outside Diameter", L"0.0603"}, {L"Wall Thickness", L"0.04"}, {L"Density", L"7850"}, {L"Length", L"2"}},
         {},
         0,
         0.0},
        {"nothing", {{L"IsogenSkey", L"VTFL"}}, {}, 0, 0.0},
    };
    for (const case_s& c : cases) {
        moModel_c model(moModel_c::kindPart);
        for (const auto& [name, value] : c.own) model.setCustomProperty(name, value);
        moConfigurationMgr_c* configs = model.configurationMgr();
        // Added before its properties, which are set by the configuration's name.
        configs->addConfiguration(L"Default");
        for (const auto& [name, value] : c.configured) configs->setConfigProperty(L"Default", name, value);
        // Starts at -1 so that the rows expecting 0.0 show that a refused call still writes 0.
        double mass = -1.0;
        EXPECT_EQ(model.getMassProperties(&mass), c.answer) << c.what;
        EXPECT_NEAR(mass, c.mass, 1e-9) << c.what;
    }
    moModel_c assembly(moModel_c::kindAssembly);
    assembly.setCustomProperty(L"Mass", L"4.5");
    EXPECT_EQ(assembly.getMassProperties(nullptr), 0);
}
