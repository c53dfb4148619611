// The rebuild's step for in-line fittings: a fitting that still fits stays,
// one whose line moved follows it, one whose line went leaves the route.
#include "inline/inlineFixture.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moPipeSketchMap.h"
#include "ui/dlgLoader.h"
#include "win/moduleLoader.h"

#include <cmath>

class inlineRebuildTest : public inlineFixture {
protected:
    void SetUp() override {
        inlineFixture::SetUp();
        openRoute();
        a = line(point(0, 0, 0), point(1, 0, 0));
        ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
        b = segmentsAt(0.5, 0, 0, sgEntHandle::typeLine).at(1).getIndex();
        P = sgPointHandle(*fitting()->getHandle());
        placement = comp("V1")->getTransform();
    }
    int step(int* changed) {
        moPipeSketchMap_c map(route);
        return doc->updateInLineFittingsAndConnectors(&map, changed);
    }
    // Where the valve's connection points are now.
    std::vector<mgPoint_c> valveEnds() const {
        std::vector<mgPoint_c> out;
        for (moConnectionPoint_c* c : comp("V1")->getModel(0)->getConnectionPoints())
            out.push_back(comp("V1")->getTransform().transform(c->getPoint()));
        return out;
    }
    int a = -1, b = -1;
    sgPointHandle P;
    mgXform_c placement;
};

TEST_F(inlineRebuildTest, FittingThatStillFitsStays) {
    int changed = 0;
    EXPECT_EQ(step(&changed), 1);
    EXPECT_EQ(changed, 0);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_TRUE(comp("V1")->getTransform().equals(placement));
    EXPECT_EQ(logCount("fitting moved"), 0);
}

TEST_F(inlineRebuildTest, FittingWhoseLineMovedFollowsItOntoTheNewRun) {
    ASSERT_TRUE(P.set(mgPoint_c(0.5, 0.5, 0)));
    int changed = 0;
    EXPECT_EQ(step(&changed), 1);
    EXPECT_EQ(changed, 0);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_TRUE(logged("fitting moved V1"));
    // Both connection points lie on the run through the moved point, 0.089
    // either side of it.
    const mgVector_c run = mgVector_c(0.5, 0.5, 0).normalised();
    for (const mgPoint_c& e : valveEnds()) {
        const mgVector_c d = e - mgPoint_c(0.5, 0.5, 0);
        EXPECT_NEAR(d.length(), 0.089, 1e-9);
        EXPECT_NEAR(std::fabs(d.normalised().dot(run)), 1.0, 1e-9);
    }
    // Once placed, the next rebuild leaves it.
    const mgXform_c now = comp("V1")->getTransform();
    log().clear();
    step(&changed);
    EXPECT_TRUE(comp("V1")->getTransform().equals(now));
    EXPECT_EQ(logCount("fitting moved"), 0);
}

// A fitting brought back onto its point completes the properties its
// connection points still wait for: what the library cannot settle is
// asked for on the route-properties page (14520), one connection point at a
// time, unless the route holds the page off; then they stay waiting. A
// fitting that still fits is not repaired and nothing is asked.
TEST_F(inlineRebuildTest, ARepairedFittingCompletesItsConnectionPointProperties) {
    struct case_s {
        const char* what;
        bool move, pageHeldOff;
        int pages;
    } const cases[] = {
        {"placed: nothing to repair", false, false, 0},
        {"repaired: each waiting connection point on the page", true, false, 2},
        {"repaired, the page held off", true, true, 0},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        fitting()->setNeedsPropertyPass(1);
        route->setSuppressPropertyDialog(c.pageHeldOff ? 1 : 0);
        if (c.move) { ASSERT_TRUE(P.set(P.getPoint() + mgVector_c(0, 0.1, 0))); }
        log().clear();
        int changed = 0;
        ASSERT_EQ(step(&changed), 1);
        ASSERT_EQ(fittingCount(), 1);
        EXPECT_EQ(logged("fitting moved V1"), c.move);
        // This host has no page library: the page is asked for, not shown.
        EXPECT_EQ(logCount("page not opened 14520"), c.pages);
        EXPECT_EQ(fitting()->needsPropertyPass(), 1);
        for (moConnectionPoint_c* cp : fitting()->getConnectionPoints()) {
            moBaseRouteProperty_c* p = fitting()->getConnectionPointProperty(cp);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->isPending(), 1);
        }
    }
    route->setSuppressPropertyDialog(0);
}

