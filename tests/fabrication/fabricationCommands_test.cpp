// The isometric-drawing and weld-gap commands, reached through the command map.
#include "commandmap/commandMapFixture.h"
#include "fabrication/rtuiISODrawCmd.h"
#include "fabrication/rtuiWeldGapsCmd.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moRouteType.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDveMessageDlg.h"
#include "ui/uiDveSheet.h"
#include "ui/uiModelFrame.h"
#include "ui/uoSketch.h"

class fabricationCommands : public commandMapFixture {
protected:
    uiAssemblyDoc_c* plant() {
        uiAssemblyDoc_c* doc = openPlant({{"Pipe1", moRoutePiping}, {"Tube1", moRouteTubing}});
        log().clear();
        return doc;
    }
    void sketchInProgress(uiModelDoc_c* doc) { doc->setSketchInProgress(new uoSketch(doc, nullptr, nullptr)); }
    // A route sub-assembly of the plant opened as a document of its own.
    uiModelDoc_c* routeDocument(const std::wstring& name) {
        uiModelDoc_c* doc = open(L"C:\\plant\\routes\\" + name + L".qmlasm");
        EXPECT_TRUE(doc && isRouteAssembly(doc->getModel()));
        return doc;
    }
};

// The drawing goes to the route-function library for a document whose own
// model is a route assembly, unless that route is being edited (23988, the
// command ends, sketch or no sketch). A plant's own model is no route: the
// user picks one first, even with a route of it edited in place.
TEST_F(fabricationCommands, OnlyARouteDocumentNotBeingEditedIsDrawnDirectly) {
    uiAssemblyDoc_c* plantDoc = plant();
    uiModelDoc_c* pipe = routeDocument(L"Pipe1");
    uiModelDoc_c* tube = routeDocument(L"Tube1");
    editInPlace(plantDoc, "Pipe1");
    struct row_s {
        const char* what;
        uiModelDoc_c* doc;
        int mode, edited, answer;
        const char* seen;
    } const rows[] = {
        {"pipe route", pipe, rtuiISODrawCmd_c::modePiping, 0, 1, "conduvia IConduvia::LaunchPipingIsoMetricDrawing"},
        {"tube route", tube, rtuiISODrawCmd_c::modeTubing, 0, 1, "conduvia IConduvia::LaunchTubingIsoMetricDrawing"},
        {"edited pipe route", pipe, rtuiISODrawCmd_c::modePiping, 1, 0, "message box 23988 style 0x30"},
        {"plant with an edited route", plantDoc, rtuiISODrawCmd_c::modePiping, 0, 1, "command sent 58288"},
    };
    for (const row_s& r : rows) {
        SCOPED_TRACE(r.what);
        log().clear();
        pipe->getModel()->setEditedInPlace(r.edited);
        auto* cmd = new rtuiISODrawCmd_c(r.doc, r.mode);
        EXPECT_EQ(cmd->run(), r.answer);
        EXPECT_EQ(logCount(r.seen), 1) << log().text();
        EXPECT_EQ(logCount("conduvia IConduvia::Launch"), r.doc == plantDoc || r.edited ? 0 : 1);
        EXPECT_EQ(logCount("message box"), r.edited ? 1 : 0);
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    }
}

