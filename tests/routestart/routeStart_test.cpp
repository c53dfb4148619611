// Starting a route at a component, the starts' refusals and the
// route-on-drop modes.
#include "afx/suPtrArray.h"
#include "app/CAmApp.h"
#include "app/appApiBridge.h"
#include "app/hostDocument.h"
#include "app/hostDocumentEvents.h"
#include "app/hostSpoolScript.h"
#include "app/uiEnvironment.h"
#include "com/comRefCounted.h"
#include "model/documentReader.h"
#include "model/mo3DProfileFeature.h"
#include "model/moChainComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moContextChainComponent.h"
#include "model/moModel.h"
#include "routedoc/uiRouteDocCreator.h"
#include "routestart/routeStartFixture.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace {
// An event sink of a document: the dispatch ids it heard and the object
// each first argument held.
class heardEvents_c final : public comBareDispatch_c {
public:
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, unsigned*) override {
        heard.push_back({id, params && params->cArgs > 0 && params->rgvarg[0].vt == VT_DISPATCH
                                 ? params->rgvarg[0].pdispVal
                                 : nullptr});
        return S_OK;
    }
    std::vector<std::pair<DISPID, IDispatch*>> heard;
};

int liveDims(const sgSketch& sk, double* value = nullptr) {
    int n = 0;
    for (int i = 0; i < sk.displayDimCount(); ++i)
        if (!sk.getDisplayDim(i)->deleted) {
            ++n;
            if (value) *value = sk.getDisplayDim(i)->value;
        }
    return n;
}
}  // namespace

