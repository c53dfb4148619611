// The relations a connector drop of a re-used route puts back on the stub
// lines it lays again: a driving fitting's ties, and in tubing the parallel
// or perpendicular relation between the stubs of one fitting.
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "editing/reuse/reUseTubingRouteDragDropCmd.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "support/routeInvariants.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {
struct cpAt_s {
    mgPoint_c at;
    mgVector_c dir;
};

class reUseDrivingStubsTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteTubing);
        top()->setEditTargetModel(routeAssembly());
    }
    // A driving fitting at the point, its part's connection points as
    // given, the first one the fitting's own; each stub kept for the
    // connection point of the same rank.
    moFabRouteInLineFittingRef_c* drivingFittingAt(int pointIndex, const std::vector<cpAt_s>& cps,
                                                   const std::vector<int>& stubs) {
        auto* comp = new moComponent_c(CString(L"Tee-" + std::to_wstring(pointIndex)),
                                       CString(L"C:\\library\\no such tee.qmlprt"));
        auto* part = new moModel_c(moModel_c::kindPart);
        std::vector<moConnectionPoint_c*> made;
        for (size_t i = 0; i < cps.size(); ++i) {
            made.push_back(new moConnectionPoint_c(CString(L"CP" + std::to_wstring(i + 1)), cps[i].at,
                                                   mgUnitVector_c(cps[i].dir), 0.012, moRouteTubing));
            part->addConnectionPoint(made.back());
        }
        comp->setModel(part);
        routeAssembly()->addComponent(comp);
        auto* f = new moFabRouteInLineFittingRef_c(route(), comp, made.empty() ? nullptr : made[0]);
        f->setHandle(new sgPointHandle(sketch(), pointIndex));
        f->setCompPointHandle(new sgPointHandle(sketch(), pointIndex));
        route()->addFitting(f);
        for (size_t i = 0; i < stubs.size() && i < made.size(); ++i)
            f->attachStubLine(sgLineHandle(sketch(), stubs[i]), made[i]);
        f->makeDriving();
        return f;
    }
    // Drops the fitting's component with the cursor over x on the X axis.
    template <class Cmd> void dropAt(moFabRouteInLineFittingRef_c* f, reUseRouteAssemblyWrapperCmd_c& w, double x) {
        top()->setSketchInProgress(new uoSketch(top(), owner(), sketch()));
        uiBaseView_c* view = top()->activeBrepView();
        auto* cmd = new Cmd(top(), 1, f->getComponent(), f, nullptr);
        cmd->setInvokingCommand(&w);
        ASSERT_EQ(cmd->run(), 1);
        const CPoint pt = view->modelToScreenPt(mgPoint_c(x, 0, 0));
        view->setCursorHit(nullptr);
        cmd->runHook([&] {
            cmd->onDragEnter(view, 0, pt);
            return cmd->onDrop(view, 0, pt);
        });
    }
    moComponent_c* owner() {
        for (moComponent_c* c : top()->getModel()->getComponents())
            if (c->getModel(0) == routeAssembly()) return c;
        return nullptr;
    }
    // The live relations of a kind, each as the set of its entities' indexes.
    std::set<std::set<int>> relations(int kind) {
        std::set<std::set<int>> out;
        for (int i = 0; i < sketch()->relationCount(); ++i) {
            const sgRelation_s* r = sketch()->getRelation(i);
            if (!r || r->deleted || r->kind != kind) continue;
            std::set<int> ents;
            for (int k = 0; k < r->entCount; ++k) ents.insert(r->ents[k].getIndex());
            out.insert(ents);
        }
        return out;
    }
    mgPoint_c at(int p) { return sgPointHandle(sketch(), p).getPoint(); }
};
}  // namespace

// A driving connector's stub, laid again from its connection point, is kept
// as the fitting's driving stub and tied to the fitting's point; every
// relation the drop leaves holds.
TEST_F(reUseDrivingStubsTest, DrivingConnectorKeepsItsStubTied) {
    const int c = point(1, 0, 0), d = point(1, 0, 0.3);
    const int stub = line(c, d);
    moFabRouteInLineFittingRef_c* f = drivingFittingAt(c, {{{0, 0, 0.05}, {0, 0, 1}}}, {});
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    w.setdataForEntity(sketchEntityId(sgLineHandle(sketch(), stub)), 0.05, {});
    dropAt<reUseRouteDragDropCmd_c>(f, w, 1.2);
    EXPECT_TRUE(at(c).isSame(mgPoint_c(1.2, 0, 0.05), 1e-9));
    EXPECT_TRUE(at(d).isSame(mgPoint_c(1.2, 0, 0.1), 1e-9));
    EXPECT_EQ(f->isDrivingStub(stub), 1);
    EXPECT_EQ(relations(sgConstraintCoincident).count({stub, c}), 1u);
    EXPECT_EQ(checkRecordedRelations(*sketch()), "");
}

