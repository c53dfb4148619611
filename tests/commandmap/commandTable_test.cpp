/*
 * Drives the routing command map from a table: each id is posted to the main window as a menu pick
 * would be, the host's message loop runs, and the log is searched for what the handler did. The
 * plant, the posting and the log come from the fixture, so the tests hold only ids and expected
 * lines. One test walks the whole table on a single document, putting the edited route back before
 * each post because commands can change it. The others cover an id with no row, the editing checks
 * and the component wizard check, and rely on clearing the log before the post they judge.
 */
#include "commandmap/commandMapFixture.h"

#include <set>

namespace {

// One table row. The fixture has a nested struct of the same name, and inside a test body that one
// is found first, so the loop over the table takes its rows with auto.
struct route_s {
    // Posted as the WM_COMMAND wParam, whose low word carries the id, so it must stay below 65536;
    // the highest here is 59816.
    unsigned id;
    // Used only in the failure trace. No check compares it with the handler that ran.
    const char* command;
    // Part of a log line is enough, but it must be found exactly once after a single post.
    const char* effect;  // what its handler leaves in the log; empty: nothing
};
// Every id of the command map and what its own handler does. Handlers whose
// commands land with later work say so through the shared helper; twin ids
// run the handler of their twin.
const route_s kRoutes[] = {
    {20620, "OnPipingRouteGuide", ""},
    {20578, "OnCreatePipingRtbyDragDrop", ""},
    {20626, "OnCreatePipingRtOnFly", ""},
    {20761, "OnAddFitting", ""},
    {23728, "OnEndPipingRtOnFly", ""},
    {5100, "OnAddSlope", ""},
    {58694, "OnWeldGap", ""},
    {20569, "OnEditExistingPipingRt", ""},
    {20571, "OnPipingRtProperties", ""},
    {59151, "OnDeriveSpool", ""},
    {58284, "OnIsoDrawPipeDirect", "command sent 58288"},  // the plant is no route: picked first
    {58288, "OnIsoDrawPipe", "page opened 9683 qmlroutingdve with closure"},
    {58127, "OnCreatePipingRtbyPnID", ""},
    {20624, "OnFlexTubingRouteGuide", ""},
    {20582, "OnCreateFlexTubingRtbyDragDrop", ""},
    {20628, "OnCreateFlexTubingRtOnFly", ""},
    {20763, "OnStandardTube", ""},
    {23729, "OnEndFlexTubingRtOnFly", ""},
    {20570, "OnEditExistingFlexTubingRt", ""},
    {20572, "OnFlexTubingRtProperties", ""},
    {10833, "OnIsoDrawTubeDirect", "command sent 10834"},
    {10834, "OnIsoDrawTube", ""},
    {20622, "OnElecRouteGuide", ""},
    {20566, "OnCreateElecRtbyFromToImport", ""},
    {20580, "OnCreateElecRtbyDragDrop", ""},
    {20630, "OnCreateElecRtOnFly", ""},
    {20765, "OnStandardCable", ""},
    {24722, "OnReimportFromToLst", ""},
    {54769, "OnInsertConnector", ""},
    {23730, "OnEndElecRtOnFly", ""},
    {20618, "OnAddBends", ""},
    {59314, "OnAddSplice", ""},
    {20574, "OnElecRtEditWire", ""},
    {28821, "OnElecRtEditConnector", ""},
    {20568, "OnEditExistingElecRt", ""},
    {20573, "OnElecRtProperties", ""},
    {55477, "OnElectricalAttributes", ""},
    {31818, "OnEndViewCreation", ""},
    // Not on a route assembly: the flatten command hands over to route selection.
    {20669, "OnRouteFlatten", ""},
    {20667, "OnSelectRouteToFlatten", ""},
    {55868, "OnIsoDrawElectrical", ""},
    {31370, "OnIsoDrawElecRoute", ""},
    {49037, "OnReUseRoute", ""},
    {20586, "OnWizardFromTo", ""},
    {29775, "OnCreateUserdefinedRtbyDragDrop", ""},
    {29776, "OnCreateUserdefinedRtOnFly", ""},
    {30524, "OnAddUserdefinedFitting", ""},
    {29777, "OnEndUserdefinedRtOnFly", ""},
    {29779, "OnEditExistingUserdefinedRt", ""},
    {29770, "OnUserdefinedRtProperties", ""},
    {25709, "OnCreateSimpleRt", ""},
    {20813, "OnConnectionPoint", ""},
    {20814, "OnRoutePoint", ""},
    {42662, "OnViewEditCPointParams", ""},
    {43802, "OnAutoRoute", "page opened 7263 qmlroutingdve with closure"},
    {38363, "OnRouteExtend", "page 7263 route extend mode 0 auto route 0 keep segment 0"},
    {40747, "OnRouteExtendEx", "page 7263 route extend mode 0 auto route 0 keep segment 0"},
    {58697, "OnShowGuidelines", ""},
    {20759, "OnAddCovering", ""},
    {52570, "OnAddFixedLengthCovering", ""},
    {37450, "OnRotateClip", ""},
    {40748, "OnRotateClipEx", ""},
    {20614, "OnRotateThrough", ""},
    {40749, "OnNoOpCommand", ""},
    {19492, "OnUnhookFrom", ""},
    {40750, "OnUnhookFromEx", ""},
    {20757, "OnChngRouteDia", ""},
    {20632, "OnRepairRoute", ""},
    {19196, "OnSplitRoute", ""},
    {40828, "OnSplitRouteDirect", ""},
    {40751, "OnSplitRouteEx", ""},
    {43656, "OnFixedLengthRoute", ""},
    {29618, "OnShowHideFixedLengthRouteManipulators", ""},
    {18781, "OnHilightRouteFixedDia", ""},
    {20703, "OnLaunchRoutingOptions", ""},
    {40745, "OnPipingRouteGuideEx", ""},
    {49041, "OnEditPipeSlope", ""},
    {49062, "OnRemovePipeSlope", ""},
    {40746, "OnElecRouteGuideEx", ""},
    {21818, "OnClearRouteUniqueId", ""},
    {38475, "OnEditRouteInContext", ""},
    {59341, "OnAddSpliceEx", ""},
    {58259, "OnEmptyCommand", ""},
    {23026, "OnEditFlattenRoute", ""},
    {20601, "OnFinishRouteChanges", ""},
    {19535, "OnAddBendsAtPoints", ""},
    {19566, "OnRepairSelectedSegments", ""},
    {20845, "OnWzdComponentLibrary", ""},
    {20846, "OnWzdCableWireLibrary", ""},
    {18577, "OnImportElectricalCabData", ""},
    {18578, "OnImportElectricalCompData", ""},
    {38471, "OnOpenCableWireLibrary", ""},
    {38472, "OnOpenComponentLibrary", ""},
    {20551, "OnRouteGuide", ""},
    {59815, "OnSuspendRouteErrors", ""},
    {59816, "OnResumeRouteErrors", ""},
    {25846, "OnReHideAllParts", ""},
    {30820, "OnHighlightFlatRouteComponent", ""},
    {30821, "OnHighlightFlatRouteSegment", ""},
    {31065, "OnMoveCopyFlatRouteSegments", ""},
    {37992, "OnMergeToBundle", ""},
    {37991, "OnConvertToRoute", ""},
    {37993, "OnJoinToBundle", ""},
    {54896, "OnDisplayGuidelines", ""},
    {54879, "OnCloseFilteredGuidelinesDlg", ""},
    {58717, "OnDeleteGuidelines", ""},
    {59459, "OnJunctionPointManipulator", ""},
    {59512, "OnFlipSplineThroughClip", ""},
    {59166, "OnTubeProperties", ""},
    {59298, "OnTubePropertiesEx", ""},
    {44091, "OnElbowAngles", ""},
    {59220, "OnEditSpool", ""},
    {51347, "OnUpdateRibbonCableManipulators", ""},
    {49003, "OnPruneRibbonCableManipulators", ""},
    {49004, "OnShowRibbonCableManipulators", ""},
    {49005, "OnHideRibbonCableManipulators", ""},
    {17689, "OnUpdateRibbonCable", ""},
    {12630, "OnAbortSketchCommandInRoute", ""},
    {5101, "OnEditFixedLengthRoute", ""},
    {5103, "OnUpdateFixedLengthManipulators", ""},
    {32190, "OnDeleteSplice", ""},
    {48173, "OnDeleteRouteAlignments", ""},
    {48541, "OnRemoveWireFromDiscreteBundle", ""},
    {31292, "OnRouteExtendFromSegment", "page 7263 route extend mode 0 auto route 0 keep segment 1"},
};

// Adds nothing to the fixture; it gives the tests here a suite name of their own.
class commandTable : public commandMapFixture {};

// All rows share one document, so what a command leaves open or selected is still there for the
// next row unless the loop puts it back.
TEST_F(commandTable, EveryCommandIdReachesItsOwnHandler) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}});
    editInPlace(doc, "Pipe_1");  // no select-route page in the way
    std::set<unsigned> seen;
    for (const auto& r : kRoutes) {
        SCOPED_TRACE(std::to_string(r.id) + " " + r.command);
        // insert answers false in second when the id is already in the set, so a repeated row is
        // reported under its own trace.
        EXPECT_TRUE(seen.insert(r.id).second) << "id twice in the table";
        // A command before may have left the route (electrical drag and drop)
        // or put its sketch in edit (end on the fly).
        if (doc->getSketchInProgress()) doc->endSketchEdit(0);
        // With the route as edit target, 43802 goes straight to page 7263; with the plant as
        // target it would first ask for a route on page 9683.
        editInPlace(doc, "Pipe_1");
        // Cleared after the sketch edit has ended and the target is set, so lines logged by that
        // preparation are not counted for the command.
        log().clear();
        // post also runs the message loop, so the handler's lines are in the log when the checks
        // below read it.
        post(r.id);
        // For a row with an empty effect, this is the check that some handler took the id.
        EXPECT_FALSE(logged("command not handled " + std::to_string(r.id))) << log().text();
        // Tests the first character, so an empty string goes to the else branch. The wording of an
        // effect can tell close commands apart: 38363 expects "keep segment 0" and 31292 "keep
        // segment 1" on the same page.
        if (*r.effect) EXPECT_EQ(logCount(r.effect), 1) << log().text();
        else EXPECT_EQ(logCount("not built yet"), 0) << log().text();
        // Only its own handler ran.
        EXPECT_EQ(logCount("not built yet"), *r.effect && std::string(r.effect).rfind("not built yet", 0) == 0 ? 1 : 0)
            << log().text();
    }
    // Must change with the table: dropping a row gives 123 and fails here even though each
    // remaining id passes.
    EXPECT_EQ(seen.size(), 124u);
}

