// Tube bodies and route-part folders of tube parts: the tube-properties
// page, and a picked tube body standing for its route and its segment.
#include "app/appRouteDocCreator.h"
#include "app/messageBox.h"
#include "commandmap/commandMapFixture.h"
#include "model/moRoutePartFtrFolder.h"
#include "model/moTubeBodyFeature.h"
#include "pagedata/routePageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelRoutePartFtrFolder.h"
#include "ui/uoSelTubeBodyFeature.h"

#include <string>

namespace {

class tubeBodies : public commandMapFixture {
protected:
    // A tube part component in the route's assembly, with a tube of the
    // route over a new line of the route sketch; the tube's update files
    // its body. Answers the tube.
    moFabRouteTubeRef_c* routeTube(uiAssemblyDoc_c* doc, const std::string& routeName, const std::string& part,
                                   double length) {
        moFabricatedRoute_c* r = route(doc, routeName);
        sgSketch* sk = r->getRouteSketch();
        int a = sk->addNewPoint(mgPoint_c(0, 0, 0)), b = sk->addNewPoint(mgPoint_c(length, 0, 0));
        sgLineHandle line(sk, sk->addLine(a, b));
        auto* comp = new moComponent_c(CString(fromUtf8(part)), CString(fromUtf8(part + ".qmlprt")));
        comp->setModel(new moModel_c(moModel_c::kindPart));
        routeAssembly(doc, routeName)->addComponent(comp);
        auto* tube = new moFabRouteTubeRef_c(r, comp, {line});
        tube->setTubeOuterDiameter(0.0127);
        r->addTube(tube);
        int changed = 0;
        EXPECT_EQ(tube->update(nullptr, &changed, 0, 0, 0, 0, nullptr), 1);
        return tube;
    }
    static moTubeBodyFeature_c* bodyOf(const moFabRouteTubeRef_c* tube) {
        return tube->getComponent()->getModel(1)->findTubeBodyFeature(tube->getBodyName());
    }
    static void pick(uiModelDoc_c* doc, uoSelectedObj_c* item) {
        doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        doc->getSelectionMan()->submit(item, 1, 0);
    }
};

// A folder's total is the sum of its own bodies' lengths (bodies filed in
// another folder do not count); bodies of total 0 leave the folder's own
// total. A picked body shows its own record; nothing picked opens nothing.
TEST_F(tubeBodies, TubePropertiesOfAFolderOrABody) {
    uiAssemblyDoc_c* doc = openPlant({{"T", moRouteTubing}});
    auto* part = new moComponent_c(CString(L"Bundle"), CString(L"Bundle.qmlprt"));
    part->setModel(new moModel_c(moModel_c::kindPart));
    doc->getModel()->addComponent(part);
    moModel_c* m = part->getModel(1);
    moRoutePartFtrFolder_c* folder = moRoutePartFtrFolder_c::ofModel(m);
    ASSERT_EQ(moRoutePartFtrFolder_c::ofModel(m), folder) << "the folder is made once";
    moRoutePartFtrFolderInfo_s own;
    folder->getFolderInfo(&own);
    own.totalLength = 2.0;
    own.partName = CString(L"Bundle");
    folder->setFolderInfo(own);
    auto* other = new moRoutePartFtrFolder_c(CString(L"Other"), m->nextFeatureId());
    m->addFeatureFolder(other);
    auto body = [&](const wchar_t* name, double total, moRoutePartFtrFolder_c* in) {
        moRoutePartFtrFolderInfo_s info;
        info.name = CString(name);
        info.totalLength = total;
        moTubeBodyFeature_c* b = moTubeBodyFeature_c::fileBody(m, info);
        b->setOwningFolder(in);
        return b;
    };
    moTubeBodyFeature_c* b1 = body(L"Tube1", 0.0, folder);
    moTubeBodyFeature_c* b2 = body(L"Tube2", 0.0, folder);
    body(L"Tube3", 5.0, other);

    struct case_s {
        double t1, t2;
        bool pickBody;
        const char* shown;
    } cases[] = {
        {0.5, 0.25, false, "page 44079 tube properties Route Parts part Bundle diameter 0 bend radius 0 total 0.75"},
        {0.0, 0.0, false, "page 44079 tube properties Route Parts part Bundle diameter 0 bend radius 0 total 2 "},
        {0.5, 0.25, true, "page 44079 tube properties Tube2 part  diameter 0 bend radius 0 total 0.25"},
    };
    for (const auto& c : cases) {
        body(L"Tube1", c.t1, folder);
        body(L"Tube2", c.t2, folder);
        if (c.pickBody) pick(doc, new uoSelTubeBodyFeature_c(b2, part));
        else pick(doc, new uoSelRoutePartFtrFolder_c(folder, part));
        log().clear();
        post(59166);
        EXPECT_EQ(logCount("page opened 44079"), 1) << log().text();
        EXPECT_EQ(logCount(c.shown), 1) << log().text();
    }
    // The second id is the same handler; the folder's own record is kept.
    pick(doc, new uoSelRoutePartFtrFolder_c(folder, part));
    log().clear();
    post(59298);
    EXPECT_EQ(logCount("page 44079 tube properties Route Parts part Bundle diameter 0 bend radius 0 total 0.75"), 1)
        << log().text();
    folder->getFolderInfo(&own);
    EXPECT_EQ(own.totalLength, 2.0);
    EXPECT_EQ(b1->getOwningFolder(), folder);

    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    log().clear();
    post(59166);
    EXPECT_EQ(logCount("page opened"), 0) << log().text();
}

// A route's tube files its body in its part, named after the tube (its
// component without a tube name), with the route's mark; a flattened
// route's body goes with its tube.
TEST_F(tubeBodies, RouteTubesFileTheirBodies) {
    uiAssemblyDoc_c* doc = openPlant({{"T", moRouteTubing}});
    moFabRouteTubeRef_c* tube = routeTube(doc, "T", "T-Tube1", 0.4);
    moTubeBodyFeature_c* body = bodyOf(tube);
    ASSERT_NE(body, nullptr);
    moRoutePartFtrFolderInfo_s info;
    body->getTubePropertiesInfo(&info);
    EXPECT_EQ(toUtf8(info.name.str()), "T-Tube1");
    EXPECT_NEAR(info.totalLength, 0.4, 1e-12);
    EXPECT_NEAR(info.outerDiameter, 0.0127, 1e-12);
    EXPECT_EQ(info.routeMade, 1);
    ASSERT_NE(body->getOwningFolder(), nullptr);
    EXPECT_EQ(toUtf8(body->getOwningFolder()->getName().str()), "Route Parts");
    // A second update keeps one body.
    int changed = 0;
    tube->update(nullptr, &changed, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(tube->getComponent()->getModel(1)->getTubeBodyFeatures().size(), 1u);

    // Bodies of a flattened route: one per regenerated tube, gone with it.
    moFlattenedRoute_c flat(route(doc, "T"));
    auto* flatPart = new moComponent_c(CString(L"FlatTubes"), CString(L"FlatTubes.qmlprt"));
    flatPart->setModel(new moModel_c(moModel_c::kindPart));
    flat.setTubeComponent(flatPart);
    auto* sk = new sgSketch();
    flat.setFlatSketch(sk);
    int a = sk->addNewPoint(mgPoint_c(0, 0, 0)), b = sk->addNewPoint(mgPoint_c(0.3, 0, 0));
    auto* flatTube = new moFabRouteTubeRef_c(route(doc, "T"), flatPart, {sgLineHandle(sk, sk->addLine(a, b))});
    flatTube->setRouteSegmentId(4);
    ASSERT_EQ(flatTube->regenerate(), 1);
    flat.addSmartTubeRef(flatTube);
    // Handed over again it is still held once (the route frees it once),
    // and its body's faces are there to hang notes on.
    flat.addSmartTubeRef(flatTube);
    EXPECT_EQ(flat.getSmartTubeRefs().size(), 1u);
    EXPECT_EQ(flat.getTubeBodyFaces(flatTube).size(), 3u);
    moTubeBodyFeature_c* flatBody = flatPart->getModel(1)->findTubeBodyFeature(CString(L"Tube4"));
    ASSERT_NE(flatBody, nullptr);
    flatBody->getTubePropertiesInfo(&info);
    EXPECT_NEAR(info.totalLength, 0.3, 1e-12);
    EXPECT_EQ(toUtf8(info.partName.str()), "FlatTubes");
    EXPECT_EQ(flat.deleteSmartTubeRef(flatTube), 1);
    EXPECT_TRUE(flatPart->getModel(1)->getTubeBodyFeatures().empty());
}

// A route-made tube body picked in the plant chooses its own route: the
// select-route page offers only the route whose part holds it; any other
// body leaves the choice among all routes.
TEST_F(tubeBodies, PickedTubeBodyChoosesItsRoute) {
    uiAssemblyDoc_c* doc = openPlant({{"T", moRouteTubing}, {"U", moRouteTubing}});
    moFabRouteTubeRef_c* tube = routeTube(doc, "T", "T-Tube1", 0.4);
    moTubeBodyFeature_c* body = bodyOf(tube);
    for (int routeMade : {1, 0}) {
        moRoutePartFtrFolderInfo_s info;
        body->getTubePropertiesInfo(&info);
        info.routeMade = routeMade;
        body->setTubePropertiesInfo(info);
        pick(doc, new uoSelTubeBodyFeature_c(body, tube->getComponent()));
        answerPage(kPageSelectRoute, pageAnswer_s::cancel);
        log().clear();
        post(20759);
        EXPECT_EQ(logCount(routeMade ? "page 9683 offers 1 route: T-plant" : "page 9683 offers 2 routes"), 1)
            << log().text();
        pageRegistry_c::get().clearAnswers();
    }
}

// Coverings on a picked tube body: the body's tube gives the segment, so
// fixed-length coverings there are asked about (32232) and No keeps them.
// The fixed-length covering command takes no tube body.
TEST_F(tubeBodies, CoveringOnAPickedTubeBody) {
    uiAssemblyDoc_c* doc = openPlant({{"T", moRouteTubing}});
    editInPlace(doc, "T");
    moFabricatedRoute_c* r = route(doc, "T");
    r->setPropertySketchMap(new moPropertySketchMap_c(r));
    moFabRouteTubeRef_c* tube = routeTube(doc, "T", "T-Tube1", 0.4);
    auto* prop = new moBaseRouteProperty_c();
    prop->setRouteSegmentId(3);
    moCoveringData_s cover;
    cover.count = 1;
    cover.fixedLength = 1;
    prop->addCovering(cover);
    r->getPropertySketchMap()->setProperty(tube->getTubeSegments().front(), prop);
    uiBaseDoc_c* made = CAmApp::routeDocCreator->newUiRouteFab_c(r, doc);
    doc->getActiveRouteApp()->setActiveRoute(static_cast<uiAssemblyDoc_c*>(made), 1);

    struct case_s {
        unsigned id;
        int answer;  // 0: no question
        const char* page;
        bool kept;
    } cases[] = {
        {20759, IDNO, nullptr, true},
        {52570, 0, "page opened 27045", true},
        {20759, IDYES, "page opened 15711", false},
    };
    for (const auto& c : cases) {
        pick(doc, new uoSelTubeBodyFeature_c(bodyOf(tube), tube->getComponent()));
        if (c.answer) messageBoxResponder_c::get().queueAnswer(c.answer);
        answerPage(15711, pageAnswer_s::ok);
        answerPage(27045, pageAnswer_s::ok);
        log().clear();
        post(c.id);
        EXPECT_EQ(logCount("message box 32232"), c.answer ? 1 : 0) << log().text();
        EXPECT_EQ(logCount("page opened"), c.page ? 1 : 0) << log().text();
        if (c.page) { EXPECT_EQ(logCount(c.page), 1) << log().text(); }
        EXPECT_EQ(prop->getFixedLengthCoverings().size(), c.kept ? 1u : 0u);
        pageRegistry_c::get().clearAnswers();
    }
}

}  // namespace
