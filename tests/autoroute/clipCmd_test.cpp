// The route-through-clip command on a route sketch being edited, with a
// clip component made in a few lines: its axis, and its opening when given.
#include "app/hostRouting.h"
#include "autoRouteFixture.h"
#include "autoroute/rtuiHandleClipCmd.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDistanceDim.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRefPlane.h"
#include "model/moUpdateEngine.h"
#include "resources/stringTable.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgDimension.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgRefWrapper.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/sketchSupport.h"
#include "ui/routingSketchUndoObject.h"
#include "ui/skUndoObject.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace {

void expectNear(const mgPoint_c& p, const mgPoint_c& q, const std::string& what, double tol = 1e-12) {
    EXPECT_NEAR(p.x(), q.x(), tol) << what;
    EXPECT_NEAR(p.y(), q.y(), tol) << what;
    EXPECT_NEAR(p.z(), q.z(), tol) << what;
}

class clipCmd : public autoRouteFixture {
protected:
    void SetUp() override {
        autoRouteFixture::SetUp();
        openRoute(moRouteElectrical);
        cmd = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    }
    void TearDown() override {
        cmd.reset();
        autoRouteFixture::TearDown();
    }
    // A clip part with its axis from (0,0,0) to (0,0,0.02), placed at the
    // origin of the top assembly; the opening's sides when given, in the
    // plane z = 0.01.
    moCompRefAxis_c* clip(const std::vector<std::pair<mgPoint_c, mgPoint_c>>& sides = {},
                          const std::vector<mgPoint_c>& splineSide = {}) {
        auto* part = new moModel_c(moModel_c::kindPart);
        part->addRefAxis(new moRefAxis_c(CString(L"Axis1"), mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 0.02)));
        if (!sides.empty() || !splineSide.empty()) {
            auto* f = new mo3DProfileFeature_c(mgPlane_c(mgPoint_c(0, 0, 0.01), mgVector_c(0, 0, 1)));
            for (const auto& s : sides) f->addLine(f->addNewPoint(s.first), f->addNewPoint(s.second));
            if (!splineSide.empty()) {
                std::vector<int> pts;
                for (const mgPoint_c& p : splineSide) pts.push_back(f->addNewPoint(p));
                f->addSpline(pts);
            }
            part->addProfileFeature(ut_LoadString(13794), f);
        }
        auto* comp = new moComponent_c(CString(L"Clamp-1"), CString(L"C:\\lib\\clamp.qmlprt"));
        comp->setModel(part);
        top()->getModel()->addComponent(comp);
        return comp->getCompRefAxis(CString(L"Axis1"));
    }
    // A square opening of half-width h about the axis.
    std::vector<std::pair<mgPoint_c, mgPoint_c>> square(double h, bool clockwise = false) {
        mgPoint_c c[4] = {{h, -h, 0.01}, {h, h, 0.01}, {-h, h, 0.01}, {-h, -h, 0.01}};
        std::vector<std::pair<mgPoint_c, mgPoint_c>> s;
        for (int i = 0; i < 4; ++i)
            s.push_back(clockwise ? std::make_pair(c[(i + 1) % 4], c[i]) : std::make_pair(c[i], c[(i + 1) % 4]));
        return s;
    }
    // A wire line along the axis direction at (x, y), of the diameter.
    sgLineHandle wire(double x, double y, double diameter, double z0 = 0.0, double z1 = 0.02) {
        const int l = line(point(x, y, z0), point(x, y, z1));
        lineProperty(l, static_cast<unsigned>(l * 3), diameter, 0.1);
        return ln(l);
    }
    std::vector<mgPoint_c> candidates() const {
        std::vector<mgPoint_c> v;
        for (const mgXform_c& x : cmd->getCandidatePositions()) v.push_back(x.transform(mgPoint_c()));
        return v;
    }
    // The related wires as the page gets them.
    std::vector<sgLineHandle> related() const {
        suObList l;
        cmd->getRelatedRoutes(l);
        std::vector<sgLineHandle> v;
        for (POSITION p = l.GetHeadPosition(); p;) v.push_back(*static_cast<sgLineHandle*>(l.GetNext(p)));
        return v;
    }
    void relate(const sgLineHandle& l) {
        cmd->setRouteLine(l);
        delete cmd->addRouteLineToRelated();
    }

    // A reference plane of another component, picked with the page's mark.
    moComponent_c* pickPlaneOfAnotherComponent(const mgPlane_c& at, int mark) {
        auto* panel = new moComponent_c(CString(L"Panel-1"), CString(L"C:\\lib\\panel.qmlprt"));
        panel->setModel(new moModel_c(moModel_c::kindPart));
        top()->getModel()->addComponent(panel);
        planes.push_back(std::make_unique<moRefPlane_c>(CString(L"Plane1"), at));
        auto* item = new uoSelectedObj_c(uoSelType_datumPlane, planes.back().get());
        item->setComponents(panel);
        item->setMark(mark);
        top()->getSelectionMan()->submit(item, 1, 0);
        return panel;
    }
    // The live distance dimensions on a line.
    std::vector<const sgDimension_s*> dimsOn(const sgEntHandle& l) const {
        std::vector<int> idx;
        sketch()->getDisplayDims(l, &idx);
        std::vector<const sgDimension_s*> v;
        for (int d : idx) v.push_back(sketch()->getDisplayDim(d));
        return v;
    }

    std::unique_ptr<rtuiHandleClipCmd_c> cmd;
    // Picked geometry outlives the route sketch that refers to it.
    std::vector<std::unique_ptr<moRefPlane_c>> planes;
};

TEST_F(clipCmd, PlacementGivesFourCandidatesAroundTheAxisEndAndTabWalksThem) {
    moCompRefAxis_c* axis = clip();
    cmd->setClipAxisFromSelection(axis);
    sgLineHandle l = wire(0.003, 0, 0.002);
    cmd->setRouteLine(l);
    cmd->setOffsetValue(0.005);
    cmd->placeRouteLineAtAxis();
    const std::vector<mgPoint_c> want{{0.005, 0, 0}, {-0.005, 0, 0}, {0, -0.005, 0}, {0, 0.005, 0}};
    const std::vector<mgPoint_c> got = candidates();
    ASSERT_EQ(got.size(), 4u);
    for (size_t i = 0; i < 4; ++i) expectNear(got[i], want[i], "candidate " + std::to_string(i));
    expectNear(l.getLineStartPoint(), want[0], "placed on the first");
    EXPECT_EQ(cmd->getCommandState(), uiBaseCommand_c::kHostStateAlternatives);
    EXPECT_EQ(cmd->isIdle(), 0);

    // The first Tab leaves the line where it is, each further one moves it on,
    // and the offset becomes the distance measured from the axis.
    cmd->setOffsetValue(0.123);
    EXPECT_EQ(cmd->onKeyDown(9, 1, 0), 0);
    expectNear(l.getLineStartPoint(), want[0], "first Tab");
    EXPECT_NEAR(cmd->getOffsetValue(), 0.005, 1e-12);
    for (int i = 1; i <= 4; ++i) {
        cmd->onKeyDown(9, 1, 0);
        expectNear(l.getLineStartPoint(), want[static_cast<size_t>(i % 4)], "Tab " + std::to_string(i + 1));
    }

    // Use offset 0: nothing happens.
    cmd->setUseOffset(0);
    cmd->placeRouteLineAtAxis();
    EXPECT_TRUE(cmd->getCandidatePositions().empty());

    // A line that starts beyond the axis end: the candidates stay around the
    // axis end, at the offset from the axis.
    cmd->setUseOffset(1);
    sgLineHandle beyond = wire(0.003, 0, 0.002, 0.004, 0.024);
    cmd->setRouteLine(beyond);
    cmd->placeRouteLineAtAxis();
    const std::vector<mgPoint_c> around = candidates();
    ASSERT_EQ(around.size(), 4u);
    for (size_t i = 0; i < 4; ++i) expectNear(around[i], want[i], "beyond the end, candidate " + std::to_string(i));
}

