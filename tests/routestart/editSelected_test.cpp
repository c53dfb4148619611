// Editing a selected route: the document becomes the active route and edits
// the route sketch; a refused edit leaves the route controller as it was;
// route lines tied to a driving fitting's axis are kept from flipping.
#include "app/suIncrementalTimerHelper.h"
#include "app/uiEnvironment.h"
#include "model/mo3DProfileFeature.h"
#include "model/moAssembly.h"
#include "model/moCompRefAxis.h"
#include "model/moConfigurationMgr.h"
#include "model/moFiledConceptManager.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiRouteDocCreator.h"
#include "routestart/routeStartFixture.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgDimension.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "ui/asmuiDragDropCmd.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchAddConstraintCommand.h"
#include "ui/uoManipulator.h"
#include "ui/uoSelRoute.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <memory>
#include <ostream>

class editSelectedTest : public routeStartFixture {
protected:
    // A route started at FlangeA whose edit has ended; its start document is
    // still the active route, with routing on.
    void SetUp() override {
        routeStartFixture::SetUp();
        openPair();
        std::string why;
        ASSERT_EQ(hostRouting_c::startRoute(top(), L"FlangeA", 0.1, 0.0762, kTemplate, &why), 1) << why;
        startDoc = top()->getActiveRoute();
        top()->endSketchEdit(0);
        top()->setEditTargetModel(nullptr);
        // The log holds what the edit does, not the start.
        log().clear();
    }
    // The route sub-assembly moved into a skid that is edited in place.
    void putRouteInASkidEditedInPlace() {
        moComponent_c* routeComp = comp(L"Route1");
        top()->getModel()->removeComponent(routeComp);
        auto* skid = new moComponent_c(L"Skid", L"C:\\plant\\skid.qmlasm");
        skid->setModel(new moAssembly_c());
        skid->getModel(0)->addComponent(routeComp);
        top()->getModel()->addComponent(skid);
        skid->getModel(0)->setEditedInPlace(1);
    }
    // The route assembly's configuration flagged as one whose routes may
    // not be edited.
    void lockRouteConfiguration() {
        moConfigurationMgr_c* configs = routeAsm()->configurationMgr();
        ASSERT_TRUE(configs->addConfiguration(L"Default"));
        ASSERT_TRUE(configs->setConfigFlags(L"Default", moConfigurationMgr_c::kFlagFlattenedRoute));
    }
    uiAssemblyDoc_c* startDoc = nullptr;
    uiRouteDocCreator_c creator;
};

TEST_F(editSelectedTest, EditingMakesTheActiveRouteAndEditsItsSketch) {
    uoSelFabRoute_c sel(route());
    ctrl()->setAmRouting(0);
    const int redraws = uiDocDrawMan_c::of(top())->viewRedraws();
    top()->getModel()->addComponent(new moComponent_c(L"Pump", L"C:\\plant\\pump.qmlprt"));
    const int delivered = moFiledConceptManager_c::delivered(), withheld = moFiledConceptManager_c::withheld();
    uiEnvironment_c::get()->setBOOL(prefRouteRebuilt, 1);
    uiBaseDoc_c* made = creator.newUiRouteFab_c(&sel, 1);
    ASSERT_NE(made, nullptr);
    auto* doc = static_cast<uiRouteFab_c*>(made);
    EXPECT_EQ(ctrl()->getActiveRoute(), doc);
    EXPECT_TRUE(ctrl()->isAmRouting());
    EXPECT_EQ(doc->getMoFabricatedRoute(), route());
    EXPECT_EQ(doc->getParentDoc(), top());
    ASSERT_NE(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(top()->getSketchInProgress()->getSketch(), sketch());
    ASSERT_NE(doc->getSketchEditHelper(), nullptr);
    EXPECT_TRUE(doc->getSketchEditHelper()->isEditing());
    EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefRouteRebuilt), 0);
    EXPECT_EQ(uiDocDrawMan_c::of(top())->viewRedraws(), redraws + 1);
    // The feature tree was built again and lists a component added since.
    const std::vector<std::wstring> tree = uiBrowserMgr_c::treeOf(top());
    EXPECT_NE(std::find(tree.begin(), tree.end(), std::wstring(L"Pump")), tree.end());
    // Going into the edit was not broadcast; the broadcast is back on after.
    EXPECT_EQ(moFiledConceptManager_c::delivered(), delivered);
    EXPECT_EQ(moFiledConceptManager_c::withheld(), withheld + 1);
    EXPECT_EQ(moFiledConceptManager_c::isBroadcastSuspended(), 0);

    // Bound only: no edit, no active route.
    top()->endSketchEdit(0);
    ctrl()->removeActiveRoute(0, 0);
    std::unique_ptr<uiBaseDoc_c> bound(creator.newUiRouteFab_c(&sel, 0));
    EXPECT_EQ(ctrl()->getActiveRoute(), nullptr);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(static_cast<uiRouteFab_c*>(bound.get())->getMoFabricatedRoute(), route());
}

