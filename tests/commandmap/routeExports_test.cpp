/*
 * Calls the routing library's exported functions by name and checks their int answers against
 * small assemblies built for each test. The selection flows open page 9683, which the tests either
 * answer with Cancel or replace with a handler of their own; what the page offered is then read
 * from the host's log. The query exports open no page here, so their return value is the whole
 * result. An assembly has to be opened before an export is fetched, because that is what brings
 * the library in. The function pointer types below must agree with the exports' real signatures,
 * since a lookup by name cannot check them.
 */
#include "commandmap/commandMapFixture.h"
#include "commandmap/filterRouteAssemForFixedLength.h"
#include "pagedata/routePageIds.h"
#include "pagedata/uiSelRouteClosure.h"
#include "routing/moDuctingRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "sketch/sgSketch.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <cstring>

namespace {

using manage_t = int (*)(std::vector<int>*, int, int, int, void*);
using manageSub_t = int (*)(std::vector<int>*, int, int, int, int, int, int, int, void*, int);
using query_t = int (*)(void*);
using typeQuery_t = int (*)(int*);

class routeExports : public commandMapFixture {
protected:
    // Runs the select-route flow for route types; the page it opens is
    // answered with Cancel.
    int select(std::vector<int> types, int c = 0) {
        // The answer is queued before the call because the page opens and closes inside it. The
        // log is cleared so that later counts and order checks see this call alone.
        answerPage(kPageSelectRoute, pageAnswer_s::cancel);
        log().clear();
        // The result is not the person's choice: it is 1 even though the page is cancelled. It is
        // 0 when there is no route to offer or the model refuses edits.
        return rtuExport<manage_t>("manageRouteAssemSelection")(&types, 1, 1, c, nullptr);
    }
};

// A type listed twice offers its routes once, and a type without routes or an empty list gives 0
// and no page. For a mixed list the page reports the first type: piping with tubing finds two
// routes and shows route type 2, the number piping has on its own.
TEST_F(routeExports, TheSelectRoutePageOffersTheRoutesOfTheListedTypes) {
    openPlant({{"Pipe_1", moRoutePiping}, {"Tube_1", moRouteTubing}, {"Cable_1", moRouteElectrical}});
    struct case_s {
        std::vector<int> types;
        int answer;
        const char* offer;  // null: no page
    } cases[] = {
        {{moRoutePiping, moRouteTubing}, 1, "page 9683 offers 2 routes: Pipe_1-plant, Tube_1-plant (route type 2)"},
        {{moRouteTubing, moRouteTubing}, 1, "page 9683 offers 1 route: Tube_1-plant (route type 1)"},
        {{moRouteAny}, 1, "page 9683 offers 3 routes: Pipe_1-plant, Tube_1-plant, Cable_1-plant (route type 5)"},
        {{moRouteUserDefined}, 0, nullptr},
        {{}, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types.size());
        EXPECT_EQ(select(c.types), c.answer);
        if (c.offer) EXPECT_TRUE(inOrder({c.offer, "page closed 9683 cancel"}));
        else EXPECT_EQ(logCount("page opened"), 0) << log().text();
        // A case that opens no page leaves its Cancel unused; dropping it here keeps it from
        // reaching a later page.
        pageRegistry_c::get().clearAnswers();
    }
}

// The select-route page reads the caller's flags from fixed places of its
// closure.
TEST_F(routeExports, TheSelectRouteClosureCarriesTheCallersFlags) {
    openPlant({{"Pipe_1", moRoutePiping}, {"Cable_1", moRouteElectrical, moRouteSubTypeRibbon}});
    // The index into f is the flag's number, so f[3] holds m_selFlag3. Places 0, 8 and 10 are
    // filled with zero; flag 10 is a byte in the closure and is kept apart in f10.
    struct flags_s {
        int f[12];
        int routeType, count;
        unsigned char f10;
    };
    std::vector<flags_s> got;
    // This handler takes the place of a queued answer. It copies the values while the page is
    // being opened, so the checks below do not need the closure to live on after the call.
    pageRegistry_c::get().registerPage(kPageSelectRoute, [&](const pageRequest_s& r) {
        auto* c = static_cast<uiSelRouteClosure_c*>(r.closure);
        got.push_back({{0, c->m_selFlag1, c->m_selFlag2, c->m_selFlag3, c->m_selFlag4, c->m_selFlag5, c->m_selFlag6,
                        c->m_selFlag7, 0, c->m_selFlag9, 0, c->m_selFlag11},
                       c->m_routeType,
                       c->m_candidates->GetCount(),
                       c->m_selFlag10});
    });
    auto manage = rtuExport<manage_t>("manageRouteAssemSelection");
    std::vector<int> piping{moRoutePiping};
    EXPECT_EQ(manage(&piping, 1, 1, 0, nullptr), 1);
    filterRouteAssemForFixedLength_c fixedLength;
    // Differs from the first call in its last three arguments. Flag 3 drops to 0, and flag 7
    // becomes 5, the only call of the three where it is not zero.
    EXPECT_EQ(manage(&piping, 1, 0, 1, &fixedLength), 1);
    std::vector<int> ribbon{moRouteSubTypeRibbon, moRouteSubTypeRibbonNoExtend};
    // The seven ints 0, 0, 1, 1, 0, 1, 0 read the same as the values expected in flags 1 to 7, and
    // the final 1 matches flag 11.
    EXPECT_EQ(rtuExport<manageSub_t>("manageRouteAssemSelectionSubType")(&ribbon, 0, 0, 1, 1, 0, 1, 0, nullptr, 1), 1);
    ASSERT_EQ(got.size(), 3u);
    const int routeFlags[12] = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const int fixedFlags[12] = {0, 0, 1, 0, 0, 0, 0, 5, 0, 0, 0, 0};
    const int subFlags[12] = {0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 1; i < 12; ++i) {
        EXPECT_EQ(got[0].f[i], routeFlags[i]) << "flag " << i;
        EXPECT_EQ(got[1].f[i], fixedFlags[i]) << "flag " << i;
        EXPECT_EQ(got[2].f[i], subFlags[i]) << "flag " << i;
    }
    EXPECT_EQ(got[0].routeType, moRoutePiping);
    EXPECT_EQ(got[0].count, 1);
    // The sub-type flow is given no route type, so its closure carries "any". The sub-type list
    // still narrows the offer to one of the plant's two routes.
    EXPECT_EQ(got[2].routeType, moRouteAny);
    EXPECT_EQ(got[2].count, 1);
    EXPECT_EQ(got[2].f10, 0);
}

// Pipe_2 sits one level down, inside Area-1, and matches both listed types, piping and any. It
// must still appear once, under its name in the sub-assembly.
TEST_F(routeExports, RoutesInsideSubAssembliesAreFoundOnce) {
    writeRouteAssembly(L"C:\\plant\\area\\routes\\Pipe_2.qmlasm", moRoutePiping);
    writeAssembly(L"C:\\plant\\area\\area.qmlasm", {{"Pipe_2-area", "routes\\Pipe_2.qmlasm"}});
    writeAssembly(L"C:\\plant\\plant.qmlasm", {{"Area-1", "area\\area.qmlasm"}});
    ASSERT_EQ(startAddin(), 20000000);
    open(L"C:\\plant\\plant.qmlasm");
    EXPECT_EQ(select({moRoutePiping, moRouteAny}), 1);
    EXPECT_TRUE(logged("page 9683 offers 1 route: Pipe_2-area (route type 2)")) << log().text();
}

// A re-used route carries a unique id; with the check asked for it is
// skipped with a tip instead of offered.
TEST_F(routeExports, ReUsedRoutesAreSkippedWithATipWhenAsked) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}, {"Pipe_2", moRoutePiping}});
    routeAssembly(doc, "Pipe_2")
        ->setCustomProperty(CString(moRouteCompUtils_c::uniqueIdPropertyName()), CString(L"7f3a"));
    // The last argument asks for the unique id check. With 1 the marked Pipe_2 is left out and the
    // tip comes before the page; with 0 the same plant offers both routes.
    EXPECT_EQ(select({moRoutePiping}, 1), 1);
    EXPECT_TRUE(inOrder({"quick tip shown 21818", "page 9683 offers 1 route: Pipe_1-plant (route type 2)"}));
    EXPECT_EQ(select({moRoutePiping}, 0), 1);
    EXPECT_TRUE(logged("page 9683 offers 2 routes: Pipe_1-plant, Pipe_2-plant (route type 2)"));
}

