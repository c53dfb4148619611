// The routehost line that drops a library part on the route.
#include "app/hostScript.h"

#include <gtest/gtest.h>

TEST(dropScriptLine, ReadsNamePointAndPathOrSaysWhatIsWrong) {
    hostScript_c s;
    std::string error;
    ASSERT_EQ(s.read("drop V1 0 -0.5 1e-1 C:\\library\\piping\\valves\\gate valve NPS 2 class 150 RF.qmlprt\n", &error),
              1)
        << error;
    const hostScriptStep_s& st = s.steps().back();
    EXPECT_EQ(st.verb, hostScriptVerb_e::drop);
    EXPECT_EQ(st.name, "V1");
    EXPECT_EQ(st.point[1], -0.5);
    EXPECT_EQ(st.point[2], 0.1);
    EXPECT_EQ(st.text, "C:\\library\\piping\\valves\\gate valve NPS 2 class 150 RF.qmlprt");
    const struct {
        const char* line;
        const char* error;
    } bad[] = {
        {"drop", "line 1: drop needs a component name, a point and a part path"},
        {"drop V1 0 0 up C:\\x.qmlprt", "line 1: drop point coordinate \"up\" is not a length in metres"},
        {"drop V1 0 0 nan C:\\x.qmlprt", "line 1: drop point coordinate \"nan\" is not a length in metres"},
        {"drop V1 0 0 0", "line 1: drop needs a document path"},
    };
    for (const auto& b : bad) {
        hostScript_c t;
        EXPECT_EQ(t.read(b.line, &error), 0) << b.line;
        EXPECT_EQ(error, b.error) << b.line;
    }
}
