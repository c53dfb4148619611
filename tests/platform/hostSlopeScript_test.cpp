// Script lines of pipe slopes: what they read, and the bad ones refused with
// their line and reason before anything runs.
#include "app/hostScript.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// Folds the result into one string, "read" on success and the parser's message otherwise, so that
// a failed comparison shows the reason itself.
std::string readError(const std::string& text, hostScript_c* s) {
    std::string err;
    return s->read(text, &err) ? "read" : err;
}
}  // namespace

// Seven lines must give seven steps in the same order. Each step keeps its numbers in shared
// fields, so the checks also fix which field a verb fills.
TEST(hostSlopeScript, LinesReadTheirValues) {
    hostScript_c s;
    ASSERT_EQ(readError("sketch-line 0 1 0.668 0 1 6.568\nweld-gap 0 1 0.568 0.003 off\nselect plane Top\n"
                        "slope add 1 IN : 10 FT flip\nslope edit 1:50\nslope remove\nselect FlangeT",
                        &s),
              "read");
    const auto& st = s.steps();
    ASSERT_EQ(st.size(), 7u);
    EXPECT_EQ(st[0].name, "sketch-line");
    // The sixth number of the line: the second point goes to toward, so its Z is toward[2].
    EXPECT_EQ(st[0].toward[2], 6.568);
    EXPECT_EQ(st[1].name, "weld-gap");
    // The gap length travels in direction[0], and the word off sets value to 1.
    EXPECT_EQ(st[1].direction[0], 0.003);
    EXPECT_EQ(st[1].value, 1);
    EXPECT_EQ(st[2].name, "select-plane");
    EXPECT_EQ(st[2].text, "Top");
    EXPECT_EQ(st[3].name, "slope add");
    // The trailing flip is taken out of the slope text and becomes value 1; the spaces inside the
    // text stay.
    EXPECT_EQ(st[3].text, "1 IN : 10 FT");
    EXPECT_EQ(st[3].value, 1);
    EXPECT_EQ(st[4].text, "1:50");
    EXPECT_EQ(st[4].value, 0);
    EXPECT_EQ(st[5].name, "slope remove");
    // Selecting components is another line's.
    EXPECT_NE(st[6].verb, hostScriptVerb_e::slope);
}

TEST(hostSlopeScript, BadLinesAreRefusedWithLineAndReason) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"sketch-line 0 0 0 1 1", "line 1: sketch-line needs X Y Z X Y Z (metres)"},
        {"sketch-line 0 0 0 1 1 x", "line 1: sketch-line needs X Y Z X Y Z (metres)"},
        {"weld-gap 0 0 0", "line 1: weld-gap needs X Y Z LENGTH (metres, 0 to 1) and maybe off"},
        {"weld-gap 0 0 0 -0.003", "line 1: weld-gap needs X Y Z LENGTH (metres, 0 to 1) and maybe off"},
        {"weld-gap 0 0 0 0.003 on", "line 1: weld-gap needs X Y Z LENGTH (metres, 0 to 1) and maybe off"},
        {"select plane", "line 1: select plane needs one plane name"},
        {"select plane Top Front", "line 1: select plane needs one plane name"},
        {"slope", "line 1: slope needs add, edit or remove"},
        {"slope tilt 1:100", "line 1: slope needs add, edit or remove"},
        {"slope add", "line 1: slope add needs the slope text"},
        {"slope edit flip", "line 1: slope edit needs the slope text"},
        {"slope remove now", "line 1: slope remove takes nothing more"},
    };
    for (const auto& c : cases) {
        // A new script for each case, so that nothing read or refused before can affect the next
        // one.
        hostScript_c s;
        EXPECT_EQ(readError(c.script, &s), c.error) << c.script;
    }
}