TEST_F(clipCmd, TwoWiresGiveTwelveCandidatesInTabOrderAndAWireAtTheOffsetTurnsTheSide) {
    moCompRefAxis_c* axis = clip();
    cmd->setClipAxisFromSelection(axis);
    sgLineHandle w1 = wire(0, 0.01, 0.002), w2 = wire(-0.01, 0, 0.004);
    relate(w1);
    relate(w2);
    sgLineHandle l = wire(0.003, 0, 0.002);
    cmd->setRouteLine(l);
    cmd->setOffsetValue(0.005);
    cmd->placeRouteLineAtAxis();
    const std::vector<mgPoint_c> got = candidates();
    ASSERT_EQ(got.size(), 12u);
    // Beside a wire each candidate touches it: half its diameter plus half of
    // twice the offset from its line.
    for (size_t i = 4; i < 8; ++i) EXPECT_NEAR(got[i].distance(mgPoint_c(0, 0.01, 0)), 0.001 + 0.005, 1e-12);
    for (size_t i = 8; i < 12; ++i) EXPECT_NEAR(got[i].distance(mgPoint_c(-0.01, 0, 0)), 0.002 + 0.005, 1e-12);
    for (size_t i = 0; i < 13; ++i) {
        cmd->onKeyDown(9, 1, 0);
        expectNear(l.getLineStartPoint(), got[i % 12], "Tab " + std::to_string(i + 1));
    }

    // A wire whose start lies at P0 + offset × u turns u by
    // 2 asin((dL + d) / (2 offset)) about the axis.
    cmd->forgetRouteLine();
    auto fresh = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    fresh->setClipAxisFromSelection(axis);
    sgLineHandle there = wire(0.005, 0, 0.002), mine = wire(0.003, 0, 0.002);
    fresh->setRouteLine(there);
    delete fresh->addRouteLineToRelated();
    fresh->setRouteLine(mine);
    fresh->setOffsetValue(0.005);
    fresh->placeRouteLineAtAxis();
    const double turn = 2 * std::asin(0.004 / 0.01);
    expectNear(fresh->getCandidatePositions().front().transform(mgPoint_c()),
               mgPoint_c(0.005 * std::cos(turn), 0.005 * std::sin(turn), 0), "turned past the wire");

    // Wires thicker than twice the offset: no angle, u stays, the line stays finite.
    auto thick = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    thick->setClipAxisFromSelection(axis);
    sgLineHandle big = wire(0.001 / std::sqrt(2.0), 0.001 / std::sqrt(2.0), 0.004), other = wire(0.0005, 0.0005, 0.004);
    thick->setRouteLine(big);
    delete thick->addRouteLineToRelated();
    thick->setRouteLine(other);
    thick->setOffsetValue(0.001);
    thick->placeRouteLineAtAxis();
    const mgPoint_c s = other.getLineStartPoint();
    EXPECT_TRUE(std::isfinite(s.x()) && std::isfinite(s.y()) && std::isfinite(s.z()));
    expectNear(thick->getCandidatePositions().front().transform(mgPoint_c()),
               mgPoint_c(0.001 / std::sqrt(2.0), 0.001 / std::sqrt(2.0), 0), "unturned");
}

TEST_F(clipCmd, TheClipFrameAndOutwardNormalsOfTheOpening) {
    for (bool clockwise : {false, true}) {
        cmd = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
        cmd->setClipAxisFromSelection(clip(square(0.004, clockwise)));
        expectNear(cmd->getAxisPoint(), mgPoint_c(0, 0, 0.01), "O where the axis meets the plane");
        EXPECT_NEAR(cmd->getAxisDirection().z(), 1.0, 1e-12);
        ASSERT_EQ(cmd->getClipProfile().size(), 4u);
        EXPECT_EQ(cmd->isClipAxisKnown(), 1);
        for (const clipProfileSegment_s& s : cmd->getClipProfile()) {
            const mgVector_c mid = s.first.midPoint(s.second) - mgPoint_c(0, 0, 0.01);
            EXPECT_NEAR(s.normal.dot(mid), 0.004, 1e-12) << "outward, whichever way drawn";
            EXPECT_GT((s.first - mgPoint_c(0, 0, 0.01)).cross(s.second - s.first).z(), 0.0) << "counter-clockwise";
        }
    }
    // A spline side is its chords, each with its outward normal.
    cmd = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    cmd->setClipAxisFromSelection(clip({}, {{0.004, -0.004, 0.01}, {0.005, 0, 0.01}, {0.004, 0.004, 0.01}}));
    EXPECT_GE(cmd->getClipProfile().size(), 2u);
    for (const clipProfileSegment_s& s : cmd->getClipProfile()) EXPECT_GT(s.normal.x(), 0.0);
}

TEST_F(clipCmd, FitTestPassesAnExactFitAndAnyWidthWithoutAnOpening) {
    cmd->setClipAxisFromSelection(clip(square(0.003)));
    const mgPoint_c centre(0, 0, 0.01);
    EXPECT_EQ(cmd->fitsInClipProfile(centre, 0.006), 1);
    EXPECT_EQ(cmd->fitsInClipProfile(centre, 0.0061), 0);
    EXPECT_EQ(cmd->getInvalidReason(), 2);
    EXPECT_EQ(cmd->fitsInClipProfile(mgPoint_c(0.002, 0, 0.01), 0.002), 1);
    EXPECT_EQ(cmd->fitsInClipProfile(mgPoint_c(0.0025, 0, 0.01), 0.002), 0);
    CString prompt;
    cmd->validatePlacement();
    EXPECT_EQ(cmd->getPositionPrompt(prompt), 1) << "no route line: valid";

    auto bare = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    bare->setClipAxisFromSelection(clip());
    EXPECT_EQ(bare->fitsInClipProfile(centre, 10.0), 1);
    EXPECT_EQ(bare->isClipAxisKnown(), 0);
}

// The position check at the route line's end: a wire inside the opening
// that comes within the two radii of another wire through the clip is
// refused with the "on another wire" prompt; one that leaves the opening
// with the "outside the opening" prompt; a free place passes. The route
// line's own entry in the related lines is never in its way.
TEST_F(clipCmd, ARouteLineOnAnotherWireOrOutsideTheOpeningIsRefusedWithItsPrompt) {
    cmd->setClipAxisFromSelection(clip(square(0.003)));
    relate(wire(0.0015, 0, 0.002));
    struct {
        const char* name;
        double x;
        int valid, reason;
        int prompt;
    } cases[] = {
        {"overlapping the other wire", 0.0, 0, 3, 52289},
        {"clear of it, inside the opening", -0.0015, 1, 0, 0},
        {"clear of it, past the opening's side", -0.0025, 0, 2, 52291},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sgLineHandle routeLine = wire(c.x, 0, 0.002);
        cmd->setRouteLine(routeLine);
        // Registered as related: the check skips the route line itself.
        delete cmd->addRouteLineToRelated();
        cmd->validatePlacement();
        CString prompt;
        EXPECT_EQ(cmd->getPositionPrompt(prompt), c.valid);
        if (c.valid) {
            EXPECT_TRUE(prompt.IsEmpty()) << toUtf8(prompt.str());
        } else {
            EXPECT_EQ(cmd->getInvalidReason(), c.reason);
            EXPECT_EQ(prompt, ut_LoadString(c.prompt));
        }
        // Out of the way of the next case.
        routeLine.doDelete();
    }
}

TEST_F(clipCmd, PackingPutsEachWireAgainstThePlacedOnesAndSortsByStrictlySmallerDiameter) {
    cmd->setClipAxisFromSelection(clip());
    // Three wires of diameter 2 whose clip ends lie in the plane z = 0.
    sgLineHandle a = wire(0, 0, 2), b = wire(5, 0, 2), c = wire(0, 5, 2);
    relate(a);
    relate(b);
    relate(c);
    cmd->doPackagingofAllWiresRunningThrough(0);
    expectNear(a.getLineStartPoint(), mgPoint_c(0, 0, 0), "first on the axis");
    expectNear(b.getLineStartPoint(), mgPoint_c(2 + 1e-8, 0, 0), "second touching the first", 1e-9);
    const double r = 1 + 5e-9, side = 2 * r;
    expectNear(c.getLineStartPoint(), mgPoint_c(side * 0.5, side * std::sqrt(3.0) / 2, 0), "third at 60 degrees", 1e-9);
    EXPECT_EQ(cmd->getCommandState(), 0);
    EXPECT_EQ(related().size(), 3u) << "no null route line appended";

    // Sorted: the thinnest goes on the axis; equal diameters keep their order.
    auto sorter = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    sorter->setClipAxisFromSelection(clip());
    sgLineHandle thick = wire(0.01, 0, 0.004), thin = wire(0.02, 0, 0.001), same = wire(0.03, 0, 0.004);
    for (const sgLineHandle& l : {thick, thin, same}) {
        sorter->setRouteLine(l);
        delete sorter->addRouteLineToRelated();
    }
    sorter->forgetRouteLine();
    sorter->doPackagingofAllWiresRunningThrough(1);
    suObList order;
    sorter->getRelatedRoutes(order);
    std::vector<int> idx;
    for (POSITION p = order.GetHeadPosition(); p;)
        idx.push_back(static_cast<sgLineHandle*>(order.GetNext(p))->getIndex());
    EXPECT_EQ(idx, (std::vector<int>{thin.getIndex(), thick.getIndex(), same.getIndex()}));
    expectNear(thin.getLineStartPoint(), mgPoint_c(0, 0, 0), "thinnest on the axis");
    EXPECT_EQ(compareLineDiameters(&thick, &same), 0);
    EXPECT_EQ(compareLineDiameters(&thin, &thick), 1);
}

TEST_F(clipCmd, ARowAlternatesAboutTheFirstAndANullDirectionLeavesTheSecondDriving) {
    cmd->setClipAxisFromSelection(clip());
    std::vector<sgLineHandle> w;
    for (int i = 0; i < 5; ++i) {
        w.push_back(wire(0, 0, 0.002));
        relate(w.back());
    }
    uoSelectedObj_c edge(uoSelType_edge);
    edge.setNormalDirection(mgVector_c(1, 0, 0));
    cmd->setOffsetDirectionFromSelection(&edge);
    cmd->lineUpRelatedLines();
    // Along the row: fifth, third, first, second, fourth.
    std::vector<double> x;
    for (const sgLineHandle& l : w) x.push_back(l.getLineStartPoint().x());
    EXPECT_LT(x[4], x[2]);
    EXPECT_LT(x[2], x[0]);
    EXPECT_LT(x[0], x[1]);
    EXPECT_LT(x[1], x[3]);
    EXPECT_NEAR(x[1] - x[0], 0.002 + 1e-8, 1e-12);

    // A null direction stops at the second line, whose dimensions drive again.
    auto rowless = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    rowless->setClipAxisFromSelection(clip());
    sgLineHandle first = wire(0.01, 0, 0.002), second = wire(0.02, 0, 0.002);
    const int dim = sketch()->addDisplayDim(sgDimension_s::distance, &first, &second, 0.01, 1, mgPoint_c());
    for (const sgLineHandle& l : {first, second}) {
        rowless->setRouteLine(l);
        delete rowless->addRouteLineToRelated();
    }
    rowless->lineUpRelatedLines();
    EXPECT_EQ(sketch()->getDisplayDim(dim)->driving, 1);
    expectNear(second.getLineStartPoint(), mgPoint_c(0.02, 0, 0), "not moved");
}