// While a component is dragged into the assembly the selection is the
// drag's, not a route to edit: the document binds nothing, touches no
// active route and starts no sketch edit. An edit that runs is timed once.
TEST_F(editSelectedTest, NoEditStartsWhileAComponentIsDraggedIn) {
    const std::string timer = "RT_uiRouteFab_c::makeRouteFromSel()";
    uoSelFabRoute_c sel(route());
    ctrl()->setAmRouting(0);
    suIncrementalTimerHelper_c::reset();
    auto* drag = new asmuiDragDropCmd_c(top());
    ASSERT_EQ(drag->run(), 1);
    {
        std::unique_ptr<uiBaseDoc_c> made(creator.newUiRouteFab_c(&sel, 1));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(static_cast<uiRouteFab_c*>(made.get())->getMoFabricatedRoute(), nullptr);
        EXPECT_EQ(ctrl()->getActiveRoute(), startDoc);
        EXPECT_FALSE(ctrl()->isAmRouting());
        EXPECT_EQ(top()->getSketchInProgress(), nullptr);
        EXPECT_EQ(suIncrementalTimerHelper_c::callCount(timer), 0);
    }
    drag->abort();

    uiBaseDoc_c* made = creator.newUiRouteFab_c(&sel, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ctrl()->getActiveRoute(), static_cast<uiRouteFab_c*>(made));
    EXPECT_NE(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(suIncrementalTimerHelper_c::callCount(timer), 1);
}

// A refused edit shows why, enters no sketch edit and takes back what it
// made: no document is left active for routing and routing is off.
struct refusedEdit_s {
    const char* what;
    int message;
    unsigned style;
};
void PrintTo(const refusedEdit_s& c, std::ostream* os) {
    *os << c.what;
}
class refusedEditTest : public editSelectedTest, public ::testing::WithParamInterface<refusedEdit_s> {};

TEST_P(refusedEditTest, ARefusedEditLeavesNoActiveRouteAndRoutingOff) {
    const refusedEdit_s& c = GetParam();
    moFabricatedRoute_c loose;
    moFabricatedRoute_c* edited = route();
    if (c.message == 12704) edited = &loose;
    if (c.message == 10146) {
        // The route sub-assembly inside a skid that is edited in place.
        putRouteInASkidEditedInPlace();
    }
    if (c.message == 58852) { lockRouteConfiguration(); }
    // The route's own profile is suppressed, so the edit would take up its
    // next profile feature; refused, the route keeps the profile and line
    // properties it is saved with.
    sgSketch* own = sketch();
    moPropertySketchMap_c* ownMap = route()->getPropertySketchMap();
    route()->add3DProfileFeature(new mo3DProfileFeature_c());
    static_cast<mo3DProfileFeature_c*>(own)->setSuppressed(1);
    uoSelFabRoute_c sel(edited);
    std::unique_ptr<uiBaseDoc_c> doc(creator.newUiRouteFab_c(&sel, 1));
    char box[64];
    std::snprintf(box, sizeof box, "message box %d style 0x%02X answered 1: ", c.message, c.style);
    EXPECT_EQ(log().count(box), 1);
    EXPECT_EQ(ctrl()->getActiveRoute(), nullptr);
    EXPECT_EQ(top()->getActiveRoute(), nullptr);
    EXPECT_FALSE(ctrl()->isAmRouting());
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(route()->getRouteSketch(), own);
    EXPECT_EQ(route()->getPropertySketchMap(), ownMap);
}

INSTANTIATE_TEST_SUITE_P(editSelected, refusedEditTest,
                         ::testing::Values(refusedEdit_s{"route in no assembly", 12704, 0x10},
                                           refusedEdit_s{"edited in an assembly's context", 10146, 0x10},
                                           refusedEdit_s{"configuration not editable", 58852, 0x30}),
                         [](const auto& i) { return std::to_string(i.index); });

// A route whose profile is suppressed is edited in the first of its
// profile features that is not, which becomes its profile.
TEST_F(editSelectedTest, ASuppressedProfileGivesWayToTheRoutesNextProfileFeature) {
    sgSketch* own = sketch();
    auto* suppressedToo = new mo3DProfileFeature_c();
    suppressedToo->setSuppressed(1);
    auto* next = new mo3DProfileFeature_c();
    route()->add3DProfileFeature(suppressedToo);
    route()->add3DProfileFeature(next);
    static_cast<mo3DProfileFeature_c*>(own)->setSuppressed(1);
    uoSelFabRoute_c sel(route());
    std::unique_ptr<uiBaseDoc_c> doc(creator.newUiRouteFab_c(&sel, 1));
    EXPECT_EQ(route()->getRouteSketch(), next);
    ASSERT_NE(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(top()->getSketchInProgress()->getSketch(), next);
    // The former profile is still the route's.
    const std::vector<sgSketch*> all = route()->get3DProfileFeatures();
    EXPECT_NE(std::find(all.begin(), all.end(), own), all.end());
    top()->endSketchEdit(0);
    ctrl()->removeActiveRoute(0, 0);
}

// Each profile feature keeps its own lines' properties: the one taken up
// starts from the route's default values and the one given up keeps its
// own until it is the profile again.
TEST_F(editSelectedTest, EachProfileFeatureKeepsItsOwnLineProperties) {
    sgSketch* own = sketch();
    const int line = own->addLine(own->addNewPointH({0, 0, 0}), own->addNewPointH({1, 0, 0}));
    moPropertySketchMap_c* ownMap = route()->getPropertySketchMap();
    ASSERT_NE(ownMap, nullptr);
    ASSERT_NE(ownMap->getDefaultProperty(), nullptr);
    auto* thick = new moBaseRouteProperty_c(*ownMap->getDefaultProperty());
    thick->setValue(moBaseRouteProperty_c::valDiameter, 0.1143);
    ownMap->setProperty(sgEntHandle::typeLine, line, thick);
    auto* next = new mo3DProfileFeature_c();
    next->addLine(next->addNewPointH({0, 0, 0}), next->addNewPointH({0, 2, 0}));
    route()->add3DProfileFeature(next);

    ASSERT_EQ(route()->useAs3DProfileFeature(next), 1);
    moPropertySketchMap_c* nextMap = route()->getPropertySketchMap();
    ASSERT_NE(nextMap, nullptr);
    EXPECT_NE(nextMap, ownMap);
    const sgLineHandle nextLine(next, line);
    EXPECT_EQ(nextMap->getProperty(&nextLine), nullptr);
    ASSERT_NE(nextMap->getDefaultProperty(), nullptr);
    EXPECT_EQ(nextMap->getDefaultProperty()->value(moBaseRouteProperty_c::valDiameter),
              ownMap->getDefaultProperty()->value(moBaseRouteProperty_c::valDiameter));

    ASSERT_EQ(route()->useAs3DProfileFeature(own), 1);
    EXPECT_EQ(route()->getPropertySketchMap(), ownMap);
    const sgLineHandle ownLine(own, line);
    EXPECT_EQ(route()->getPropertySketchMap()->getProperty(&ownLine), thick);
}

// The parent document shows the route's configuration when the edit
// starts and keeps it as its most recently used one; an edit that finds
// both already so shows nothing again.
TEST_F(editSelectedTest, EditShowsTheRoutesConfigurationOnTheParent) {
    moConfigurationMgr_c* shown = top()->getModel()->configurationMgr();
    ASSERT_TRUE(shown->addConfiguration(L"Default"));
    ASSERT_TRUE(shown->addConfiguration(L"Long"));
    ASSERT_TRUE(shown->setCurConfig(L"Default"));
    ASSERT_TRUE(routeAsm()->configurationMgr()->addConfiguration(L"Long"));
    uoSelFabRoute_c sel(route());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        log().clear();
        std::unique_ptr<uiBaseDoc_c> doc(creator.newUiRouteFab_c(&sel, 1));
        EXPECT_EQ(shown->getActiveName(), CString(L"Long"));
        EXPECT_EQ(shown->getMRRConfiguration(), CString(L"Long"));
        EXPECT_EQ(log().count("configuration shown Long"), pass == 0 ? 1 : 0);
        top()->endSketchEdit(0);
        ctrl()->removeActiveRoute(0, 0);
    }
    // Active but not most recently used: shown again.
    shown->setMRRConfiguration(CString(L"Default"));
    log().clear();
    std::unique_ptr<uiBaseDoc_c> doc(creator.newUiRouteFab_c(&sel, 1));
    EXPECT_EQ(shown->getMRRConfiguration(), CString(L"Long"));
    EXPECT_EQ(log().count("configuration shown Long"), 1);
    top()->endSketchEdit(0);
    ctrl()->removeActiveRoute(0, 0);
    doc.reset();
    // A route configuration the parent has none of: it becomes the most
    // recently used name, and the parent goes on showing what it showed.
    ASSERT_TRUE(routeAsm()->configurationMgr()->addConfiguration(L"Short"));
    ASSERT_TRUE(routeAsm()->configurationMgr()->setCurConfig(L"Short"));
    log().clear();
    doc.reset(creator.newUiRouteFab_c(&sel, 1));
    EXPECT_EQ(shown->getMRRConfiguration(), CString(L"Short"));
    EXPECT_EQ(shown->getActiveName(), CString(L"Long"));
    EXPECT_EQ(log().count("configuration shown"), 0);
    EXPECT_NE(top()->getSketchInProgress(), nullptr);
    top()->endSketchEdit(0);
    ctrl()->removeActiveRoute(0, 0);
}

// The route's fixed lengths are shown as callouts once its edit starts.
TEST_F(editSelectedTest, TheEditShowsTheRoutesFixedLengthCallouts) {
    uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 1);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    ASSERT_TRUE(map);
    const sgLineHandle stub(sketch(), sketch()->lineBegin().getIndex());
    ASSERT_TRUE(stub.isValid());
    auto* p = new moBaseRouteProperty_c(*map->getDefaultProperty());
    map->setProperty(stub, p);
    p->setRouteSegmentId(map->getSegmentID(&stub));
    p->setFixedLength(0.1, 1);
    auto* record = new rtFixedLengthData_c(0.1, route()->unusedFixedLengthId(), 1);
    record->addSegmentId(p->routeSegmentId());
    p->setFixedLengthRecordId(record->getId());
    route()->addFixedLengthData(record);
    auto callouts = [&] {
        int n = 0;
        for (uoManipulator_c* m : top()->getSelectionMan()->manipulators())
            n += m->getManipulatorType() == uoManipulatorFixedLength ? 1 : 0;
        return n;
    };
    ASSERT_EQ(callouts(), 0);
    uoSelFabRoute_c sel(route());
    std::unique_ptr<uiBaseDoc_c> doc(creator.newUiRouteFab_c(&sel, 1));
    EXPECT_EQ(callouts(), 1);
    static_cast<uiRouteFab_c*>(doc.get())->deleteFixedLengthManipulators(-1);
    top()->endSketchEdit(0);
    ctrl()->removeActiveRoute(0, 0);
}

