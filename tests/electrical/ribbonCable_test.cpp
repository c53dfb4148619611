// Ribbon cables: the manager's frames, the twist helper, the path
// manipulators on the ribbon points while the route sketch is edited, and
// the three-point spline.
#include "app/hostInvariants.h"
#include "electrical/ribbonTwistHelper.h"
#include "electrical/uoRibbonCablePathManipulator.h"
#include "electrical/uoRibbonCablePathManipulatorProxy.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/dlgClosure.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiUndoStack.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSketch.h"
#include "win/suKeyState.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
// Orthonormal and right-handed (second = third x first) within 1e-9.
bool rightHanded(const ribbonAxisFrame_s& f) {
    auto unit = [](const mgVector_c& v) { return std::fabs(v.length() - 1) < 1e-9; };
    return unit(f.first) && unit(f.second) && unit(f.third) && std::fabs(f.first.dot(f.third)) < 1e-9 &&
           (f.third.cross(f.first) - f.second).length() < 1e-9;
}
}  // namespace

class ribbonTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical, moRouteSubTypeRibbon);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
        // Two stubs and the spline between them, as the ribbon auto-route lays them.
        a = point(0, 0, 0);
        b = point(0.05, 0, 0);
        m = point(0.15, 0.05, 0);
        c = point(0.25, 0.1, 0);
        d = point(0.25, 0.15, 0);
        stub1 = line(a, b);
        s = spline(b, m, c);
        stub2 = line(c, d);
        mgr()->addRibbonSpline(sgSplineHandle(sketch(), s));
        top()->setActiveRoute(doc.get());
        top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
    }
    void TearDown() override {
        top()->setSketchInProgress(nullptr);
        top()->setActiveRoute(nullptr);
        doc.reset();
        routeFixture::TearDown();
    }
    rtmoRibbonCableMgrBase_c* mgr() { return route()->getPropertySketchMap()->getRibbonCableMgr(); }
    ribbonAxisFrame_s frame(int p) {
        ribbonAxisFrame_s f;
        EXPECT_EQ(mgr()->getFrame(p, &f), 1);
        return f;
    }
    mgPoint_c at(int p) { return sgPointHandle(sketch(), p).getPoint(); }
    uoRibbonCablePathManipulator_c* manipulatorAt(int p) {
        for (uoRibbonCablePathManipulator_c* x : doc->ribbonCableManipulators())
            if (x->pointIndex == p) return x;
        return nullptr;
    }
    // The first axis along the point's orientation line, the third along the path.
    void expectFrameFollowsSketch(int p) {
        ribbonAxisFrame_s f = frame(p);
        sgLineHandle l(sketch(), mgr()->orientationLineAt(p));
        mgVector_c along = (l.getEndPoint() - l.getStartPoint()).normalised();
        EXPECT_LT((along - f.first).length(), 1e-9);
        EXPECT_LT((mgr()->pathDirectionAt(p) - f.third).length(), 1e-9);
        EXPECT_TRUE(rightHanded(f));
    }
    // A drag of a handle in steps: the cursor moves along the arrow, or
    // round the ring from where it was pressed.
    void dragArrow(uoRibbonCablePathManipulator_c* x, int handle, double dist, int steps) {
        mgUnitVector_c t[3];
        x->getTriad(&t[0], &t[1], &t[2]);
        mgVector_c dir = t[handle - 1];
        mgPoint_c start = x->getPosition();
        x->beginDrag(handle, start);
        for (int k = 1; k <= steps; ++k) x->updateDrag(handle, nullptr, start + dir * (dist * k / steps));
        x->onEndDrag(0);
    }
    // The ring is held with a mouse button (0: none).
    void turnRing(uoRibbonCablePathManipulator_c* x, int handle, double degrees, int steps, int button = VK_LBUTTON) {
        suKeyHeld_c held(button);
        mgUnitVector_c t[3];
        x->getTriad(&t[0], &t[1], &t[2]);
        mgVector_c axis = handle == 7 ? t[2] : t[0], from = handle == 7 ? t[0] : t[1];
        mgPoint_c c0 = x->getPosition();
        x->beginDrag(handle, c0 + from * 0.02);
        for (int k = 1; k <= steps; ++k) {
            double ang = degrees * M_PI / 180 * k / steps;
            mgVector_c v = from * std::cos(ang) + axis.cross(from) * std::sin(ang);
            x->updateDrag(handle, nullptr, c0 + v * 0.02);
        }
        x->onEndDrag(0);
    }
    std::unique_ptr<uiRouteFab_c> doc;
    int a = 0, b = 0, m = 0, c = 0, d = 0, stub1 = 0, s = 0, stub2 = 0;
};