// The offset dimension between two lines: one already there between them
// that the geometry does not drive is taken as it is; otherwise a new one is
// made, on a solver built for that solve alone, while the selection holds
// its dimension flag.
TEST_F(clipCmd, AnOffsetDimensionIsTakenOrMadeBetweenTwoLines) {
    const struct {
        const char* what;
        int existing;  // -1 none, else its driving flag
        bool inOrder;  // made from the first line to the second
        int kind;
        bool taken;
        int applyOffset;
        bool secondGone;  // the second line deleted: nothing to measure to
    } cases[] = {
        {"one there that drives", 1, false, sgDimension_s::distance, true, 0, false},
        {"one there that the geometry drives", 0, false, sgDimension_s::distance, false, 0, false},
        {"one in order that the geometry drives", 0, true, sgDimension_s::distance, true, 0, false},
        {"none there", -1, false, sgDimension_s::distance, false, 0, false},
        {"none there, the offset applied", -1, false, sgDimension_s::distance, false, 1, false},
        {"an angle in order", 1, true, sgDimension_s::angle, true, 0, false},
        {"none there, the second line gone", -1, false, sgDimension_s::distance, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        cmd->setClipAxisFromSelection(clip());
        cmd->setUseOffset(1);
        cmd->setApplyOffsetToDimension(c.applyOffset);
        cmd->setOffsetValue(0.004);
        sgLineHandle a = wire(0.003, 0, 0.002), b = wire(0.008, 0, 0.002);
        const int there = c.existing < 0 ? -1
                          : c.inOrder    ? sketch()->addDisplayDim(c.kind, &a, &b, 0.005, c.existing, mgPoint_c())
                                         : sketch()->addDisplayDim(c.kind, &b, &a, 0.005, c.existing, mgPoint_c());
        const int dims = sketch()->displayDimCount(), builds = sketch()->persistentSolverBuilds();
        const int raised = top()->getSelectionMan()->dimensionFlagRaises();
        if (c.secondGone) sketch()->deleteEntity(b);
        std::vector<sgEntHandle*> pair{&a, &b};
        moDisplayDistanceDim_c* dim = cmd->createOffsetDimension(pair);
        if (c.secondGone) {
            // Nothing to measure to: no dimension, no solve, and the
            // selection's dimension flag is down again.
            EXPECT_EQ(dim, nullptr);
            EXPECT_EQ(sketch()->displayDimCount(), dims);
            EXPECT_EQ(sketch()->persistentSolverBuilds(), builds);
            EXPECT_EQ(top()->getSelectionMan()->getDimensionFlag(), 0);
            TearDown();
            continue;
        }
        if (c.kind != sgDimension_s::distance) {
            // Taken whatever it is; no distance dimension to answer with,
            // and none made in its place.
            EXPECT_EQ(dim, nullptr);
            EXPECT_EQ(sketch()->displayDimCount(), dims);
            TearDown();
            continue;
        }
        ASSERT_NE(dim, nullptr);
        if (c.existing < 0) {
            EXPECT_NEAR(sketch()->getDisplayDim(dim->getIndex())->value, c.applyOffset ? 0.004 : 0.003, 1e-12);
        }
        if (c.taken) {
            EXPECT_EQ(dim->getIndex(), there);
            EXPECT_EQ(sketch()->displayDimCount(), dims);
            EXPECT_EQ(sketch()->persistentSolverBuilds(), builds);
        } else {
            EXPECT_NE(dim->getIndex(), there);
            EXPECT_EQ(sketch()->displayDimCount(), dims + 1);
            EXPECT_EQ(sketch()->getDisplayDim(dim->getIndex())->valueType, sgValueDimDistance);
            // Its text by the first line, whatever line the command routes.
            expectNear(sketch()->getDisplayDim(dim->getIndex())->textPoint, a.findMidPoint(), "text point");
            EXPECT_EQ(sketch()->persistentSolverBuilds(), builds + 1);
            EXPECT_EQ(sketch()->isPersistentSolving(), 0);
            EXPECT_EQ(top()->getSelectionMan()->dimensionFlagRaises(), raised + 1);
        }
        EXPECT_EQ(top()->getSelectionMan()->getDimensionFlag(), 0);
        TearDown();
    }
}

// Two lines meeting at an end have no distance the host will dimension: the
// second steps off the first by 1.001e-05 across the clip axis and the
// dimension is made on the second try. Lines apart are made on the first.
// Lines joined at one point cannot step apart, and a second line that meets
// the first again after its step is refused twice: no dimension, and the
// sketch is left as it was.
TEST_F(clipCmd, LinesMeetingAtAnEndAreDimensionedOnceTheSecondStepsOff) {
    enum class how { apart, meeting, joined, meetsAgain };
    for (const how c : {how::apart, how::meeting, how::joined, how::meetsAgain}) {
        SCOPED_TRACE(static_cast<int>(c));
        SetUp();
        cmd->setClipAxisFromSelection(clip());
        cmd->setUseOffset(1);
        const mgVector_c across = cmd->getAxisDirection().anyUnitNormal() * 1.001e-05;
        sgLineHandle a, b;
        if (c == how::joined) {
            // One point record at the corner, as two lines of one chain.
            const int corner = point(0.003, 0, 0.02);
            a = ln(line(point(0.003, 0, 0), corner));
            b = ln(line(corner, point(0.008, 0, 0.04)));
        } else if (c == how::meetsAgain) {
            // The first is exactly the step long, across the axis: after
            // the step the second starts on the first's other end.
            const mgPoint_c p(0.003, 0, 0.02), q = p + across;
            a = ln(line(point(p.x(), p.y(), p.z()), point(q.x(), q.y(), q.z())));
            b = ln(line(point(p.x(), p.y(), p.z()), point(0.008, 0, 0.04)));
        } else {
            a = wire(0.003, 0, 0.002);
            const mgPoint_c from = c == how::meeting ? a.getLineEndPoint() : mgPoint_c(0.003, 0.001, 0.02);
            b = ln(line(point(from.x(), from.y(), from.z()), point(0.008, 0, 0.04)));
        }
        const mgPoint_c aStart = a.getLineStartPoint(), aEnd = a.getLineEndPoint();
        const mgPoint_c bStart = b.getLineStartPoint(), bEnd = b.getLineEndPoint();
        // The host will not dimension the two where they meet.
        if (c != how::apart) {
            EXPECT_LT(sketch()->addDisplayDim(sgDimension_s::distance, &a, &b, 0.0, 1, mgPoint_c()), 0);
        }
        const int dims = sketch()->displayDimCount();
        std::vector<sgEntHandle*> pair{&a, &b};
        moDisplayDistanceDim_c* dim = cmd->createOffsetDimension(pair);
        EXPECT_EQ(top()->getSelectionMan()->getDimensionFlag(), 0);
        // The first line stays whatever happens.
        expectNear(a.getLineStartPoint(), aStart, "first start");
        expectNear(a.getLineEndPoint(), aEnd, "first end");
        if (c == how::joined || c == how::meetsAgain) {
            EXPECT_EQ(dim, nullptr);
            EXPECT_EQ(sketch()->displayDimCount(), dims);
            expectNear(b.getLineStartPoint(), bStart, "second start");
            expectNear(b.getLineEndPoint(), bEnd, "second end");
            TearDown();
            continue;
        }
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(sketch()->displayDimCount(), dims + 1);
        const sgDimension_s* made = sketch()->getDisplayDim(dim->getIndex());
        EXPECT_EQ(made->ents[0], a);
        EXPECT_EQ(made->ents[1], b);
        // The second moved as a whole, across the axis.
        const mgVector_c step = b.getLineStartPoint() - bStart;
        EXPECT_NEAR(step.length(), c == how::meeting ? 1.001e-05 : 0.0, 1e-15);
        EXPECT_NEAR(step.dot(cmd->getAxisDirection()), 0.0, 1e-15);
        expectNear(b.getLineEndPoint() - step, bEnd, "second end");
        TearDown();
    }
}

TEST_F(clipCmd, OffsetSettersDimensionsFormsAndFlip) {
    moCompRefAxis_c* axis = clip();
    cmd->setClipAxisFromSelection(axis);
    sgLineHandle l = wire(0.003, 0, 0.002);
    cmd->setRouteLine(l);
    cmd->setOffsetValueGiven(1);
    // A relation the lines no longer keep is marked broken by each setter's
    // check of the sketch; each setter's rebuilds are one run of updates.
    const sgLineHandle skew = ln(line(point(0.2, 0, 0), point(0.21, 0.01, 0.02)));
    ASSERT_TRUE(sketch()->addConstraint(sgConstraintParallel, &l, &skew));
    const int kept = sketch()->findConstraint(sgConstraintParallel, &l, &skew);
    ASSERT_GE(kept, 0);
    const int engineRuns = route()->updateEngineCallsWithEngine();
    // The first offset: placed, dimensioned to the axis, held at the value.
    EXPECT_EQ(cmd->setDimensionValue(0.004), 1);
    EXPECT_EQ(sketch()->getRelation(kept)->state, 2);
    // One rebuild for the dimension made, one for the value set.
    EXPECT_EQ(route()->updateEngineCallsWithEngine(), engineRuns + 2);
    EXPECT_EQ(moUpdateEngine_c::openCount(), 0);
    ASSERT_NE(cmd->getDimension(), nullptr);
    EXPECT_NEAR(cmd->getDimension()->getParameter(), 0.004, 1e-12);
    EXPECT_NEAR(l.getLineStartPoint().distance(mgPoint_c(0, 0, 0)), 0.004, 1e-12);
    EXPECT_EQ(sketch()->getDisplayDim(cmd->getDimension()->getIndex())->driving, 1);
    // A driving dimension's new value moves the line across to it.
    sketch()->setDimValue(cmd->getDimension()->getIndex(), 0.006);
    EXPECT_NEAR(l.getLineStartPoint().x(), 0.006, 1e-12);

    // The other offset: stored; answered 1 only with an other dimension.
    EXPECT_EQ(cmd->setOtherDimensionValue(0.007), 0);
    EXPECT_EQ(cmd->getOtherOffsetValue(), 0.007);
    EXPECT_EQ(route()->updateEngineCallsWithEngine(), engineRuns + 2);
    sgLineHandle ref = wire(0.05, 0, 0.002);
    const int other = sketch()->addDisplayDim(sgDimension_s::distance, &l, &ref, 0.01, 0, mgPoint_c());
    moDisplayDistanceDim_c otherDim(sketch(), other, CString(L"D9"));
    cmd->setOtherDimension(&otherDim);
    sketch()->setRelationState(kept, 0);
    EXPECT_EQ(cmd->setOtherDimensionValue(0.02), 1);
    EXPECT_EQ(sketch()->getRelation(kept)->state, 2);
    // Rebuilt twice in the same run.
    EXPECT_EQ(route()->updateEngineCallsWithEngine(), engineRuns + 4);
    EXPECT_EQ(sketch()->getDisplayDim(other)->driving, 1);
    EXPECT_EQ(sketch()->getDisplayDim(other)->value, 0.02);

    // setNewLine adopts the line's two dimensions in order and the clip axis.
    auto adopter = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    adopter->setNewLine(l);
    ASSERT_NE(adopter->getDimension(), nullptr);
    ASSERT_NE(adopter->getOtherDimension(), nullptr);
    EXPECT_EQ(adopter->getDimension()->getIndex(), cmd->getDimension()->getIndex());
    EXPECT_EQ(adopter->getOtherDimension()->getIndex(), other);
    EXPECT_EQ(adopter->getReferenceClipAxis(), axis);
    cmd->setOtherDimension(nullptr);

    // Coincident form: relation 9, on the axis, dimensions gone; offset form
    // again: relation 7 and a dimension at the former offset.
    cmd->setUseOffset(0);
    cmd->convertToCoincidentConstraints();
    auto kinds = [&] {
        std::vector<int> rels, k;
        sketch()->getConstraints(l, &rels);
        for (int i : rels) k.push_back(sketch()->getRelation(i)->kind);
        return k;
    };
    EXPECT_EQ(kinds(), std::vector<int>{9});
    std::vector<int> dims;
    EXPECT_EQ(sketch()->getDisplayDims(l, &dims), 0);
    EXPECT_NEAR(l.getLineStartPoint().x(), 0.0, 1e-12);
    cmd->convertToOffsetConstraints();
    EXPECT_EQ(kinds(), std::vector<int>{7});
    EXPECT_EQ(cmd->getUseOffset(), 1);
    EXPECT_NEAR(l.getLineStartPoint().distance(mgPoint_c(0, 0, 0)), cmd->getOffsetValue(), 1e-12);

    // Flip twice: as it was.
    const mgPoint_c s = l.getLineStartPoint(), e = l.getLineEndPoint();
    cmd->flipRouteLine();
    expectNear(l.getLineStartPoint(), e, "flipped start", 1e-9);
    cmd->flipRouteLine();
    expectNear(l.getLineStartPoint(), s, "flipped back", 1e-9);
}

// The page finds a wire by the text of one of its dimensions: the related
// line whose id the text holds, else the route line. Dropping the other
// dimension deletes the route line's second value dimension and keeps the
// first.
TEST_F(clipCmd, ALineIsFoundByItsIdInATextAndTheOtherDimensionGoes) {
    cmd->setClipAxisFromSelection(clip());
    const sgLineHandle first = wire(0.004, 0, 0.002), second = wire(-0.004, 0, 0.002);
    relate(first);
    relate(second);
    const CString named = CString(L"Offset to ") + first.getStringID();
    EXPECT_EQ(cmd->findRelatedLineByStringId(named).getIndex(), first.getIndex());
    EXPECT_EQ(cmd->findRelatedLineByStringId(CString(L"no id here")).getIndex(), second.getIndex()) << "the route line";

    sgLineHandle routeLine = second;
    const sgLineHandle refA = wire(0.05, 0, 0.002), refB = wire(0, 0.05, 0.002);
    const int kept = sketch()->addDisplayDim(sgDimension_s::distance, &routeLine, &refA, 0.054, 1, mgPoint_c());
    const int other = sketch()->addDisplayDim(sgDimension_s::distance, &routeLine, &refB, 0.05, 1, mgPoint_c());
    moDisplayDistanceDim_c otherDim(sketch(), other, CString(L"D2"));
    cmd->setOtherDimension(&otherDim);
    cmd->deleteOtherDimension();
    EXPECT_TRUE(sketch()->getDisplayDim(other)->deleted);
    EXPECT_FALSE(sketch()->getDisplayDim(kept)->deleted);
    EXPECT_EQ(cmd->getOtherDimension(), nullptr);
}

// The first offset is measured from the reference axis picked last; with
// none picked, or with a part's own axis picked last, from the clip's axis.
TEST_F(clipCmd, TheFirstOffsetIsMeasuredFromTheAxisPickedLast) {
    moRefAxis_c partAxis(CString(L"Axis1"), mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 1));
    // 4: one axis, then a sketch segment, which is no reference to measure
    // from.
    for (int picked : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(std::to_string(picked) + " picked");
        cmd = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
        moCompRefAxis_c* clipAxis = clip();
        moComponent_c* clipClamp = top()->getModel()->getComponents().back();
        moCompRefAxis_c* before = clip();
        top()->getModel()->getComponents().back()->setTransform(mgXform_c::translation(mgVector_c(0.1, 0, 0)));
        moCompRefAxis_c* other = clip();
        moComponent_c* otherClamp = top()->getModel()->getComponents().back();
        otherClamp->setTransform(mgXform_c::translation(mgVector_c(0.05, 0, 0)));
        cmd->setClipAxisFromSelection(clipAxis);
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        // Picked for the first offset (the page's mark 1); with two picked,
        // the other one is picked last.
        std::vector<CObject*> picks{other};
        if (picked == 2) picks.insert(picks.begin(), before);
        if (picked == 3) picks = {before, other, &partAxis};
        for (size_t i = 0; i < picks.size() && static_cast<int>(i) < picked; ++i) {
            auto* item = new uoSelectedObj_c(uoSelType_datumAxis, picks[i]);
            item->setMark(1);
            top()->getSelectionMan()->submit(item, 1, 0);
        }
        sgLineHandle segment = wire(0.2, 0, 0.002);
        if (picked == 4) top()->getSelectionMan()->submit(new uoSelSketchSegment_c(segment), 1, 0);
        cmd->setRouteLine(wire(0.003, 0, 0.002));
        ASSERT_EQ(cmd->setDimensionValue(0.004), 1);
        ASSERT_NE(cmd->getDimension(), nullptr);
        const sgDimension_s* d = sketch()->getDisplayDim(cmd->getDimension()->getIndex());
        ASSERT_TRUE(d && d->entCount == 2);
        const std::vector<sgRefWrapper_s> from = d->ents[1].getRefWrappers();
        ASSERT_EQ(from.size(), 1u);
        EXPECT_EQ(from[0].component,
                  static_cast<CObject*>(picked == 1 || picked == 2 || picked == 4 ? otherClamp : clipClamp));
        // A new value leaves the dimension's drive state as it was, and the
        // sketch's relations are checked: one that does not hold says so.
        const int index = cmd->getDimension()->getIndex();
        cmd->getDimension()->setDriveState(1);
        sgLineHandle across(sketch(), line(point(0.1, 0, 0), point(0.2, 0, 0)));
        sgLineHandle along = wire(0.03, 0, 0.002);
        sketch()->addConstraint(sgConstraintParallel, &across, &along);
        const int parallel = sketch()->relationCount() - 1;
        ASSERT_EQ(cmd->setDimensionValue(0.005), 1);
        EXPECT_EQ(cmd->getDimension()->getIndex(), index);
        EXPECT_EQ(cmd->getDimension()->isDriving(), 0);
        EXPECT_EQ(sketch()->getRelation(parallel)->state, 2);
    }
}