// The host's Edit Route makes the route document from the selected route: a
// refused edit leaves the route unedited and the host as it was.
TEST_F(editSelectedTest, HostEditRouteGoesThroughTheSelection) {
    std::string why;
    ASSERT_EQ(hostRouting_c::editRoute(top(), L"Route1", &why), 1) << why;
    EXPECT_EQ(log().count("route edited Route1"), 1);
    uiAssemblyDoc_c* edited = ctrl()->getActiveRoute();
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, startDoc);
    ASSERT_NE(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(top()->getSketchInProgress()->getSketch(), sketch());
    EXPECT_EQ(top()->getEditTargetModel(), routeAsm());
    top()->endSketchEdit(0);
    ctrl()->removeActiveRoute(1, 0);
    delete edited;
    top()->setEditTargetModel(nullptr);
    routeAsm()->setEditedInPlace(0);

    // Refused through the host as through the selection: in a skid edited
    // in place, then (out of the skid) in a configuration not to be edited.
    const struct {
        const char* box;
        std::function<void()> arrange;
    } refusals[] = {
        {"message box 10146 style 0x10 answered 1: ", [&] { putRouteInASkidEditedInPlace(); }},
        {"message box 58852 style 0x30 answered 1: ",
         [&] {
             moComponent_c* skid = comp(L"Skid");
             moComponent_c* routeComp = comp(L"Route1");
             skid->getModel(0)->removeComponent(routeComp);
             top()->getModel()->addComponent(routeComp);
             lockRouteConfiguration();
         }},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.box);
        r.arrange();
        const std::string sketchBefore = hostRouting_c::describeSketch(*sketch());
        moModel_c* target = top()->getEditTargetModel();
        log().clear();
        ASSERT_EQ(hostRouting_c::editRoute(top(), L"Route1", &why), 1) << why;
        EXPECT_EQ(log().count(r.box), 1) << log().text();
        EXPECT_EQ(log().count("route not edited Route1"), 1);
        EXPECT_EQ(top()->getSketchInProgress(), nullptr);
        EXPECT_EQ(top()->getEditTargetModel(), target);
        EXPECT_EQ(routeAsm()->isEditedInPlace(), 0);
        EXPECT_EQ(hostRouting_c::describeSketch(*sketch()), sketchBefore);
    }
}