// A fitting that does not drive gets no ties on its stub.
TEST_F(reUseDrivingStubsTest, FittingThatDoesNotDriveAddsNothing) {
    const int c = point(1, 0, 0), d = point(1, 0, 0.3);
    const int stub = line(c, d);
    moFabRouteInLineFittingRef_c* f = drivingFittingAt(c, {{{0, 0, 0.05}, {0, 0, 1}}}, {});
    f->setNewDrivingState(0);
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    dropAt<reUseRouteDragDropCmd_c>(f, w, 1.2);
    EXPECT_EQ(f->isDrivingStub(stub), 0);
    EXPECT_TRUE(relations(sgConstraintCoincident).empty());
}

// Tubing: the three stubs of a tee moved to x = 0.6 run along their
// connection points (+z, -z, +x at their recorded 0.1); the two whose connection
// points face opposite ways end parallel, the branch square to both, and the
// relations hold after the solve. A stub of the tee that runs to another
// fitting settles the point: the stub beside it gets nothing.
TEST_F(reUseDrivingStubsTest, TubingTeeStubsGetParallelAndPerpendicular) {
    const int b = point(0, 0, 0), up = point(0, 0, 0.1), down = point(0, 0, -0.1), side = point(0.1, 0, 0);
    const int s1 = line(b, up), s2 = line(b, down), s3 = line(b, side);
    moFabRouteInLineFittingRef_c* tee =
        drivingFittingAt(b, {{{0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, -1}}, {{0, 0, 0}, {1, 0, 0}}}, {s1, s2, s3});
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    for (int s : {s1, s2, s3}) w.setdataForEntity(sketchEntityId(sgLineHandle(sketch(), s)), 0.1, {});
    dropAt<reUseTubingRouteDragDropCmd_c>(tee, w, 0.6);
    EXPECT_TRUE(at(b).isSame(mgPoint_c(0.6, 0, 0), 1e-9));
    EXPECT_TRUE(at(up).isSame(mgPoint_c(0.6, 0, 0.1), 1e-9));
    EXPECT_TRUE(at(down).isSame(mgPoint_c(0.6, 0, -0.1), 1e-9));
    EXPECT_TRUE(at(side).isSame(mgPoint_c(0.7, 0, 0), 1e-9));
    EXPECT_EQ(relations(sgConstraintParallel), (std::set<std::set<int>>{{s1, s2}}));
    EXPECT_EQ(relations(sgConstraintPerpendicular), (std::set<std::set<int>>{{s1, s3}, {s2, s3}}));
    for (int s : {s1, s2, s3}) EXPECT_TRUE(tee->usesLine(s)) << s;
    EXPECT_EQ(checkRecordedRelations(*sketch()), "");
}

TEST_F(reUseDrivingStubsTest, TubingStubToAnotherFittingSettlesThePoint) {
    const int b = point(0, 0, 0), down = point(0, 0, -0.1), side = point(0.1, 0, 0), far = point(0, 0, 0.5);
    const int s2 = line(b, down), s3 = line(b, side), between = line(b, far);
    drivingFittingAt(far, {{{0, 0, 0}, {0, 0, -1}}}, {})->setNewDrivingState(0);
    moFabRouteInLineFittingRef_c* tee = drivingFittingAt(
        b, {{{0, 0, 0}, {0, 0, -1}}, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 1}}}, {s2, s3, between});
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    for (int s : {s2, s3}) w.setdataForEntity(sketchEntityId(sgLineHandle(sketch(), s)), 0.1, {});
    dropAt<reUseTubingRouteDragDropCmd_c>(tee, w, 0.6);
    EXPECT_TRUE(at(side).isSame(mgPoint_c(0.7, 0, 0), 1e-9));
    EXPECT_TRUE(relations(sgConstraintParallel).empty());
    EXPECT_TRUE(relations(sgConstraintPerpendicular).empty());
    EXPECT_EQ(checkRecordedRelations(*sketch()), "");
}