// Every valid wire through the clip is dimensioned to the plane picked
// last, not to the clip's axis; the mark of the newest pick says which
// offset the dimensions are, and the one kept is the last made. Nothing
// picked: nothing to measure from, nothing made.
TEST_F(clipCmd, RelatedLinesAreDimensionedToTheReferencePickedLast) {
    for (int mark : {0, 1}) {
        SCOPED_TRACE("mark " + std::to_string(mark));
        cmd = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        cmd->setClipAxisFromSelection(clip());
        const sgLineHandle a = wire(0.004, 0, 0.002), gone = wire(0, 0.004, 0.002), b = wire(-0.004, 0, 0.002);
        relate(a);
        relate(gone);
        relate(b);
        sketch()->deleteEntity(gone);
        const int before = sketch()->displayDimCount();
        EXPECT_EQ(cmd->dimensionRelatedLinesToReference(), 0) << "no reference picked";
        EXPECT_EQ(sketch()->displayDimCount(), before);

        moComponent_c* panel = pickPlaneOfAnotherComponent(mgPlane_c(mgPoint_c(0.05, 0, 0), mgVector_c(1, 0, 0)), mark);
        ASSERT_EQ(cmd->dimensionRelatedLinesToReference(), 1);
        sgEntHandle planeEnt;
        for (const auto& [l, distance] : {std::pair{a, 0.046}, std::pair{b, 0.054}}) {
            const std::vector<const sgDimension_s*> dims = dimsOn(l);
            ASSERT_EQ(dims.size(), 1u);
            const sgDimension_s* d = dims[0];
            EXPECT_EQ(d->kind, sgDimension_s::distance);
            ASSERT_EQ(d->entCount, 2);
            EXPECT_EQ(d->ents[0], l);
            EXPECT_EQ(d->ents[1].getType(), sgEntHandle::typePlane);
            EXPECT_TRUE(d->ents[1].isExternal(1));
            const std::vector<sgRefWrapper_s> from = d->ents[1].getRefWrappers();
            ASSERT_EQ(from.size(), 1u);
            EXPECT_EQ(from[0].component, static_cast<CObject*>(panel));
            // One external plane serves every wire.
            if (planeEnt.getType() == sgEntHandle::typePlane) { EXPECT_EQ(d->ents[1], planeEnt); }
            planeEnt = d->ents[1];
            EXPECT_NEAR(d->value, distance, 1e-12);
        }
        const std::vector<const sgDimension_s*> onB = dimsOn(b);
        moDisplayDistanceDim_c* kept = mark == 1 ? cmd->getDimension() : cmd->getOtherDimension();
        moDisplayDistanceDim_c* untouched = mark == 1 ? cmd->getOtherDimension() : cmd->getDimension();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(sketch()->getDisplayDim(kept->getIndex()), onB[0]) << "the last one made";
        EXPECT_EQ(untouched, nullptr);
    }
}