TEST_F(ribbonTest, SplineFramesFollowTheSketch) {
    EXPECT_EQ(mgr()->frames().size(), 2u);
    expectFrameFollowsSketch(b);
    expectFrameFollowsSketch(c);
    EXPECT_GE(logCount("ribbon frame " + std::to_string(b) + " "), 1);
    // A spline that has its frames gets no second orientation line.
    EXPECT_EQ(mgr()->addRibbonSpline(sgSplineHandle(sketch(), s)), 0);
    EXPECT_EQ(mgr()->refresh(), 2);
}

TEST_F(ribbonTest, TwistHelperSteps) {
    sgLineHandle ribbon(sketch(), stub1), other1(sketch(), mgr()->orientationLineAt(b)), other2(sketch(), stub2);
    struct step_s {
        bool prev;
        int result, solution, found;
    };
    // From solution 0: previous twice, a third previous resets.
    ribbonTwistHelper_c h;
    h.manager = mgr();
    h.setRibbonRouteToModify(ribbon, other1, other2);
    EXPECT_EQ(h.found, 1);
    for (step_s st : {step_s{true, 1, 1, 1}, {true, 1, 2, 1}, {true, 0, 0, 0}}) {
        EXPECT_EQ(st.prev ? h.onPrevSolution() : h.onNextSolution(), st.result);
        EXPECT_EQ(h.solution, st.solution);
        EXPECT_EQ(h.found, st.found);
    }
    // From solution 2: next gives 1, next again resets.
    h.setRibbonRouteToModify(ribbon, other1, other2);
    h.solution = 2;
    for (step_s st : {step_s{false, 1, 1, 1}, {false, 0, 0, 0}}) {
        EXPECT_EQ(h.onNextSolution(), st.result);
        EXPECT_EQ(h.solution, st.solution);
        EXPECT_EQ(h.found, st.found);
    }
    // Picking lines while a solution is current changes nothing; a ribbon
    // line second gives the order (2, 3, 1).
    h.setRibbonRouteToModify(other1, ribbon, other2);
    EXPECT_EQ(h.lineOrder[0], 2);
    EXPECT_EQ(h.lineOrder[1], 3);
    EXPECT_EQ(h.lineOrder[2], 1);
    h.solution = 1;
    h.setRibbonRouteToModify(ribbon, other1, other2);
    EXPECT_EQ(h.lineOrder[0], 2);
}

TEST_F(ribbonTest, TwistTurnsOnlyTheSolutionsLine) {
    ribbonTwistHelper_c h;
    h.manager = mgr();
    h.angle = M_PI / 2;
    sgLineHandle ribbon(sketch(), stub1), o1(sketch(), mgr()->orientationLineAt(b)), o2(sketch(), stub2);
    h.setRibbonRouteToModify(o1, ribbon, o2);  // order (2, 3, 1)
    h.solution = 1;
    const ribbonAxisFrame_s before = frame(b);
    sgPointHandle pb(sketch(), b);
    for (int line : {1, 2}) EXPECT_EQ(h.updateRibbonMapAtPoint(line, pb), 1);
    EXPECT_LT((frame(b).first - before.first).length(), 1e-12);
    EXPECT_EQ(h.updateRibbonMapAtPoint(3, pb), 1);
    // A quarter turn puts the first axis onto the old second one.
    ribbonAxisFrame_s after = frame(b);
    EXPECT_LT((after.first - before.second).length(), 1e-9);
    EXPECT_TRUE(rightHanded(after));
    EXPECT_EQ(mgr()->isMarked(b), 1);
    // A zero twist writes the frame back unchanged, still right-handed.
    h.angle = 0;
    EXPECT_EQ(h.updateRibbonMapAtPoint(3, pb), 1);
    EXPECT_LT((frame(b).second - after.second).length(), 1e-12);
    EXPECT_TRUE(rightHanded(frame(b)));
    // Nothing found: refused.
    h.found = 0;
    EXPECT_EQ(h.updateRibbonMapAtPoint(3, pb), 0);
}