TEST_F(routeExports, WithARouteEditedBothFlowsGoOnWithoutAPage) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}, {"Cable_1", moRouteElectrical}});
    editInPlace(doc, "Pipe_1");
    // Electrical is asked for while a piping route is being edited, and the answer is still 1: an
    // edit in progress lets the flow go on whatever types are listed.
    EXPECT_EQ(select({moRouteElectrical}), 1);
    std::vector<int> subTypes{moRouteSubTypePlain, moRouteSubTypePlain1};
    EXPECT_EQ(rtuExport<manageSub_t>("manageRouteAssemSelectionSubType")(&subTypes, 0, 1, 1, 0, 0, 0, 0, nullptr, 0),
              1);
    // The log was last cleared inside select, so this count covers both flows.
    EXPECT_EQ(logCount("page opened"), 0);
    EXPECT_EQ(rtuExport<int (*)()>("isEditingRoute")(), 1);
    int piping = moRoutePiping, tubing = moRouteTubing;
    // The answer is 0 when the edited route is of the given type and 1 when it is of another:
    // Pipe_1 gives 0 for piping and 1 for tubing.
    EXPECT_EQ(rtuExport<typeQuery_t>("isEditingRouteExcept")(&piping), 0);
    EXPECT_EQ(rtuExport<typeQuery_t>("isEditingRouteExcept")(&tubing), 1);
}