// The route line is dimensioned to an axis by its external line; given an
// entity, a dimension that entity already has to the route line or one of
// its ends is taken again, and else one is made from the route line's end
// nearer the clip.
TEST_F(clipCmd, TheRouteLineIsDimensionedToTheAxisOrTakesTheEntitysDimension) {
    moCompRefAxis_c* axis = clip();
    cmd->setClipAxisFromSelection(axis);
    sgLineHandle l = wire(0.003, 0, 0.002, 0.001, 0.02);
    cmd->setRouteLine(l);
    for (int mark : {1, 0}) {
        SCOPED_TRACE("mark " + std::to_string(mark));
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        auto* item = new uoSelectedObj_c(uoSelType_datumAxis, axis);
        item->setMark(mark);
        top()->getSelectionMan()->submit(item, 1, 0);
        ASSERT_EQ(cmd->dimensionRouteLineTo(axis, nullptr), 1);
        moDisplayDistanceDim_c* dim = mark == 1 ? cmd->getDimension() : cmd->getOtherDimension();
        ASSERT_NE(dim, nullptr);
        const sgDimension_s* d = sketch()->getDisplayDim(dim->getIndex());
        ASSERT_EQ(d->entCount, 2);
        EXPECT_EQ(d->ents[0], l);
        ASSERT_EQ(d->ents[1].getRefWrappers().size(), 1u);
        EXPECT_EQ(d->ents[1].getRefWrappers()[0].object, static_cast<CObject*>(axis));
        EXPECT_NEAR(sketch()->measureDim(dim->getIndex()), 0.003, 1e-12);
    }
    // Both offsets measure from the same external line: one dimension.
    EXPECT_EQ(cmd->getDimension()->getIndex(), cmd->getOtherDimension()->getIndex());

    // An entity with a dimension to the route line's far end: that one.
    sgLineHandle ref = wire(0.05, 0, 0.002);
    sgPointHandle farEnd = l.getEndPointHandle();
    const int existing = sketch()->addDisplayDim(sgDimension_s::distance, &ref, &farEnd, 0.047, 1, mgPoint_c());
    const int count = sketch()->displayDimCount();
    ASSERT_EQ(cmd->dimensionRouteLineTo(axis, &ref), 1);
    EXPECT_EQ(cmd->getOtherDimension()->getIndex(), existing);
    EXPECT_EQ(sketch()->displayDimCount(), count);
    // Without one: made from the end nearer the clip's axis point.
    sgLineHandle bare = wire(-0.05, 0, 0.002);
    ASSERT_EQ(cmd->dimensionRouteLineTo(axis, &bare), 1);
    const sgDimension_s* made = sketch()->getDisplayDim(cmd->getOtherDimension()->getIndex());
    EXPECT_EQ(sketch()->displayDimCount(), count + 1);
    EXPECT_EQ(made->ents[0], l.getStartPointHandle());
    EXPECT_EQ(made->ents[1], bare);
}

// The wires through the clip are held by the axis: each at its offset
// (relation 7, no coincident relation left), or each coincident (relation
// 9, no dimension left driving it). The relation a line already has with
// the axis tells the clip's state when the axis is picked; an offset of 0
// changes the relation without moving the line.
TEST_F(clipCmd, TheWiresThroughTheClipAreRelatedToItsAxis) {
    auto kinds = [&](const sgLineHandle& l) {
        std::vector<int> rels, k;
        sketch()->getConstraints(l, &rels);
        for (int i : rels) k.push_back(sketch()->getRelation(i)->kind);
        return k;
    };
    moCompRefAxis_c* axis = clip();
    cmd->setClipAxisFromSelection(axis);
    sgEntHandle external;
    ASSERT_TRUE(axis->addExternalEntity(sketch(), mgXform_c(), &external));
    const sgLineHandle a = wire(0.004, 0, 0.002), b = wire(-0.004, 0, 0.002);
    relate(a);
    relate(b);
    ASSERT_TRUE(sketch()->addConstraint(sgConstraintCoincident, &b, &external));
    const int held = sketch()->addDisplayDim(sgDimension_s::distance, &a, &external, 0.004, 1, mgPoint_c());
    cmd->relateRelatedLinesToAxis();
    EXPECT_EQ(kinds(a), std::vector<int>{sgConstraintParallel});
    EXPECT_EQ(kinds(b), std::vector<int>{sgConstraintParallel});
    cmd->makeRelatedLinesCoincident();
    for (const sgLineHandle& l : {a, b}) {
        EXPECT_EQ(kinds(l), std::vector<int>{sgConstraintCoincident});
        std::vector<int> dims;
        sketch()->getDisplayDims(l, &dims);
        for (int d : dims) EXPECT_EQ(sketch()->getDisplayDim(d)->driving, 0) << "dimension " << d;
    }
    EXPECT_TRUE(sketch()->getDisplayDim(held)->deleted || !sketch()->getDisplayDim(held)->driving);

    const struct {
        int kind;
        int state;
    } known[] = {{sgConstraintCollinear, 2}, {sgConstraintOnAxis, 2}, {sgConstraintParallel, 3}};
    for (const auto& k : known) {
        SCOPED_TRACE(k.kind);
        auto fresh = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
        EXPECT_EQ(fresh->getClipRelationState(), 1);
        const sgLineHandle c = wire(0.01 * k.kind, 0.01, 0.002);
        ASSERT_TRUE(sketch()->addConstraint(k.kind, &c, &external));
        fresh->setClipAxisFromSelection(axis);
        EXPECT_EQ(fresh->getClipRelationState(), k.state);
        // A relation whose status is 1 is passed over by the next pick.
        std::vector<int> rels;
        sketch()->getConstraints(c, &rels);
        for (int i : rels) sketch()->setRelationState(i, 1);
    }

    // Offset 0: coincident to offset form, the line stays where it is.
    cmd->setRouteLine(a);
    cmd->setOffsetValue(0.0);
    const mgPoint_c s = a.getLineStartPoint(), e = a.getLineEndPoint();
    cmd->convertToOffsetConstraints();
    EXPECT_EQ(kinds(a), std::vector<int>{sgConstraintParallel});
    expectNear(a.getLineStartPoint(), s, "start stays");
    expectNear(a.getLineEndPoint(), e, "end stays");
}

// The clip command routes one spline at a time: of the selected splines
// only the newest stays selected, and each one let go asks for a new route line.
TEST_F(clipCmd, OfTheSelectedSplinesOnlyTheNewestStays) {
    top()->setSketchInProgress(new uoSketch(top(), routeAssembly()->getOwnerComponent(), sketch()));
    const int older = sketch()->addSpline({point(0, 0.1, 0), point(0.05, 0.15, 0), point(0.1, 0.1, 0)});
    const int newer = sketch()->addSpline({point(0, 0.2, 0), point(0.05, 0.25, 0), point(0.1, 0.2, 0)});
    uiSelectionMan_c* sel = top()->getSelectionMan();
    sel->submit(new uoSelSketchSegment_c(sgEntHandle(sketch(), older, sgEntHandle::typeSpline)), 1, 0);
    sel->submit(new uoSelSketchSegment_c(sgEntHandle(sketch(), newer, sgEntHandle::typeSpline)), 1, 0);
    sgPointHandle start, end;
    sgSplineHandle spline;
    std::vector<sgEntHandle*> targets;
    skUndoObject* undo = nullptr;
    cmd->getStartAndEndPoints(start, end, spline, targets, &undo, nullptr, true);
    const std::vector<uoSelectedObj_c*> left = sel->getSelectedObjects(uoSelType_sketchSegment);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(*uoSelectedObj_c::sketchEntityOf(left[0]), sgEntHandle(sketch(), newer, sgEntHandle::typeSpline));
    cmd->freeEndTargetPair(targets);
    delete undo;
}