// The flange-pair route: started at FlangeA, FlangeB's point added and
// removed; each change one undo step, each undo the sketch exactly as it
// was; undoing the start takes the route sub-assembly away.
TEST_F(routeStartFixture, FlangePairStubsEachOneUndoStep) {
    openPair();
    uiEnvironment_c::get()->setBOOL(prefStubLengthDimensions, 1);
    std::string why;
    ASSERT_EQ(hostRouting_c::startRoute(top(), L"FlangeA", 0.1, 0.0762, kTemplate, &why), 1) << why;

    moFabricatedRoute_c* r = route();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(sketch()->IsKindOf(RUNTIME_CLASS(mo3DProfileFeature_c)));
    EXPECT_EQ(r->getRouteType(0), moRoutePiping);
    EXPECT_DOUBLE_EQ(r->getStubLength(0), 0.1);
    EXPECT_DOUBLE_EQ(r->getBendRadius(0), 0.0762);
    EXPECT_DOUBLE_EQ(r->getPipeDiameter(0), 0.0603);
    ASSERT_NE(r->getRouteOptions(), nullptr);
    EXPECT_DOUBLE_EQ(r->getPropertySketchMap()->getDefaultProperty()->diameter(), 0.0603);
    // A's stub runs from the flange's route point through its connection
    // point along +Z, with its length dimension: the route's stub length, at
    // least bend radius plus pipe diameter, beyond the connection point.
    const double stubLength = std::max(0.1, 0.0762 + 0.0603) + 0.062;
    ASSERT_EQ(sketch()->count(1), 1);
    sgLineHandle stub = sketch()->lineBegin();
    EXPECT_TRUE(stub.getStartPoint().isSame(mgPoint_c(0, 0, 0)));
    EXPECT_TRUE(stub.getEndPoint().isSame(mgPoint_c(0, 0, stubLength)));
    double dimValue = 0;
    EXPECT_EQ(liveDims(*sketch(), &dimValue), 1);
    EXPECT_NEAR(dimValue, stubLength, 1e-12);
    // One undo step for the whole start; the route sketch is in edit.
    ASSERT_EQ(undo()->size(), 1);
    EXPECT_EQ(undo()->top()->getName(), CString(L"Start Route"));
    EXPECT_TRUE(logged("undo not recorded Add Connection Points"));
    EXPECT_TRUE(ctrl()->isAmRouting());
    EXPECT_EQ(r->updateSuspendKind(), 2);
    const std::string afterStart = hostRouting_c::describeSketch(*sketch());

    ASSERT_EQ(hostRouting_c::addConnectionPoints(top(), L"FlangeB", &why), 1) << why;
    ASSERT_EQ(sketch()->count(1), 2);
    EXPECT_EQ(undo()->size(), 2);
    const std::string withB = hostRouting_c::describeSketch(*sketch());
    // B's stub, from B's face down towards A.
    sgLineHandle stubB(sketch(), 1);
    EXPECT_TRUE(stubB.getStartPoint().isSame(mgPoint_c(0.3, 0.2, 1.0)));
    EXPECT_TRUE(stubB.getEndPoint().isSame(mgPoint_c(0.3, 0.2, 1.0 - stubLength)));
    ASSERT_EQ(hostRouting_c::undo(top(), &why), 1);
    EXPECT_EQ(hostRouting_c::describeSketch(*sketch()), afterStart);

    ASSERT_EQ(hostRouting_c::addConnectionPoints(top(), L"FlangeB", &why), 1) << why;
    EXPECT_EQ(hostRouting_c::describeSketch(*sketch()), withB);
    ASSERT_EQ(hostRouting_c::removeConnectionPoints(top(), L"FlangeB", &why), 1) << why;
    EXPECT_EQ(sketch()->count(1), 1);
    EXPECT_EQ(undo()->size(), 3);
    ASSERT_EQ(hostRouting_c::undo(top(), &why), 1);
    EXPECT_EQ(hostRouting_c::describeSketch(*sketch()), withB);

    ASSERT_EQ(hostRouting_c::undo(top(), &why), 1);
    ASSERT_EQ(hostRouting_c::undo(top(), &why), 1);
    EXPECT_EQ(comp(L"Route1"), nullptr);
    EXPECT_TRUE(logged("route component removed Route1"));
    EXPECT_FALSE(ctrl()->isAmRouting());
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    EXPECT_FALSE(top()->hasValidEditTarget());

    // Its redo starts the route edit again as the start left it: the route
    // document active, the sub-assembly edited, its sketch in edit.
    ASSERT_GE(top()->getRedoList()->size(), 1);
    EXPECT_EQ(top()->getRedoList()->top()->getName(), CString(L"Start Route"));
    ASSERT_TRUE(top()->getRedoList()->pop());
    ASSERT_NE(comp(L"Route1"), nullptr);
    EXPECT_TRUE(logged("route component restored Route1"));
    EXPECT_TRUE(ctrl()->isAmRouting());
    ASSERT_NE(top()->getActiveRoute(), nullptr);
    EXPECT_EQ(static_cast<uiRouteFab_c*>(top()->getActiveRoute())->getMoFabricatedRoute(), route());
    EXPECT_EQ(top()->getEditTargetModel(), routeAsm());
    ASSERT_NE(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(top()->getSketchInProgress()->getSketch(), sketch());
    EXPECT_EQ(route()->updateSuspendKind(), 2);
    EXPECT_EQ(hostRouting_c::describeSketch(*sketch()), afterStart);
}

// The starts that succeed: the connection point the route starts at and
// what the start leaves.
struct listCase_s {
    const char* what;
    int list;         // 0 no list, 1 an empty list, 2 a list naming FlangeB's point
    bool keepsStart;  // the route keeps A's point as its start point
};
void PrintTo(const listCase_s& c, std::ostream* os) {
    *os << c.what;
}
class startsTest : public routeStartFixture, public ::testing::WithParamInterface<listCase_s> {};

TEST_P(startsTest, StartAtFlangeA) {
    const listCase_s& c = GetParam();
    openPair();
    moBaseRouteProperty_c property = pipeProperty();
    moRouteOptions_c options;
    moConnectionPoint_c* pointA = comp(L"FlangeA")->getModel(0)->getConnectionPoints().front();
    suPtrArray list;
    if (c.list == 2) list.Add(comp(L"FlangeB")->getModel(0)->getConnectionPoints().front());
    uiRouteFab_c* doc = prepare(L"FlangeA");
    auto* sink = new heardEvents_c();
    uint32_t cookie = 0;
    ASSERT_EQ(top()->comObject()->events().Advise(sink, &cookie), S_OK);
    ASSERT_EQ(doc->startRoute(nullptr, c.list ? &list : nullptr, &property, &options, comp(L"FlangeA"), 0), 1);
    ASSERT_NE(route(), nullptr);
    EXPECT_EQ(doc->getMoFabricatedRoute(), route());
    EXPECT_EQ(route()->getStartConnectionPoint(), c.keepsStart ? pointA : nullptr);
    EXPECT_EQ(sketch()->count(1), 1);
    EXPECT_EQ(route()->updateSuspendKind(), 2);
    EXPECT_EQ(top()->getSketchInProgress()->getSketch(), sketch());
    EXPECT_EQ(undo()->size(), 1);
    // The assembly is regenerated once and its listeners hear that the
    // route feature is edited.
    EXPECT_EQ(top()->getModel()->regenerations(), 1);
    EXPECT_EQ(top()->featureEditPreNotifies(), 1);
    std::vector<IDispatch*> features;
    for (const auto& [id, object] : sink->heard)
        if (id == hostDocumentEvents_c::kFeatureEditPreNotify) features.push_back(object);
    IDispatch* routeFeature = appApiBridge_c::getBridge(appApiBridge_c::handleOf(sketch()));
    EXPECT_EQ(features, std::vector<IDispatch*>{routeFeature});
    routeFeature->Release();
    top()->comObject()->events().Unadvise(cookie);
    sink->Release();
}

INSTANTIATE_TEST_SUITE_P(routeStart, startsTest,
                         ::testing::Values(listCase_s{"no list", 0, false}, listCase_s{"empty list", 1, true},
                                           // A has one point: its own, whatever the list names.
                                           listCase_s{"list naming another point", 2, true}),
                         [](const auto& i) { return std::to_string(i.index); });

// An electrical start asks the assembly's active view, not the main
// window, for the step after the start.
TEST_F(routeStartFixture, AnElectricalStartAsksItsViewForTheNextStep) {
    openPair();
    moBaseRouteProperty_c property = pipeProperty();
    property.setRouteType(moRouteElectrical);
    moRouteOptions_c options;
    uiRouteFab_c* doc = prepare(L"FlangeA");
    messageQueue_c::get().clear();
    ASSERT_EQ(doc->startRoute(nullptr, nullptr, &property, &options, comp(L"FlangeA"), 0), 1);
    std::vector<HWND> to;
    MSG m;
    while (messageQueue_c::get().pop(&m))
        if (m.message == WM_COMMAND && (m.wParam & 0xFFFF) == 8266) to.push_back(m.hwnd);
    ASSERT_NE(top()->activeBrepView(), nullptr);
    EXPECT_EQ(to, std::vector<HWND>{top()->activeBrepView()->getViewWindow()});
}

// A route begun without a component: a route model with an empty sketch,
// updates held, nothing else touched.
TEST_F(routeStartFixture, EmptyRoute) {
    openPair();
    uiRouteFab_c* doc = prepare(L"FlangeA");
    const size_t before = log().lines().size();
    ASSERT_EQ(doc->startEmptyRoute(), 1);
    ASSERT_NE(route(), nullptr);
    EXPECT_EQ(doc->getMoFabricatedRoute(), route());
    EXPECT_TRUE(sketch()->IsKindOf(RUNTIME_CLASS(mo3DProfileFeature_c)));
    EXPECT_TRUE(sketch()->isEmpty());
    EXPECT_EQ(route()->updateSuspendKind(), 4);
    EXPECT_EQ(undo()->size(), 0);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    for (size_t i = before; i < log().lines().size(); ++i) EXPECT_NE(log().lines()[i], "selection cleared");
    // A second route in the same sub-assembly would take the first one's place.
    moFabricatedRoute_c* first = route();
    EXPECT_EQ(doc->startEmptyRoute(), 0);
    EXPECT_EQ(route(), first);
}

// The next property page waits until a message of its wait closes the
// pair; what follows the close is checked by expectNothingAfterTheClose.
class closingPairTest : public routeStartFixture {
protected:
    void TearDown() override {
        messageQueue_c::get().setIdleSupplier(nullptr);
        routeStartFixture::TearDown();
    }
    void closeWhenThePageWaits() {
        pageRegistry_c::get().queueAnswer(14520, pageAnswer_s{pageAnswer_s::stay, 0});
        messageQueue_c::get().setIdleSupplier([pair = top(), closed = m_closed] {
            if (*closed) return false;
            *closed = true;
            am_GetApp()->closeDocument(pair);
            return true;
        });
        log().clear();
    }
    // Nothing more is asked, posted or started, and nothing of the pair's
    // lists is touched: no step goes onto them or leaves them.
    void expectNothingAfterTheClose() {
        messageQueue_c::get().setIdleSupplier(nullptr);
        pageRegistry_c::get().clearAnswers();
        m_top = nullptr;
        ASSERT_TRUE(*m_closed) << log().text();
        const std::string after = log().text().substr(log().text().find("document closed"));
        for (const char* none : {"page opened", "message box", "command posted", "command started", "selection cleared",
                                 "undo pushed", "redo pushed", "undo popped", "redo popped"})
            EXPECT_EQ(after.find(none), std::string::npos) << none << "\n" << after;
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    }
    // A start whose property page the person cancelled: the flange still
    // waits for its properties.
    void startCancelled() {
        openPair();
        moBaseRouteProperty_c property = pipeProperty();
        moRouteOptions_c options;
        uiRouteFab_c* doc = prepare(L"FlangeA");
        pageRegistry_c::get().queueAnswer(14520, pageAnswer_s{pageAnswer_s::cancel, 0});
        ASSERT_EQ(doc->startRoute(nullptr, nullptr, &property, &options, comp(L"FlangeA"), 0), 1);
        ASSERT_EQ(route()->getPropertySketchMap()->getFittingsWhichNeedUIupdate().size(), 1u);
    }
    std::shared_ptr<bool> m_closed = std::make_shared<bool>(false);
};

// The start asks for the properties of its fitting's connection point on a
// page; a message of the page's wait may close the assembly. The start then
// stops: it reports no route and touches nothing of what went.
TEST_F(closingPairTest, AStartStopsWhenItsPropertyPageClosedTheAssembly) {
    openPair();
    moBaseRouteProperty_c property = pipeProperty();
    moRouteOptions_c options;
    uiRouteFab_c* doc = prepare(L"FlangeA");
    closeWhenThePageWaits();
    const int started = doc->startRoute(nullptr, nullptr, &property, &options, comp(L"FlangeA"), 0);
    expectNothingAfterTheClose();
    EXPECT_EQ(started, 0);
}

// The person cancelled the start's property page, so the flange still waits
// for its properties; the start is undone. Its redo edits the route sketch
// again, which asks the page once more, and that wait closes the assembly:
// the redo is not done and nothing of the freed assembly, its lists or the
// step is touched.
TEST_F(closingPairTest, ARedoneStartStopsWhenItsPropertyPageClosedTheAssembly) {
    ASSERT_NO_FATAL_FAILURE(startCancelled());
    std::string why;
    ASSERT_EQ(hostRouting_c::undo(top(), &why), 1) << why;
    ASSERT_EQ(top()->getRedoList()->size(), 1);
    closeWhenThePageWaits();
    hostScriptStep_s redo;
    redo.name = "redo";
    EXPECT_EQ(runHostSpoolStep(redo, &why), 0);
    expectNothingAfterTheClose();
    EXPECT_EQ(why, "the document closed during the redo");
    EXPECT_EQ(log().count("route component restored Route1"), 1);
}

// The start's step itself, held outside the assembly's lists, answers that
// its redo was not done.
TEST_F(closingPairTest, TheStartsRedoAnswersNotDoneWhenItsPageClosedTheAssembly) {
    ASSERT_NO_FATAL_FAILURE(startCancelled());
    std::unique_ptr<uiUndoObject_c> start(undo()->takeTop());
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->undo(), 1);
    std::unique_ptr<uiUndoObject_c> again(start->makeCounterpart());
    closeWhenThePageWaits();
    EXPECT_EQ(again->redo(), 0);
    expectNothingAfterTheClose();
}

