// A connection point of a placed component made an in-line fitting of the
// route.
#include "app/CAmApp.h"
#include "app/hostServices.h"
#include "app/messageBox.h"
#include "app/uiDropObject.h"
#include "app/uiEnvironment.h"
#include "elbows/elbowFixture.h"
#include "model/moFeature.h"
#include "routing/moFromToEntry.h"
#include "ui/CFileDialogEx.h"
#include "ui/uiBaseCommand.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiModelDoc.h"
#include "ui/uiNotifyObject.h"
#include "ui/uoSelSketchPoint.h"
#include "win/files.h"
#include "win/messageQueue.h"

#include <memory>

namespace {
class fittingsAtPoints : public elbowFixture {
public:
    // A from-to list that names other components keeps the connection-point
    // adder from taking the point, so the fitting is made here.
    void routeForOthers() {
        moFromToEntry_s e;
        e.refName[0] = CString(L"Other");
        e.refName[1] = CString(L"Another");
        e.cpointName[0] = e.cpointName[1] = CString(L"C1");
        route->setFromToList({e});
    }
    int olets() const {
        int n = 0;
        for (int i = 0; i < fittingCount(); ++i)
            if (route->getSkConArray().GetAt(i)->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c))) ++n;
        return n;
    }
};
}  // namespace

// The route owns the olet's record; nothing is left without an owner.
TEST_F(fittingsAtPoints, oletGetsItsOletReferenceOwnedByTheRoute) {
    openRoute(0.05, 0.1);
    routeForOthers();
    line(point(-0.5, 0, 0), point(0.5, 0, 0));
    moComponent_c* olet =
        place("O1", libraryPart("olets/weldolet NPS 1 on NPS 2 STD.qmlprt"), {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    moConnectionPoint_c* cp = olet->getModel(0)->getConnectionPoints().front();
    EXPECT_EQ(doc->addInLineFittingAtCPoint(olet, cp, 1, 0, 0), 1);
    EXPECT_EQ(olets(), 1);
    EXPECT_EQ(fittingCount(), 1);
    EXPECT_EQ(static_cast<moFabRouteCompFactory_c*>(route->getSkConArray().GetAt(0))->getComponent(), olet);
}

// A sketch point already at the connection point is the fitting's point; a
// second call makes no second point and no second record.
TEST_F(fittingsAtPoints, sketchPointIsReusedNeverDuplicated) {
    writeFlange();
    openRoute(0.05, 0.1);
    routeForOthers();
    point(0.05, 0, 0);
    moComponent_c* flange = place("F1", L"C:\\plant\\flange.qmlprt", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    moConnectionPoint_c* cp = flange->getModel(0)->getConnectionPoints().front();
    const int points = liveCount(sgEntHandle::typePoint);
    const int redraws = uiDocDrawMan_c::of(top)->viewRedraws();
    EXPECT_EQ(doc->addInLineFittingAtCPoint(flange, cp, 1, 0, 0), 1);
    EXPECT_EQ(liveCount(sgEntHandle::typePoint), points + 1);  // the stub's free end only
    EXPECT_EQ(uiDocDrawMan_c::of(top)->viewRedraws(), redraws + 1);
    EXPECT_EQ(segmentsAt(0.05, 0, 0, sgEntHandle::typeLine).size(), 1u);
    const int records = fittingCount();
    EXPECT_EQ(records, 1);
    doc->addInLineFittingAtCPoint(flange, cp, 1, 0, 0);
    EXPECT_EQ(liveCount(sgEntHandle::typePoint), points + 1);
    EXPECT_EQ(fittingCount(), records);
}

// A flange whose references into another assembly's context broke is made
// whole again when it joins the route as a fitting; another flange's stay
// broken.
TEST_F(fittingsAtPoints, aFittingJoiningTheRouteHasItsBrokenContextRepaired) {
    writeFlange();
    openRoute(0.05, 0.1);
    routeForOthers();
    moComponent_c* flange = place("F1", L"C:\\plant\\flange.qmlprt", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    moComponent_c* other = place("F2", L"C:\\plant\\flange.qmlprt", {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    moFeature_c::setExternalContextBroken(flange, true);
    moFeature_c::setExternalContextBroken(other, true);
    EXPECT_EQ(doc->addInLineFittingAtCPoint(flange, flange->getModel(0)->getConnectionPoints().front(), 1, 0, 0), 1);
    EXPECT_EQ(fittingCount(), 1);
    EXPECT_FALSE(moFeature_c::isExternalContextBroken(flange));
    EXPECT_TRUE(moFeature_c::isExternalContextBroken(other));
    EXPECT_TRUE(logged("external context fixed F1"));
    moFeature_c::setExternalContextBroken(other, false);
}

namespace {
class addFittingAtPoint : public fittingsAtPoints {
public:
    // The route's line from (-0.5, 0, 0) through a point at the origin to
    // (0.5, 0, 0), and the gate valve of the library under C:\plant.
    void routeWithMiddlePoint() {
        openRoute(0.05, 0.1);
        const int mid = point(0, 0, 0);
        line(point(-0.5, 0, 0), mid);
        line(mid, point(0.5, 0, 0));
        valve = libraryPart("valves/gate valve NPS 2 class 150 BW.qmlprt");
    }
    void pickOrigin() {
        int index = -1;
        ASSERT_TRUE(sketch->pointExists(mgPoint_c(0, 0, 0), &index));
        uoSelSketchPoint_c picked(sgPointHandle(sketch, index), top->activeBrepView());
        doc->addFittingAtSketchPoint(&picked);
    }
    std::wstring valve;
};
}  // namespace

TEST_F(addFittingAtPoint, pointWithAFittingShowsItsNameAndOpensNoDialog) {
    routeWithMiddlePoint();
    ASSERT_EQ(drop("V1", valve, 0, 0, 0), 1) << lastWhy;
    pickOrigin();
    EXPECT_EQ(logCount("message box 12653 style 0x10"), 1);
    EXPECT_EQ(logCount("file dialog"), 0);
}

// A cancelled dialog drops nothing and keeps the last file chosen as the
// next dialog's start.
TEST_F(addFittingAtPoint, cancelledDialogKeepsTheLastFile) {
    routeWithMiddlePoint();
    writeFile(L"C:\\plant\\notapart.qmlasm", R"({"type":"assembly"})");
    CFileDialogEx::queueChoice(CString(L"C:\\plant\\notapart.qmlasm"));
    pickOrigin();
    CFileDialogEx::queueChoice(CString());
    pickOrigin();
    CFileDialogEx::queueChoice(CString());
    pickOrigin();
    EXPECT_EQ(logCount("file dropped in view"), 0);
    const std::string library = toUtf8(uiEnvironment_c::get()->getRouteLibPath(0).str());
    EXPECT_EQ(logCount("browse dialog open " + library + " notapart cancelled"), 2);
}

TEST_F(addFittingAtPoint, fileOpenUnderAnotherPathAnsweredNoDropsNothing) {
    routeWithMiddlePoint();
    std::string bytes;
    ASSERT_TRUE(readFileBytes(valve, bytes));
    writeFile(L"C:\\other\\gate valve NPS 2 class 150 BW.qmlprt", bytes);
    ASSERT_NE(open(L"C:\\other\\gate valve NPS 2 class 150 BW.qmlprt"), nullptr);
    CFileDialogEx::queueChoice(CString(valve));
    messageBoxResponder_c::get().queueAnswer(IDNO);
    pickOrigin();
    EXPECT_EQ(messageBoxResponder_c::get().pending(), 0u);  // the question took the No
    EXPECT_EQ(logCount("file dropped in view"), 0);
}

// Tab shows the valve's other way round, Enter commits it to the route.
TEST_F(addFittingAtPoint, valveIsOrientedWithTabAndCommittedWithEnter) {
    routeWithMiddlePoint();
    CFileDialogEx::queueChoice(CString(valve));
    pickOrigin();
    EXPECT_TRUE(logged("file dropped in view " + std::string(valve.begin(), valve.end())));
    EXPECT_TRUE(logged("fitting orientation 1 of 2"));
    uiBaseCommand_c* cmd = uiCommandManager_c::get().getRunningCommand();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->getCommandState(), uiBaseCommand_c::kHostStateAlternatives);
    EXPECT_EQ(uiCommandManager_c::get().onKeyDown(VK_TAB, 1, 0), 1);
    EXPECT_TRUE(logged("fitting orientation 2 of 2"));
    EXPECT_EQ(uiCommandManager_c::get().onKeyDown(VK_RETURN, 1, 0), 1);
    EXPECT_TRUE(logged("fitting dropped answered 0"));
    EXPECT_EQ(fittingCount(), 1);
    EXPECT_EQ(uiDropObject_c::get(), nullptr);
    // A committed drop leaves its notification to the host.
    EXPECT_EQ(top->getNotificationObject()->isPending(uiNotifyFileDropped), 1);
}

// The part must offer a connection point per route segment at the point,
// construction lines not counted: a valve fits where two segments meet,
// not where three do.
TEST_F(addFittingAtPoint, routeDataOfThePointCountsItsRouteSegments) {
    routeWithMiddlePoint();
    int mid = -1;
    ASSERT_TRUE(sketch->pointExists(mgPoint_c(0, 0, 0), &mid));
    const int guide = sketch->addLine(mid, point(0, 0, 0.3), 1);
    suDynamicArray<sgEntHandle> segs;
    EXPECT_EQ(route->getSketchPointData(sgPointHandle(sketch, mid), &segs), 2);
    ASSERT_EQ(segs.count(), 2);
    for (const sgEntHandle& s : segs) EXPECT_NE(s.getIndex(), guide);
    line(mid, point(0, 0.5, 0));
    EXPECT_EQ(route->getSketchPointData(sgPointHandle(sketch, mid), &segs), 3);
    EXPECT_EQ(segs.count(), 3);
    EXPECT_EQ(route->getSketchPointData(sgPointHandle(sketch, point(0.2, 0.2, 0)), &segs), 0);
    EXPECT_EQ(segs.count(), 0);
}

// A valve dropped where three segments meet does not fit: it is taken back
// and what the drop raised is marked handled, bit 1 with bit 10 whichever
// was pending; another pending notification is left to the host.
TEST_F(addFittingAtPoint, partThatDoesNotFitIsTakenBackWithItsNotificationsHandled) {
    routeWithMiddlePoint();
    int mid = -1;
    ASSERT_TRUE(sketch->pointExists(mgPoint_c(0, 0, 0), &mid));
    line(mid, point(0, 0.5, 0));
    uiNotifyObject_c* notes = top->getNotificationObject();
    const struct {
        int raised;       // pending before the pick, -1 none
        const char* log;  // what the pick marked handled
    } cases[] = {{-1, "notifications handled 1"},
                 {uiNotifyRebuildPending, "notifications handled 1 10"},
                 {3, "notifications handled 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raised);
        hostLog_c::get().clear();
        if (c.raised >= 0) notes->raise(c.raised);
        CFileDialogEx::queueChoice(CString(valve));
        pickOrigin();
        EXPECT_EQ(logCount("message box 12637 style 0x30"), 1);
        EXPECT_EQ(logCount("drop closed"), 1);
        EXPECT_EQ(uiDropObject_c::get(), nullptr);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        EXPECT_EQ(notes->isPending(uiNotifyFileDropped), 0);
        EXPECT_EQ(notes->isPending(uiNotifyRebuildPending), 0);
        EXPECT_TRUE(logged(c.log));
    }
    EXPECT_EQ(notes->isPending(3), 1);
    EXPECT_EQ(fittingCount(), 0);
}

// In the cloud-connected mode the route file record chooses the part: a
// cancelled cloud prompt drops nothing; offline, the component file dialog
// chooses again.
TEST_F(addFittingAtPoint, cloudModeChoosesThroughTheRouteFileRecord) {
    routeWithMiddlePoint();
    QMXFenwaldMgr_c* cloud = QMXFenwaldMgr_c::get();
    cloud->setOn(1);
    CFileDialogEx::queueChoice(CString());
    pickOrigin();
    EXPECT_EQ(logCount("cloud file prompt 12322"), 1);
    EXPECT_EQ(logCount("browse dialog open"), 0);
    EXPECT_EQ(logCount("file dropped in view"), 0);
    CFileDialogEx::queueChoice(CString(valve));
    pickOrigin();
    EXPECT_EQ(logCount("cloud file prompt 12322"), 2);
    EXPECT_TRUE(logged("file dropped in view " + toUtf8(valve)));
    EXPECT_TRUE(logged("fitting orientation 1 of 2"));
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);

    cloud->m_offline = 1;
    CFileDialogEx::queueChoice(CString());
    pickOrigin();
    EXPECT_EQ(logCount("cloud file prompt 12322"), 2);
    EXPECT_EQ(logCount("browse dialog open"), 1);
    cloud->setOn(0);
    cloud->m_offline = 0;
}

// The part template answers whether the chosen file is open: its answer
// leaves the route's document active, and the valve open from another
// folder is dropped as its document holds it. Both switches are back as
// they were on every way out.
TEST_F(addFittingAtPoint, openPartIsDroppedAsItsDocumentHoldsItWithoutLeavingTheRoute) {
    routeWithMiddlePoint();
    std::string bytes;
    ASSERT_TRUE(readFileBytes(valve, bytes));
    const std::wstring other = L"C:\\other\\gate valve NPS 2 class 150 BW.qmlprt";
    writeFile(other, bytes);
    uiModelDoc_c* openValve = open(other);
    ASSERT_NE(openValve, nullptr);
    openValve->getModel()->setCustomProperty(CString(L"Unsaved"), CString(L"yes"));
    am_GetApp()->activateDocument(top);
    uiDocTemplate_c* parts = am_GetApp()->partDocTemplate();
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CFileDialogEx::queueChoice(CString(valve));
        messageBoxResponder_c::get().queueAnswer(answer);
        pickOrigin();
        EXPECT_EQ(am_GetApp()->activeRecipeDoc(), top);
        EXPECT_EQ(parts->getActivateOnMatch(), 1);
        EXPECT_EQ(parts->getDropsTakeOpenDocument(), 0);
    }
    EXPECT_EQ(logCount("message box 0 style 0x24 answered"), 2);  // 12824, formatted
    EXPECT_EQ(logCount("file dropped in view"), 1);
    EXPECT_TRUE(logged("drop takes the open document " + toUtf8(other)));
    ASSERT_NE(uiDropObject_c::get(), nullptr);
    CString unsaved;
    EXPECT_EQ(uiDropObject_c::get()->getDroppedModel()->getCustomProperty(CString(L"Unsaved"), &unsaved), 1);
    EXPECT_EQ(unsaved, CString(L"yes"));
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    // Outside the fitting adder the template activates what it finds, and a
    // drop reads the file.
    EXPECT_EQ(parts->matchOpenDocument(CString(valve)), openValve);
    EXPECT_EQ(am_GetApp()->activeRecipeDoc(), openValve);
}

// The route line is split at each connection point on it; a point listed
// twice is handled once; an empty list changes nothing.
TEST_F(fittingsAtPoints, connectionPointsOnALineSplitItOnce) {
    openRoute(0.05, 0.1);
    sgLineHandle run(sketch, line(point(-1, 0, 0), point(1, 0, 0)));
    moComponent_c* valve =
        place("V1", libraryPart("valves/gate valve NPS 2 class 150 BW.qmlprt"), {0, 0, -1}, {0, 1, 0}, {0, 0, 0});
    const std::string before = sketchText();
    std::vector<moConnectionPoint_c*> none;
    doc->iAddInLineFittingAtPoint(valve, &none, &run);
    EXPECT_EQ(sketchText(), before);
    moConnectionPoint_c* c1 = valve->getModel(0)->getConnectionPoints().front();
    std::vector<moConnectionPoint_c*> twice{c1, c1};
    doc->iAddInLineFittingAtPoint(valve, &twice, &run);
    EXPECT_EQ(liveCount(sgEntHandle::typeLine), 2);
    EXPECT_EQ(fittingCount(), 1);
}

namespace {
class ductLine : public fittingsAtPoints {
public:
    moComponent_c* flangeAtOrigin() {
        writeFlange();
        moComponent_c* f = place("F1", L"C:\\plant\\flange.qmlprt", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
        cp = f->getModel(0)->getConnectionPoints().front();
        return f;
    }
    moConnectionPoint_c* cp = nullptr;
};
}  // namespace

// Nothing at the connection point: a stub of the route's stub length (raised
// past bend radius plus diameter) is drawn from it, and the fitting sits at
// its start.
TEST_F(ductLine, stubIsDrawnWhereNoLineWaits) {
    openRoute(0.02, 0.03);
    route->setRouteValues(0.02, 0.03, 0.0204);
    moComponent_c* flange = flangeAtOrigin();
    const int points = liveCount(sgEntHandle::typePoint), lines = liveCount(sgEntHandle::typeLine);
    doc->addInLineFittingOnDuctLine(flange, cp, 0.02, 1, 0);
    EXPECT_EQ(liveCount(sgEntHandle::typePoint), points + 2);
    EXPECT_EQ(liveCount(sgEntHandle::typeLine), lines + 1);
    EXPECT_EQ(segmentsAt(0.05, 0, 0, sgEntHandle::typeLine).size(), 1u);
    EXPECT_EQ(segmentsAt(0.101, 0, 0, sgEntHandle::typeLine).size(), 1u);  // 0.0504 rounds up to 0.051
    ASSERT_EQ(fittingCount(), 1);
    std::unique_ptr<sgPointHandle> at(fitting()->getSketchPoint());
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(at->getPoint().isSame(mgPoint_c(0.05, 0, 0), 1e-9));
    EXPECT_EQ(fitting()->getComponent(), flange);
    EXPECT_EQ(fitting()->getSketchConstrainingPoint(), cp);
}

// A route line already at the connection point stands for the stub: nothing
// is drawn, and a second hand-over makes no second record.
TEST_F(ductLine, lineAtThePointIsReused) {
    openRoute(0.05, 0.1);
    line(point(-0.5, 0, 0), point(0.05, 0, 0));
    moComponent_c* flange = flangeAtOrigin();
    const int points = liveCount(sgEntHandle::typePoint), lines = liveCount(sgEntHandle::typeLine);
    doc->addInLineFittingOnDuctLine(flange, cp, 0.02, 0, 0);
    doc->addInLineFittingOnDuctLine(flange, cp, 0.02, 1, 0);
    EXPECT_EQ(liveCount(sgEntHandle::typePoint), points);
    EXPECT_EQ(liveCount(sgEntHandle::typeLine), lines);
    ASSERT_EQ(fittingCount(), 1);
    std::unique_ptr<sgPointHandle> at(fitting()->getSketchPoint());
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(at->getPoint().isSame(mgPoint_c(0.05, 0, 0), 1e-9));
}