TEST_F(routeExports, TheFlowStopsWhenTheEditedModelRefusesEdits) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}});
    doc->getModel()->setEditRestriction(3);
    // Pipe_1 would match "any", so the 0 comes from the restriction and not from a lack of routes.
    // The person gets one message box and no page.
    EXPECT_EQ(select({moRouteAny}), 0);
    EXPECT_EQ(logCount("message box 25270 style 0x00"), 1);
    EXPECT_EQ(logCount("page opened"), 0);
}

// One route of another kind is enough to turn the answer to 0, even beside a real conduit.
TEST_F(routeExports, ElectricalConduitsAreAllOrNothing) {
    struct case_s {
        const char* name;
        std::vector<std::pair<int, int>> routes;  // type, sub-type
        int conduit;
    } cases[] = {
        {"conduits", {{moRouteElectrical, moRouteSubTypeConduit}, {moRouteElectrical, moRouteSubTypeConduit}}, 1},
        // ducting is no conduit and is not counted
        {"ducting", {{moRouteElectrical, moRouteSubTypeConduit}, {moRouteElectrical, moRouteSubTypeDucting}}, 0},
        {"ribbon", {{moRouteElectrical, moRouteSubTypeConduit}, {moRouteElectrical, moRouteSubTypeRibbon}}, 0},
        {"piping", {{moRoutePiping, moRouteSubTypePlain}}, 0},
    };
    ASSERT_EQ(startAddin(), 20000000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, because the file names r0, r1 and top repeat and the loop
        // does not close the earlier documents.
        std::wstring dir = L"C:\\" + std::wstring(c.name, c.name + strlen(c.name));
        std::vector<std::pair<std::string, std::string>> comps;
        for (size_t i = 0; i < c.routes.size(); ++i) {
            writeRouteAssembly(dir + L"\\r" + std::to_wstring(i) + L".qmlasm", c.routes[i].first);
            comps.emplace_back("r" + std::to_string(i), "r" + std::to_string(i) + ".qmlasm");
        }
        writeAssembly(dir + L"\\top.qmlasm", comps);
        uiModelDoc_c* doc = open(dir + L"\\top.qmlasm");
        // The files were written with the route type alone, so the sub-types are set on the opened
        // models, before the query is made.
        for (size_t i = 0; i < c.routes.size(); ++i)
            static_cast<moRouteAssembly_c*>(doc->getModel()->getComponents()[i]->getModel(1))
                ->getRoute()
                ->setRouteSubType(c.routes[i].second);
        // The routing library arrives with the first assembly.
        EXPECT_EQ(rtuExport<query_t>("hasElectricalConduitAssem")(nullptr), c.conduit);
    }
}