// A component that starts routes without connection points (kinds 2 and 5)
// gets a route without a start point; with a list it is refused.
TEST_F(routeStartFixture, KindTwoComponentWithoutPoints) {
    writeFile(L"C:\\plant\\support.qmlprt", R"({"type":"part"})");
    openPair("Support", "support.qmlprt");
    comp(L"Support")->getModel(0)->setRouteCompType(2);
    moBaseRouteProperty_c property = pipeProperty();
    moRouteOptions_c options;
    uiRouteFab_c* doc = prepare(L"Support");
    suPtrArray list;
    EXPECT_EQ(doc->startRoute(nullptr, &list, &property, &options, comp(L"Support"), 0), 0);
    EXPECT_EQ(route(), nullptr);
    ASSERT_EQ(doc->startRoute(nullptr, nullptr, &property, &options, comp(L"Support"), 0), 1);
    ASSERT_NE(route(), nullptr);
    EXPECT_TRUE(sketch()->isEmpty());
    EXPECT_EQ(route()->updateSuspendKind(), 4);
    EXPECT_EQ(log().count("message box"), 0);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
}

// From the selection: the start's own answer, and the selection cleared
// either way.
TEST_F(routeStartFixture, StartFromSelectionAnswersTheStart) {
    openPair();
    moBaseRouteProperty_c property = pipeProperty();
    moRouteOptions_c options;
    uiRouteFab_c* doc = prepare(L"FlangeA");
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_component, comp(L"FlangeB")), 0, 0);
    // Options of the wrong kind: refused, and so answered.
    EXPECT_EQ(doc->startRouteFromSelection(nullptr, nullptr, &property, &property, comp(L"FlangeA")), 0);
    EXPECT_EQ(top()->getSelectionMan()->getSelectionCount(), 0);
    EXPECT_EQ(route(), nullptr);
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_component, comp(L"FlangeB")), 0, 0);
    EXPECT_EQ(doc->startRouteFromSelection(nullptr, nullptr, &property, &options, comp(L"FlangeA")), 1);
    EXPECT_EQ(top()->getSelectionMan()->getSelectionCount(), 0);
    ASSERT_NE(route(), nullptr);
    EXPECT_EQ(sketch()->count(1), 1);
}

