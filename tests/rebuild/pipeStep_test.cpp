// The rebuild's pipe step as the host sees it: what it tells the route
// model and the part documents open in the session.
#include "app/CAmApp.h"
#include "model/moComponent.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

namespace {
class pipeStepTest : public rebuildFixture {};
}  // namespace

// A line for which no pipe part can be made stays without a pipe, and the
// route model is marked for the host's update once per such line.
TEST_F(pipeStepTest, ALineWithoutAPipePartMarksTheRoute) {
    struct case_s {
        const wchar_t* part;
        size_t pipes;
        int marks;
    } const cases[] = {{nullptr, 2, 0}, {L"piping\\pipes\\no such pipe.qmlprt", 0, 2}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.marks);
        TearDown();
        SetUp();
        if (c.part) route()->getPropertySketchMap()->getDefaultProperty()->setPartFileName(c.part);
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        const int before = route()->nodeMarks();
        rebuild();
        EXPECT_EQ(route()->getPipes().size(), c.pipes);
        EXPECT_EQ(route()->nodeMarks() - before, c.marks);
    }
}

// A pipe whose part is open in the session and whose length changed: the
// part document takes the change in and lists its configurations again;
// an unchanged pipe's document is left alone.
TEST_F(pipeStepTest, AnOpenPipePartTakesInItsNewLength) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    rebuild();
    sgLineHandle last(sketch(), 1);
    moFabRoutePipeRef_c* pipe = route()->getPipe(&last);
    ASSERT_NE(pipe, nullptr);
    uiModelDoc_c* partDoc = am_GetApp()->openDocument(pipe->getComponent()->file());
    ASSERT_NE(partDoc, nullptr);
    const std::string processed = "document post-processed " + toUtf8(partDoc->GetTitle().str());
    const std::string listed = "configuration list built " + toUtf8(partDoc->GetTitle().str());
    const int before = logCount(processed), lists = logCount(listed);
    rebuild();
    EXPECT_EQ(logCount(processed), before);
    EXPECT_EQ(logCount(listed), lists);
    sgPointHandle end = last.getEndPointHandle();
    end.set(mgPoint_c(1, 0.8, 0));
    rebuild();
    EXPECT_EQ(logCount(processed), before + 1);
    EXPECT_EQ(logCount(listed), lists + 1);
}