// An offset that is no number, or that would put the wire beyond the
// clip's reach, is refused with its message and leaves the line, the
// sketch and the undo list as the last good offset left them. A clip
// without an opening drawn reaches as far as it is big, never further.
TEST_F(clipCmd, AnOffsetBeyondTheClipsReachOrNoNumberIsRefusedAndMovesNothing) {
    struct clip_s {
        const char* what;
        double reach;  // with the wire's 2 mm
    };
    // The 16 mm loop clamp without its opening: 12 mm long, its connection
    // points' 16 mm openings across its axis.
    const double clampSize = std::sqrt(0.016 * 0.016 * 2 + 0.012 * 0.012);
    for (const clip_s& c :
         {clip_s{"an axis alone", 0.02 + 0.002}, clip_s{"a clamp without its opening", clampSize + 0.002},
          clip_s{"an opening drawn", 0.003 * std::sqrt(2.0) + 0.002}}) {
        SCOPED_TRACE(c.what);
        moCompRefAxis_c* axis = nullptr;
        if (c.what[2] == 'c') {
            auto* part = new moModel_c(moModel_c::kindPart);
            part->addRefAxis(new moRefAxis_c(CString(L"Axis1"), mgPoint_c(0, 0, -0.006), mgPoint_c(0, 0, 0.006)));
            for (double z : {0.006, -0.006})
                part->addConnectionPoint(
                    new moConnectionPoint_c(CString(z > 0 ? L"CPoint1" : L"CPoint2"), mgPoint_c(0, 0, z),
                                            mgUnitVector_c(0, 0, z > 0 ? 1 : -1), 0.016, moRouteElectrical));
            auto* comp = new moComponent_c(CString(L"Clamp-1"), CString(L"C:\\lib\\clamp 16.qmlprt"));
            comp->setModel(part);
            top()->getModel()->addComponent(comp);
            axis = comp->getCompRefAxis(CString(L"Axis1"));
        } else {
            axis = c.what[3] == 'o' ? clip(square(0.003)) : clip();
        }
        cmd->setClipAxisFromSelection(axis);
        sgLineHandle l = wire(0.003, 0, 0.002);
        cmd->setRouteLine(l);
        cmd->setOffsetValueGiven(1);
        ASSERT_EQ(cmd->setDimensionValue(0.004), 1);
        const mgPoint_c start = l.getLineStartPoint(), end = l.getLineEndPoint();
        const std::string sketchWas = hostRouting_c::describeSketch(*sketch(), true);
        const int steps = top()->getUndoStack()->size();
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        for (double v : {c.reach * 1.001, 1e200, nan, inf, -0.001}) {
            log().clear();
            EXPECT_EQ(cmd->setDimensionValue(v), 0) << v;
            EXPECT_EQ(cmd->setOtherDimensionValue(v), 0) << v;
            EXPECT_EQ(logCount("message box 52292 style 0x30 answered 1: The offset "), 2) << v;
            expectNear(l.getLineStartPoint(), start, "start after a refused offset");
            expectNear(l.getLineEndPoint(), end, "end after a refused offset");
            EXPECT_EQ(hostRouting_c::describeSketch(*sketch(), true), sketchWas) << v;
            EXPECT_EQ(top()->getUndoStack()->size(), steps) << v;
            EXPECT_EQ(cmd->getOffsetValue(), 0.004) << v;
        }
        // Up to its reach an offset is taken.
        log().clear();
        cmd->setDimensionValue(c.reach * 0.999);
        EXPECT_EQ(logCount("message box 52292"), 0);
        EXPECT_NEAR(cmd->getOffsetValue(), c.reach * 0.999, 1e-15);
        TearDown();
        SetUp();
    }
}