// Every refusal answers 0 and leaves the assembly as it was: no route, no
// undo step, no sketch in edit, routing off.
struct refusal_s {
    const char* what;
    int which;
};
void PrintTo(const refusal_s& c, std::ostream* os) {
    *os << c.what;
}
class refusalTest : public routeStartFixture, public ::testing::WithParamInterface<refusal_s> {};

TEST_P(refusalTest, ChangesNothing) {
    const int which = GetParam().which;
    writeFile(L"C:\\plant\\back.qmlprt",
              R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0.05],"direction":[0,0,-1],)"
              R"("diameter":0.0603}],"routePoints":[{"name":"R1","position":[0,0,0]}]})");
    openPair("Back", "back.qmlprt");
    moBaseRouteProperty_c property = pipeProperty();
    moRouteOptions_c options;
    const wchar_t* at = which == 4 ? L"Back" : L"FlangeA";
    uiRouteFab_c* doc = prepare(at);
    moComponent_c* c = comp(at);
    uiRouteDocCreator_c creator;
    std::unique_ptr<uiBaseDoc_c> orphan(creator.newUiRouteFab_c());
    moFabricatedRoute_c* existing = nullptr;
    if (which == 5) routeAsm()->setAllowsRouteSketch(0);
    if (which == 6) routeAsm()->setRoute(existing = new moFabricatedRoute_c());
    uiRouteFab_c* starter = which == 1 ? static_cast<uiRouteFab_c*>(orphan.get()) : doc;

    int answer =
        starter->startRoute(nullptr, nullptr, which == 2 ? nullptr : &property,
                            which == 3 ? static_cast<CObject*>(&property) : &options, which == 0 ? nullptr : c, 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(route(), existing);
    EXPECT_EQ(doc->getMoFabricatedRoute(), nullptr);
    EXPECT_EQ(undo()->size(), 0);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    EXPECT_FALSE(ctrl()->isAmRouting());
    EXPECT_EQ(logged("message box 12501 style 0x30 answered 1: The route sketch could not be created."), which == 5);
    // The refusals after routing went on turn it off again.
    if (which >= 4) { EXPECT_EQ(log().lines().back(), "routing off"); }
}