// A mode that is neither piping nor tubing draws nothing and sends
// nothing, on a route or on a plant; a command with no document, or on a
// plant with no active view, has no view to send to. Each still answers 1:
// nothing went wrong.
TEST_F(fabricationCommands, AnotherModeOrNoDocumentDrawsAndSendsNothing) {
    uiAssemblyDoc_c* plantDoc = plant();
    uiModelDoc_c* pipe = routeDocument(L"Pipe1");
    struct row_s {
        const char* what;
        uiModelDoc_c* doc;
        int mode;
        int noActiveView = 0;
    } const rows[] = {
        {"route, mode 3", pipe, 3},
        {"plant, mode 0", plantDoc, 0},
        {"no document, piping", nullptr, rtuiISODrawCmd_c::modePiping},
        {"no document, tubing", nullptr, rtuiISODrawCmd_c::modeTubing},
        {"plant without an active view, piping", plantDoc, rtuiISODrawCmd_c::modePiping, 1},
    };
    for (const row_s& r : rows) {
        SCOPED_TRACE(r.what);
        log().clear();
        ui_SetNoActiveView(r.doc, r.noActiveView);
        auto* cmd = new rtuiISODrawCmd_c(r.doc, r.mode);
        EXPECT_EQ(cmd->run(), 1);
        ui_SetNoActiveView(r.doc, 0);
        EXPECT_EQ(logCount("command sent"), 0) << log().text();
        EXPECT_EQ(logCount("conduvia IConduvia::Launch"), 0);
        EXPECT_EQ(logCount("message box"), 0);
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
    }
}

// Before the edited route is drawn its spool folders are brought in step:
// a part filed in a spool carries that spool's name into the drawing.
TEST_F(fabricationCommands, DirectDrawingBringsTheSpoolFoldersInStepFirst) {
    plant();
    uiModelDoc_c* doc = routeDocument(L"Pipe1");
    auto* pipe = static_cast<moRouteAssembly_c*>(doc->getModel());
    auto* part = new moComponent_c(CString(L"Elbow1"), CString(L"C:\\plant\\elbow.qmlprt"));
    pipe->addComponent(part);
    auto* spool = new moRoutingSpoolFolder_c(CString(L"Spool-1"));
    pipe->addFeatureFolder(spool);
    spool->moveToEndTag(part);
    part->setSpoolReference(CString(L"Spool-0"));
    post(58284);
    EXPECT_EQ(part->getSpoolReference(), CString(L"Spool-1"));
    EXPECT_TRUE(inOrder({"spool folder Spool-1 updated", "conduvia IConduvia::LaunchPipingIsoMetricDrawing object"}));
}

// The route-selecting command goes to the active view's window, whose
// document hands it to the route command map.
TEST_F(fabricationCommands, WithoutAnEditedRouteTheUserPicksOneFirst) {
    plant();
    post(10833);
    EXPECT_TRUE(inOrder({"command started rtuiISODrawCmd_c", "command sent 10834", "view command 10834",
                         "page opened 9683 qmlroutingdve with closure"}));
    EXPECT_EQ(logCount("conduvia IConduvia::Launch"), 0);
}

// A plant whose route sketch is edited: the direct command goes through the
// route-selecting variant, which gives 23988 once and ends the command;
// no page, no drawing.
TEST_F(fabricationCommands, NoDrawingWhileTheRouteSketchIsEdited) {
    uiAssemblyDoc_c* doc = plant();
    editInPlace(doc, "Pipe1");
    sketchInProgress(doc);
    post(58284);
    EXPECT_EQ(logCount("message box 23988 style 0x30 answered 1: The route sketch is being edited"), 1) << log().text();
    EXPECT_EQ(logCount("conduvia IConduvia::Launch"), 0);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    post(58288);
    EXPECT_EQ(logCount("message box 23988"), 2);
    EXPECT_EQ(logCount("page opened"), 0);
}

TEST_F(fabricationCommands, EscapeDismissesThePageBeforeTheCommandEnds) {
    plant();
    uiModelDoc_c* doc = routeDocument(L"Pipe1");
    answerPage(43827, pageAnswer_s::stay);
    dlgLoader_c loader(43827, L"qmlroutingdve", doc, new dlgClosure_c);
    auto* cmd = new rtuiISODrawCmd_c(doc, rtuiISODrawCmd_c::modePiping);
    ASSERT_EQ(cmd->run(), 1);
    EXPECT_EQ(uiCommandManager_c::get().onKeyDown(VK_ESCAPE, 1, 0), 1);
    EXPECT_TRUE(inOrder({"page closed 43827 cancel", "command aborted rtuiISODrawCmd_c"}));
    EXPECT_EQ(logCount("command aborted rtuiISODrawCmd_c"), 1);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
}