TEST_F(ribbonTest, BuildAndPrune) {
    doc->CreateRibbonCableManipulators(top());
    ASSERT_EQ(doc->ribbonCableManipulators().size(), 2u);
    EXPECT_NE(manipulatorAt(b), nullptr);
    EXPECT_NE(manipulatorAt(c), nullptr);
    EXPECT_EQ(manipulatorAt(b)->getVisibility(), 1);
    // Built again: the same two, not new ones.
    uoRibbonCablePathManipulator_c* first = manipulatorAt(b);
    doc->CreateRibbonCableManipulators(top());
    EXPECT_EQ(doc->ribbonCableManipulators().size(), 2u);
    EXPECT_EQ(manipulatorAt(b), first);
    // The point c loses its path: its manipulator goes at the next build,
    // and its orientation line, all that uses the point now, is brought up
    // to date once.
    // The line was held square to the path and solved fully defined; the
    // relation goes with the path, and the line solved again on its own is
    // under-defined.
    sgLineHandle orientation(sketch(), mgr()->orientationLineAt(c)), path(sketch(), stub2);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintPerpendicular, &orientation, &path), 1);
    sketch()->setEntityStatus(orientation, 1);
    sketch()->deleteEntity(sgEntHandle(sketch(), stub2, 1));
    sketch()->deleteEntity(sgEntHandle(sketch(), s, 3));
    EXPECT_EQ(orientation.getConstraintStatus(), 1);
    log().clear();
    doc->CreateRibbonCableManipulators(top());
    EXPECT_EQ(doc->ribbonCableManipulators().size(), 1u);
    EXPECT_EQ(manipulatorAt(c), nullptr);
    EXPECT_EQ(orientation.getConstraintStatus(), 0);
    EXPECT_EQ(hostLog_c::get().count("graphics messages flushed"), 1);
    sketch()->setEntityStatus(orientation, 1);
    doc->CreateRibbonCableManipulators(top());
    EXPECT_EQ(orientation.getConstraintStatus(), 1) << "no manipulator was left on it: not solved again";
    // Hidden and shown; the route keeps the choice for the next build.
    doc->ShowRibbonCableManipulators(0);
    EXPECT_EQ(manipulatorAt(b)->getVisibility(), 0);
    EXPECT_EQ(route()->getRibbonDisplay(), 0);
    doc->ClearRibbonCableManipulators(1);
    doc->CreateRibbonCableManipulators(top());
    EXPECT_EQ(manipulatorAt(b)->getVisibility(), 0);
    doc->visibilityOfRibbonCableManipulators(1);
    EXPECT_EQ(manipulatorAt(b)->getVisibility(), 1);
}

TEST_F(ribbonTest, RebuildFollowsMovedPointsAndDropsThoseThatLostTheirLine) {
    doc->CreateRibbonCableManipulators(top());
    ASSERT_EQ(doc->ribbonCableManipulators().size(), 2u);
    uoRibbonCablePathManipulator_c* atB = manipulatorAt(b);
    uoRibbonCablePathManipulator_c* atC = manipulatorAt(c);
    // A moved point takes its manipulator along; the other stays put.
    const mgPoint_c cBefore = atC->getPosition();
    sgPointHandle(sketch(), b).set(at(b) + mgVector_c(0, 0, 0.01));
    doc->CreateRibbonCableManipulators(top());
    EXPECT_EQ(manipulatorAt(b), atB);
    EXPECT_LT((atB->getPosition() - at(b)).length(), 1e-12);
    EXPECT_LT((atC->getPosition() - cBefore).length(), 1e-12);
    // Without its orientation line b is no ribbon point: its manipulator
    // goes, c's is kept as it was.
    sketch()->deleteEntity(sgEntHandle(sketch(), mgr()->orientationLineAt(b), 1));
    doc->CreateRibbonCableManipulators(top());
    ASSERT_EQ(doc->ribbonCableManipulators().size(), 1u);
    EXPECT_EQ(doc->ribbonCableManipulators()[0], atC);
    EXPECT_EQ(uoMoveManipulator_c::ofDocument(top()).size(), 1u);
    EXPECT_EQ(doc->isManipulatorAtPoint(b, 0, nullptr), 0);
    int index = -1;
    EXPECT_EQ(doc->isManipulatorAtPoint(c, 0, &index), 1);
    EXPECT_EQ(index, 0);
}