INSTANTIATE_TEST_SUITE_P(routeStart, refusalTest,
                         ::testing::Values(refusal_s{"no component", 0}, refusal_s{"no parent document", 1},
                                           refusal_s{"no route property", 2}, refusal_s{"options of another kind", 3},
                                           refusal_s{"no acceptable start point", 4},
                                           refusal_s{"sketch cannot be made", 5},
                                           refusal_s{"route assembly holds a route", 6}),
                         [](const auto& i) { return std::to_string(i.index); });

// The component's route-on-drop mode and the add-all flag decide whether
// the start adds its connection points or leaves the choice to the user.
struct dropCase_s {
    const char* routeOnDrop;  // null: no such property
    int addAll;
    bool added;
};
void PrintTo(const dropCase_s& c, std::ostream* os) {
    *os << (c.routeOnDrop ? c.routeOnDrop : "no property") << ", add all " << c.addAll;
}
class onDropTest : public routeStartFixture, public ::testing::WithParamInterface<dropCase_s> {};

TEST_P(onDropTest, AddsOrAsks) {
    const dropCase_s& c = GetParam();
    std::string props =
        c.routeOnDrop ? std::string(R"(,"customProperties":{"RouteOnDrop":")") + c.routeOnDrop + R"("})" : "";
    writeFile(L"C:\\plant\\valve.qmlprt",
              R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0.05],"direction":[0,0,1],)"
              R"("diameter":0.0603}],"routePoints":[{"name":"R1","position":[0,0,0]}])" +
                  props + "}");
    openPair("Valve", "valve.qmlprt");
    moBaseRouteProperty_c property = pipeProperty();
    moRouteOptions_c options;
    uiRouteFab_c* doc = prepare(L"Valve");
    ASSERT_EQ(doc->startRoute(nullptr, nullptr, &property, &options, comp(L"Valve"), c.addAll), 1);
    EXPECT_EQ(sketch()->count(1), c.added ? 1 : 0);
    // Asked: the component is selected for the user to pick its points.
    uiSelectionMan_c* sel = top()->getSelectionMan();
    EXPECT_EQ(sel->countOfType(uoSelType_component), c.added ? 0 : 1);
    EXPECT_EQ(sel->getHostFlag(), c.added ? 0 : 1);
    EXPECT_EQ(logged("command posted 52226"), !c.added);
    EXPECT_EQ(undo()->top()->getName(), CString(L"Start Route"));
}