TEST_F(routeExports, SubTypeAndRouteTypeQueries) {
    uiAssemblyDoc_c* doc =
        openPlant({{"Ribbon_1", moRouteElectrical, moRouteSubTypeRibbon}, {"Pipe_1", moRoutePiping}});
    auto hasSub = rtuExport<int (*)(std::vector<int>*)>("hasAtLeastOneRouteAssemSubType");
    std::vector<int> ribbon{moRouteSubTypeRibbon, moRouteSubTypeRibbonNoExtend}, tray{moRouteSubTypeCableTray};
    EXPECT_EQ(hasSub(&ribbon), 1);
    EXPECT_EQ(hasSub(&tray), 0);
    // A null list is accepted and answers 0, like a list that matches nothing.
    EXPECT_EQ(hasSub(nullptr), 0);
    auto hasType = rtuExport<typeQuery_t>("hasAtLeastOneRouteAssem");
    int piping = moRoutePiping, tubing = moRouteTubing, any = moRouteAny;
    EXPECT_EQ(hasType(&piping), 1);
    EXPECT_EQ(hasType(&tubing), 0);
    EXPECT_EQ(hasType(&any), 1);
    // A route the host excludes is passed over by the collectors; "any"
    // asks for a route assembly only, whatever its routes.
    route(doc, "Pipe_1")->setExcludedRoute(1);
    route(doc, "Ribbon_1")->setExcludedRoute(1);
    EXPECT_EQ(hasType(&piping), 0);
    EXPECT_EQ(hasSub(&ribbon), 0);
    EXPECT_EQ(hasType(&any), 1);
    route(doc, "Pipe_1")->setExcludedRoute(0);
    route(doc, "Ribbon_1")->setExcludedRoute(0);
    EXPECT_EQ(rtuExport<query_t>("isDuctingRouteSpecificItem")(nullptr), 0);
    // The query is asked again only once Ribbon_1 both has the ducting sub-type and is being
    // edited; before that it answered 0.
    route(doc, "Ribbon_1")->setRouteSubType(moRouteSubTypeDucting);
    editInPlace(doc, "Ribbon_1");
    EXPECT_EQ(rtuExport<query_t>("isDuctingRouteSpecificItem")(nullptr), 1);
}

TEST_F(routeExports, SelectionQueries) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}});
    auto segments = rtuExport<query_t>("isValidRouteSegmentSelection");
    auto spool = rtuExport<query_t>("isSpoolFolderSelected");
    uiSelectionMan_c* sel = doc->getSelectionMan();
    EXPECT_EQ(segments(nullptr), 0);
    EXPECT_EQ(spool(nullptr), 0);
    sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment), 1, 0);
    EXPECT_EQ(segments(nullptr), 1);
    // The last pick is a component that is not a route: not in a route.
    moComponent_c plain(CString(L"Bracket-1"), CString(L"bracket.qmlprt"));
    sel->submit(new uoSelectedObj_c(uoSelType_component, &plain), 1, 0);
    EXPECT_EQ(segments(nullptr), 0);
    // The picks are submitted without clearing in between and the answer follows the newest one:
    // segment 1, bracket 0, Pipe_1 1.
    sel->submit(new uoSelectedObj_c(uoSelType_component, component(doc, "Pipe_1")), 1, 0);
    EXPECT_EQ(segments(nullptr), 1);
    sel->submit(new uoSelectedObj_c(uoSelType_spoolFolder), 1, 0);
    EXPECT_EQ(spool(nullptr), 1);
    sel->clear(1, 1, 1, 0, 0, 1);
    EXPECT_EQ(spool(nullptr), 0);
    EXPECT_EQ(rtuExport<query_t>("isSplitRtCmdRunning")(nullptr), 0);
}

