// A pipe that meets a weld-neck flange at the end of its route starts at the
// flange's weld end, not at its face: the pipe and the flange neck do not
// overlap.
#include "geom/mgXform.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"

#include <iterator>
#include <string>
#include <vector>

namespace {
class pipeEndsTest : public rebuildFixture {};
}  // namespace

TEST_F(pipeEndsTest, PipeStartsAtTheWeldEndOfAnEndFlange) {
    struct {
        const char* what;
        bool atStart, atEnd;
        double startFacing;  // +1: weld end along the line
        double length, startX;
    } const cases[] = {
        {"flange at the start", true, false, 1, 1.0 - 0.062, 0.062},
        {"flanges at both ends", true, true, 1, 1.0 - 2 * 0.062, 0.062},
        {"flange turned away from the line takes nothing", true, false, -1, 1.0, 0.0},
        {"no flange", false, false, 1, 1.0, 0.0},
    };
    // Each case on a line of its own, one rebuild for all.
    std::vector<int> starts;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const double y = static_cast<double>(i);
        int first = polyline({{0, y, 0}, {1, y, 0}});
        starts.push_back(first);
        if (c.atStart) flangeAt(first, mgPoint_c(0, y, 0), c.startFacing);
        if (c.atEnd) flangeAt(first + 1, mgPoint_c(1, y, 0), -1);
    }
    ASSERT_EQ(rebuild(), 1);
    ASSERT_EQ(route()->getPipes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        moFabRoutePipeRef_c* pipe = nullptr;
        for (moFabRoutePipeRef_c* p : route()->getPipes())
            if (p->getLineHandle()->getStartPointHandle().getIndex() == starts[i]) pipe = p;
        ASSERT_NE(pipe, nullptr);
        EXPECT_NEAR(pipe->getLength(), c.length, 1e-9);
        const mgVector_c at = pipe->getComponent()->getTransform().getTranslation();
        EXPECT_NEAR((at - mgVector_c(c.startX, static_cast<double>(i), 0)).length(), 0.0, 1e-9);
    }
}
