// P&ID guidelines: the lines matched against an assembly (reason of an
// unmatched end), and the P&ID components placed on the route by port.
#include "afx/CStringArray.h"
#include "afx/suObList.h"
#include "autoRouteFixture.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/PipeGuidelineGraph.h"
#include "routing/TubeGuidelineGraph.h"
#include "routing/filteredGuideline.h"
#include "routing/moFabricatedRoute.h"
#include "routing/pipeLineData.h"

#include <memory>

namespace {
// A part model with named connection points.
moModel_c* partWith(std::initializer_list<const wchar_t*> names) {
    auto* m = new moModel_c(moModel_c::kindPart);
    double z = 0.0;
    for (const wchar_t* n : names) {
        m->addConnectionPoint(
            new moConnectionPoint_c(n, mgPoint_c(0, 0, z), mgUnitVector_c(0, 0, 1), 0.0603, moRoutePiping));
        z += 0.1;
    }
    return m;
}

moComponent_c* componentWith(const wchar_t* name, moModel_c* model) {
    auto* c = new moComponent_c(name, L"C:\\library\\part.qmlprt");
    c->setModel(model);
    return c;
}

TEST(pnidGraph, LinesMatchedOrToldWhyNot) {
    moModel_c assembly(moModel_c::kindAssembly);
    assembly.addComponent(componentWith(L"F1", partWith({L"CPoint1"})));
    // A component inside a sub-assembly is found too.
    auto* sub = new moModel_c(moModel_c::kindAssembly);
    sub->addComponent(componentWith(L"F2", partWith({L"CPoint1", L"CPoint2"})));
    assembly.addComponent(componentWith(L"Route1", sub));

    pipeLineData_c lines;
    struct case_s {
        pnidLineRecord_s line;
        int matched;
        const wchar_t* reason;
    } cases[] = {
        {{L"F1", L"cpoint1", L"F2", L"CPoint2"}, 1, L""},
        {{L"F1", L"", L"F2", L""}, 1, L""},
        {{L"F1", L"CPoint1", L"F9", L"CPoint1"}, 0, L"component F9 not found"},
        {{L"F1", L"CPoint9", L"F2", L"CPoint1"}, 0, L"port CPoint9 of F1 not found"},
    };
    for (const case_s& c : cases) lines.lines.push_back(c.line);
    lines.inlineLines.push_back({L"F2", L"CPoint1", L"F2", L"CPoint2"});

    for (int tube = 0; tube < 2; ++tube) {
        suObList out;
        std::unique_ptr<PipeGuidelineGraph> graph(tube ? new TubeGuidelineGraph(&lines, &assembly)
                                                       : new PipeGuidelineGraph(&lines, &assembly));
        ASSERT_EQ(graph->generateFilteredConnections(&out), 5);
        int i = 0;
        for (POSITION pos = out.GetHeadPosition(); pos; ++i) {
            auto* g = static_cast<filteredGuideline*>(out.GetNext(pos));
            EXPECT_EQ(g->shown, 1);
            if (i == 4) {
                EXPECT_EQ(g->matched, 1) << "the in-line runs follow the lines";
                continue;
            }
            EXPECT_EQ(g->matched, cases[i].matched) << i;
            EXPECT_EQ(g->reason, CString(cases[i].reason)) << i;
        }
        out.deleteAll();
    }
}

class pnidPlacementTest : public autoRouteFixture {};

// Each named port (any case) becomes an in-line fitting once; a port the
// route already uses is left; a component with an unnamed connection point
// places nothing.
TEST_F(pnidPlacementTest, PortsNamedByTheLinesBecomeFittings) {
    openRoute();
    std::unique_ptr<moComponent_c> valve(componentWith(L"V1", partWith({L"CPoint1", L"CPoint2", L"CPoint3"})));
    moModel_c* model = valve->getModel(0);
    route()->setConnectionPointConsumed(model->getConnectionPoints()[2], 1);
    CStringArray ports;
    ports.Add(L"cpoint2");
    ports.Add(L"CPoint3");
    ports.Add(L"CPoint7");
    EXPECT_EQ(doc->addPnIDCompToRoute(valve.get(), ports), 1);

    std::unique_ptr<moComponent_c> unnamed(componentWith(L"V2", partWith({L"CPoint1", L""})));
    ports.RemoveAll();
    ports.Add(L"CPoint1");
    EXPECT_EQ(doc->addPnIDCompToRoute(unnamed.get(), ports), 0);
}
}  // namespace