TEST_F(ribbonTest, HiddenBuildLogsTheSketchsFramesBeforeHidingTheNewManipulators) {
    // Frames lost (as in a route read without them) and manipulators hidden
    // on the route: the build takes each frame its sketch gives, then hides
    // what it made.
    mgr()->replaceFrames({}, {});
    route()->setRibbonDisplay(0);
    log().clear();
    doc->CreateRibbonCableManipulators(top());
    ASSERT_EQ(doc->ribbonCableManipulators().size(), 2u);
    std::vector<std::string> kinds;
    for (const std::string& line : log().lines())
        if (line.rfind("ribbon frame ", 0) == 0) kinds.push_back("frame");
        else if (line == "triad manipulator hidden") kinds.push_back("hidden");
        else if (line.rfind("ribbon manipulators", 0) == 0) kinds.push_back(line);
    EXPECT_EQ(kinds, (std::vector<std::string>{"frame", "frame", "hidden", "hidden", "ribbon manipulators 2"}));
    expectFrameFollowsSketch(b);
    expectFrameFollowsSketch(c);
}

// New manipulators are hidden while the route-extend page is up or while
// the route hides them; another page leaves them shown.
TEST_F(ribbonTest, NewManipulatorsAreHiddenUnderTheRouteExtendPage) {
    const struct {
        const char* what;
        int page;  // template id of the page up, 0 for none
        int display;
        int visible;
    } cases[] = {
        {"no page", 0, 1, 1},
        {"the route-extend page", kPageRouteExtend, 1, 0},
        {"another page", kPageAutoRoute, 1, 1},
        {"hidden on the route", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->ClearRibbonCableManipulators(1);
        top()->activeFrame()->resetDVE();
        if (c.page)
            top()->activeFrame()->showPage(new uiDvePage_c(c.page, CString(L"qmlroutingdve"), top(), new dlgClosure_c));
        route()->setRibbonDisplay(c.display);
        doc->CreateRibbonCableManipulators(top());
        ASSERT_EQ(doc->ribbonCableManipulators().size(), 2u);
        for (const auto* m : doc->ribbonCableManipulators()) EXPECT_EQ(m->getVisibility(), c.visible);
    }
    top()->activeFrame()->resetDVE();
}

TEST_F(ribbonTest, NoManipulatorOnAnInLineFitting) {
    inLineFitting(b, L"C:\\library\\clip.qmlprt");
    doc->CreateRibbonCableManipulators(top());
    ASSERT_EQ(doc->ribbonCableManipulators().size(), 1u);
    EXPECT_EQ(doc->ribbonCableManipulators()[0]->pointIndex, c);
}

TEST_F(ribbonTest, ClearDeletesEvenWhereThePointWent) {
    doc->CreateRibbonCableManipulators(top());
    ASSERT_EQ(uoMoveManipulator_c::ofDocument(top()).size(), 2u);
    sketch()->deleteEntity(sgEntHandle(sketch(), c, 0));
    doc->ClearRibbonCableManipulators(1);
    EXPECT_TRUE(doc->ribbonCableManipulators().empty());
    EXPECT_TRUE(uoMoveManipulator_c::ofDocument(top()).empty());
}

TEST_F(ribbonTest, ArrowMovesThePointAndUndoPutsItBack) {
    doc->CreateRibbonCableManipulators(top());
    uoRibbonCablePathManipulator_c* x = manipulatorAt(b);
    ASSERT_NE(x, nullptr);
    const mgPoint_c before = at(b);
    const mgVector_c third = frame(b).third;
    const int undoSteps = top()->getUndoStack()->size();
    const int engineRuns = route()->updateEngineCallsWithEngine();
    const int changes = sketch()->getChangeCount();
    log().clear();
    dragArrow(x, 3, 0.02, 4);
    // The drag's end brings the route up to date in an update run of its own.
    EXPECT_EQ(route()->updateEngineCallsWithEngine(), engineRuns + 1);
    // Along the path (which turns a little with the spline as it goes).
    EXPECT_NEAR((at(b) - before).length(), 0.02, 1e-3);
    EXPECT_GT((at(b) - before).normalised().dot(third), 0.99);
    EXPECT_EQ(logCount("undo pushed Ribbon Cable Drag"), 1);
    // Only the drag's end tells the profile feature: the arrow moves the point.
    EXPECT_EQ(mo3DProfileFeature_c::cast(sketch())->modificationNotifications(), 1);
    EXPECT_EQ(logCount("ribbon frame " + std::to_string(b) + " "), 4);
    EXPECT_EQ(sketch()->getChangeCount(), changes + 4) << "one edit of the sketch per step moved";
    EXPECT_LT((x->getPosition() - at(b)).length(), 1e-12);
    EXPECT_TRUE(rightHanded(frame(b)));
    // The orientation line went along, held square to the stub.
    sgLineHandle orientation(sketch(), mgr()->orientationLineAt(b)), stub(sketch(), stub1);
    EXPECT_GE(sketch()->findConstraint(sgConstraintPerpendicular, &orientation, &stub), 0);
    EXPECT_EQ(checkRecordedRelations(*sketch()), "");
    expectFrameFollowsSketch(b);
    ASSERT_EQ(top()->getUndoStack()->size(), undoSteps + 1);
    top()->getUndoStack()->pop();
    EXPECT_LT((at(b) - before).length(), 1e-12);
    EXPECT_LT((frame(b).third - third).length(), 1e-12);
}

TEST_F(ribbonTest, HeldPointRefusesTheArrow) {
    doc->CreateRibbonCableManipulators(top());
    sgPointHandle pb(sketch(), b);
    sketch()->addConstraint(sgConstraintFixed, &pb);
    const int relations = sketch()->relationCount();
    const mgPoint_c before = at(b);
    const int changes = sketch()->getChangeCount();
    log().clear();
    dragArrow(manipulatorAt(b), 3, 0.02, 2);
    EXPECT_EQ(logCount("tip message 21576"), 2);
    EXPECT_LT((at(b) - before).length(), 1e-12);
    // Nothing of the sketch changed: no relation was added or taken away.
    EXPECT_EQ(sketch()->relationCount(), relations);
    EXPECT_EQ(sketch()->getChangeCount(), changes);
    EXPECT_EQ(logCount("ribbon frame"), 0);
}

TEST_F(ribbonTest, RingTurnsTheRibbonAboutThePath) {
    doc->CreateRibbonCableManipulators(top());
    uoRibbonCablePathManipulator_c* x = manipulatorAt(b);
    const ribbonAxisFrame_s before = frame(b);
    const int changes = sketch()->getChangeCount();
    log().clear();
    turnRing(x, 7, 30, 3);
    EXPECT_EQ(logCount("undo pushed Ribbon Cable Rotation"), 1);
    ribbonAxisFrame_s after = frame(b);
    EXPECT_TRUE(rightHanded(after));
    EXPECT_NEAR(after.first.dot(before.first), std::cos(M_PI / 6), 1e-9);
    EXPECT_LT((after.third - before.third).length(), 1e-9);
    EXPECT_EQ(sketch()->getChangeCount(), changes + 3) << "one edit of the sketch per step turned";
    expectFrameFollowsSketch(b);
    // The route's profile feature is told of each turned step and of the
    // drag's end, as a drag of its line.
    mo3DProfileFeature_c* profile = mo3DProfileFeature_c::cast(sketch());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->modificationNotifications(), 4);
    EXPECT_EQ(profile->lastModificationKind(), 3);
    // The other ring turns the path itself: the spline takes the turned
    // tangent at b, and its curve is computed with it.
    const sgSplineHandle path(sketch(), s);
    const mgVector_c leaving = path.getDirectionAtEnd(0);
    turnRing(manipulatorAt(b), 8, 20, 1);
    ASSERT_EQ(path.getTanCond() & sgSplineHandle::tanAtStart, sgSplineHandle::tanAtStart);
    EXPECT_NEAR(mgUnitVector_c(path.getEndTangent(0)).dot(mgUnitVector_c(leaving)), std::cos(M_PI / 9), 1e-9);
    EXPECT_EQ(sgIsSplineCurveCurrent(path), 1);
}