// 43803 is one above 43802, the auto-route id, so a map that matched ranges instead of exact ids
// would fail.
TEST_F(commandTable, AnIdOutsideTheTableReachesNoHandler) {
    openPlant({{"Pipe_1", moRoutePiping}});
    log().clear();
    post(43803);
    EXPECT_TRUE(logged("command not handled 43803"));
    EXPECT_EQ(logCount("not built yet"), 0);
}

// Route-editing handlers start with the editing checks: a refused check
// keeps their own work from running.
TEST_F(commandTable, EditingHandlersCheckTheEditedModelFirst) {
    // The route is not edited in place here, so the edit state is changed on the model that is the
    // target right after opening.
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}});
    doc->getEditTargetModel()->setEditState(0);
    // The edit state stays 0 for the whole loop, so each id must be refused on its own; without
    // the clear, the second id would find two message boxes.
    for (unsigned id : {20761u, 20618u, 19492u, 40751u, 59512u, 31292u}) {
        log().clear();
        post(id);
        // The space after the number keeps a longer id that starts with the same digits from
        // matching.
        EXPECT_EQ(logCount("message box 12603 "), 1) << id;
        EXPECT_EQ(logCount("not built yet"), 0) << id;
    }
    // A handler without the checks goes on.
    log().clear();
    // Posted with the edit state still 0, the same condition that refused the six ids above.
    post(20620);
    EXPECT_EQ(logCount("message box 12603 "), 0);
    // Shows that the handler really ran; a missing message box alone would also fit a command that
    // never arrived.
    EXPECT_TRUE(logged("quick tip mode 0x1000000"));
}

// The wizard flag is set on the document and stays set for both posts, so the different results
// come from the handlers alone.
TEST_F(commandTable, WizardHandlersWaitForTheComponentWizard) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}});
    doc->setRouteCompWizDlgActive(1);
    log().clear();
    post(20614);  // rotate through: wizard form
    EXPECT_EQ(logCount("not built yet"), 0);
    // The refusal comes before running commands are aborted, so a command in progress survives it.
    EXPECT_FALSE(logged("running commands aborted"));
    post(20761);  // add fitting: no wizard check
    // The log is not cleared between the two posts. The line was absent just above, so it can only
    // come from 20761.
    EXPECT_TRUE(logged("running commands aborted"));
}

}  // namespace