// A first offset given before the clip is picked moves nothing: there is no
// axis to place the line beside and no reach to check it by. It waits and
// is checked once the clip is known: past the clip's reach it is refused
// then, and the line is placed at the offset in force.
TEST_F(clipCmd, AnOffsetGivenBeforeTheClipMovesNothingAndIsCheckedWhenTheClipIsKnown) {
    // The 6 mm square opening reaches 0.003 * sqrt(2) + 0.002 for the 2 mm wire.
    struct {
        const char* name;
        double offset;
        bool refused;
    } cases[] = {{"far beyond the reach", 1e200, true},
                 {"just past the reach", 0.0063, true},
                 {"within the reach", 0.004, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sgLineHandle l = wire(0.003, 0, 0.002);
        cmd->setRouteLine(l);
        cmd->setOffsetValueGiven(1);
        const std::string sketchWas = hostRouting_c::describeSketch(*sketch(), true);
        const double inForce = cmd->getOffsetValue();
        log().clear();
        EXPECT_EQ(cmd->setDimensionValue(c.offset), 0);
        EXPECT_EQ(hostRouting_c::describeSketch(*sketch(), true), sketchWas) << "no clip: nothing moves";
        EXPECT_EQ(logCount("message box 52292"), 0) << "no reach to go by yet";
        moCompRefAxis_c* axis = clip(square(0.003));
        cmd->setClipAxisFromSelection(axis);
        EXPECT_EQ(logCount("message box 52292 style 0x30 answered 1: The offset "), c.refused ? 1 : 0);
        const double want = c.refused ? inForce : c.offset;
        EXPECT_NEAR(cmd->getOffsetValue(), want, 1e-15);
        EXPECT_FALSE(cmd->getOffsetBeforeClip().has_value());
        delete cmd->findLineOnClipAxis(axis, 0.0);
        expectNear(l.getLineStartPoint(), mgPoint_c(want, 0, 0), "placed at the offset in force");
        TearDown();
        SetUp();
    }
}

// OK with the route line where the position check refuses it (outside the
// opening, or on another wire) is refused with the reason: the sketch goes
// back to how it was before the command, and no undo step is kept. A
// position that fits is kept as the command's one step.
TEST_F(clipCmd, OkWithTheWireWhereItDoesNotFitKeepsNothingAndNoStep) {
    struct {
        const char* name;
        double offset;
        bool otherWire;
        int refusal;  // 0: kept
    } cases[] = {{"past the opening's side", 0.0025, false, 52291},
                 {"on another wire", 0.0015, true, 52289},
                 {"inside the opening, clear of the wires", 0.0015, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        moCompRefAxis_c* axis = clip(square(0.003));
        const sgLineHandle other = c.otherWire ? wire(0.0015, 0, 0.002) : sgLineHandle();
        sgLineHandle l = wire(0.001, 0, 0.002);
        cmd = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
        if (c.otherWire) relate(other);
        const std::string sketchWas = hostRouting_c::describeSketch(*sketch(), true);
        const int steps = top()->getUndoStack()->size();
        cmd->setClipAxisFromSelection(axis);
        cmd->setRouteLine(l);
        cmd->setOffsetValueGiven(1);
        ASSERT_EQ(cmd->setDimensionValue(c.offset), 1);
        EXPECT_EQ(cmd->isPlacementValid(), c.refusal ? 0 : 1);
        EXPECT_NE(hostRouting_c::describeSketch(*sketch(), true), sketchWas) << "the offset placed the line";
        log().clear();
        cmd->done();
        if (c.refusal) {
            EXPECT_EQ(logCount("message box " + std::to_string(c.refusal) + " style 0x30 answered 1: "), 1);
            EXPECT_EQ(hostRouting_c::describeSketch(*sketch(), true), sketchWas);
            EXPECT_EQ(top()->getUndoStack()->size(), steps);
        } else {
            EXPECT_EQ(logCount("message box 5229"), 0);
            EXPECT_NE(hostRouting_c::describeSketch(*sketch(), true), sketchWas);
            EXPECT_EQ(top()->getUndoStack()->size(), steps + 1);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(clipCmd, AnOffsetChangeMovesTheBundleAndNamesAreTheIdPlusTheNumber) {
    cmd->setClipAxisFromSelection(clip());
    sgLineHandle l = wire(0.003, 0, 0.002), b1 = wire(0.006, 0.002, 0.002), b2 = wire(0.006, -0.002, 0.002);
    auto* dw = new moDiscreteWire_c(route());
    dw->addLineBundle({l.getIndex(), b1.getIndex(), b2.getIndex()});
    route()->setDiscreteWire(dw);
    sketch()->addConstraint(sgConstraintParallel, &b1, &l);
    const int d1 = sketch()->addDisplayDim(sgDimension_s::distance, &b1, &l, 0.002, 1, mgPoint_c());
    cmd->setRouteLine(l);
    cmd->setOffsetValue(0.004);
    cmd->placeRouteLineAtAxis();
    const mgPoint_c s1 = b1.getLineStartPoint(), s2 = b2.getLineStartPoint();
    log().clear();
    // Only the bundle of the route being edited follows.
    cmd->setDimensionValue(0.005);
    expectNear(b1.getLineStartPoint(), s1, "no active route: the bundle stays");
    EXPECT_FALSE(log().contains("discrete wire data prepared"));
    cmd->setDimensionValue(0.004);
    top()->getActiveRouteApp()->setActiveRoute(doc.get(), 0);
    cmd->setDimensionValue(0.006);
    expectNear(b1.getLineStartPoint(), s1 + mgVector_c(0.002, 0, 0), "first of the bundle moved 2 mm");
    expectNear(b2.getLineStartPoint(), s2 + mgVector_c(0.002, 0, 0), "second of the bundle moved 2 mm");
    std::vector<int> rels;
    EXPECT_EQ(sketch()->getConstraints(b1, &rels), 0);
    EXPECT_TRUE(sketch()->getDisplayDim(d1)->deleted);
    EXPECT_TRUE(log().contains("discrete wire data prepared lines 3"));
    EXPECT_TRUE(log().contains("discrete wire data finished wires 3"));

    // Names: the wire's id, then the number formatted alone, across wires.
    sgLineHandle w2 = wire(-0.01, 0, 0.002);
    relate(l);
    relate(w2);
    sgLineHandle ax = wire(0, 0.05, 0.002);
    sketch()->addDisplayDim(sgDimension_s::distance, &w2, &ax, 0.01, 1, mgPoint_c());
    sketch()->addDisplayDim(sgDimension_s::distance, &w2, &ax, 0.02, 1, mgPoint_c());
    cmd->renameOffsetDimensions(1);
    EXPECT_EQ(cmd->getOffsetDimensionMode(), 1);
    cmd->renameOffsetDimensions(0);
    std::vector<std::wstring> names;
    for (const sgLineHandle& w : related()) {
        std::vector<int> dims;
        sketch()->getDisplayDims(w, &dims);
        for (int d : dims) names.push_back(sketch()->getDisplayDim(d)->name);
    }
    const std::wstring lid = l.getStringID().str(), wid = w2.getStringID().str();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], lid + L"_Auto1");
    EXPECT_EQ(names[1], wid + L"_Auto2");
    EXPECT_EQ(names[2], wid + L"_Auto3");
    EXPECT_EQ(cmd->getOffsetDimensionMode(), 0);
}

TEST_F(clipCmd, ANewRouteLineCopyDeletesThePreviousAndResetForgetsTheClip) {
    cmd->setClipAxisFromSelection(clip(square(0.004)));
    sgLineHandle a = wire(0.001, 0, 0.002), b = wire(0.002, 0, 0.002);
    cmd->setRouteLine(a);
    cmd->setRouteLine(b);
    EXPECT_EQ(*cmd->getRouteLine(), b);
    relate(a);
    cmd->resetClip();
    EXPECT_EQ(cmd->getRouteLine(), nullptr);
    EXPECT_TRUE(related().empty());
    EXPECT_EQ(cmd->isClipAxisKnown(), 0);
    EXPECT_EQ(cmd->getReferenceClipAxis(), nullptr);
}

// OK with no placement pending keeps the clip while the route line is there
// and when there is none at all (nothing to accept), and starts the clip over
// when the line went from the sketch.
TEST_F(clipCmd, OkStartsTheClipOverOnlyWhenTheRouteLineWentFromTheSketch) {
    enum lineState_e { kept, none, deleted };
    for (lineState_e state : {kept, none, deleted}) {
        SCOPED_TRACE(static_cast<int>(state));
        cmd = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
        cmd->setClipAxisFromSelection(clip());
        sgLineHandle l = wire(0.001, 0, 0.002);
        relate(l);
        if (state == none) cmd->forgetRouteLine();
        if (state == deleted) sketch()->deleteEntity(l);
        cmd->onOk();
        EXPECT_EQ(cmd->getReferenceClipAxis() != nullptr, state != deleted);
        EXPECT_EQ(related().size(), state != deleted ? 1u : 0u);
    }
}

}  // namespace

namespace {
// A route edited in context: its component sits 0.1 along X in the top
// assembly, so the clip's axis lies 0.1 the other way in the route sketch.
TEST_F(clipCmd, AnAxisOfTheAssemblyComesIntoTheRouteSketchOfARouteEditedInContext) {
    moComponent_c* routeComp = routeAssembly()->getOwnerComponent();
    ASSERT_NE(routeComp, nullptr);
    routeComp->setTransform(mgXform_c::translation(mgVector_c(0.1, 0, 0)));
    moCompRefAxis_c* axis = clip(square(0.004));
    cmd->setClipAxisFromSelection(axis);
    expectNear(cmd->getAxisPoint(), mgPoint_c(-0.1, 0, 0.01), "clip frame in the route sketch");
    sgLineHandle l = wire(-0.097, 0, 0.002);
    cmd->setRouteLine(l);
    cmd->setOffsetValue(0.002);
    cmd->placeRouteLineAtAxis();
    expectNear(l.getLineStartPoint(), mgPoint_c(-0.098, 0, 0), "placed beside the axis");
    sgEntHandle external;
    ASSERT_EQ(axis->addExternalEntity(sketch(), routeComp->getTotalTransform().inverse(), &external), 1);
    EXPECT_TRUE(external.isExternal());
    expectNear(sgLineHandle(external).getLineEndPoint(), mgPoint_c(-0.1, 0, 0.02), "external axis line");
    sgEntHandle again;
    axis->addExternalEntity(sketch(), routeComp->getTotalTransform().inverse(), &again);
    EXPECT_EQ(again, external) << "brought in once";
}
}  // namespace

namespace {
TEST_F(clipCmd, FindLineOnClipAxisMakesTheRouteLineRelatesItAndPlacesItOnce) {
    moCompRefAxis_c* axis = clip(square(0.004));
    cmd->setClipAxisFromSelection(axis);
    EXPECT_EQ(cmd->checkRouteLineStatus(1), 1) << "no route line";
    std::unique_ptr<sgEntHandle> made(cmd->findLineOnClipAxis(axis, 0.0));
    ASSERT_NE(made, nullptr);
    sgLineHandle l(*made);
    EXPECT_EQ(*cmd->getRouteLine(), l);
    std::vector<int> rels, kinds;
    sketch()->getConstraints(l, &rels);
    for (int i : rels) kinds.push_back(sketch()->getRelation(i)->kind);
    EXPECT_EQ(kinds, (std::vector<int>{7, 14}));
    EXPECT_NEAR(l.getLineStartPoint().distance(mgPoint_c(0, 0, 0)), cmd->getOffsetValue(), 1e-12);
    EXPECT_NEAR((l.getLineEndPoint() - l.getLineStartPoint()).z(), 0.02, 1e-12) << "along the axis";
    EXPECT_EQ(cmd->getClipRelationState(), 3);
    EXPECT_EQ(cmd->checkRouteLineStatus(0), 0);
    // With the line there and no new line wanted it is kept.
    const int lines = sketch()->count(sgEntHandle::typeLine);
    delete cmd->findLineOnClipAxis(axis, 0.0);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), lines);
    cmd->onExtraSplineDeselected();
    delete cmd->findLineOnClipAxis(axis, 0.0);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), lines + 1) << "a new line when one is wanted";
    // A line related to the axis is found again by the next command.
    auto next = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
    next->setClipAxisFromSelection(axis);
    EXPECT_EQ(next->getClipRelationState(), 3);
    suObList found;
    next->getRelatedRoutes(found);
    EXPECT_EQ(found.GetCount(), 2);
    EXPECT_EQ(next->markSegmentForClipRouting(&l, 1), 0) << "a line is not marked";
}
}  // namespace

namespace {
TEST_F(clipCmd, AGuidelineSplineIsJoinedToTheRouteLineEndAwayFromItsOldEnd) {
    sgLineHandle l = wire(0.0, 0, 0.002, 0.0, 0.02);
    cmd->setRouteLine(l);
    const int a = point(0.1, 0, -0.05), m = point(0.05, 0.01, -0.02), q = point(0.001, 0, -0.001);
    sgSplineHandle sp(sketch(), spline(a, m, q));
    // A stub held tangent to the spline at its old end: that relation goes,
    // and the spline takes the route line's tangent at its new end instead.
    const sgLineHandle stub = ln(line(q, point(0.001, 0, -0.01)));
    const sgPointHandle oldEnd = pt(q);
    ASSERT_TRUE(sketch()->addConstraint(sgConstraintTangent, &sp, &stub, &oldEnd));
    sgPointHandle out;
    cmd->getClipLineStartPoint(out, &sp, nullptr, 0);
    EXPECT_EQ(out.getIndex(), q) << "the spline's former end";
    EXPECT_EQ(sp.getEndPointHandle(), l.getEndPointHandle()) << "joined to the far end";
    EXPECT_EQ(sp.getPoints().size(), 2u);
    EXPECT_LT(sketch()->findConstraint(sgConstraintTangent, &sp, &stub, &oldEnd), 0);
    expectNear(mgPoint_c() + sp.getEndTangent(1), mgPoint_c(0, 0, -0.1), "into the line, against its direction");
    EXPECT_GE(sketch()->findConstraint(sgConstraintTangent, &sp, &l), 0);
    EXPECT_EQ(sgIsSplineCurveCurrent(sp), 1) << "the curve is computed with the new tangent";
    EXPECT_TRUE(pt(q).isValid()) << "the old end stays for the next piece";
    // A spline that already ends on the line is left alone.
    const auto before = sp.getPoints();
    cmd->getClipLineStartPoint(out, &sp, nullptr, 0);
    EXPECT_EQ(sp.getPoints().size(), before.size());
    EXPECT_EQ(sp.getEndPointHandle(), l.getEndPointHandle());
}
}  // namespace