// Escape handed to the command itself (not through the host's key
// handling) ends it too, once.
TEST_F(fabricationCommands, EscapeAbortsTheDrawingCommandItself) {
    plant();
    uiModelDoc_c* doc = routeDocument(L"Pipe1");
    auto* cmd = new rtuiISODrawCmd_c(doc, rtuiISODrawCmd_c::modePiping);
    ASSERT_EQ(cmd->run(), 1);
    ASSERT_EQ(uiCommandManager_c::get().getRunningCommand(), cmd);
    EXPECT_EQ(cmd->abortCommandWithESC(), 1);
    EXPECT_EQ(logCount("command aborted rtuiISODrawCmd_c"), 1);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
}

TEST_F(fabricationCommands, TheWeldGapPageClosesOnceWhenTheCommandIsAborted) {
    uiAssemblyDoc_c* doc = plant();
    editInPlace(doc, "Pipe1");
    sketchInProgress(doc);
    answerPage(43827, pageAnswer_s::stay);
    post(58694);
    EXPECT_TRUE(logged("page 43827 shows the weld gaps of plant")) << log().text();
    auto* cmd = uiCommandManager_c::get().getRunningCommand();
    ASSERT_NE(cmd, nullptr);
    ASSERT_TRUE(cmd->IsKindOf(RUNTIME_CLASS(rtuiWeldGapsCmd_c)));
    ASSERT_NE(static_cast<rtuiWeldGapsCmd_c*>(cmd)->getPage(), nullptr);
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
    EXPECT_EQ(logCount("page closed 43827"), 1);
    EXPECT_EQ(logCount("manipulators cleared"), 1);
    EXPECT_EQ(logCount("command aborted rtuiWeldGapsCmd_c"), 1);
}

TEST_F(fabricationCommands, ClosingTheWeldGapPageEndsTheCommandWithoutClosingItTwice) {
    uiAssemblyDoc_c* doc = plant();
    editInPlace(doc, "Pipe1");
    sketchInProgress(doc);
    answerPage(43827, pageAnswer_s::stay);
    post(58694);
    ASSERT_NE(pageUp(doc), nullptr);
    pageUp(doc)->close(PAGE_IDOK);
    pump();
    EXPECT_EQ(logCount("page closed 43827"), 1);
    EXPECT_EQ(logCount("manipulators cleared"), 0);
    EXPECT_EQ(logCount("command aborted rtuiWeldGapsCmd_c"), 1);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
}

// A message page up (one that only says what to do next) holds the weld
// gaps back as the auto-route page does.
TEST_F(fabricationCommands, WeldGapsWaitForAMessagePage) {
    uiAssemblyDoc_c* doc = plant();
    editInPlace(doc, "Pipe1");
    sketchInProgress(doc);
    ASSERT_NE(uiDveSheet_c::getNewSheet(doc, new uiDveMessageDlg_c(doc, 12603, 0, 0, nullptr, 0), nullptr, 0, 1),
              nullptr);
    post(58694);
    EXPECT_EQ(logCount("message box 58920 style 0x30"), 1);
    EXPECT_EQ(logCount("page opened 43827"), 0);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
}

TEST_F(fabricationCommands, WeldGapsWaitForTheSlopePageAndNeedASketch) {
    uiAssemblyDoc_c* doc = plant();
    editInPlace(doc, "Pipe1");
    post(58694);
    EXPECT_EQ(logCount("page opened 43827"), 0);  // no sketch in progress
    sketchInProgress(doc);
    answerPage(6862, pageAnswer_s::stay);
    dlgLoader_c slope(6862, L"qmlroutingdve", doc, new dlgClosure_c);
    post(58694);
    EXPECT_EQ(logCount("message box 58920 style 0x30"), 1);
    EXPECT_EQ(logCount("page opened 43827"), 0);
}