// A ring turns only while the left or right button holds it, and only
// through the ribbon's own proxy.
TEST_F(ribbonTest, ARingTurnsOnlyWhileAButtonHoldsIt) {
    doc->CreateRibbonCableManipulators(top());
    uoRibbonCablePathManipulator_c* x = manipulatorAt(b);
    ASSERT_NE(x, nullptr);
    const struct {
        int button;
        bool turns;
    } cases[] = {{0, false}, {VK_RBUTTON, true}, {VK_LBUTTON, true}};
    for (const auto& c : cases) {
        const ribbonAxisFrame_s before = frame(b);
        const int changes = sketch()->getChangeCount();
        turnRing(x, 7, 30, 3, c.button);
        EXPECT_NEAR(frame(b).first.dot(before.first), c.turns ? std::cos(M_PI / 6) : 1.0, 1e-9) << c.button;
        EXPECT_EQ(sketch()->getChangeCount() - changes, c.turns ? 3 : 0) << c.button;
    }

    // A step handed in through a plain triad proxy turns nothing, button or not.
    uiMoveManipulatorProxy_c* own = x->getProxy();
    uiMoveManipulatorProxy_c plain(x);
    x->setProxy(&plain);
    const ribbonAxisFrame_s before = frame(b);
    {
        suKeyHeld_c held(VK_LBUTTON);
        x->beginDrag(7, x->getPosition());
        x->setAngles(0.0, 0.5);
        x->moving = 1;
        x->runManipulatorMove(7);
        x->moving = 0;
        x->onEndDrag(0);
    }
    x->setProxy(own);
    EXPECT_NEAR(frame(b).first.dot(before.first), 1.0, 1e-12);
}