INSTANTIATE_TEST_SUITE_P(routeStart, onDropTest,
                         ::testing::Values(dropCase_s{nullptr, 0, true}, dropCase_s{"Yes", 0, true},
                                           // Never on drop, but a start adds them all the same.
                                           dropCase_s{"no", 0, true}, dropCase_s{"Ask", 0, false},
                                           dropCase_s{"Ask", 1, true}),
                         [](const auto& i) { return std::to_string(i.index); });

// Geometry at a component's route points, in the assembly's space: a line
// through the first two, its ends tied to them; a point at a single one.
TEST_F(routeStartFixture, GeometryAtRoutePoints) {
    writeFile(L"C:\\plant\\tee.qmlprt",
              R"({"type":"part","routePoints":[{"name":"R1","position":[0,0,0]},{"name":"R2","position":[0.1,0,0]}]})");
    openPair("Tee", "tee.qmlprt");
    std::string why;
    ASSERT_EQ(hostRouting_c::startRoute(top(), L"FlangeA", 0.1, 0.0762, kTemplate, &why), 1) << why;
    auto* doc = static_cast<uiRouteFab_c*>(top()->getActiveRoute());
    moComponent_c* tee = comp(L"Tee");
    tee->setTransform(mgXform_c::translation(mgVector_c(0, 0.5, 0)));
    EXPECT_TRUE(doc->hasMultipleRoutePoints(tee));
    EXPECT_FALSE(doc->hasMultipleRoutePoints(comp(L"FlangeB")));

    sgLineHandle line;
    doc->drawLineThroughCompRoutePoints(tee, &line);
    ASSERT_TRUE(line.isValid());
    EXPECT_TRUE(line.getStartPoint().isSame(mgPoint_c(0, 0.5, 0)));
    EXPECT_TRUE(line.getEndPoint().isSame(mgPoint_c(0.1, 0.5, 0)));
    std::vector<int> ties;
    sketch()->getConstraints(line.getStartPointHandle(), &ties);
    ASSERT_EQ(ties.size(), 1u);
    EXPECT_EQ(sketch()->getRelation(ties[0])->kind, sgConstraintCoincident);
    EXPECT_TRUE(sketch()->getRelation(ties[0])->ents[1].isExternal(1));

    sgPointHandle point;
    doc->drawPointAtCompRoutePoint(tee, &point);
    EXPECT_FALSE(point.isValid());  // two route points: no single point
    doc->drawPointAtCompRoutePoint(comp(L"FlangeB"), &point);
    ASSERT_TRUE(point.isValid());
    EXPECT_TRUE(point.getPoint().isSame(mgPoint_c(0.3, 0.2, 1.0)));
    sgLineHandle none;
    doc->drawLineThroughCompRoutePoints(comp(L"FlangeB"), &none);
    EXPECT_FALSE(none.isValid());
}