// With the page library there, the page asked for by a repair is shown and
// the person's answer settles the connection points: OK completes every
// property, Escape leaves them waiting for the next pass.
TEST_F(inlineRebuildTest, ARepairedFittingsPropertiesSettleWhenThePageIsAnswered) {
    ASSERT_NE(LoadLibraryExW(L"qmlroutingdve"), nullptr);
    struct case_s {
        const char* what;
        pageAnswer_s::kind_e answer;
        int pending;
    } const cases[] = {{"answered OK", pageAnswer_s::ok, 0}, {"escaped", pageAnswer_s::escape, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        fitting()->setNeedsPropertyPass(1);
        for (moConnectionPoint_c* cp : fitting()->getConnectionPoints())
            if (moBaseRouteProperty_c* p = fitting()->getConnectionPointProperty(cp)) p->setPending(1);
        for (int k = 0; k < 2; ++k) pageRegistry_c::get().queueAnswer(14520, c.answer);
        ASSERT_TRUE(P.set(P.getPoint() + mgVector_c(0, 0.1, 0)));
        log().clear();
        int changed = 0;
        ASSERT_EQ(step(&changed), 1);
        ASSERT_EQ(fittingCount(), 1);
        EXPECT_TRUE(logged("fitting moved V1"));
        EXPECT_GE(logCount("page opened 14520"), 1);
        EXPECT_EQ(fitting()->needsPropertyPass(), c.pending);
        for (moConnectionPoint_c* cp : fitting()->getConnectionPoints()) {
            moBaseRouteProperty_c* p = fitting()->getConnectionPointProperty(cp);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->isPending(), c.pending);
        }
        pageRegistry_c::get().clearAnswers();
    }
}

// The fitting leaves the route and the property map is marked for its next
// update, as a deletion marks it; the rebuild's update after the step takes
// the change in.
TEST_F(inlineRebuildTest, FittingWhoseLineWentLeavesTheRouteAndKeepsItsComponent) {
    sgLineHandle(sketch, a).doDelete();
    sgLineHandle(sketch, b).doDelete();
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    map->update();
    const int updates = map->updateCount();
    int changed = 0;
    EXPECT_EQ(step(&changed), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(fittingCount(), 0);
    EXPECT_NE(comp("V1"), nullptr);
    EXPECT_TRUE(logged("fitting dropped from route V1"));
    EXPECT_EQ(map->needsUpdate(), 1);
    EXPECT_EQ(map->updateCount(), updates);
}

namespace {
// A record the step handles whose update answers as set; one that fails
// takes its component with it (a connector, say).
class givenAnswerRef_c : public moFabRouteFittingRef_c {
public:
    givenAnswerRef_c(moFabricatedRoute_c* r, moComponent_c* c, int fits, int moves)
        : moFabRouteFittingRef_c(r, c), m_fits(fits), m_moves(moves) {}
    int isHandledKind() const override { return 1; }
    int updateFitting(moPipeSketchMap_c*, int* changed, int, int, int, int) override {
        if (changed) *changed = m_moves;
        return m_fits;
    }
    int keepsComponent() const override { return 0; }

private:
    int m_fits, m_moves;
};
}  // namespace

// A record that fails and does not keep its component is deleted with it.
// When another record's component moved in the same step, the plant is
// rebuilt at once (configured, its tree built again) and the step's changed
// flag is cleared; otherwise the flag is left for the rebuild.
TEST_F(inlineRebuildTest, AFailedRecordThatKeepsNoComponentIsDeletedWithIt) {
    struct case_s {
        const char* what;
        const char* part;
        double at;
        int otherMoved;
        int changed, rebuiltNow;
    } const cases[] = {{"nothing else moved", "G1", 0.25, 0, 1, 0}, {"another component moved", "G2", 0.75, 1, 0, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        // A valve dropped for the case, its record made one that fails.
        ASSERT_EQ(drop(c.part, libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), c.at, 0, 0), 1) << lastWhy;
        moComponent_c* part = comp(c.part);
        ASSERT_NE(part, nullptr);
        for (int i = 0; i < fittingCount(); ++i)
            if (moFabRouteCompFactory_c* f = fitting(i); f->getComponent() == part) {
                route->removeFitting(f);
                moFabRouteCompFactory_c::Release(f);
                break;
            }
        route->addFitting(new givenAnswerRef_c(route, part, 0, 0));
        moComponent_c other(L"Other", L"other.qmlprt");
        auto* mover = new givenAnswerRef_c(route, &other, 1, c.otherMoved);
        route->addFitting(mover);
        const std::string title = toUtf8(top->GetTitle().str());
        log().clear();
        int changed = 0;
        EXPECT_EQ(step(&changed), 1);
        EXPECT_EQ(comp(c.part), nullptr);
        EXPECT_NE(comp("V1"), nullptr);
        // V1 and the record that moved stay.
        EXPECT_EQ(fittingCount(), 2);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(logged("document configured " + title), c.rebuiltNow == 1);
        EXPECT_EQ(logged("feature tree rebuilt " + title), c.rebuiltNow == 1);
        EXPECT_EQ(route->getPropertySketchMap()->needsUpdate(), 1);
        route->removeFitting(mover);
        moFabRouteCompFactory_c::Release(mover);
    }
}

TEST_F(inlineRebuildTest, UpdateModeAndSuppressionHoldTheStepBack) {
    sgLineHandle(sketch, a).doDelete();
    sgLineHandle(sketch, b).doDelete();
    // Mode 3: no fitting is repaired, updated or dropped.
    doc->setUpdateModeOfRebuild(3);
    int changed = 0;
    EXPECT_EQ(step(&changed), 1);
    EXPECT_EQ(fittingCount(), 1);
    // A suppressed fitting that fails stays as it is.
    doc->setUpdateModeOfRebuild(0);
    fitting()->setSuppressed(1);
    EXPECT_EQ(step(&changed), 1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(fittingCount(), 1);
    EXPECT_TRUE(comp("V1")->getTransform().equals(placement));
}

TEST_F(inlineRebuildTest, LostPointIsFoundAgainAtTheComponent) {
    // The point goes and comes back at the same place under a new index.
    const mgPoint_c at = P.getPoint();
    sketch->deleteEntity(P);
    const int again = point(at.x(), at.y(), at.z());
    line(point(0, 0, 0), again);
    int changed = 0;
    EXPECT_EQ(step(&changed), 1);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_EQ(fitting()->getHandle()->getIndex(), again);
    EXPECT_EQ(changed, 0);
}

TEST_F(inlineRebuildTest, PipesOnEitherSideAreShorterByHalfTheFaceToFace) {
    // The pipe of each piece stops at the valve's connection point: 0.089
    // (half of 178 mm) short of the split point.
    moComponent_c pipeComp(L"P", L"pipe.qmlprt");
    for (int index : {a, b}) {
        const sgLineHandle piece(sketch, index);
        moFabRoutePipeRef_c pipe(route, &pipeComp, &piece);
        int changed = 0;
        ASSERT_EQ(pipe.update(nullptr, &changed, 0, 0, 0, 0), 1);
        EXPECT_NEAR(pipe.getLength(), piece.getLength() - 0.089, 1e-9);
    }
}