// During a ring's drag a step that comes with another handle turns
// nothing: the drag goes on from where the pointer is, on the ring's plane.
// A plane handle counts as dragged with the left button only while that
// button is down.
TEST_F(ribbonTest, AStepOffTheRingMovesTheDragsOrigin) {
    doc->CreateRibbonCableManipulators(top());
    uoRibbonCablePathManipulator_c* x = manipulatorAt(b);
    ASSERT_NE(x, nullptr);
    mgUnitVector_c t[3];
    x->getTriad(&t[0], &t[1], &t[2]);
    const mgPoint_c c0 = x->getPosition();
    const ribbonAxisFrame_s before = frame(b);
    const struct {
        int handle, button, planeLeft;
    } cases[] = {{0, VK_LBUTTON, 0}, {4, 0, 0}, {4, VK_LBUTTON, 1}, {5, VK_RBUTTON, 0}};
    for (const auto& c : cases) {
        suKeyHeld_c held(c.button);
        x->beginDrag(7, c0 + t[0] * 0.02);
        // Off the ring's plane by 0.01 along its axis.
        const mgPoint_c cursor = c0 + t[1] * 0.03 + t[2] * 0.01;
        x->updateDrag(c.handle, nullptr, cursor);
        EXPECT_TRUE(x->getDragOrigin().isSame(c0 + t[1] * 0.03)) << c.handle;
        EXPECT_TRUE(x->getLastDragPoint().isSame(cursor)) << c.handle;
        EXPECT_EQ(x->isPlaneDraggedWithLeftButton(), c.planeLeft) << c.handle << " " << c.button;
        x->onEndDrag(0);
    }
    EXPECT_NEAR(frame(b).first.dot(before.first), 1.0, 1e-12);
    EXPECT_TRUE(x->getPosition().isSame(c0));
}