// With "move the component after dropping it" on, the start component gets
// the routing move manipulator on its point of the route sketch being
// edited; a component held by mates is left where it is.
TEST_F(routeStartFixture, TheStartComponentIsMovedAfterItsDropUnlessMatesHoldIt) {
    for (const int mates : {0, 1}) {
        SCOPED_TRACE(mates);
        openPair();
        uiEnvironment_c::get()->setBOOL(prefMoveAfterDrop, 1);
        comp(L"FlangeA")->setMateCount(mates);
        {
            uoAxisManipulator_c shown(top());
            log().clear();
            std::string why;
            ASSERT_EQ(hostRouting_c::startRoute(top(), L"FlangeA", 0.1, 0.0762, kTemplate, &why), 1) << why;
            EXPECT_EQ(logCount("move manipulator started"), mates ? 0 : 1);
            EXPECT_EQ(shown.isRoutingManipulator(), mates ? 0 : 1);
            EXPECT_EQ(logCount("move manipulator at 0 0 0"), mates ? 0 : 1);
            EXPECT_EQ(logCount("move manipulator destroyed"), 0);
        }
        uiEnvironment_c::get()->setBOOL(prefMoveAfterDrop, 0);
        TearDown();
        SetUp();
    }
}

// A start component placed in another model's context is not moved either.
TEST_F(routeStartFixture, AStartComponentPlacedInContextIsNotMoved) {
    openPair();
    uiEnvironment_c::get()->setBOOL(prefMoveAfterDrop, 1);
    moBaseRouteProperty_c property = pipeProperty();
    moRouteOptions_c options;
    uiRouteFab_c* doc = prepare(L"FlangeA");
    std::unique_ptr<moChainComponent_c> own(moChainComponent_c::chainOf(comp(L"FlangeA")));
    moContextChainComponent_c inContext(own.get(), top()->getModel(), 0);
    log().clear();
    ASSERT_EQ(doc->startRoute(nullptr, nullptr, &property, &options, &inContext, 0), 1);
    ASSERT_NE(route(), nullptr);
    EXPECT_EQ(logCount("move manipulator started"), 0);
    uiEnvironment_c::get()->setBOOL(prefMoveAfterDrop, 0);
}
