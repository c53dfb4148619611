// P&ID guidelines: the lines matched against an assembly (reason of an
// unmatched end), and the P&ID components placed on the route by port.
#include "afx/CStringArray.h"
#include "afx/suObArray.h"
#include "afx/suObList.h"
#include "autoRouteFixture.h"
#include "autoroute/uiPnIDFilteredGuidelinesDlg.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/PipeGuidelineGraph.h"
#include "routing/TubeGuidelineGraph.h"
#include "routing/filteredGuideline.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/pipeLineData.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

class pnidPlacementTest : public autoRouteFixture {
protected:
    // The connection points of the component that became fittings of the
    // route, by name.
    std::vector<std::wstring> fittedPorts(const moComponent_c* comp) {
        std::vector<std::wstring> names;
        suObArray& con = route()->getSkConArray();
        for (int i = 0; i < con.GetSize(); ++i) {
            auto* o = con.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
            auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
            if (f->getComponent() == comp && f->getConnectionPoint())
                names.push_back(f->getConnectionPoint()->getName().GetString());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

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

// The pipe and the tube links alike: the components the route's lines name
// are placed first, each named port once (a component named by two lines
// gets both ports; a light-weight one is resolved for it; one not in the
// list is passed over), then the matched lines become point pairs between
// the placed ports and the dialog lists every shown line. A route without
// the other kind of line data leaves everything as it is.
TEST_F(pnidPlacementTest, LinksPlaceTheNamedComponentsFirst) {
    for (bool tube : {false, true}) {
        SCOPED_TRACE(tube ? "tube links" : "pipe links");
        openRoute(tube ? moRouteTubing : moRoutePiping);
        moComponent_c* valve = componentWith(L"V1", partWith({L"CPoint1", L"CPoint2", L"CPoint3"}));
        moComponent_c* flange = componentWith(L"F2", partWith({L"CPoint1"}));
        flange->setTransform(mgXform_c::translation(mgVector_c(1, 0, 0)));
        valve->setLightWeight(1);
        routeAssembly()->addComponent(valve);
        routeAssembly()->addComponent(flange);
        pipeLineData_c data;
        data.lines.push_back({L"V1", L"CPoint1", L"F2", L"CPoint1"});
        data.lines.push_back({L"V1", L"CPoint2", L"F9", L"CPoint1"});
        tube ? route()->setPnIDTubeLine(data) : route()->setPnIDPipeLine(data);
        suObList comps;
        comps.AddTail(valve);
        comps.AddTail(flange);
        std::vector<std::pair<sgPointHandle*, sgPointHandle*>*> links;
        // The other kind of line is not there: nothing happens.
        tube ? doc->generatePnIDPipeLinks(&links, &comps) : doc->generatePnIDTubeLinks(&links, &comps);
        EXPECT_TRUE(fittedPorts(valve).empty());
        EXPECT_EQ(uiRouteFab_c::getFilteredGuidelinesDlg(), nullptr);

        tube ? doc->generatePnIDTubeLinks(&links, &comps) : doc->generatePnIDPipeLinks(&links, &comps);
        EXPECT_EQ(valve->isLightWeightComponent(0), 0);
        EXPECT_TRUE(logged("component resolved V1"));
        EXPECT_EQ(fittedPorts(valve), (std::vector<std::wstring>{L"CPoint1", L"CPoint2"}));
        EXPECT_EQ(fittedPorts(flange), (std::vector<std::wstring>{L"CPoint1"}));
        // One pair, from the route end at V1's CPoint1 (x 0) to F2's (x 1).
        ASSERT_EQ(links.size(), 1u);
        EXPECT_NEAR(links[0]->first->getPoint().x(), 0.0, 1e-12);
        EXPECT_NEAR(links[0]->second->getPoint().x(), 1.0, 1e-12);
        const uiPnIDFilteredGuidelinesDlg* dlg = uiRouteFab_c::getFilteredGuidelinesDlg();
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->rows().size(), 2u);
        EXPECT_EQ(dlg->rows()[1].image, 1) << "F9 is nowhere";
        for (auto* l : links) delete l->first, delete l->second, delete l;
        comps.RemoveAll();
        doc->closeFilteredGuidelinesDlg();
        TearDown();
        SetUp();
    }
}
}  // namespace