// A drag step without a handle stores where the cursor is, unless Alt is
// held; a press without drag brings the triad back only for the left
// button, and only where the view lets a clicked manipulator stay.
TEST_F(ribbonTest, APressWithoutDragFollowsTheButtonAndTheView) {
    doc->CreateRibbonCableManipulators(top());
    uoRibbonCablePathManipulator_c* x = manipulatorAt(b);
    ASSERT_NE(x, nullptr);
    auto* proxy = static_cast<uoRibbonCablePathManipulatorProxy_c*>(x->getProxy());
    ASSERT_NE(proxy, nullptr);
    x->storedPoint = mgPoint_c(9, 9, 9);
    {
        suKeyHeld_c alt(VK_MENU);
        proxy->onUpdateDrag(0, mgPoint_c(0.1, 0.2, 0.3));
    }
    EXPECT_TRUE(x->storedPoint.isSame(mgPoint_c(9, 9, 9)));
    proxy->onUpdateDrag(0, mgPoint_c(0.1, 0.2, 0.3));
    EXPECT_TRUE(x->storedPoint.isSame(mgPoint_c(0.1, 0.2, 0.3)));

    uiBaseView_c* view = top()->activeBrepView();
    ASSERT_NE(view, nullptr);
    // Another move manipulator is up when the press comes.
    uoAxisManipulator_c other(top());
    ASSERT_EQ(top()->getMoveManipulator(), &other);
    const struct {
        int button;
        int viewFlag;
        int triad;
    } cases[] = {{0, 1, 1}, {VK_RBUTTON, 1, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        view->setManipulatorPickFlag(c.viewFlag);
        suKeyHeld_c held(c.button);
        x->setHandleActive(1, 0);
        proxy->onEndNoDrag();
        EXPECT_EQ(x->isTriadOn(), c.triad) << c.button << " " << c.viewFlag;
        EXPECT_EQ(x->getView(), view) << "worked in the active view";
        EXPECT_EQ(x->isHandleActive(), 0) << "the press let go of its handle";
        if (c.triad) { EXPECT_EQ(top()->getMoveManipulator(), x) << "the document's move manipulator now"; }
    }
    view->setManipulatorPickFlag(1);
}

// A step with the pointer off the arrows (handle 0) applies the move step
// the page moving with the manipulator has pending and starts another; the
// manipulator takes the moved component's transform and drags on from
// where it stands. Alt held, nothing pending or an arrow's own step leave
// the page's step as it is.
TEST_F(ribbonTest, AStepOffTheArrowsAppliesThePagesPendingMoveStep) {
    doc->CreateRibbonCableManipulators(top());
    uoRibbonCablePathManipulator_c* x = manipulatorAt(b);
    ASSERT_NE(x, nullptr);
    auto* proxy = static_cast<uoRibbonCablePathManipulatorProxy_c*>(x->getProxy());
    uiDvePage_c page(15185, CString(L"qmlroutingdve"), top(), nullptr);
    int applied = 0;
    page.onStepApply = [&](uiDvePage_c&) { ++applied; };
    moComponent_c clip(L"Clip1", L"clip.qmlprt");
    const mgXform_c moved = mgXform_c::translation(mgVector_c(0.01, 0.02, 0));
    clip.setTransform(moved);
    x->setProxyDialog(&page);
    x->setComponent(&clip);
    const mgPoint_c cursor(0.1, 0.2, 0.3);
    const struct {
        int pending, key, handle, applied;
    } cases[] = {{0, 0, 0, 0}, {1, VK_MENU, 0, 0}, {1, 0, 3, 0}, {1, 0, 0, 1}};
    for (const auto& c : cases) {
        page.setMoveStepPending(c.pending);
        x->setTransform(mgXform_c());
        x->setCursorPoint(cursor);
        const int before = page.getAppliedMoveSteps();
        {
            suKeyHeld_c held(c.key);
            proxy->onUpdateDrag(c.handle, cursor);
        }
        EXPECT_EQ(page.getAppliedMoveSteps() - before, c.applied) << c.pending << " " << c.key << " " << c.handle;
        EXPECT_EQ(page.getIsMoveStepPending(), c.applied ? 0 : c.pending);
        EXPECT_EQ(x->getTransform().equals(moved), c.applied);
        if (c.applied) {
            EXPECT_TRUE(x->getDragOrigin().isSame(x->getPosition()));
            EXPECT_TRUE(x->getLastDragPoint().isSame(cursor));
        }
    }
    EXPECT_EQ(applied, 1);

    // During an arrow's drag the host hands the step with the pointer off
    // the arrow as handle 0: it still reaches the page.
    page.setMoveStepPending(1);
    const mgPoint_c start = x->getPosition();
    x->beginDrag(3, start);
    x->updateDrag(0, nullptr, start);
    x->onEndDrag(0);
    EXPECT_EQ(page.getAppliedMoveSteps(), 2);
    EXPECT_EQ(page.getIsMoveStepPending(), 0);
    x->setProxyDialog(nullptr);
    x->setComponent(nullptr);
}

// An arrow's drag reads the cursor along the manipulator's own view: the
// same cursor moves the point further when that view looks slanted along
// the arrow than in the document's view straight down.
TEST_F(ribbonTest, AnArrowReadsTheCursorAlongTheManipulatorsOwnView) {
    doc->CreateRibbonCableManipulators(top());
    uoRibbonCablePathManipulator_c* x = manipulatorAt(b);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(top()->activeBrepView(), nullptr);
    uiBaseView_c slanted(top(), nullptr);
    // The cursor 0.02 along the arrow and 0.01 above it: seen straight down
    // it is 0.02 along; seen along (arrow - up) it lies over 0.03 along.
    const struct {
        uiBaseView_c* view;
        double along;
    } cases[] = {{nullptr, 0.02}, {&slanted, 0.03}};
    for (const auto& c : cases) {
        mgUnitVector_c t[3];
        x->getTriad(&t[0], &t[1], &t[2]);
        const mgVector_c dir = t[2], up(0, 0, 1);
        ASSERT_LT(std::fabs(dir.dot(up)), 1e-9);
        // Into the screen is the view's -Z.
        const mgVector_c z = (up - dir).normalised(), xa = (dir + up).normalised();
        slanted.setOrientation(mgXform_c::frame(mgPoint_c(), xa, z.cross(xa), z).inverse());
        x->setView(c.view);
        const mgPoint_c start = x->getPosition();
        x->beginDrag(3, start);
        x->updateDrag(3, nullptr, start + dir * 0.02 + up * 0.01);
        x->onEndDrag(0);
        EXPECT_NEAR((at(b) - start).dot(dir), c.along, 1e-3) << (c.view ? "own view" : "document's view");
    }
    x->setView(nullptr);
}

TEST_F(ribbonTest, RingAboutTheRibbonWithTwoSplinesDoesNothing) {
    int e = point(0.05, -0.1, 0), f = point(0.02, -0.05, 0);
    spline(b, f, e);
    doc->CreateRibbonCableManipulators(top());
    uoRibbonCablePathManipulator_c* x = manipulatorAt(b);
    ASSERT_NE(x, nullptr);
    const mgPoint_c tip = sgLineHandle(sketch(), mgr()->orientationLineAt(b)).getEndPoint();
    log().clear();
    turnRing(x, 8, 30, 2);
    EXPECT_LT((sgLineHandle(sketch(), mgr()->orientationLineAt(b)).getEndPoint() - tip).length(), 1e-12);
    EXPECT_EQ(logCount("ribbon frame"), 0);
}

TEST_F(ribbonTest, ThreePointSpline) {
    sgSegmentHandle seg(sketch(), stub1, 1);
    const int points = sketch()->count(0);
    // The first point is a within 1e-8; the others are new.
    EXPECT_EQ(doc->CreateThreePointSpline(5e-9, 0, 0, -0.05, 0.02, 0, -0.1, 0.05, 0, &seg), 1);
    EXPECT_EQ(sketch()->count(0), points + 2);
    // The middle point is the spline's shape point; the spline's driving
    // length dimension may have moved it since.
    int shapePoints = 0;
    for (int i = 0; i < sketch()->slotCount(sgEntHandle::typePoint); ++i)
        if (sgPointHandle p(sketch(), i); p.isValid() && p.getPointType() == 4) ++shapePoints;
    EXPECT_EQ(shapePoints, 1);
    EXPECT_EQ(doc->CreateThreePointSpline(0, 0, 0, 1, 1, 1, 2, 2, 2, nullptr), 0);
}