// Guideline data: the document's own, else the edited route's (P&ID
// lines, a wire still to be routed, connections to join after a fitting
// moved); a route that is not edited does not count.
TEST_F(routeExports, GuidelineDataOfTheDocumentOrTheEditedRoute) {
    uiAssemblyDoc_c* doc = openPlant({{"Plain", moRoutePiping},
                                      {"Pnid", moRoutePiping},
                                      {"Wired", moRouteElectrical},
                                      {"Routed", moRouteElectrical},
                                      {"Moved", moRoutePiping}});
    auto guidelines = rtuExport<query_t>("hasGuidelinesData");
    pipeLineData_c pnid;
    pnid.name = L"L-100";
    pnid.lines.push_back({L"P-1", L"N1", L"V-1", L"N2"});
    route(doc, "Pnid")->setPnIDPipeLine(pnid);
    // Builds a list holding one wire. A wire counts as routed once it has a segment entry, so
    // wires(false) leaves something to guide and wires(true) does not.
    auto wires = [](bool routed) {
        auto* list = new fromToWireList_t;
        auto* w = new fromToData_c;
        w->wireName = L"W1";
        if (routed) w->segments.push_back(0);
        list->Add(w);
        return list;
    };
    route(doc, "Wired")->setWireList(wires(false), 1);
    route(doc, "Routed")->setWireList(wires(true), 1);
    route(doc, "Moved")->addConnectionForFittingRotation(0, 1);

    // Four routes already carry data of some kind, yet the answer is 0 because none of them is
    // being edited.
    EXPECT_EQ(guidelines(nullptr), 0);
    doc->setGuidelineData(1);
    EXPECT_EQ(guidelines(nullptr), 1);
    // The document's own data is switched off again, otherwise it would answer 1 for every route
    // in the loop.
    doc->setGuidelineData(0);
    for (auto [name, answer] : {std::pair{"Plain", 0}, {"Pnid", 1}, {"Wired", 1}, {"Routed", 0}, {"Moved", 1}}) {
        editInPlace(doc, name);
        EXPECT_EQ(guidelines(nullptr), answer) << name;
    }
}

// Flattening offers no harness that holds a ducting route; a duct drawn as
// construction geometry is no route, and routes of other sub-types are not
// asked.
TEST_F(routeExports, FlatteningOffersNoHarnessHoldingADuct) {
    uiAssemblyDoc_c* doc = openPlant({{"Harness", moRouteElectrical},
                                      {"Sketched", moRouteElectrical},
                                      {"Cable", moRouteElectrical},
                                      {"Other", moRouteElectrical, moRouteSubTypePlain1}});
    // Draws one line in the route's sketch and hangs a duct property on it. The property is keyed
    // by sketch, line id and entity type, so the handle must use the id addLine returned.
    auto addDuct = [&](const char* name, int construction) {
        sgSketch* sk = route(doc, name)->getRouteSketch();
        int line = sk->addLine(sk->addNewPoint(mgPoint_c(0, 0, 0)), sk->addNewPoint(mgPoint_c(1, 0, 0)), construction);
        auto* duct = new moDuctingRouteProperty_c;
        duct->setSectionValues(0.06, 0.04, 0.001);
        route(doc, name)->getPropertySketchMap()->setProperty(sgEntHandle(sk, line, sgEntHandle::typeLine), duct);
    };
    // Of these three only Harness drops out. Sketched has its duct on construction geometry, and
    // Other has a real duct but a sub-type that is not asked. With Cable, which has no duct, three
    // of the four routes remain.
    addDuct("Harness", 0);
    addDuct("Sketched", 1);
    addDuct("Other", 0);
    answerPage(kPageSelectRoute, pageAnswer_s::cancel);
    log().clear();
    post(20667);
    EXPECT_TRUE(logged("page 9683 offers 3 routes: Sketched-plant, Cable-plant, Other-plant (route type 5)"))
        << log().text();
}

}  // namespace