namespace {
// A bundle of discrete wires routed flexibly through the clip: the wire data
// is taken before the route and finished after it, the route line's ends as
// routed are the recorded wire points, and packing puts the wire back there.
class clipFlexBundle : public clipCmd {
protected:
    void SetUp() override {
        clipCmd::SetUp();
        top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
        // Two pins with stub lines, the bundle between their trunk ends.
        const int pinA = point(0.06, 0, -0.16), a = point(0.06, 0, -0.12);
        const int pinB = point(0.06, 0, 0.19), b = point(0.06, 0, 0.15);
        lineProperty(line(pinA, a), 30, 0.002, 0.01);
        lineProperty(line(b, pinB), 31, 0.002, 0.01);
        made.reset(route()->getDiscreteWire()->createBundle(pt(a), pt(b), mgVector_c(0, 0, 1), mgVector_c(0, 0, 1),
                                                            {{pinA, pinB}}));
        ASSERT_TRUE(made);
        bundle = sgSplineHandle(sketch(), made->spline);
    }
    void pickBundle(const mgPoint_c& at) {
        auto* item = new uoSelSketchSegment_c(bundle);
        item->setPickPoint(at);
        top()->getSelectionMan()->submit(item, 1, 0);
    }
    // A sketch dump without the relations marked deleted.
    static std::string live(const std::string& dump) {
        std::istringstream in(dump);
        std::string out;
        for (std::string line; std::getline(in, line);)
            if (line.find(" del 1 ") == std::string::npos) out += line + "\n";
        return out;
    }
    std::unique_ptr<moDiscreteWire_c::bundle_s> made;
    sgSplineHandle bundle;
};

TEST_F(clipFlexBundle, WirePointsAreRecordedAfterTheRouteAndPackingPutsTheWireBack) {
    moCompRefAxis_c* axis = clip();
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_datumAxis, axis), 1, 0);
    pickBundle(bundle.evaluate(0.5));
    const int steps = top()->getUndoStack()->size();
    const int drawn = hostLog_c::get().count("sketch graphics updated ");
    ASSERT_EQ(cmd->generateFlexRoute(), 1);
    EXPECT_GT(hostLog_c::get().count("sketch graphics updated "), drawn) << "the edited sketch is drawn again";
    EXPECT_TRUE(logged("discrete wire data prepared lines 1"));
    EXPECT_TRUE(logged("discrete wire data finished wires 1"));
    EXPECT_EQ(top()->getUndoStack()->size(), steps + 1);
    // The route line on the clip's axis is the one wire through it; its two
    // ends as routed are recorded.
    const std::vector<sgLineHandle> through = related();
    ASSERT_EQ(through.size(), 1u);
    const sgLineHandle routeLine = through[0];
    const std::map<int, mgPoint_c> recorded = cmd->getRememberedLineEnds();
    ASSERT_EQ(recorded.size(), 2u);
    expectNear(recorded.at(routeLine.getStartPointHandle().getIndex()), routeLine.getLineStartPoint(), "start");
    expectNear(recorded.at(routeLine.getEndPointHandle().getIndex()), routeLine.getLineEndPoint(), "end");

    // Packed, the wire goes back to where the route put it and the record
    // is used up.
    const mgPoint_c routed = routeLine.getLineStartPoint();
    cmd->doPackagingofAllWiresRunningThrough(0);
    expectNear(routeLine.getLineStartPoint(), routed, "restored", 1e-9);
    EXPECT_TRUE(cmd->getRememberedLineEnds().empty());
    // Packed again, with the record used up, the one wire goes on the axis.
    cmd->doPackagingofAllWiresRunningThrough(0);
    EXPECT_NEAR(std::hypot(routeLine.getLineStartPoint().x(), routeLine.getLineStartPoint().y()), 0.0, 1e-9);
}

TEST_F(clipFlexBundle, ARouteThatFailsKeepsNoWirePointsAndTakesItsStepBack) {
    // No clip axis selected: the bundle's ends do not resolve, nothing is
    // routed and nothing recorded.
    pickBundle(bundle.evaluate(0.5));
    const std::string before = live(dumpSketch(*sketch()));
    EXPECT_EQ(cmd->generateFlexRoute(), 0);
    EXPECT_TRUE(logged("discrete bundle " + std::to_string(bundle.getIndex()) + " has no junction to split at"));
    EXPECT_TRUE(logged("discrete wire data prepared lines 1"));
    EXPECT_FALSE(logged("discrete wire data finished wires 1"));
    EXPECT_TRUE(cmd->getRememberedLineEnds().empty());
    // The marks held on the wires' splines for the route are gone again.
    EXPECT_EQ(live(dumpSketch(*sketch())), before);
}

// A bundle that a branch meets at a junction is cut there for the route:
// both pieces carry the bundle's wires, and no wire data is taken. The step
// back, whether the route failed or the designer undoes it, joins the
// bundle again: the sketch and the bundle records as they were.
TEST_F(clipFlexBundle, ABundleCutAtItsJunctionIsJoinedAgainByTheStepBack) {
    const struct {
        const char* what;
        bool clipPicked;
    } cases[] = {{"route fails", false}, {"route undone", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int a = bundle.getStartPointHandle().getIndex(), b = bundle.getEndPointHandle().getIndex();
        const int junction = point(0.06, 0.002, 0.015);
        ASSERT_TRUE(bundle.insertSplinePoint(pt(junction), 0, 0.5));
        line(junction, point(0.1, 0.04, 0.015));
        if (c.clipPicked) top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_datumAxis, clip()), 1, 0);
        pickBundle(bundle.evaluate(0.3));
        const moDiscreteWire_c* wires = route()->getDiscreteWire();
        const std::vector<moDiscreteWire_c::bundle_s> records = wires->bundles();
        const std::string before = live(dumpSketch(*sketch()));

        EXPECT_EQ(cmd->generateFlexRoute(), c.clipPicked ? 1 : 0);
        EXPECT_EQ(hostLog_c::get().count("discrete bundle " + std::to_string(bundle.getIndex()) + " split at point " +
                                         std::to_string(junction) + " into "),
                  1);
        EXPECT_FALSE(logged("discrete wire data prepared lines 1"));
        if (c.clipPicked) {
            // Two bundles, one each side of the junction, with the same wires.
            ASSERT_EQ(wires->bundles().size(), 2u);
            const moDiscreteWire_c::bundle_s &first = wires->bundles()[0], &rest = wires->bundles()[1];
            EXPECT_EQ(first.spline, bundle.getIndex());
            EXPECT_EQ(std::vector<int>({first.trunkEnd[0], first.trunkEnd[1], rest.trunkEnd[0], rest.trunkEnd[1]}),
                      std::vector<int>({a, junction, junction, b}));
            EXPECT_EQ(rest.wires, first.wires);
            const sgSplineHandle piece(sketch(), rest.spline);
            ASSERT_TRUE(piece.isValid());
            EXPECT_EQ(piece.getStartPointHandle().getIndex(), junction);
            EXPECT_EQ(piece.getEndPointHandle().getIndex(), b);
            ASSERT_TRUE(top()->getUndoStack()->top()->undo());
        }
        EXPECT_EQ(live(dumpSketch(*sketch())), before);
        ASSERT_EQ(wires->bundles().size(), records.size());
        EXPECT_EQ(wires->bundles()[0].spline, records[0].spline);
        EXPECT_EQ(wires->bundles()[0].trunkEnd[1], b);
        EXPECT_EQ(wires->bundles()[0].wires, records[0].wires);
    }
}

// A bundle picked through a plain entity handle (no spline handle) is not
// routed: the splines at its ends, held for the route, are let go again.
TEST_F(clipFlexBundle, ABundlePickedWithoutASplineHandleLeavesNoMarks) {
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_datumAxis, clip()), 1, 0);
    spline(bundle.getStartPointHandle().getIndex(), point(0.08, 0.01, -0.1), point(0.1, 0.02, -0.08));
    sgEntHandle plain(sketch(), bundle.getIndex(), sgEntHandle::typeSpline);
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &plain), 1, 0);
    const std::string before = live(dumpSketch(*sketch()));
    EXPECT_EQ(cmd->generateFlexRoute(), 0);
    EXPECT_EQ(live(dumpSketch(*sketch())), before);
    EXPECT_TRUE(cmd->getRememberedLineEnds().empty());
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
}

// Without a spline picked last nothing is routed, yet the request completes:
// one step of the model being edited, and the sketch as it was.
TEST_F(clipFlexBundle, WithoutAPickedSplineTheRequestCompletesChangingNothing) {
    const struct {
        const char* what;
        bool pickLine;
    } cases[] = {{"nothing picked", false}, {"a line picked", true}};
    for (const auto& c : cases) {
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        if (c.pickLine) top()->getSelectionMan()->submit(new uoSelSketchSegment_c(sgLineHandle(sketch(), 0)), 1, 0);
        const std::string before = dumpSketch(*sketch());
        const int steps = top()->getUndoStack()->size();
        ASSERT_EQ(cmd->generateFlexRoute(), 1) << c.what;
        EXPECT_EQ(dumpSketch(*sketch()), before) << c.what;
        ASSERT_EQ(top()->getUndoStack()->size(), steps + 1) << c.what;
        uiUndoObject_c* step = top()->getUndoStack()->top();
        ASSERT_TRUE(step && step->IsKindOf(RUNTIME_CLASS(routingSketchUndoObject))) << c.what;
        EXPECT_EQ(static_cast<routingSketchUndoObject*>(step)->getAssembly(), top()->getEditTargetModel()) << c.what;
        EXPECT_EQ(step->getName(), uiUndoObject_c::nameOfString(kStrAutoRoute)) << c.what;
        EXPECT_TRUE(cmd->getRememberedLineEnds().empty()) << c.what;
    }
}
}  // namespace