// Route lines that run from a driving fitting's point along its axis are
// marked so that solving does not flip them; lines the other way, too
// short, tied to a held next line, or at a driven fitting are not.
TEST_F(editSelectedTest, RouteLinesAlongADrivingFittingsAxisAreMarked) {
    sgSketch* sk = sketch();
    uiBaseDoc_c* made = nullptr;
    struct case_s {
        const char* what;
        double length;     // of the route line, along +Z
        double axisSense;  // +1 the axis runs the same way, -1 the other way
        bool driving;
        bool nextHeld;
        bool marked;
    };
    const case_s cases[] = {
        {"along the axis", 0.2, 1, true, false, true},      {"against the axis", 0.2, -1, true, false, false},
        {"shorter than 1e-5", 5e-6, 1, true, false, false}, {"at a driven fitting", 0.2, 1, false, false, false},
        {"next line held", 0.2, 1, true, true, false},
    };
    std::vector<int> relations;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const case_s& c = cases[i];
        const mgPoint_c a(1.0 + i, 0, 0), b(1.0 + i, 0, c.length);
        sgPointHandle pa = sk->addNewPointH(a), pb = sk->addNewPointH(b);
        sgLineHandle routeLine(sk, sk->addLine(pa, pb));
        sgPointHandle routePoint(sk, sk->addExternalPoint(a));
        sk->addConstraint(sgConstraintCoincident, &pa, &routePoint);
        sgLineHandle axis(sk, sk->addExternalLine(a, a + mgVector_c(0, 0, 0.1 * c.axisSense)));
        sk->addConstraint(sgConstraintCollinear, &routeLine, &axis);
        sgPointHandle pc = sk->addNewPointH(b + mgVector_c(0.3, 0, 0));
        sgLineHandle next(sk, sk->addLine(pb, pc));
        sk->addConstraint(sgConstraintCoincident, &pb, &next);
        if (c.nextHeld) sk->addConstraint(sgConstraintFixed, &next);
        auto* fitting = new moFabRouteInLineFittingRef_c(route(), comp(L"FlangeA"));
        fitting->setHandle(new sgPointHandle(pa));
        if (c.driving) fitting->makeDriving();
        route()->addFitting(fitting);
        relations.push_back(sk->findConstraint(sgConstraintCollinear, &routeLine, &axis));
    }
    uoSelFabRoute_c sel(route());
    made = creator.newUiRouteFab_c(&sel, 1);
    ASSERT_NE(made, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(sk->getRelation(relations[i])->stopRoutingFlipping, cases[i].marked ? 1 : 0);
    }
}

