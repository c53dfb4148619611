/*
 * Checks what the add-in's state methods answer in many host situations, driven by one table. A
 * row's setup writes and opens documents, starts the add-in and then adjusts edit target, host
 * guards or open pages; the test body polls the listed methods in order and runs an optional final
 * check. The order matters, because a poll can itself rename a menu entry or reset a preference
 * that the final check reads. The helpers that set guards or edit targets work on the active
 * document, so one has to be open before they are called.
 */
#include "app/CAmApp.h"
#include "app/hostGuards.h"
#include "app/hostUiScript.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <cwchar>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The command states as one table: a host state, then what the state methods
// answer in it (0 disabled, 1 enabled, 3 checked).

namespace {
class commandStates;
// One row of the table. The answers are a vector rather than a map, so they are polled in the
// written order and a method may be listed twice to poll it again.
struct stateCase_s {
    const char* name;
    std::function<void(commandStates&)> setup;
    std::vector<std::pair<const wchar_t*, int>> answers;
    std::function<void(commandStates&)> after = nullptr;
};

// The using declarations make fixture helpers public, since the table's lambdas are not members
// and could not reach protected ones.
class commandStates : public hostFixture, public ::testing::WithParamInterface<stateCase_s> {
public:
    using hostFixture::logCount;
    using hostFixture::logged;
    using hostFixture::open;
    using hostFixture::state;
    using hostFixture::writeFile;
    using hostFixture::writePart;
    // A plant whose components are route sub-assemblies of the given kinds
    // ("route<kind>-1"), optionally with the sub-type and more of the plant's
    // own JSON.
    uiModelDoc_c* plant(std::vector<int> kinds, int subType = 0, const std::string& extra = "") {
        std::vector<std::pair<std::string, std::string>> comps;
        for (int k : kinds) {
            std::string name = "route" + std::to_string(k);
            // The closing brace is added only when the file is written, so the sub-type can still
            // be appended. Kind 6 with sub-type 30 gives
            // {"type":"assembly","routeAssembly":true,"routeType":6,"routeSubType":30}.
            std::string s = R"({"type":"assembly","routeAssembly":true,"routeType":)" + std::to_string(k);
            // Sub-type 0 means none: the key is left out instead of being written as 0.
            if (subType) s += ",\"routeSubType\":" + std::to_string(subType);
            writeFile(L"C:\\plant\\" + std::wstring(name.begin(), name.end()) + L".qmlasm", s + "}");
            comps.push_back({name + "-1", name + ".qmlasm"});
        }
        // The bracket is added whatever the kinds are, so plant({}) is still an assembly with a
        // component, just one without routes.
        writePart(L"C:\\plant\\bracket.qmlprt");
        comps.push_back({"bracket-1", "bracket.qmlprt"});
        // The extra text is spliced into the plant's own JSON object, which is why callers begin
        // it with a comma.
        writeAssembly(L"C:\\plant\\plant.qmlasm", comps, extra);
        uiModelDoc_c* d = open(L"C:\\plant\\plant.qmlasm");
        // The add-in starts with the plant already open, so what it gathers at start-up can
        // include the plant's routes.
        started();
        return d;
    }
    void started() {
        // Start-up happens at most once per test, so setups may call this after plant() without
        // starting the add-in again.
        if (m_addin) return;
        // A failed ASSERT returns from this helper only, with m_addin still false; the calling
        // setup carries on.
        ASSERT_EQ(startAddin(), 20000000);
        m_addin = true;
    }
    uiModelDoc_c* doc() { return am_GetApp()->activeRecipeDoc(); }
    moRouteAssembly_c* routeOf(int kind) {
        moComponent_c* c = doc()->findComponentByName(CString(L"route" + std::to_wstring(kind) + L"-1"));
        // Gives null when the plant has no route of that kind. The cast relies on plant() having
        // written the component's file as a route assembly.
        return c ? static_cast<moRouteAssembly_c*>(c->getModel(1)) : nullptr;
    }
    // The route sub-assembly is edited in place.
    void editRoute(int kind) { doc()->setEditTargetModel(routeOf(kind)); }
    // ... and its route sketch is the sketch in edit.
    void editRouteSketch(int kind) {
        // The edit target is set before the sketch, so both refer to the same route. The kind must
        // be one passed to plant(), because the route pointer is dereferenced below without a null
        // check.
        editRoute(kind);
        moRouteAssembly_c* r = routeOf(kind);
        doc()->setSketchInProgress(new uoSketch(doc(), r->getOwnerComponent(), r->getRoute()->getRouteSketch()));
    }
    void hostState(const char* name, int value) {
        std::string why;
        // A guard name or value the host does not accept fails here with its reason, rather than
        // leaving a row to test an unchanged host.
        ASSERT_EQ(setHostGuard(doc(), name, value, &why), 1) << why;
    }
    void script(const std::string& verb, const std::string& rest) {
        hostScriptStep_s s;
        std::string error, why;
        // Parsing reports in two ways: the return value tells whether the verb was taken, and the
        // error text must also be empty before the step is run.
        ASSERT_TRUE(parseHostUiLine(verb, rest, &s, &error));
        ASSERT_EQ(error, "");
        ASSERT_EQ(runHostUiStep(s, &why), 1) << why;
    }
    bool m_addin = false;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name for a
// parameter instead of its raw bytes.
void PrintTo(const stateCase_s& c, std::ostream* os) {
    *os << c.name;
}

using C = commandStates;
const stateCase_s kCases[] = {
    {"NoDocument",
     [](C& t) { t.started(); },
     {{L"OnAutoRouteUpdate", 0},
      {L"OnViewEditCPointParamsUpdate", 1},
      {L"OnEndViewCreationUpdate", 1},
      {L"OnPipingRouteGuideUpdate", 0},
      {L"OnLaunchRoutingOptionsUpdate", 0},
      {L"OnRoutingToolsToolbarUpdate", 1},
      {L"OnConnectionPointUpdate", 0},
      {L"OnCreateSimpleRtUpdate", 0},
      {L"OnShowHideFlattenRouteItemsUpdate", 0},
      {L"OnLaunchCompWizUpdate", 1}}},
    {"OnlyPipingRoutes",
     [](C& t) { t.plant({2}); },
     {{L"OnAutoRouteUpdate", 1},
      {L"OnSplitRouteUpdate", 1},
      {L"OnInsertConnectorUpdate", 0},
      {L"OnAddFittingUpdate", 1},
      {L"OnEditExistingPipingRtUpdate", 1},
      {L"OnEditExistingElecRtUpdate", 0},
      {L"OnCreatePipingRtbyDragDropUpdate", 1},
      {L"OnCreateElecRtbyDragDropUpdate", 1},
      {L"OnHarnessCommandsSectionUpdate", 0},
      {L"OnViewEditCPointParamsUpdate", 0},
      {L"OnEndViewCreationUpdate", 0},
      {L"OnAddSlopeUpdate", 1},
      {L"OnIsoDrawPipeUpdate", 1},
      {L"OnIsoDrawTubeUpdate", 0},
      {L"OnPipingToolbarUpdate", 1},
      {L"OnShowGuidelinesUpdate", 0},
      {L"OnFixedLengthRouteUpdate", 1},
      {L"OnCreateSimpleRtUpdate", 1},
      {L"OnLaunchRoutingOptionsUpdate", 1},
      {L"OnPipingRtPropertiesUpdate", 1},
      {L"OnDeriveSpoolUpdate", 1},
      {L"OnChngRouteDiaUpdate", 1},
      {L"OnAddCoveringUpdate", 1},
      {L"OnPipingRouteGuideUpdate", 0},
      {L"OnFlexTubingRouteGuideUpdate", 1},
      {L"OnConnectionPointUpdate", 1}}},
    {"EmptyRouteTypeCache",
     [](C& t) { t.plant({}); },
     {{L"OnAutoRouteUpdate", 0},
      {L"OnAddFittingUpdate", 0},
      {L"OnCreatePipingRtbyDragDropUpdate", 1},
      {L"OnFixedLengthRouteUpdate", 0},
      {L"OnAddCoveringUpdate", 0}}},
    {"PipingAndElectrical",
     [](C& t) {
         // With both 2 and 6 present, piping and electrical commands are enabled together; compare
         // OnlyPipingRoutes, where OnInsertConnectorUpdate answers 0.
         t.plant({2, 6});
     },
     {{L"OnInsertConnectorUpdate", 1},
      {L"OnReimportFromToLstUpdate", 1},
      {L"OnHarnessCommandsSectionUpdate", 1},
      {L"OnAddFittingUpdate", 1},
      {L"OnEndElecRtOnFlyUpdate", 1},
      {L"OnAddBendsUpdate", 1}}},
    {"SelectRoutePageUp",
     [](C& t) {
         t.plant({2, 6});
         // The page must be raised after the plant is open and the add-in started. It disables the
         // route commands that the same plant enables in PipingAndElectrical, while the options
         // and from-to wizard commands stay at 1.
         t.script("page-up", "9683");
     },
     {{L"OnAutoRouteUpdate", 0},
      {L"OnAddFittingUpdate", 0},
      {L"OnInsertConnectorUpdate", 0},
      {L"OnEditExistingPipingRtUpdate", 0},
      {L"OnIsoDrawPipeUpdate", 0},
      {L"OnAddCoveringUpdate", 0},
      {L"OnEndElecRtOnFlyUpdate", 0},
      {L"OnCreatePipingRtbyDragDropUpdate", 0},
      {L"OnAddSlopeUpdate", 0},
      {L"OnLaunchRoutingOptionsUpdate", 1},
      {L"OnWizardFromToUpdate", 1}}},
    {"UniqIdOnTheEditTarget",
     [](C& t) {
         // No route is put in edit here, so the plant itself is the edit target, and the property
         // has to be in its file, not in a route's.
         t.plant({2, 6}, 0, R"(,"customProperties":{"Uniq ID":"A-17"})");
     },
     {{L"OnAddFittingUpdate", 0},
      {L"OnAddCoveringUpdate", 0},
      {L"OnReimportFromToLstUpdate", 0},
      {L"OnAddSpliceUpdate", 0},
      {L"OnInsertConnectorUpdate", 0},
      {L"OnChngRouteDiaUpdate", 0},
      {L"OnAutoRouteUpdate", 1},
      {L"OnEndPipingRtOnFlyUpdate", 1}}},
    {"TubingSketchEditedWithElectricalCached",
     [](C& t) {
         t.plant({1, 6});
         // Kind 6 is still among the plant's routes, yet electrical commands answer 0: once a
         // route sketch is in edit, the edited route decides, not the other kinds present.
         t.editRouteSketch(1);
     },
     {{L"OnAddFittingUpdate", 1},
      {L"OnInsertConnectorUpdate", 0},
      {L"OnEditExistingFlexTubingRtUpdate", 0},
      {L"OnCreateFlexTubingRtbyDragDropUpdate", 0},
      {L"OnShowGuidelinesUpdate", 1},
      {L"OnTubingToolbarUpdate", 1},
      {L"OnElectricalToolbarUpdate", 0},
      {L"OnShowHideFixedLengthRouteManipulatorsUpdate", 1},
      {L"OnFlexTubingRtPropertiesUpdate", 1},
      {L"OnElecRtPropertiesUpdate", 0},
      {L"OnRotateClipUpdate", 1},
      {L"OnRepairRouteUpdate", 1},
      {L"OnAddSlopeUpdate", 1},
      {L"OnEndElecRtOnFlyUpdate", 0},
      {L"OnConnectionPointUpdate", 0},
      {L"OnCreateSimpleRtUpdate", 0}},
     [](C& t) { EXPECT_TRUE(t.logged("menu entry 43634 renamed Route Properties")); }},
    {"CheckedStates",
     [](C& t) {
         t.plant({1, 6});
         t.editRouteSketch(1);
         // Same host state as the row before except for these two settings, which turn the answers
         // from 1 to 3. They are set after plant(), so start-up cannot overwrite them.
         uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 1);
         uiEnvironment_c::get()->m_guidelinesShown = 1;
     },
     {{L"OnShowHideFixedLengthRouteManipulatorsUpdate", 3}, {L"OnShowGuidelinesUpdate", 3}}},
    {"NoRouteTypeClearsGuidelinesAndManipulators",
     [](C& t) {
         t.plant({});
         // Both settings start switched on, so the zeros found afterwards can only come from the
         // polls.
         uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 1);
         uiEnvironment_c::get()->m_guidelinesShown = 1;
     },
     {{L"OnShowHideFixedLengthRouteManipulatorsUpdate", 0}, {L"OnShowGuidelinesUpdate", 0}},
     [](C& t) {
         // Polling has a side effect here: with no route type present, the state methods switch
         // the settings off as well as answering 0.
         EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefFixedLengthManipulators), 0);
         EXPECT_EQ(uiEnvironment_c::get()->m_guidelinesShown, 0);
     }},
    {"ElectricalSketchEdited",
     [](C& t) {
         t.plant({6});
         t.editRouteSketch(6);
     },
     {{L"OnHilightRouteFixedDiaUpdate", 1},
      {L"OnElecRtEditWireUpdate", 1},
      {L"OnElecRtEditConnectorUpdate", 1},
      {L"OnAddBendsUpdate", 1},
      {L"OnRotateClipUpdate", 1},
      {L"OnRepairRouteUpdate", 1},
      {L"OnHilightRouteFixedDiaUpdate", 1}},
     // The first poll past the guards names the entry; later polls leave it.
     [](C& t) {
         // OnHilightRouteFixedDiaUpdate stands first and last in the answers, so a count of 1
         // shows that the second poll did not rename the entry again.
         EXPECT_EQ(t.logCount("menu entry 43599 renamed"), 1);
         // Changed only after the rename count is taken, because the further poll below runs with
         // the setting on and should now answer 3 instead of 1.
         uiEnvironment_c::get()->setBOOL(prefHighlightFixedDiameter, 1);
         EXPECT_EQ(t.state(L"OnHilightRouteFixedDiaUpdate"), 3);
     }},
    {"ElectricalCheckFails",
     [](C& t) {
         t.plant({6});
         t.editRouteSketch(6);
         // This row repeats the electrical sketch setup with one guard added, so the change from 1
         // to 0 is due to that guard. OnInsertConnectorUpdate stays at 1 because it does not
         // depend on the check.
         t.hostState("electricalCheckFails", 1);
     },
     {{L"OnElecRtEditWireUpdate", 0},
      {L"OnAddBendsUpdate", 0},
      {L"OnRotateClipUpdate", 0},
      {L"OnRepairRouteUpdate", 0},
      {L"OnHilightRouteFixedDiaUpdate", 0},
      {L"OnInsertConnectorUpdate", 1}}},
    {"RibbonCable",
     [](C& t) {
         // The 30 goes into the route's own file, so the route is also made the edit target; the
         // plant does not carry the sub-type.
         t.plant({6}, 30);
         t.editRoute(6);
     },
     {{L"OnAddCoveringUpdate", 0},
      {L"OnReimportFromToLstUpdate", 0},
      {L"OnAddBendsUpdate", 0},
      {L"OnInsertConnectorUpdate", 1},
      {L"OnAutoRouteUpdate", 1}}},
    {"FlattenedRouteEdited",
     [](C& t) {
         t.plant({6});
         t.editRoute(6);
         // The guard is set on the active plant document, not on the route, although the route is
         // the edit target.
         t.hostState("flattened", 1);
     },
     {{L"OnAutoRouteUpdate", 0},
      {L"OnEditFlattenRouteUpdate", 1},
      {L"OnElectricalAttributesUpdate", 1},
      {L"OnRouteFlattenUpdate", 1},
      {L"OnIsoDrawElectricalUpdate", 1},
      {L"OnCreateSimpleRtUpdate", 0}}},
    {"FlattenedRouteInLargeDesignReview",
     [](C& t) {
         t.plant({6});
         t.editRoute(6);
         t.hostState("flattened", 1);
         // Adds a single guard to the previous row's state, and the two flatten commands go from 1
         // to 0.
         t.hostState("editLDR", 1);
     },
     {{L"OnEditFlattenRouteUpdate", 0}, {L"OnRouteFlattenUpdate", 0}}},
    // Flattening while a sketch is in edit only when the host pretends to edit it.
    {"SketchInEditNotPretended",
     [](C& t) {
         t.plant({6});
         t.editRouteSketch(6);
     },
     {{L"OnRouteFlattenUpdate", 0}}},
    {"PretendedSketchInEdit",
     [](C& t) {
         t.plant({6});
         t.editRouteSketch(6);
         // The only difference from SketchInEditNotPretended; OnRouteFlattenUpdate changes from 0
         // to 1.
         t.hostState("pretendSketch", 1);
     },
     {{L"OnRouteFlattenUpdate", 1}, {L"OnIsoDrawElectricalUpdate", 1}}},
    {"StatesFromTheDocumentFile",
     [](C& t) { t.plant({2}, 0, R"(,"hostState":{"blockModify":1,"block33568":1})"); },
     {{L"OnAutoRouteUpdate", 0}, {L"OnConnectionPointUpdate", 0}, {L"OnRoutePointUpdate", 1}}},
    {"Block33568",
     [](C& t) {
         t.plant({2});
         // This row and the next mirror each other: one guard blocks the connection point command
         // alone, the other the route point command alone.
         t.hostState("block33568", 1);
     },
     {{L"OnConnectionPointUpdate", 0}, {L"OnRoutePointUpdate", 1}}},
    {"Block33567",
     [](C& t) {
         t.plant({2});
         t.hostState("block33567", 1);
     },
     {{L"OnConnectionPointUpdate", 1}, {L"OnRoutePointUpdate", 0}}},
    {"ModifyBlocked",
     [](C& t) {
         t.plant({2});
         t.hostState("blockModify", 1);
     },
     {{L"OnAutoRouteUpdate", 0}, {L"OnLaunchRoutingOptionsUpdate", 0}, {L"OnLaunchCompWizUpdate", 0}}},
    {"LockWord",
     [](C& t) {
         t.plant({2});
         // The value counts, not just being nonzero: 2 leaves OnConnectionPointUpdate at 1, while
         // 1 in the next row brings it to 0.
         t.hostState("lockWord", 2);
     },
     {{L"OnAutoRouteUpdate", 0}, {L"OnLaunchCompWizUpdate", 0}, {L"OnConnectionPointUpdate", 1}}},
    {"LockWordOne",
     [](C& t) {
         t.plant({2});
         t.hostState("lockWord", 1);
     },
     {{L"OnConnectionPointUpdate", 0}}},
    {"AbbreviatedView",
     [](C& t) {
         t.plant({2});
         t.hostState("abbrView", 1);
     },
     {{L"OnAutoRouteUpdate", 0}, {L"OnLaunchRoutingOptionsUpdate", 0}, {L"OnLaunchCompWizUpdate", 0}}},
    {"LibraryFeatureWindow",
     [](C& t) {
         t.plant({2});
         t.hostState("libFeatWnd", 1);
     },
     {{L"OnAutoRouteUpdate", 0}, {L"OnLaunchRoutingOptionsUpdate", 0}}},
    {"ViewOnly",
     [](C& t) {
         t.plant({2});
         t.hostState("viewOnly", 1);
     },
     {{L"OnAutoRouteUpdate", 0}}},
    {"ShrinkWrap",
     [](C& t) {
         t.plant({2});
         t.hostState("shrinkWrap", 1);
     },
     {{L"OnAutoRouteUpdate", 0}}},
    {"ShrinkWrapSubassemblyInEdit",
     [](C& t) {
         t.plant({2});
         t.hostState("shrinkWrapSubassembly", 1);
     },
     {{L"OnAutoRouteUpdate", 0}}},
    {"EditTargetLocked",
     [](C& t) {
         t.plant({2});
         t.hostState("locked", 1);
     },
     {{L"OnAutoRouteUpdate", 0}, {L"OnImportElectricalCabDataUpdate", 0}}},
    {"EditTargetNotReady",
     [](C& t) {
         t.plant({2});
         // This guard works the other way round from its neighbours: the blocking value is 0, not
         // 1.
         t.hostState("ready", 0);
     },
     {{L"OnAutoRouteUpdate", 0}}},
    {"LargeDesignReview",
     [](C& t) {
         t.plant({2});
         t.hostState("editLDR", 1);
     },
     {{L"OnAutoRouteUpdate", 0}}},
    {"PageByName",
     [](C& t) {
         t.plant({2});
         // A page being up is not enough to disable commands; this one leaves OnAutoRouteUpdate at
         // 1, unlike the page in SelectRoutePageUp.
         t.script("page-up", "name routeProperties");
     },
     {{L"OnAutoRouteUpdate", 1}}},
    {"AddinPageOfTheFlattenedRoute",
     [](C& t) {
         t.plant({2});
         // Add-in pages are told apart by title: this one blocks OnAutoRouteUpdate, the one in the
         // next row does not.
         t.script("page-up", "addin Edit Flattened");
     },
     {{L"OnAutoRouteUpdate", 0}}},
    {"OtherAddinPage",
     [](C& t) {
         t.plant({2});
         t.script("page-up", "addin Bolt Sizes");
     },
     {{L"OnAutoRouteUpdate", 1}}},
    {"SplitPageWithoutTheSplitCommand",
     [](C& t) {
         t.plant({2});
         // The page alone does not block; no split command is started here, and OnAutoRouteUpdate
         // stays at 1.
         t.script("page-up", "26749");
     },
     {{L"OnAutoRouteUpdate", 1}}},
    {"RouteExtendPageUp",
     [](C& t) {
         t.plant({2});
         t.script("page-up", "7263");
     },
     {{L"OnAutoRouteUpdate", 0}, {L"OnShowGuidelinesUpdate", 0}, {L"OnCreatePipingRtbyDragDropUpdate", 0}}},
    {"Drawing",
     [](C& t) {
         // The 3 in the file comes back unchanged as the answer of
         // OnShowHideFlattenRouteItemsUpdate, so the checked state is read from the drawing.
         t.writeFile(L"C:\\plant\\sheet.qmldrw", R"({"type":"drawing","flattenItemsState":3})");
         t.open(L"C:\\plant\\sheet.qmldrw");
         // Setups that bypass plant() have to start the add-in themselves, after opening their
         // document.
         t.started();
     },
     {{L"OnShowHideFlattenRouteItemsUpdate", 3},
      {L"OnEndViewCreationUpdate", 0},
      {L"OnViewEditCPointParamsUpdate", 1},
      {L"OnAutoRouteUpdate", 0},
      {L"OnPipingRouteGuideUpdate", 1}}},
    {"Part",
     [](C& t) {
         t.writePart(L"C:\\plant\\bracket.qmlprt");
         t.open(L"C:\\plant\\bracket.qmlprt");
         t.started();
     },
     {{L"OnEndViewCreationUpdate", 1},
      {L"OnPipingRouteGuideUpdate", 1},
      {L"OnAutoRouteUpdate", 0},
      {L"OnViewEditCPointParamsUpdate", 1},
      {L"OnLaunchRoutingOptionsUpdate", 1},
      {L"OnConnectionPointUpdate", 1}}},
    {"SpoolRenames",
     [](C& t) { t.plant({1}); },
     {{L"OnDeriveSpoolTubeUpdate", 1}},
     [](C& t) {
         // The single poll of the tube command renames entry 43633 once and must leave 43643
         // untouched.
         EXPECT_EQ(t.logCount("menu entry 43633 renamed"), 1);
         EXPECT_EQ(t.logCount("menu entry 43643 renamed"), 0);
     }},
};
}  // namespace

TEST_P(commandStates, Answer) {
    GetParam().setup(*this);
    // EXPECT rather than ASSERT keeps the polling going after a wrong answer, so one run lists
    // each mismatch of the row, and the final check still runs.
    for (const auto& [method, want] : GetParam().answers)
        EXPECT_EQ(state(method), want) << std::string(method, method + std::wcslen(method));
    if (GetParam().after) GetParam().after(*this);
    // Checked last, so it also covers boxes raised by the polls of the final check.
    EXPECT_EQ(logCount("message box"), 0);
}
// The row name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(table, commandStates, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });
