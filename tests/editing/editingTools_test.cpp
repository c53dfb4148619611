// Realigning and orienting in-line fittings, the repair command's steps,
// the fixed-length callouts, the junction triad, the rules display of a
// dropped component and the align-with-sketch dialog's messages.
#include "app/CAmApp.h"
#include "app/uiDropObject.h"
#include "editing/junctionSplineTangents.h"
#include "editing/routingXmlRulesDisplaycmd.h"
#include "editing/rtuAlignWithSketchDlg.h"
#include "editing/rtuiChangeRouteCmd.h"
#include "editing/rtuiRepairRouteCmd.h"
#include "editing/rtuiRepairRouteMessageDve.h"
#include "editing/rtuiRouteFabFittingAdderCmd.h"
#include "editing/uiRouteFabRealignCmd.h"
#include "editing/uiRouteFabRealignMode.h"
#include "editing/uiRtLengthManipulatorProxy.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "editing/uoRouteJunctionPtManipulator.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moLengthUnit.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRefWrapper.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRoutingResourceTranslator.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/gcCurve.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "support/hostFixture.h"
#include "support/routeFixture.h"
#include "ui/dlgLoader.h"
#include "ui/gfxTGOFixedLengthArrow.h"
#include "ui/su_CDialog.h"
#include "ui/uiBaseView.h"
#include "ui/uiBlockMan.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRedoList.h"
#include "ui/uiRoutingDropAligner.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchAligner.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"
#include "win/suKeyState.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using Quellmarin::Routing::Errors::ADisplayError;
using Quellmarin::Routing::Errors::RotateAReducerError;
using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
constexpr double kPi = 3.14159265358979323846;

class editingToolsTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRoutePiping);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
        doc->setMoFabricatedRoute(route());
    }
    void TearDown() override {
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
        doc.reset();
        routeFixture::TearDown();
    }
    // A junction at the origin with route lines to +X, -X and +Y.
    int tee(double x = 0.0, double y = 0.0) {
        const int j = point(x, y, 0);
        line(j, point(x + 1, y, 0));
        line(point(x - 1, y, 0), j);
        line(j, point(x, y + 1, 0));
        return j;
    }
    // An in-line fitting at the point whose part has two connection points
    // along X and its route point at its origin.
    moFabRouteInLineFittingRef_c* twoEnded(int at) {
        moFabRouteInLineFittingRef_c* f = inLineFitting(at, L"C:\\plant\\reducer.qmlprt");
        moModel_c* part = f->getComponent()->getModel(0);
        part->addConnectionPoint(
            new moConnectionPoint_c(L"C1", mgPoint_c(0.05, 0, 0), mgUnitVector_c(1, 0, 0), 0.0889, 2));
        part->addConnectionPoint(
            new moConnectionPoint_c(L"C2", mgPoint_c(-0.05, 0, 0), mgUnitVector_c(-1, 0, 0), 0.0603, 2));
        part->addRoutePoint(new moRoutePoint_c(L"RP1", mgPoint_c()));
        return f;
    }
    // One connection point along X, the route point at the origin: one
    // transform per route line at its point.
    moFabRouteInLineFittingRef_c* oneEnded(int at) {
        moFabRouteInLineFittingRef_c* f = inLineFitting(at, L"C:\\plant\\cap.qmlprt");
        moModel_c* part = f->getComponent()->getModel(0);
        part->addConnectionPoint(
            new moConnectionPoint_c(L"C1", mgPoint_c(0.05, 0, 0), mgUnitVector_c(1, 0, 0), 0.0603, 2));
        part->addRoutePoint(new moRoutePoint_c(L"RP1", mgPoint_c()));
        return f;
    }
    rtErrorManager* errors() { return static_cast<rtErrorManager*>(route()->getRouteErrorManager()); }
    std::unique_ptr<uiRouteFab_c> doc;
};
}  // namespace

// Tab and Shift+Tab wrap around the aligner's transforms; a fitting lying
// in none of them starts at the first.
TEST_F(editingToolsTest, RealignCyclesThroughTheSnapTransforms) {
    const int j = tee();
    moFabRouteInLineFittingRef_c* fitting = oneEnded(j);
    moComponent_c* comp = fitting->getComponent();
    const uiRoutingDropAligner_c aligner(comp->getModel(0), sgPointHandle(sketch(), j));
    ASSERT_EQ(aligner.getOrientationCount(), 3);
    struct case_s {
        const char* what;
        int start;  // the transform the fitting lies in, -1 none
        bool shift;
        std::vector<int> expected;  // index after construction, then after each key
    } cases[] = {
        {"Tab from 2", 2, false, {2, 0, 1, 2, 0}},
        {"Shift+Tab from 0", 0, true, {0, 2, 1}},
        {"none equal", -1, false, {0, 1}},
    };
    top()->activeBrepView();
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        comp->setTransform(c.start < 0 ? mgXform_c::translation(mgVector_c(0, 0, 3)) : aligner.getOrientation(c.start));
        auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
        ASSERT_EQ(cmd->endedAtConstruction(), 0);
        ASSERT_EQ(cmd->run(), 1);
        EXPECT_EQ(cmd->getCommandState(), uiBaseCommand_c::kHostStateAlternatives);
        EXPECT_EQ(cmd->getCurrentOrientation(), c.expected[0]);
        EXPECT_TRUE(comp->getTransform().equals(aligner.getOrientation(c.expected[0]), 1e-9));
        suKeyHeld_c shift(c.shift ? VK_SHIFT : 0);
        for (size_t k = 1; k < c.expected.size(); ++k) {
            uiCommandManager_c::get().onKeyDown(VK_TAB, 1, 0);
            EXPECT_EQ(cmd->getCurrentOrientation(), c.expected[k]) << "key " << k;
        }
        cmd->abort();
    }
    EXPECT_TRUE(logged("status prompt " + toUtf8(ut_FormatString1(12751, CString(L"3")).str())));
}

// Each turn the realignment shows gives the fitting the alignment of that
// turn: the route line at its point that its alignment axis now runs
// along. A part without such an axis keeps none.
TEST_F(editingToolsTest, ARealignedFittingIsAlignedWithTheLineItsAxisNowRunsAlong) {
    const int j = tee();
    moFabRouteInLineFittingRef_c* fitting = oneEnded(j);
    moComponent_c* comp = fitting->getComponent();
    top()->activeBrepView();
    for (const bool withAxis : {false, true}) {
        SCOPED_TRACE(withAxis ? "alignment axis along the part's X" : "no alignment axis");
        if (withAxis) comp->getModel(0)->addRefAxis(new moRefAxis_c(L"Alignment1", mgPoint_c(), mgPoint_c(1, 0, 0)));
        const sgLineHandle droppedOn(sketch(), 0);
        fitting->setAlignmentLine(droppedOn);
        auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
        ASSERT_EQ(cmd->run(), 1);
        for (int k = 0; k < 3; ++k) {
            uiCommandManager_c::get().onKeyDown(VK_TAB, 1, 0);
            SCOPED_TRACE(cmd->getCurrentOrientation());
            const sgLineHandle& aligned = fitting->getAlignmentLine();
            if (!withAxis) {
                EXPECT_FALSE(aligned.isValid());
                continue;
            }
            ASSERT_TRUE(aligned.isValid());
            const mgVector_c axis = comp->getTransform().transform(mgVector_c(1, 0, 0));
            EXPECT_TRUE((aligned.getEndPoint() - aligned.getStartPoint()).isParallelTo(axis));
            EXPECT_TRUE(aligned.getStartPointHandle().getIndex() == j || aligned.getEndPointHandle().getIndex() == j);
        }
        uiCommandManager_c::get().onKeyDown(VK_RETURN, 1, 0);
        ASSERT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        // Kept with the turn chosen.
        EXPECT_EQ(fitting->getAlignmentLine().isValid() != 0, withAxis);
    }
}

// The realignment the route document starts runs until a key or pick ends
// it, unless the fitting says it is done as soon as it starts.
TEST_F(editingToolsTest, AFittingDoneAtOnceEndsItsRealignmentAsItStarts) {
    moFabRouteInLineFittingRef_c* fitting = oneEnded(tee());
    top()->activeBrepView();
    for (const int atOnce : {0, 1}) {
        SCOPED_TRACE(atOnce);
        log().clear();
        fitting->setRealignDoneAtOnce(atOnce);
        doc->doRealignFittings(fitting->getComponent());
        ASSERT_EQ(logCount("command started uiRouteFabRealignCmd_c"), 1) << log().text();
        EXPECT_EQ(logCount("command done uiRouteFabRealignCmd_c"), atOnce);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand() != nullptr, atOnce == 0);
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    }
}

// Keeping an odd transform records a rotated-reducer error at the point;
// keeping an even one takes the point's errors away. The right button steps
// like Tab and the left button keeps the one on show.
TEST_F(editingToolsTest, RealignRecordsTheRotatedReducerOfAnOddTransform) {
    const int j = tee();
    moFabRouteInLineFittingRef_c* fitting = twoEnded(j);
    // The reducer's two lines (+X, -X) carry its two sizes; the branch its own.
    moBaseRouteProperty_c* large = lineProperty(0, 1, 0.0889, 0.1);
    moBaseRouteProperty_c* small = lineProperty(1, 2, 0.0603, 0.1);
    moBaseRouteProperty_c* branch = lineProperty(2, 3, 0.0483, 0.1);
    top()->activeBrepView();
    auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
    cmd->run();
    ASSERT_EQ(cmd->getCurrentOrientation(), 0);
    ASSERT_EQ(cmd->getOrientationCount(), 4);
    cmd->getMode()->onRButtonDown(nullptr, 0, 0);
    EXPECT_EQ(logCount("realign orientation 1 of 4"), 1);
    cmd->getMode()->onLButtonDown(nullptr, 0, 0);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    EXPECT_EQ(errors()->getErrorCount(), 1);
    EXPECT_EQ(logCount("route properties realigned Fitting-"), 1);
    // Turned round: each of its lines takes the size of the end it now meets.
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    const sgEntHandle plusX(sketch(), 0, sgEntHandle::typeLine), minusX(sketch(), 1, sgEntHandle::typeLine),
        plusY(sketch(), 2, sgEntHandle::typeLine);
    EXPECT_EQ(map->getProperty(&plusX), small);
    EXPECT_EQ(map->getProperty(&minusX), large);
    EXPECT_EQ(map->getProperty(&plusY), branch);
    EXPECT_EQ(logCount("drop aligner junction transparency 0"), 1);
    // Back to an even transform: the reducer's error goes; an error of
    // another cause at the same point stays.
    errors()->addDeleteElbowError(static_cast<unsigned>(j), mgPoint_c());
    ASSERT_EQ(errors()->getErrorCount(), 2);
    cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
    cmd->run();
    ASSERT_EQ(cmd->getCurrentOrientation(), 1);
    uiCommandManager_c::get().onKeyDown(VK_TAB, 1, 0);
    uiCommandManager_c::get().onKeyDown(VK_RETURN, 1, 0);
    std::vector<ADisplayError*> left;
    errors()->getPointErrors(&left);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left.front()->IsKindOf(RUNTIME_CLASS(RotateAReducerError)));
}

// The realignment is one step: its undo puts back the fitting's placement,
// the route's properties and its reducer error as they were, its redo the
// realigned state; the property of a line the realignment changed comes
// back too.
TEST_F(editingToolsTest, RealignUndoesAndRedoesWithTheRoutesState) {
    const int j = tee();
    moFabRouteInLineFittingRef_c* fitting = twoEnded(j);
    top()->activeBrepView();
    moComponent_c* comp = fitting->getComponent();
    const mgXform_c placed = comp->getTransform();
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    const sgEntHandle firstLine(sketch(), 0, sgEntHandle::typeLine);
    const double diameter = 0.0603;
    auto* before = new moBaseRouteProperty_c;
    before->setValue(moBaseRouteProperty_c::valDiameter, diameter);
    map->setProperty(firstLine, before);
    auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
    cmd->run();
    // What the realignment hands the route: the line's property changed.
    map->getProperty(&firstLine)->setValue(moBaseRouteProperty_c::valDiameter, 0.0889);
    cmd->getMode()->onRButtonDown(nullptr, 0, 0);
    cmd->getMode()->onLButtonDown(nullptr, 0, 0);
    ASSERT_EQ(errors()->getErrorCount(), 1);
    const mgXform_c after = comp->getTransform();
    ASSERT_FALSE(after.equals(placed, 1e-9));
    ASSERT_EQ(top()->getUndoStack()->size(), 1);
    EXPECT_EQ(top()->getUndoStack()->top()->getName(), CString(L"Realign Fitting"));

    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_TRUE(comp->getTransform().equals(placed, 1e-12));
    EXPECT_EQ(errors()->getErrorCount(), 0);
    EXPECT_EQ(map->getProperty(&firstLine)->diameter(), diameter);
    ASSERT_EQ(top()->getRedoList()->size(), 1);
    ASSERT_TRUE(top()->getRedoList()->pop());
    EXPECT_TRUE(comp->getTransform().equals(after, 1e-12));
    EXPECT_EQ(errors()->getErrorCount(), 1);
    // Turned round, the reducer hands the changed property to its other
    // line (-X).
    const sgEntHandle otherLine(sketch(), 1, sgEntHandle::typeLine);
    EXPECT_EQ(map->getProperty(&firstLine), nullptr);
    ASSERT_NE(map->getProperty(&otherLine), nullptr);
    EXPECT_EQ(map->getProperty(&otherLine)->diameter(), 0.0889);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_EQ(errors()->getErrorCount(), 0);
}

// A fitting without its point gives the command no aligner: keys, the
// transform step and the end change nothing and do not crash.
TEST_F(editingToolsTest, RealignWithoutAnAlignerTouchesNothing) {
    const int j = tee();
    moFabRouteInLineFittingRef_c* fitting = twoEnded(j);
    fitting->setHandle(nullptr);
    const mgXform_c before = fitting->getComponent()->getTransform();
    auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
    EXPECT_EQ(cmd->endedAtConstruction(), 0);
    ASSERT_EQ(cmd->run(), 1);
    EXPECT_EQ(cmd->onKeyDown(VK_TAB, 1, 0), 1);
    cmd->applySnapXform(nullptr);
    EXPECT_EQ(cmd->getOrientationCount(), 0);
    cmd->done();
    EXPECT_TRUE(fitting->getComponent()->getTransform().equals(before, 0.0));
    EXPECT_EQ(errors()->getErrorCount(), 0);
    EXPECT_EQ(logCount("realign orientation"), 0);
}

// A mated fitting is refused with message 12752 and its command ends before
// it runs.
TEST_F(editingToolsTest, RealignRefusesAMatedFitting) {
    const int j = tee();
    moFabRouteInLineFittingRef_c* fitting = twoEnded(j);
    fitting->getComponent()->setMateCount(1);
    auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
    EXPECT_EQ(cmd->endedAtConstruction(), 1);
    EXPECT_EQ(logCount("message box 12752 style 0x30"), 1);
    delete cmd;
}

// Only a mate that holds the fitting in the configuration now shown stops
// the realignment: one deactivated, or suppressed in that configuration,
// holds nothing; one suppressed only in another configuration still holds.
TEST_F(editingToolsTest, OnlyAMateActiveInTheShownConfigurationStopsARealignment) {
    const struct {
        const char* what;
        const wchar_t* suppressedIn;  // null: nowhere
        bool deactivated;
        int refused;
    } cases[] = {{"held everywhere", nullptr, false, 1},
                 {"suppressed in the shown configuration", L"Light", false, 0},
                 {"suppressed in another configuration", L"Default", false, 1},
                 {"deactivated", nullptr, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const int j = tee();
        moFabRouteInLineFittingRef_c* fitting = twoEnded(j);
        moModel_c* model = top()->getModel();
        moConfigurationMgr_c* configs = model->configurationMgr();
        configs->addConfiguration(L"Default");
        configs->addConfiguration(L"Light");
        ASSERT_EQ(configs->setCurConfig(L"Light"), 1);
        moMateNGeoms_c* mate = model->addMate(moMateNGeoms_c::create(
            moMateTypeCoincident, new moRefWrapper_c(fitting->getComponent(), moRefWrapper_c::kindPoint, L"C1"),
            new moRefWrapper_c(nullptr, moRefWrapper_c::kindPlane, L"Front"), moMateAligned));
        ASSERT_NE(mate, nullptr);
        if (c.suppressedIn) configs->setMateSuppressed(configs->getConfigFromList(c.suppressedIn), mate->getName(), 1);
        if (c.deactivated) mate->setActive(0);
        auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
        EXPECT_EQ(cmd->endedAtConstruction(), c.refused);
        EXPECT_EQ(logCount("message box 12752 style 0x30"), c.refused);
        delete cmd;
        TearDown();
    }
}

// An aborted realignment puts the fitting back as it lay when the command
// started (also after the jump to the first transform a fitting lying in
// none of them makes at once), with its alignment, and leaves no undo step
// and the route's errors as they were.
TEST_F(editingToolsTest, AnAbortedRealignmentLeavesTheFittingAsItWas) {
    const int j = tee();
    moFabRouteInLineFittingRef_c* fitting = oneEnded(j);
    moComponent_c* comp = fitting->getComponent();
    const uiRoutingDropAligner_c aligner(comp->getModel(0), sgPointHandle(sketch(), j));
    ASSERT_EQ(aligner.getOrientationCount(), 3);
    const sgLineHandle alignedOn(sketch(), 0);
    top()->activeBrepView();
    struct case_s {
        const char* what;
        mgXform_c start;
        int tabs;
    } cases[] = {
        {"at transform 2, Tab twice", aligner.getOrientation(2), 2},
        {"in none of them, no key", mgXform_c::translation(mgVector_c(0, 0, 3)), 0},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        comp->setTransform(c.start);
        fitting->setAlignmentLine(alignedOn);
        const int undoSteps = top()->getUndoStack()->size();
        const int errorCount = errors()->getErrorCount();
        auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
        ASSERT_EQ(cmd->run(), 1);
        for (int k = 0; k < c.tabs; ++k) uiCommandManager_c::get().onKeyDown(VK_TAB, 1, 0);
        ASSERT_FALSE(comp->getTransform().equals(c.start, 1e-9));
        uiCommandManager_c::get().onKeyDown(VK_ESCAPE, 1, 0);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        EXPECT_TRUE(comp->getTransform().equals(c.start, 0.0));
        EXPECT_TRUE(fitting->getAlignmentLine() == alignedOn);
        EXPECT_EQ(top()->getUndoStack()->size(), undoSteps);
        EXPECT_EQ(errors()->getErrorCount(), errorCount);
    }
    EXPECT_EQ(logCount("drop aligner junction transparency 0"), 2);
}

// A fitting with a single orientation at its point has nothing to choose
// from: message 12752 and the command ends before it runs, the fitting
// untouched.
TEST_F(editingToolsTest, RealignRefusesAFittingWithOneOrientation) {
    const int end = point(0, 0, 0);
    line(end, point(1, 0, 0));
    moFabRouteInLineFittingRef_c* fitting = oneEnded(end);
    const mgXform_c before = fitting->getComponent()->getTransform();
    top()->activeBrepView();
    auto* cmd = new uiRouteFabRealignCmd_c(top(), fitting, route());
    EXPECT_EQ(cmd->endedAtConstruction(), 1);
    EXPECT_EQ(cmd->getOrientationCount(), 1);
    EXPECT_EQ(logCount("message box 12752 style 0x30"), 1);
    EXPECT_EQ(logCount("command done uiRouteFabRealignCmd_c"), 1);
    EXPECT_EQ(top()->getUndoStack()->size(), 0);
    EXPECT_TRUE(fitting->getComponent()->getTransform().equals(before, 0.0));
    delete cmd;
}

namespace {
class fittingAdderTest : public editingToolsTest {
protected:
    // The part dropped over the tee's junction, as the route document leaves
    // the drop before it makes the adder.
    rtuiRouteFabFittingAdderCmd_c* adder(int j, bool oneEndedPart = false) {
        top()->setEditTargetModel(routeAssembly());
        writeFile(L"C:\\plant\\reducer.qmlprt",
                  R"({"type":"part","connectionPoints":[{"name":"C1","position":[0.05,0,0],"direction":[1,0,0],)"
                  R"("diameter":0.0889,"routeType":2},{"name":"C2","position":[-0.05,0,0],"direction":[-1,0,0],)"
                  R"("diameter":0.0603,"routeType":2}],"routePoints":[{"name":"RP1","position":[0,0,0]}]})");
        writeFile(L"C:\\plant\\cap.qmlprt",
                  R"({"type":"part","connectionPoints":[{"name":"C1","position":[0.05,0,0],"direction":[1,0,0],)"
                  R"("diameter":0.0603,"routeType":2}],"routePoints":[{"name":"RP1","position":[0,0,0]}]})");
        uiBaseView_c* view = top()->activeBrepView();
        uiDropObject_c* drop = uiDropObject_c::dropFile(
            view, CString(oneEndedPart ? L"C:\\plant\\cap.qmlprt" : L"C:\\plant\\reducer.qmlprt"));
        if (!drop) return nullptr;
        drop->setPoint(sgPointHandle(sketch(), j).getPoint(), view);
        sgPointHandle picked(sketch(), j);
        return new rtuiRouteFabFittingAdderCmd_c(top(), drop, &picked);
    }
};
}  // namespace

// Every key moves the drop to the picked point's screen position; only Tab
// steps the orientation, marked as from the mouse when the mode made it up.
TEST_F(fittingAdderTest, TabStepsFromKeyOrMouseAndKeysFollowThePickedPoint) {
    const int j = tee(0.0123, 0.0456);
    rtuiRouteFabFittingAdderCmd_c* cmd = adder(j);
    ASSERT_NE(cmd, nullptr);
    ASSERT_NE(cmd->getDropObject(), nullptr);
    ASSERT_EQ(cmd->run(), 1);
    EXPECT_EQ(cmd->getCommandState(), uiBaseCommand_c::kHostStateAlternatives);
    EXPECT_EQ(top()->blockMan().getBlockState(), uiBlockMan_c::BS_MODIFY_BLOCK);
    EXPECT_EQ(cmd->onKeyDown('A', 1, 0), 1);
    uiDropObject_c* drop = cmd->getDropObject();
    double x = 0, y = 0;
    top()->activeBrepView()->modelToScreen(mgPoint_c(0.0123, 0.0456, 0), &x, &y);
    EXPECT_EQ(drop->getScreenX(), static_cast<int>(std::trunc(x)));
    EXPECT_EQ(drop->getScreenY(), static_cast<int>(std::trunc(y)));
    EXPECT_EQ(logCount("drop orientation next"), 0);
    cmd->onKeyDown(VK_TAB, 1, 0);
    EXPECT_EQ(logCount("drop orientation next from key"), 1);
    cmd->getMode()->onRButtonDown(nullptr, 0, 0);
    EXPECT_EQ(logCount("drop orientation next from mouse"), 1);
    EXPECT_EQ(drop->getOrientationIndex(), 2);
}

// Keys that come while the drop is committed are ignored; once the drop is
// released the command takes no key, and ending it again does nothing.
TEST_F(fittingAdderTest, KeysWhileCommittingAreIgnored) {
    const int j = tee();
    rtuiRouteFabFittingAdderCmd_c* cmd = adder(j);
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->run(), 1);
    int answer = -1;
    cmd->getDropObject()->setCommitHook([&] { answer = cmd->onKeyDown(VK_TAB, 1, 0); });
    uiCommandManager_c::get().onKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(logCount("drop orientation next"), 0);
    EXPECT_EQ(logCount("block state popped 2"), 1);
    EXPECT_EQ(uiDropObject_c::get(), nullptr);
    EXPECT_EQ(top()->blockMan().getBlockState(), uiBlockMan_c::BS_NONE);
}

// A modify block someone else pushed before the adder started is theirs:
// the adder's end, done or aborted, leaves it on the stack.
TEST_F(fittingAdderTest, TheAdderPopsOnlyTheBlockItPushed) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "done" : "aborted");
        const int j = tee(commit ? 0.0 : 5.0);
        top()->blockMan().pushBlockState(uiBlockMan_c::BS_MODIFY_BLOCK);
        rtuiRouteFabFittingAdderCmd_c* cmd = adder(j);
        ASSERT_NE(cmd, nullptr);
        ASSERT_EQ(cmd->run(), 1);
        log().clear();
        if (commit) uiCommandManager_c::get().onKeyDown(VK_RETURN, 1, 0);
        else uiCommandManager_c::get().onKeyDown(VK_ESCAPE, 1, 0);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        EXPECT_EQ(logCount("block state popped"), 0);
        EXPECT_EQ(top()->blockMan().getBlockState(), uiBlockMan_c::BS_MODIFY_BLOCK);
        top()->blockMan().popBlockState(nullptr, 0, 0);
        EXPECT_EQ(top()->blockMan().getBlockState(), uiBlockMan_c::BS_NONE);
    }
}

// How the adder ends: a part with a single orientation at the point is
// added as it is, without a message, leaving no block and no preview on
// show; without a drop the command aborts; an abort erases the preview,
// frees the drop and pops the block it pushed.
TEST_F(fittingAdderTest, TheAdderEndsWithoutChoiceOrDropAndAbortsCleanly) {
    {
        SCOPED_TRACE("one orientation");
        const int end = point(0, 0, 0);
        line(end, point(1, 0, 0));
        rtuiRouteFabFittingAdderCmd_c* cmd = adder(end, true);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->endedAtConstruction(), 1);
        EXPECT_EQ(logCount("message box"), 0);
        EXPECT_EQ(top()->blockMan().getBlockState(), uiBlockMan_c::BS_NONE);
        EXPECT_EQ(logCount("block state pushed"), 0);
        EXPECT_EQ(logCount("drop preview 1 at"), 1);
        EXPECT_EQ(logCount("drop preview erased"), 1);
        EXPECT_EQ(cmd->getDropObject(), nullptr);
        EXPECT_EQ(uiDropObject_c::get(), nullptr);
        delete cmd;
    }
    {
        SCOPED_TRACE("no drop");
        log().clear();
        sgPointHandle picked(sketch(), tee(3.0));
        auto* cmd = new rtuiRouteFabFittingAdderCmd_c(top(), nullptr, &picked);
        EXPECT_EQ(cmd->endedAtConstruction(), 1);
        EXPECT_EQ(logCount("command aborted rtuiRouteFabFittingAdderCmd_c"), 1);
        EXPECT_EQ(logCount("drop preview"), 0);
        EXPECT_EQ(top()->blockMan().getBlockState(), uiBlockMan_c::BS_NONE);
        delete cmd;
    }
    {
        SCOPED_TRACE("aborted");
        log().clear();
        rtuiRouteFabFittingAdderCmd_c* cmd = adder(tee(6.0));
        ASSERT_NE(cmd, nullptr);
        ASSERT_EQ(cmd->run(), 1);
        ASSERT_EQ(top()->blockMan().getBlockState(), uiBlockMan_c::BS_MODIFY_BLOCK);
        cmd->abort();
        EXPECT_EQ(logCount("drop preview erased"), 1);
        EXPECT_EQ(logCount("drop closed"), 1);
        EXPECT_EQ(uiDropObject_c::get(), nullptr);
        EXPECT_EQ(top()->blockMan().getBlockState(), uiBlockMan_c::BS_NONE);
        EXPECT_EQ(top()->getUndoStack()->size(), 0);
    }
}

// Without a host application there is no main window: the change-route
// command's end posts no finishing command, having nowhere to run it.
class changeRouteWithoutHostTest : public hostFixture {};
TEST_F(changeRouteWithoutHostTest, WithoutAMainWindowNothingIsPosted) {
    ASSERT_FALSE(am_HasApp());
    messageQueue_c::get().clear();
    delete new rtuiChangeRouteCmd_c(nullptr, nullptr);
    EXPECT_TRUE(messageQueue_c::get().empty());
    EXPECT_EQ(logCount("command posted"), 0);
}

// The candidate count of a problem is the index of its first null entry.
TEST(repairCounts, CandidatesAreTheLeadingNonNullEntries) {
    std::vector<std::unique_ptr<gcCurve_w>> curves;
    for (int i = 0; i < solution_s::kMaxCandidates; ++i)
        curves.push_back(
            std::make_unique<gcCurve_w>(std::vector<mgPoint_c>{{0, 0, 0}, {1, 0, 0}}, 0, mgVector_c(), mgVector_c()));
    const struct {
        const char* what;
        std::vector<int> filled;  // the entries that hold a curve
        int count;
    } cases[] = {{"all 28", {}, 28}, {"first null", {1, 2, 3}, 0}, {"three then a gap", {0, 1, 2, 5}, 3}};
    for (const auto& c : cases) {
        solution_s s;
        if (c.filled.empty())
            for (int i = 0; i < solution_s::kMaxCandidates; ++i) s.curves[i] = curves[static_cast<size_t>(i)].get();
        for (int i : c.filled) s.curves[i] = curves[static_cast<size_t>(i)].get();
        EXPECT_EQ(s.count(), c.count) << c.what;
    }
}

// Under two candidates the message page keeps Next and Back disabled and
// their clicks step nothing; from two on they step the candidates.
TEST_F(editingToolsTest, RepairUnderTwoCandidatesDisablesNextAndBack) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    const struct {
        const char* what;
        double overRadius;  // the radius asked for over the spline's least (0: a straight line)
        int candidates;
        int enabled;
    } rows[] = {{"no candidate", 0.0, 0, 0}, {"one candidate", 2.0, 1, 0}, {"two candidates", 1.5, 2, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        suDynamicArray<sgEntHandle> segments;
        double radius = 0.1;
        if (row.overRadius == 0.0) {
            segments.add(sgEntHandle(sketch(), line(point(0, 0, 0), point(1, 0, 0)), sgEntHandle::typeLine));
        } else {
            const int s = spline(point(0, 0, 0), point(0.5, 0.3, 0), point(1, 0, 0));
            segments.add(sgEntHandle(sketch(), s, sgEntHandle::typeSpline));
            std::unique_ptr<gcCurve_w, void (*)(gcCurve_w*)> curve(sgSplineHandle(sketch(), s).getSplineCurve(),
                                                                   gcCurve_w::destroy);
            ASSERT_EQ(curve->findMinRadius(&radius), 1);
            radius *= row.overRadius;
        }
        auto* cmd = new rtuiRepairRouteCmd_c(top(), &segments, &radius, route(), 1);
        ASSERT_EQ(cmd->getTotalCandidates(), row.candidates);
        const int shown = logCount("page 2617 next and back enabled " + std::to_string(row.enabled));
        const int steps = logCount("repair current");
        ASSERT_EQ(cmd->run(), 1);
        EXPECT_EQ(logCount("page 2617 next and back enabled " + std::to_string(row.enabled)), shown + 1);
        uiDvePage_c* page = top()->activeBrepView()->GetParentFrame()->getActiveDVEDialog();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getSheetButtonManager().getButtonKinds(), (std::vector<int>{1, 9, 8, 0}));
        EXPECT_EQ(page->isSheetButtonEnabled(5725), row.enabled);
        EXPECT_EQ(page->isSheetButtonEnabled(5726), row.enabled);
        SendMessageW(page, WM_COMMAND, 5725, 0);
        SendMessageW(page, WM_COMMAND, 5726, 0);
        EXPECT_EQ(logCount("repair current"), steps + (row.enabled ? 2 : 0));
        const int closed = logCount("page closed 2617 cancel");
        cmd->abort();
        EXPECT_EQ(logCount("page closed 2617 cancel"), closed + 1);
    }
    top()->setSketchInProgress(nullptr);
}

namespace {
// Commands known to the repair page only by their run-time class name.
class uiRouteSkSegmentGetter_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(uiRouteSkSegmentGetter_c)
public:
    using uiBaseCommand_c::uiBaseCommand_c;
};
IMPLEMENT_DYNAMIC(uiRouteSkSegmentGetter_c, uiBaseCommand_c)
class otherPickerCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(otherPickerCmd_c)
public:
    using uiBaseCommand_c::uiBaseCommand_c;
};
IMPLEMENT_DYNAMIC(otherPickerCmd_c, uiBaseCommand_c)
}  // namespace

// The segment getter picks for the repair page: deleting the page ends it,
// while a running command of any other kind goes on.
TEST_F(editingToolsTest, DeletingTheRepairPageEndsOnlyARunningSegmentGetter) {
    const struct {
        const char* what;
        bool getter;
    } rows[] = {{"segment getter", true}, {"another command", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        uiBaseCommand_c* cmd = row.getter ? static_cast<uiBaseCommand_c*>(new uiRouteSkSegmentGetter_c(top()))
                                          : new otherPickerCmd_c(top());
        ASSERT_EQ(cmd->run(), 1);
        delete new rtuiRepairRouteMessageDve_c(top(), 20338, 0, 0, nullptr, 1);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), row.getter ? nullptr : cmd);
        if (!row.getter) cmd->abort();
    }
}

// With the wire data page up the repair works through it: its Next and Back
// buttons are enabled only for two candidates or more; when the repair ends,
// kept or given up, the page's message state is set back (1) and it hears
// 19566, and a kept repair has the page read the document again.
TEST_F(editingToolsTest, RepairUnderTheWireDataPageSetsItsButtonsAndTellsItTheEnd) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    uiModelFrame_c* frame = top()->activeBrepView()->GetParentFrame();
    const struct {
        const char* what;
        double overRadius;
        int enabled;
        bool kept;
    } rows[] = {{"one candidate, kept", 2.0, 0, true},
                {"two candidates, kept", 1.5, 1, true},
                {"two candidates, given up", 1.5, 1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto* wires = new uiDvePage_c(14539, CString(L"qmlroutingdve"), top(), nullptr);
        wires->setMessageString(CString(L"Pick the segments"), 3);
        frame->showPage(wires);
        const int s = spline(point(0, 0, 0), point(0.5, 0.3, 0), point(1, 0, 0));
        suDynamicArray<sgEntHandle> segments;
        segments.add(sgEntHandle(sketch(), s, sgEntHandle::typeSpline));
        std::unique_ptr<gcCurve_w, void (*)(gcCurve_w*)> curve(sgSplineHandle(sketch(), s).getSplineCurve(),
                                                               gcCurve_w::destroy);
        double radius = 0.1;
        ASSERT_EQ(curve->findMinRadius(&radius), 1);
        radius *= row.overRadius;
        auto* cmd = new rtuiRepairRouteCmd_c(top(), &segments, &radius, route(), 1);
        ASSERT_EQ(cmd->run(), 1);
        EXPECT_EQ(logCount("page shown 2617"), 0);
        EXPECT_EQ(wires->isSheetButtonEnabled(5725), row.enabled);
        EXPECT_EQ(wires->isSheetButtonEnabled(5726), row.enabled);
        EXPECT_EQ(wires->getMessageState(), 3);
        const int told = logCount("command sent 19566");
        if (row.kept) uiCommandManager_c::get().onKeyDown(VK_RETURN, 1, 0);
        else cmd->abort();
        ASSERT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        ASSERT_EQ(frame->getActiveDVEDialog(), wires);
        EXPECT_EQ(wires->getMessageState(), 1);
        EXPECT_EQ(logCount("command sent 19566"), told + 1);
        EXPECT_EQ(wires->getDataUpdateCount(), row.kept ? 1 : 0);
        EXPECT_EQ(wires->getDataDocument(), row.kept ? static_cast<uiModelDoc_c*>(top()) : nullptr);
        frame->resetDVE();
    }
    top()->setSketchInProgress(nullptr);
}

// A faulty spline's first candidate is previewed as the current problem;
// the first abort takes the preview away, a second does nothing.
TEST_F(editingToolsTest, RepairSecondAbortDoesNothing) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    const int s = spline(point(0, 0, 0), point(0.5, 0.3, 0), point(1, 0, 0));
    suDynamicArray<sgEntHandle> segments;
    segments.add(sgEntHandle(sketch(), s, sgEntHandle::typeSpline));
    std::unique_ptr<gcCurve_w, void (*)(gcCurve_w*)> curve(sgSplineHandle(sketch(), s).getSplineCurve(),
                                                           gcCurve_w::destroy);
    double radius = 0.0;
    ASSERT_EQ(curve->findMinRadius(&radius), 1);
    radius *= 1.5;
    auto* cmd = new rtuiRepairRouteCmd_c(top(), &segments, &radius, route(), 1);
    ASSERT_GE(cmd->getTotalCandidates(), 1);
    EXPECT_EQ(logCount("temporary graphic 1 width 3 colour 16"), 1);
    EXPECT_EQ(logCount("view zoomed to box"), 1);
    EXPECT_EQ(cmd->getZoomRequest(), 0);
    cmd->iAbort();
    cmd->iAbort();
    EXPECT_EQ(logCount("temporary graphic 1 destroyed"), 1);
    delete cmd;
    top()->setSketchInProgress(nullptr);
}

// Callout ids are read from the right; an id that does not parse reads 0.
TEST(fixedLengthCallout, IdsAreReadFromTheRight) {
    const struct {
        const wchar_t* label;
        std::vector<int> ids;
    } cases[] = {{L"Fixed length segment: 3,7,12", {12, 7, 3}},
                 {L"Fixed length segment: 5", {5}},
                 {L"a:b: 4,x", {0, 4}},
                 {L"no colon", {}},
                 {L"ends in colon:", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(uoRouteFixedLengthManipulator_c::labelSegmentIds(CString(c.label)), c.ids) << toUtf8(c.label);
}

namespace {
class calloutTest : public editingToolsTest {
protected:
    // Two route segments: 1 a line from the origin to (1, 0, 0), 2 a
    // spline on to (2, 1, 0); a fixed-length record of both.
    void SetUp() override {
        editingToolsTest::SetUp();
        top()->setEditTargetModel(routeAssembly());
        const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(1.5, 0.2, 0), d = point(2, 1, 0);
        lineProperty(line(a, b), 1, 0.0603, 0.1);
        spl = spline(b, c, d);
        auto* p = new moBaseRouteProperty_c();
        p->setRouteSegmentId(2);
        route()->getPropertySketchMap()->setProperty(sgEntHandle::typeSpline, spl, p);
        auto* record = new rtFixedLengthData_c(4.25, 9, 0);
        record->addSegmentId(1);
        record->addSegmentId(2);
        route()->addFixedLengthData(record);
    }
    int spl = -1;
};
}  // namespace

// A group callout shows the record's length, not the sum of its segments,
// and sits at 90 % of the parameter of the last listed segment's spline; a
// segment callout shows its segment's length at the segment.
TEST_F(calloutTest, GroupCalloutTakesTheRecordLengthAndTheSplinePoint) {
    uoRouteFixedLengthManipulator_c group(top(), nullptr, 9, CString(L"Fixed length segment: 1,2"), CString(),
                                          mgPoint_c());
    ASSERT_EQ(group.updateTargetPointAndLength(0.0), 1);
    EXPECT_EQ(group.getValue(), top()->getModel()->getDefaultLengthUnit().format(4.25));
    const mgPoint_c expected = sgSegmentHandle(sgSplineHandle(sketch(), spl)).evaluate(0.45);
    EXPECT_LT(group.getTargetPoint().distance(expected), 1e-9);
    EXPECT_EQ(group.getTitle(), CString(L"Route segment length"));
    EXPECT_EQ(group.isValueInactive(), 1);
    // The spline listed first: the walk from the right still finds it.
    uoRouteFixedLengthManipulator_c reversed(top(), nullptr, 9, CString(L"Fixed length segment: 2,1"), CString(),
                                             mgPoint_c());
    reversed.updateTargetPointAndLength(0.0);
    EXPECT_LT(reversed.getTargetPoint().distance(expected), 1e-9);
    moBaseRouteProperty_c* first = route()->getPropertySketchMap()->getPropertyFromSegID(1);
    uoRouteFixedLengthManipulator_c single(top(), first, 9, CString(L"Fixed length segment: 1"), CString(),
                                           mgPoint_c());
    single.updateTargetPointAndLength(7.0);
    EXPECT_EQ(single.getValue(), top()->getModel()->getDefaultLengthUnit().format(
                                     route()->getPropertySketchMap()->getRouteSegmentLength(1)));
    EXPECT_LT(single.getTargetPoint().distance(mgPoint_c(0.5, 0, 0)), 1e-9);
}

// The callout reads in the unit of the model being edited: a route assembly
// kept in inches inside a plant in metres shows inches, group and segment
// callouts alike.
TEST_F(calloutTest, TheLengthReadsInTheUnitOfTheModelBeingEdited) {
    const moLengthUnit_c inches(1.0 / 0.0254, 3);
    routeAssembly()->setDefaultLengthUnit(inches);
    top()->getModel()->setDefaultLengthUnit(moLengthUnit_c(1.0, 4));
    moBaseRouteProperty_c* first = route()->getPropertySketchMap()->getPropertyFromSegID(1);
    const struct {
        moBaseRouteProperty_c* property;
        const wchar_t* label;
        double length;
    } cases[] = {{nullptr, L"Fixed length segment: 1,2", 4.25},
                 {first, L"Fixed length segment: 1", route()->getPropertySketchMap()->getRouteSegmentLength(1)}};
    for (const auto& c : cases) {
        uoRouteFixedLengthManipulator_c callout(top(), c.property, 9, CString(c.label), CString(), mgPoint_c());
        ASSERT_EQ(callout.updateTargetPointAndLength(0.0), 1);
        EXPECT_EQ(callout.getValue(), inches.format(c.length)) << toUtf8(callout.getValue().str());
        EXPECT_NE(callout.getValue(), top()->getModel()->getDefaultLengthUnit().format(c.length));
    }
}

// A click selects the callout's segments, a group's in colour 31; while the
// fixed-length page is up a click does nothing.
TEST_F(calloutTest, ClickSelectsTheSegmentsUnlessTheFixedLengthPageIsUp) {
    uiRtLengthManipulatorProxy_c proxy;
    uoRouteFixedLengthManipulator_c group(top(), nullptr, 9, CString(L"Fixed length segment: 1,2"), CString(),
                                          mgPoint_c());
    group.setProxy(&proxy);
    moBaseRouteProperty_c* first = route()->getPropertySketchMap()->getPropertyFromSegID(1);
    uoRouteFixedLengthManipulator_c single(top(), first, 9, CString(L"Fixed length segment: 1"), CString(),
                                           mgPoint_c());
    single.setProxy(&proxy);
    uiSelectionMan_c* selection = top()->getSelectionMan();
    const struct {
        uoRouteFixedLengthManipulator_c* callout;
        std::vector<int> colours;
    } cases[] = {{&group, {31, 31}}, {&single, {-1}}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.callout->onLClick(), 1);
        ASSERT_EQ(selection->getSelectionCount(), static_cast<int>(c.colours.size()));
        for (size_t i = 0; i < c.colours.size(); ++i) {
            EXPECT_EQ(selection->items()[i]->getHighlightColour(), c.colours[i]);
            // The ordinary highlight carries no special record at all.
            EXPECT_EQ(selection->items()[i]->getSpecialHighLightData() == nullptr, c.colours[i] == -1);
        }
    }
    uiModelFrame_c* frame = top()->activeBrepView()->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    frame->showPage(new uiDvePage_c(27005, CString(L"qmlroutingdve"), top(), nullptr));
    selection->clear(1, 1, 1, 0, 0, 1);
    EXPECT_EQ(group.onLClick(), 1);
    EXPECT_EQ(selection->getSelectionCount(), 0);
    frame->resetDVE();
}

namespace {
class junctionTest : public editingToolsTest {
protected:
    // Splines from a junction at the origin: three lightweight routing
    // splines (one ending at the junction) and one ordinary spline.
    void SetUp() override {
        editingToolsTest::SetUp();
        j = point(0, 0, 0);
        lws.push_back(spline(j, point(0.5, 0.2, 0), point(1, 0, 0)));
        lws.push_back(spline(point(0, 1, 0), point(0.2, 0.5, 0), j));
        ordinary = spline(j, point(-0.5, -0.2, 0), point(-1, 0, 0));
        lws.push_back(spline(j, point(0.1, -0.5, 0.2), point(0, -1, 0)));
        for (int s : lws) sgSplineHandle(sketch(), s).setIsLWSRoutingSpline(1);
        top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), j)), 0, 0);
    }
    // The tangent of the spline at the junction, leaving it.
    mgVector_c leaving(int s) {
        sgSplineHandle h(sketch(), s);
        std::unique_ptr<gcCurve_w, void (*)(gcCurve_w*)> c(h.getSplineCurve(), gcCurve_w::destroy);
        const bool atEnd = h.getEndPointHandle().isSame(sgPointHandle(sketch(), j));
        mgVector_c d;
        c->evaluate(atEnd ? 1.0 : 0.0, &d);
        return atEnd ? d * -1.0 : d;
    }
    int j = -1, ordinary = -1;
    std::vector<int> lws;
};
}  // namespace

// One arrow per lightweight routing spline, in ascending spline id, along
// the spline's tangent leaving the junction (never a zero vector).
TEST_F(junctionTest, ThreeLightweightSplinesOfFourGiveThreeArrows) {
    mgPoint_c at(0, 0, 0);
    std::unique_ptr<uoRouteJunctionPtManipulator_c> m(
        uoRouteJunctionPtManipulator_c::create(top(), &at, nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(m->getArrows().size(), 3u);
    size_t i = 0;
    for (const auto& [id, tangent] : *m->getSplineTangents()->tangents) {
        EXPECT_EQ(id, lws[i]);
        EXPECT_GT(tangent.length(), 1e-6);
        EXPECT_TRUE(mgUnitVector_c(m->getArrows()[i]->getDirection()).isEqual(mgUnitVector_c(leaving(id)), 1e-9));
        ++i;
    }
}

// A quarter turn about the triad's z handle turns every arrow by a quarter
// turn; on release each spline's junction-end tangent has the arrow's
// direction and its old length. Translation handles and a drag without a
// mouse button change nothing.
TEST_F(junctionTest, QuarterTurnAboutZTurnsTheArrowsAndRefitsTheSplines) {
    mgPoint_c at(0, 0, 0);
    std::unique_ptr<uoRouteJunctionPtManipulator_c> m(
        uoRouteJunctionPtManipulator_c::create(top(), &at, nullptr, nullptr, nullptr, nullptr));
    m->animateTriadOn();
    std::vector<mgVector_c> before;
    std::vector<double> lengths;
    for (int s : lws) {
        before.push_back(mgVector_c(mgUnitVector_c(leaving(s))));
        lengths.push_back(leaving(s).length());
    }
    m->setMoveDirection(mgVector_c(0, 0, 1));
    m->setCurrentAngle(kPi / 2);
    // A translation handle, and a rotation without a button: nothing turns.
    {
        suKeyHeld_c left(VK_LBUTTON);
        m->runManipulatorMoveRotate(5, 0, 0);
    }
    m->runManipulatorMoveRotate(9, 0, 0);
    for (size_t i = 0; i < lws.size(); ++i)
        EXPECT_TRUE(mgUnitVector_c(m->getArrows()[i]->getDirection()).isEqual(mgUnitVector_c(before[i]), 1e-9));
    {
        suKeyHeld_c left(VK_LBUTTON);
        m->runManipulatorMoveRotate(9, 0, 0);
    }
    const mgXform_c quarter = mgXform_c::rotation(mgVector_c(0, 0, 1), kPi / 2);
    for (size_t i = 0; i < lws.size(); ++i)
        EXPECT_TRUE(mgUnitVector_c(m->getArrows()[i]->getDirection())
                        .isEqual(mgUnitVector_c(quarter.transform(before[i])), 1e-9));
    m->onEndDrag(0);
    for (size_t i = 0; i < lws.size(); ++i) {
        sgSplineHandle h(sketch(), lws[i]);
        const bool atEnd = h.getEndPointHandle().isSame(sgPointHandle(sketch(), j));
        mgVector_c imposed = h.getEndTangent(atEnd ? 1 : 0);
        if (atEnd) imposed = imposed * -1.0;
        EXPECT_TRUE(mgUnitVector_c(imposed).isEqual(mgUnitVector_c(quarter.transform(before[i])), 1e-9)) << i;
        EXPECT_NEAR(imposed.length(), lengths[i], 1e-9) << i;
    }
    EXPECT_EQ(sgSplineHandle(sketch(), ordinary).getPoints().size(), 3u);
}

namespace {
// The choices of a rules row.
std::vector<CString> texts(const std::vector<const wchar_t*>& t) {
    std::vector<CString> out;
    for (const wchar_t* s : t) out.push_back(CString(s));
    return out;
}

class rulesTest : public editingToolsTest {
protected:
    // A flange component whose connection point lies on the route line
    // through the drop point at the origin, the line of the given diameter.
    routingXmlRulesDisplaycmd* rules(double diameter, CStringArray names, const wchar_t* cpName = L"CPoint1",
                                     bool editingRouteAssembly = true) {
        top()->setEditTargetModel(editingRouteAssembly ? routeAssembly() : top()->getModel());
        const int a = point(0, 0, 0);
        lineProperty(line(a, point(1, 0, 0)), 1, diameter, 0.1);
        auto* comp = new moComponent_c(CString(L"Flange"), CString(L"C:\\plant\\flange.qmlprt"));
        part = new moModel_c(moModel_c::kindPart);
        part->addConnectionPoint(
            new moConnectionPoint_c(cpName, mgPoint_c(0.1, 0, 0), mgUnitVector_c(1, 0, 0), diameter, 2));
        comp->setModel(part);
        routeAssembly()->addComponent(comp);
        sgPointHandle drop(sketch(), a);
        return new routingXmlRulesDisplaycmd(top(), comp, names, drop, 0);
    }
    // A configuration of the dropped part with its parameters and
    // properties, "name=value" each.
    void configuration(const wchar_t* name, std::vector<std::pair<const wchar_t*, const wchar_t*>> params,
                       std::vector<std::pair<const wchar_t*, const wchar_t*>> props) {
        moConfigurationMgr_c* mgr = part->configurationMgr();
        ASSERT_EQ(mgr->addConfiguration(CString(name)), 1);
        for (const auto& [n, v] : params) mgr->setConfigParameter(CString(name), CString(n), CString(v));
        for (const auto& [n, v] : props) mgr->setConfigProperty(CString(name), CString(n), CString(v));
    }
    moModel_c* part = nullptr;
};
}  // namespace

// Row 0 keeps only the choices equal to the size at the drop point (within
// 1e-8), each other removed once, and the last row takes the configuration.
TEST_F(rulesTest, ChoicesAreNarrowedToTheSizeAtTheDropPoint) {
    // Sizes are in inches: 0.0603 m is 2.374015748022 in.
    std::unique_ptr<routingXmlRulesDisplaycmd> cmd(rules(0.0603, CStringArray()));
    ASSERT_EQ(cmd->getSizes().size(), 1u);
    EXPECT_NEAR(cmd->getSizes().front(), 2.374015748022, 1e-12);
    EXPECT_EQ(cmd->getFirstValues(), std::vector<double>{0.0603});
    EXPECT_EQ(cmd->getSecondValues(), std::vector<double>{0.1});
    suRulesLayoutArray_c rows;
    rows.add(texts({L"1.9015748", L"2.374015748030", L"3.5", L"2.374015748022"}));
    rows.add(texts({L"Default"}));
    // The rule is the size itself: no configuration is asked.
    cmd->ManipulateList(rows, CString(L"OD@RoutePoint1"));
    EXPECT_EQ(rows.GetAt(0)->choices, texts({L"2.374015748030", L"2.374015748022"}));
    EXPECT_EQ(rows.GetAt(0)->selected, CString(L"2.374015748022"));
    // A missing row 0 ends the narrowing.
    suRulesLayoutArray_c none;
    none.addMissing();
    cmd->ManipulateList(none, CString(L"OD@RoutePoint1"));
}

// With the top assembly as the edit target the route comes from the sketch
// in progress, or else from the drop point's sketch: the sizes are read all
// the same.
TEST_F(rulesTest, TheRouteComesFromTheSketchWhenTheTopAssemblyIsEdited) {
    for (const bool inProgress : {false, true}) {
        SCOPED_TRACE(inProgress ? "sketch in progress" : "drop point's sketch");
        if (inProgress)
            top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
        std::unique_ptr<routingXmlRulesDisplaycmd> cmd(rules(0.0603, CStringArray(), L"CPoint1", false));
        ASSERT_EQ(top()->getEditTargetModel(), top()->getModel());
        ASSERT_EQ(cmd->getSizes().size(), 1u);
        EXPECT_NEAR(cmd->getSizes().front(), 2.374015748022, 1e-12);
        EXPECT_EQ(cmd->getFirstValues(), std::vector<double>{0.0603});
        top()->setSketchInProgress(nullptr);
    }
}

// A size list whose first value is 0.0 counts as empty: the names pick the
// choices, after the text of string 11778 is taken from each choice.
TEST_F(rulesTest, ZeroSizeFallsBackToTheNames) {
    CStringArray names;
    names.Add(CString(L"x05 SPN"));
    std::unique_ptr<routingXmlRulesDisplaycmd> cmd(rules(0.0, names));
    ASSERT_EQ(cmd->getSizes().size(), 1u);
    EXPECT_EQ(cmd->getSizes().front(), 0.0);
    suRulesLayoutArray_c rows;
    const std::wstring prefix = ut_LoadString(11778).str();
    rows.add(texts({(prefix + L"NPS").c_str(), (prefix + L"DN").c_str()}));
    rows.add(texts({L"A", L"B"}));
    cmd->ManipulateList(rows, CString(L"Size"));
    EXPECT_EQ(rows.GetAt(0)->choices, texts({L"NPS"}));
    EXPECT_EQ(rows.GetAt(1)->selected, CString(L"x05 SPN"));
}

// The host's routing strings of the rule dimensions: a feature name gives
// its kind and sequence, and a dimension kind on a feature kind with that
// sequence gives the dimension's full name.
TEST(routingResourceTranslator, RuleDimensionStrings) {
    using T = moRoutingResourceTranslator_c;
    const struct {
        const wchar_t* name;
        int found, kind;
        const wchar_t* sequence;
    } names[] = {
        {L"CPoint1", 1, 58, L"1"}, {L"cpoint12", 1, 58, L"12"}, {L"RoutePoint3", 1, 43, L"3"}, {L"CPoint", 1, 58, L""},
        {L"CPointA", 0, 0, L""},   {L"Port1", 0, 0, L""},       {L"ElbowArc2", 1, 8, L"2"},    {L"", 0, 0, L""},
    };
    for (const auto& c : names) {
        int kind = 0;
        CString sequence;
        EXPECT_EQ(T::findRoutingStringEnumAndSequenceString(CString(c.name), &kind, &sequence), c.found) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(sequence, CString(c.sequence)) << c.name;
    }
    EXPECT_EQ(T::getCorrespondingString(35, 58, CString(L"1")), CString(L"Diameter@CPoint1"));
    EXPECT_EQ(T::getCorrespondingString(36, 58, CString(L"2")), CString(L"Size@CPoint2"));
    EXPECT_EQ(T::getCorrespondingString(42, 43, CString(L"1")), CString(L"OD@RoutePoint1"));
    EXPECT_EQ(T::getCorrespondingString(99, 58, CString(L"1")), CString());
    EXPECT_EQ(T::getCorrespondingString(35, 99, CString(L"1")), CString());
}

// The dimension the route's values are of comes from the first connection
// point's name: the diameter with first values (its older name only when
// the rule begins with it and lacks the newer), the size with sizes.
TEST_F(rulesTest, RuleDimensionNameFollowsTheFirstConnectionPoint) {
    const struct {
        const wchar_t* cp;
        const wchar_t* text;
        bool firstValues;
        const wchar_t* name;
    } cases[] = {
        {L"CPoint1", L"Thickness", false, L"OD@RoutePoint1"},
        {L"CPoint2", L"Thickness", true, L"Diameter@CPoint2"},
        {L"CPoint1", L"Diameter@CPoint1", true, L"Diameter@CPoint1"},
        {L"CPoint1", L"Size@CPoint1 of the flange", true, L"Size@CPoint1"},
        {L"CPoint1", L"Flange Size@CPoint1", true, L"Diameter@CPoint1"},
        {L"Port1", L"Thickness", true, L"Diameter@CPoint"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<routingXmlRulesDisplaycmd> cmd(rules(0.0603, CStringArray(), c.cp));
        EXPECT_EQ(cmd->GetRuleDimensionName(CString(c.text), c.firstValues), CString(c.name)) << c.cp << " " << c.text;
    }
}

// A rule about another value of the part keeps that value of the first
// configuration whose size is exactly the route's: the rule as a dimension
// of the configuration, else the custom property after its "@".
TEST_F(rulesTest, ARuleOfAnotherValueIsNarrowedThroughTheConfigurationThatFits) {
    std::unique_ptr<routingXmlRulesDisplaycmd> cmd(rules(0.0889, CStringArray()));
    configuration(L"NPS 2", {{L"OD@RoutePoint1", L"0.0603"}}, {{L"Thickness", L"0.75"}});
    configuration(L"NPS 3 near", {{L"OD@RoutePoint1", L"0.08890000001"}}, {{L"Thickness", L"0.5"}});
    configuration(L"NPS 3", {{L"OD@RoutePoint1", L"0.0889"}, {L"Thickness@Flange1", L"0.88"}},
                  {{L"Thickness", L"0.94"}});
    configuration(L"NPS 3 XS", {{L"OD@RoutePoint1", L"0.0889"}}, {{L"Thickness", L"1.12"}});
    suRulesLayoutArray_c rows;
    rows.add(texts({L"0.75", L"0.94", L"1.12", L"0.5"}));
    rows.add(texts({L"WN 0.8 in", L"WN 0.9 in", L"WN 1.1 in"}));
    cmd->ManipulateList(rows, CString(L"Rule@Thickness"));
    EXPECT_EQ(rows.GetAt(0)->choices, texts({L"0.94"}));
    EXPECT_EQ(rows.GetAt(0)->selected, CString(L"0.94"));
    EXPECT_EQ(rows.GetAt(1)->choices, texts({L"WN 0.9 in"}));
    EXPECT_EQ(rows.GetAt(1)->selected, part->configurationMgr()->getActiveName());

    // The rule read as a dimension of the configuration comes first.
    std::vector<double> values = cmd->getSizes();
    cmd->ReduceValuesByConfigurations(values, CString(L"OD@RoutePoint1"), CString(L"Thickness@Flange1"), false);
    EXPECT_EQ(values, std::vector<double>{0.88});
    // First values are compared as they are, in metres.
    values = {0.0889};
    cmd->ReduceValuesByConfigurations(values, CString(L"OD@RoutePoint1"), CString(L"Thickness"), true);
    EXPECT_EQ(values, std::vector<double>{0.94});
    // No configuration of the route's size: nothing is kept, and the rows
    // are left as they are.
    values = {1.0};
    cmd->ReduceValuesByConfigurations(values, CString(L"OD@RoutePoint1"), CString(L"Thickness"), false);
    EXPECT_TRUE(values.empty());
    suRulesLayoutArray_c other;
    other.add(texts({L"0.75", L"0.94"}));
    cmd->ManipulateList(other, CString(L"Rule@Weight"));
    EXPECT_EQ(other.GetAt(0)->choices, texts({L"0.75", L"0.94"}));
}

// The message line for every check state, names cut at 50 characters.
TEST(alignWithSketchMessages, OneTextPerCheckState) {
    const CString a(std::wstring(60, L'a').c_str()), b(L"B");
    const CString a50(std::wstring(50, L'a').c_str());
    auto two = [](int id1, int id2, const CString& x, const CString& y) {
        return CString((ut_FormatStringN(id1, {x, y}).str() + ut_FormatStringN(id2, {x, y}).str()).c_str());
    };
    const struct {
        const char* what;
        int fitting, first, second, firstChecked, secondChecked;
        CString text;
    } cases[] = {
        {"fitting, none checked", 1, 1, 1, 0, 0, ut_LoadString(25629)},
        {"fitting, first", 1, 1, 1, 1, 0, two(25626, 25627, a50, b)},
        {"fitting, second", 1, 1, 1, 0, 1, two(25626, 25627, b, a50)},
        {"fitting, both", 1, 1, 1, 1, 1, ut_LoadString(25621)},
        {"fitting, first alone checked", 1, 1, 0, 1, 0, ut_FormatString1(25625, a50)},
        {"fitting, first alone unchecked", 1, 1, 0, 0, 0, ut_FormatString1(25622, a50)},
        {"fitting, second alone checked", 1, 0, 1, 0, 1, ut_FormatString1(25615, b)},
        {"fitting, second alone unchecked", 1, 0, 1, 0, 0, ut_LoadString(25629)},
        {"fitting, none given", 1, 0, 0, 0, 0, CString()},
        {"reference, none", 0, 1, 1, 0, 0, ut_LoadString(25610)},
        {"reference, first", 0, 1, 1, 1, 0, ut_FormatStringN(25608, {a50, b})},
        {"reference, second", 0, 1, 1, 0, 1, ut_FormatStringN(25608, {b, a50})},
        {"reference, both", 0, 1, 1, 1, 1, ut_LoadString(25609)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtuAlignWithSketchDlg_c::messageFor(c.fitting, c.first, c.second, c.firstChecked, c.secondChecked,
                                                      c.first ? a : CString(), c.second ? b : CString()),
                  c.text)
            << c.what;
}

namespace {
// Two components of the route, selected, with an aligner that aligns
// neither: the route document aligns them by their own operation.
class alignReferencesTest : public editingToolsTest {
protected:
    moComponent_c* component(const wchar_t* name, int fixed, int mates, moModel_c* in) {
        auto* c = new moComponent_c(CString(name), CString(L"C:\\plant\\part.qmlprt"));
        c->setModel(new moModel_c(moModel_c::kindPart));
        c->setFixed(fixed);
        c->setMateCount(mates);
        in->addComponent(c);
        auto* item = new uoSelectedObj_c(uoSelType_component, c);
        item->setComponents(c);
        top()->getSelectionMan()->submit(item, 1, 1);
        return c;
    }
};
}  // namespace

// Components fixed in a route that no aligner takes open the dialog in
// reference mode: the unchecked one stays as it is, OK makes the checked
// one align itself; Cancel aligns none. Loose components, or none in a route, open nothing;
// a reference that is only mated is not offered, and a lone second one is
// shown first.
TEST_F(alignReferencesTest, ReferenceModeAlignsTheCheckedFixedComponents) {
    moComponent_c* a = component(L"FlangeA", 1, 0, routeAssembly());
    moComponent_c* b = component(L"FlangeB", 1, 0, routeAssembly());
    uiSketchAligner_c aligner(a, b);
    dialogAction_s uncheckFirst;
    uncheckFirst.control = rtuAlignWithSketchDlg_c::kFirstCheck;
    su_CDialog::queueAnswer(rtuAlignWithSketchDlg_c::kTemplate, dialogAnswer_s(dialogAnswer_s::ok, 0, {uncheckFirst}));
    EXPECT_EQ(doc->doAlignWithSketch(nullptr, &aligner, &aligner), 2);
    EXPECT_TRUE(logged("dialog 11242 message " + toUtf8(ut_LoadString(25609).str())));
    EXPECT_TRUE(logged("dialog 11242 message " +
                       toUtf8(ut_FormatStringN(25608, {CString(L"FlangeB"), CString(L"FlangeA")}).str())));
    EXPECT_EQ(a->isAlignedWithSketch(), 0);
    EXPECT_EQ(b->isAlignedWithSketch(), 1);
    EXPECT_EQ(logCount("component released from sketch"), 0);
    EXPECT_EQ(aligner.isAligned(b), 0);
    // Cancel with both checked aligns neither, and the dialog's highlighted
    // selections go with it.
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    moComponent_c* c = component(L"FlangeC", 1, 0, routeAssembly());
    moComponent_c* d = component(L"FlangeD", 1, 0, routeAssembly());
    const size_t selected = top()->getSelectionMan()->items().size();
    uiSketchAligner_c other(c, d);
    su_CDialog::queueAnswer(rtuAlignWithSketchDlg_c::kTemplate, dialogAnswer_s(dialogAnswer_s::cancel, 0, {}));
    EXPECT_EQ(doc->doAlignWithSketch(nullptr, &other, &other), 2);
    EXPECT_EQ(c->isAlignedWithSketch(), 0);
    EXPECT_EQ(d->isAlignedWithSketch(), 0);
    EXPECT_EQ(top()->getSelectionMan()->items().size(), selected);
}

TEST_F(alignReferencesTest, ReferenceModeNeedsHeldComponentsOfARoute) {
    const struct {
        const char* what;
        int fixedA, matesA, fixedB, matesB;
        bool inRoute;
        int shown;
        const wchar_t* first;
    } cases[] = {
        {"second loose", 1, 0, 0, 0, true, 0, nullptr},    {"neither in a route", 1, 0, 1, 0, false, 0, nullptr},
        {"both only mated", 0, 1, 0, 1, true, 0, nullptr}, {"first only mated", 0, 1, 1, 0, true, 1, L"B"},
        {"second only mated", 1, 0, 0, 2, true, 1, L"A"},
    };
    for (const auto& c : cases) {
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        moModel_c* in = c.inRoute ? static_cast<moModel_c*>(routeAssembly()) : top()->getModel();
        moComponent_c* a = component(L"A", c.fixedA, c.matesA, in);
        moComponent_c* b = component(L"B", c.fixedB, c.matesB, in);
        uiSketchAligner_c aligner(a, b);
        const int shownBefore = logCount("dialog 11242 shown");
        doc->doAlignWithSketch(nullptr, &aligner, &aligner);
        EXPECT_EQ(logCount("dialog 11242 shown") - shownBefore, c.shown) << c.what;
        if (!c.first) continue;
        // Only the offered one aligns, whatever its place among the two.
        moComponent_c* offered = c.first[0] == L'A' ? a : b;
        EXPECT_EQ(offered->isAlignedWithSketch(), 1) << c.what;
        EXPECT_EQ((offered == a ? b : a)->isAlignedWithSketch(), 0) << c.what;
        EXPECT_TRUE(
            logged("dialog 11242 message " + toUtf8(ut_FormatStringN(25608, {CString(c.first), CString()}).str())))
            << c.what;
    }
}

// Opening the dialog checks both boxes, names each offered component on
// its box under the labels of its mode and highlights it in its colour; a
// component that cannot be aligned has its box and swatch hidden, and in
// reference mode its box unchecked.
TEST_F(alignReferencesTest, OpeningShowsTheOfferedComponentsAndHidesTheRest) {
    using dlg_c = rtuAlignWithSketchDlg_c;
    const struct {
        const char* what;
        int fitting, secondChecked, firstLabel, secondLabel, boxText;
    } cases[] = {
        {"fitting", 1, 1, 25613, 58503, 25612},
        {"reference", 0, 0, 58413, 58414, 25611},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        // The first is held in the route and alignable; the second is
        // neither.
        moComponent_c* a = component(L"ValveA", 1, 0, routeAssembly());
        moComponent_c* b = component(L"ValveB", 1, 0, top()->getModel());
        uiSketchAligner_c aligner(a, b);
        aligner.setFittingMode(c.fitting);
        aligner.setAlignable(a, 1);
        dlg_c dlg(c.fitting ? &aligner : nullptr, &aligner, &aligner, a, b, nullptr);
        const int highlighted = logCount("component highlighted ValveA colour 31");
        const int others = logCount("component highlighted ValveB");
        su_CDialog::queueAnswer(dlg_c::kTemplate, dialogAnswer_s(dialogAnswer_s::cancel, 0, {}));
        dlg.DoModal();
        EXPECT_EQ(dlg.GetDlgItemText(dlg_c::kFirstCheck), ut_FormatString1(c.boxText, CString(L"ValveA")));
        EXPECT_EQ(dlg.GetDlgItemText(59987), ut_LoadString(c.firstLabel));
        EXPECT_EQ(dlg.GetDlgItemText(59988), ut_LoadString(c.secondLabel));
        EXPECT_EQ(dlg.isControlShown(dlg_c::kFirstCheck), 1);
        EXPECT_EQ(dlg.isControlShown(dlg_c::kFirstSwatch), 1);
        EXPECT_EQ(dlg.isControlShown(dlg_c::kSecondCheck), 0);
        EXPECT_EQ(dlg.isControlShown(dlg_c::kSecondSwatch), 0);
        EXPECT_EQ(dlg.IsDlgButtonChecked(dlg_c::kFirstCheck), 1);
        EXPECT_EQ(dlg.IsDlgButtonChecked(dlg_c::kSecondCheck), c.secondChecked);
        EXPECT_EQ(logCount("component highlighted ValveA colour 31") - highlighted, 1);
        EXPECT_EQ(logCount("component highlighted ValveB") - others, 0);
    }
}

// A component the person picked through the route sub-assembly is
// highlighted as it was picked: the dialog's selection is made on the
// picked chain, not on the bare component; one not picked gets its own.
TEST_F(alignReferencesTest, OpeningHighlightsTheComponentAsItWasPicked) {
    using dlg_c = rtuAlignWithSketchDlg_c;
    struct openedDlg_c : dlg_c {
        using dlg_c::dlg_c;
        using dlg_c::OnCancel;
        using dlg_c::OnInitDialog;
    };
    for (int fitting : {1, 0}) {
        SCOPED_TRACE(fitting ? "fitting" : "reference");
        uiSelectionMan_c* selection = top()->getSelectionMan();
        selection->clear(1, 1, 1, 0, 0, 1);
        moComponent_c* a = component(L"ValveA", 1, 0, routeAssembly());
        moComponent_c* b = component(L"ValveB", 1, 0, routeAssembly());
        // ValveA is picked again, through Route1; ValveB stays as it was.
        const std::unique_ptr<moChainComponent_c> picked(
            new moChainComponent_c({top()->getModel()->getComponents()[0], a}));
        selection->clear(1, 1, 1, 0, 0, 1);
        auto* item = new uoSelectedObj_c(uoSelType_component, picked.get());
        item->setComponents(picked.get());
        selection->submit(item, 1, 1);
        uiSketchAligner_c aligner(a, b);
        aligner.setFittingMode(1);
        aligner.setAlignable(a, 1);
        aligner.setAlignable(b, 1);
        openedDlg_c dlg(fitting ? &aligner : nullptr, &aligner, &aligner, a, b, nullptr);
        dlg.OnInitDialog();
        std::vector<const CObject*> highlighted;
        for (const uoSelectedObj_c* sel : selection->items())
            if (sel->getHighlightColour() > 0) highlighted.push_back(sel->getLocaleComponent());
        EXPECT_EQ(highlighted, (std::vector<const CObject*>{picked.get(), b}));
        dlg.OnCancel();
        selection->clear(1, 1, 1, 0, 0, 1);
    }
}

// Fitting mode, two fittings aligned before the dialog: OK aligns the
// checked ones and releases the unchecked, Cancel releases both whatever
// was checked; either way the dialog's highlighted selections are gone and
// the dialog answers Cancel.
TEST_F(alignReferencesTest, FittingModeLeavesTheCheckedAlignedOnOkAndNoneOnCancel) {
    const struct {
        const char* what;
        dialogAnswer_s::kind_e end;
        std::vector<int> uncheck;
        int alignedA, alignedB;
    } cases[] = {
        {"OK with both", dialogAnswer_s::ok, {}, 1, 1},
        {"OK, first unchecked", dialogAnswer_s::ok, {rtuAlignWithSketchDlg_c::kFirstCheck}, 0, 1},
        {"OK, second unchecked", dialogAnswer_s::ok, {rtuAlignWithSketchDlg_c::kSecondCheck}, 1, 0},
        {"OK, none checked",
         dialogAnswer_s::ok,
         {rtuAlignWithSketchDlg_c::kFirstCheck, rtuAlignWithSketchDlg_c::kSecondCheck},
         0,
         0},
        {"Cancel with both", dialogAnswer_s::cancel, {}, 0, 0},
        {"Cancel, first unchecked", dialogAnswer_s::cancel, {rtuAlignWithSketchDlg_c::kFirstCheck}, 0, 0},
    };
    for (const auto& c : cases) {
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        moComponent_c* a = component(L"ValveA", 0, 0, routeAssembly());
        moComponent_c* b = component(L"ValveB", 0, 0, routeAssembly());
        const size_t selectedBefore = top()->getSelectionMan()->items().size();
        uiSketchAligner_c aligner(a, b);
        aligner.setAlignable(a, 1);
        aligner.setAlignable(b, 1);
        aligner.align(1, a);
        aligner.align(1, b);
        std::vector<dialogAction_s> clicks;
        for (int control : c.uncheck) {
            dialogAction_s click;
            click.control = control;
            clicks.push_back(click);
        }
        su_CDialog::queueAnswer(rtuAlignWithSketchDlg_c::kTemplate, dialogAnswer_s(c.end, 0, clicks));
        EXPECT_EQ(doc->doAlignWithSketch(nullptr, &aligner, &aligner), 2) << c.what;
        EXPECT_EQ(aligner.isAligned(a), c.alignedA) << c.what;
        EXPECT_EQ(aligner.isAligned(b), c.alignedB) << c.what;
        EXPECT_EQ(top()->getSelectionMan()->items().size(), selectedBefore) << c.what;
    }
}

// The run asks for the rules page and stores the component's configuration
// name; the property closure it makes for the page goes with the run.
TEST_F(rulesTest, RunStoresTheConfigurationName) {
    auto* cmd = rules(0.0603, CStringArray());
    ASSERT_EQ(cmd->run(), 1);
    EXPECT_EQ(logCount("page opened 47216") + logCount("page not opened 47216"), 1);
    EXPECT_EQ(cmd->getConfigurationName(), cmd->getDroppedReference()->getReferencedConfiguration());
    cmd->abort();
    EXPECT_EQ(logCount("feature tree rebuilt"), 1);
}