// The route line that a relation ties to a component's reference axis is
// found by the axis's and the component's names, in any case; the last such
// relation wins; relations routing passes over, other axes, other
// components and external lines of no component's axis are not taken.
TEST_F(editSelectedTest, RouteLineTiedToAComponentsAxisIsFoundByName) {
    auto* doc = static_cast<uiRouteFab_c*>(startDoc);
    sgSketch* sk = sketch();
    moComponent_c* flange = comp(L"FlangeA");
    moCompRefAxis_c axis(CString(L"Axis1"), {0, 0, 0}, {0, 0, 1}, flange);
    moCompRefAxis_c asked(CString(L"AXIS1"), {5, 5, 5}, {5, 5, 6});
    moCompRefAxis_c other(CString(L"Axis2"), {0, 0, 0}, {0, 1, 0}, flange);
    uoSketch editing(top(), nullptr, sk);
    // The axes come into the route sketch as the host brings picked axes in.
    auto bringIn = [&](moCompRefAxis_c* a) {
        uoSelectedObj_c pick(uoSelType_datumAxis, a);
        std::unique_ptr<sgEntHandle> h(uiSketchAddConstraintCommand_c::doConvertSelection(&editing, &pick));
        return sgLineHandle(*h);
    };
    auto routeLine = [&](double x) {
        return sgLineHandle(sk, sk->addLine(sk->addNewPointH({x, 0, 0}), sk->addNewPointH({x, 0, 1})));
    };
    sgLineHandle axisLine = bringIn(&axis), otherLine = bringIn(&other);
    sgLineHandle plainExternal(sk, sk->addExternalLine({0, 0, 0}, {0, 0, 1}));
    sgLineHandle first = routeLine(1), second = routeLine(2), passed = routeLine(3), toOther = routeLine(4),
                 toPlain = routeLine(5);
    sk->addConstraint(sgConstraintParallel, &axisLine, &first);
    sk->addConstraint(sgConstraintCollinear, &axisLine, &second);
    sk->addConstraint(sgConstraintParallel, &axisLine, &passed);
    sk->setRelationState(sk->findConstraint(sgConstraintParallel, &axisLine, &passed), 1);
    sk->addConstraint(sgConstraintParallel, &otherLine, &toOther);
    sk->addConstraint(sgConstraintParallel, &plainExternal, &toPlain);

    uoSelectedObj_c onFlange(uoSelType_component, flange), onOther(uoSelType_component, comp(L"FlangeB"));
    onFlange.setComponents(flange);
    onOther.setComponents(comp(L"FlangeB"));
    const struct {
        const char* what;
        moCompRefAxis_c* axis;
        uoSelectedObj_c* sel;
        int line;  // the route line expected by its index, -1 none
    } cases[] = {
        {"the last tie to the axis", &asked, &onFlange, second.getIndex()},
        {"the other axis", &other, &onFlange, toOther.getIndex()},
        {"another component", &asked, &onOther, -1},
        {"no selection", &asked, nullptr, -1},
        {"no axis", nullptr, &onFlange, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int found = 7;
        std::unique_ptr<sgEntHandle> got(doc->retrieveRefAxisNames(c.axis, c.sel, &found));
        if (c.line < 0) {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(found, 7);
            continue;
        }
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(got->getType(), sgEntHandle::typeLine);
        EXPECT_EQ(got->getIndex(), c.line);
    }
}

// Value dimensions move from one entity to another; a length comes back as
// the model's unit shows it.
TEST_F(editSelectedTest, ValueDimensionsMoveAndLengthsRoundToTheUnit) {
    auto* doc = static_cast<uiRouteFab_c*>(startDoc);
    sgSketch* sk = sketch();
    sgPointHandle p = sk->addNewPointH(mgPoint_c(2, 0, 0)), q = sk->addNewPointH(mgPoint_c(2, 0, 1)),
                  r = sk->addNewPointH(mgPoint_c(2, 1, 0));
    sgLineHandle line(sk, sk->addLine(p, q));
    int between = sk->addDisplayDim(sgDimension_s::distance, &p, &q, 1.0, 1, mgPoint_c());
    int length = sk->addDisplayDim(sgDimension_s::length, &line, nullptr, 1.0, 1, mgPoint_c());
    doc->substituteValueDims(p, r);
    EXPECT_EQ(sk->getDisplayDim(between)->ents[0].getIndex(), r.getIndex());
    EXPECT_EQ(sk->getDisplayDim(between)->ents[1].getIndex(), q.getIndex());
    EXPECT_EQ(sk->getDimensions(p, nullptr), 0);
    EXPECT_EQ(sk->getDimensions(r, nullptr), 1);
    EXPECT_EQ(sk->getDisplayDim(length)->ents[0].getIndex(), line.getIndex());

    EXPECT_DOUBLE_EQ(doc->retrieveLengthInDefaultUnits(0.123456789123), 0.12345679);
    top()->getModel()->setDefaultLengthUnit(moLengthUnit_c(1000.0, 2));
    EXPECT_DOUBLE_EQ(doc->retrieveLengthInDefaultUnits(0.123456789), 0.12346);
}
