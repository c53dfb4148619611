#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteSlopedPipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "routing/rtmoFabRoutePenetratingTube.h"
#include "routing/rtmoPipePenetrationUpdater.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiFeatureEditRecord.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSketch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A branch pipe ending on a run pipe's centre line (a set-on branch), in
// the route sketch being edited.
class penetrationTest : public routeFixture {
protected:
    static constexpr double kRunOD = 0.0603;
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRoutePiping);
        route()->setRouteValues(0.02, 0.0762, kRunOD);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
        top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
        a = point(0, 0, 0);
        b = point(1, 0, 0);
        p = point(0.5, 0, 0);
        c = point(0.5, 0.5, 0);
        run = line(a, b);
        branch = line(p, c);
        lineProperty(run, 1, kRunOD, 0.0762);
        lineProperty(branch, 2, 0.0334, 0.05);
        runPipe = addPipe(run, runComp);
        branchPipe = addPipe(branch, branchComp);
    }
    void TearDown() override {
        rtmoPipePenetrationUpdater_c::setCutFailure(0);
        doc.reset();
        routeFixture::TearDown();
    }
    moFabRoutePipeRef_c* addPipe(int lineIndex, moComponent_c& comp) {
        sgLineHandle l(sketch(), lineIndex);
        auto* pipe = new moFabRoutePipeRef_c(route(), &comp, &l);
        route()->addPipe(pipe);
        int changed = 0;
        pipe->update(nullptr, &changed, 0, 0, 0, 0);
        return pipe;
    }
    int penetrate(int pointIndex, int quiet) {
        sgPointHandle h(sketch(), pointIndex);
        return doc->penetratePipe(&h, quiet);
    }
    moFabRoutePipeRef_c* pipeOn(int lineIndex) {
        sgLineHandle l(sketch(), lineIndex);
        return route()->getPipe(&l);
    }
    // The branch's plain pipe back, and cuts made again.
    void plainBranch() {
        rtmoPipePenetrationUpdater_c::setCutFailure(0);
        moFabRoutePipeRef_c* now = pipeOn(branch);
        if (!now->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) return;
        sgLineHandle l(sketch(), branch);
        branchPipe = new moFabRoutePipeRef_c(route(), &branchComp, &l);
        route()->replacePipeRef(now, branchPipe);
        int changed = 0;
        branchPipe->update(nullptr, &changed, 0, 0, 0, 0);
    }
    int present(int pointIndex) {
        sgPointHandle h(sketch(), pointIndex);
        sgLineHandle l(sketch(), branch);
        return doc->isPenetrationPresent(&l, &h);
    }
    std::unique_ptr<uiRouteFab_c> doc;
    moComponent_c runComp{L"Run", L"run.qmlprt"}, branchComp{L"Branch", L"branch.qmlprt"},
        tubeComp{L"Tube", L"tube.qmlprt"};
    int a = 0, b = 0, p = 0, c = 0, run = 0, branch = 0;
    moFabRoutePipeRef_c* runPipe = nullptr;
    moFabRoutePipeRef_c* branchPipe = nullptr;
};

TEST_F(penetrationTest, BranchIsCutAtTheRunsOutsideAndThePenetrationCanBeRemoved) {
    ASSERT_NEAR(branchPipe->getLength(), 0.5, 1e-12);
    EXPECT_EQ(present(p), 0);
    EXPECT_EQ(penetrate(p, 0), 0);
    ASSERT_TRUE(pipeOn(branch)->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)));
    auto* pen = static_cast<rtmoFabRoutePenetratingPipe_c*>(pipeOn(branch));
    EXPECT_EQ(pen->getComponent(), &branchComp);
    EXPECT_NEAR(pen->getLength(), 0.5 - kRunOD / 2, 1e-9);
    EXPECT_TRUE(logged("macro recorded 4 AddPipePenetration"));
    EXPECT_EQ(logCount("wait cursor on"), logCount("wait cursor off"));
    EXPECT_EQ(present(p), 1);
    // The penetrated plain pipe is cut on its custom configuration, which
    // is locked only while the cut is made.
    EXPECT_EQ(runPipe->customConfigUses(), 1);
    EXPECT_EQ(runPipe->isCustomConfigLocked(), 0);
    EXPECT_EQ(branchComp.getModel(0), nullptr);

    top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), p)), 0, 0);
    doc->removePenetration();
    EXPECT_EQ(present(p), 0);
    EXPECT_EQ(pipeOn(branch), pen);  // the reference stays in the route
    int changed = 0;
    pen->update(nullptr, &changed, 0, 0, 0, 0);
    EXPECT_NEAR(pen->getLength(), 0.5, 1e-12);
}

// With another plant in front, the penetration is made in the plant that
// holds the route: its sketch edit is the one rebuilt and resumed, and the
// plant in front is neither rebuilt nor configured. Its removal takes the
// point picked in that plant.
TEST_F(penetrationTest, PenetrationWorksInItsOwnPlantNotTheOneInFront) {
    uiAssemblyDoc_c* other = openAnotherPlant();
    ASSERT_NE(other, nullptr);
    hostLog_c::get().clear();
    EXPECT_EQ(penetrate(p, 0), 0);
    EXPECT_TRUE(pipeOn(branch)->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)));
    const std::string mine = toUtf8(top()->GetTitle().str()), theirs = toUtf8(other->GetTitle().str());
    EXPECT_EQ(logCount("edit rebuild " + mine), 2) << log().text();
    EXPECT_EQ(logCount("edit rebuild " + theirs), 0);
    EXPECT_TRUE(logged("document configured " + mine));
    EXPECT_FALSE(logged("document configured " + theirs));
    EXPECT_NE(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(other->getSketchInProgress(), nullptr);
    EXPECT_EQ(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), other);
    // The point picked in the route's plant takes the penetration away, the
    // other plant still in front.
    ASSERT_EQ(present(p), 1);
    top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), p)), 0, 0);
    doc->removePenetration();
    EXPECT_EQ(present(p), 0);
}

// The penetration is made between two edit rebuilds of the plant, each
// followed by the route sketch's edit again; once the cut is made the plant
// is configured (its active configuration built) and the feature edit is
// post-processed with the penetration's flag (bit 10). A point with nothing
// to penetrate has had the first rebuild and edit, and no more.
TEST_F(penetrationTest, ThePenetrationRebuildsThePlantAndEditsTheSketchAgain) {
    struct case_s {
        const char* what;
        int at;  // 0: the branch's end on the run, 1: its free end
        int status;
        std::vector<std::string> steps;
        int built;  // the plant's active configuration's build state after
        int postProcesses;
    };
    const std::string mine = toUtf8(top()->GetTitle().str());
    const std::string rebuilt = "edit rebuild " + mine, edit = "sketch edit started",
                      configured = "document configured " + mine;
    const case_s cases[] = {
        {"penetrated", 0, 0, {rebuilt, edit, rebuilt, configured, edit}, 0, 1},
        {"nothing to penetrate", 1, 7, {rebuilt, edit}, 1, 0},
    };
    for (const case_s& k : cases) {
        SCOPED_TRACE(k.what);
        plainBranch();
        moConfigurationMgr_c* plant = top()->getModel()->configurationMgr();
        ASSERT_NE(plant, nullptr);
        if (plant->count() == 0) { ASSERT_TRUE(plant->addConfiguration(L"Default")); }
        plant->setBuildState(plant->getActiveIndex(), 1);
        const int postProcesses = uiFeatureEditRecord_c::postProcesses(top());
        hostLog_c::get().clear();
        EXPECT_EQ(penetrate(k.at ? c : p, 1), k.status);
        std::vector<std::string> steps;
        for (const std::string& l : log().lines())
            if (l == rebuilt || l == edit || l == configured) steps.push_back(l);
        EXPECT_EQ(steps, k.steps);
        EXPECT_EQ(plant->getConfiguration(plant->getActiveIndex())->buildState, k.built);
        EXPECT_EQ(uiFeatureEditRecord_c::postProcesses(top()), postProcesses + k.postProcesses);
        if (k.postProcesses) { EXPECT_EQ(uiFeatureEditRecord_c::lastFlags(top()), 1u << 10); }
        // The edit left running is the route sketch's.
        ASSERT_NE(top()->getSketchInProgress(), nullptr);
        EXPECT_EQ(top()->getSketchInProgress()->getSketch(), sketch());
    }
}

TEST_F(penetrationTest, RefusalsAnswerTheirStatusAndSpeakOnlyWhenNotQuiet) {
    int d = point(1, 1, 0);
    line(b, d);  // two lines meet at b
    // A tube ending on its own path, away from the pipes.
    int q = point(0.5, 2, 0);
    int own = line(point(0, 2, 0), point(1, 2, 0)), end = line(q, point(0.5, 2.5, 0));
    route()->addTube(
        new moFabRouteTubeRef_c(route(), &tubeComp, {sgLineHandle(sketch(), end), sgLineHandle(sketch(), own)}));
    // A tube ending on the run that the route lets penetrate nothing.
    int r = point(0.25, 0, 0);
    int refused = line(r, point(0.25, 0.5, 0));
    route()->addTube(new moFabRouteTubeRef_c(route(), &tubeComp, {sgLineHandle(sketch(), refused)}));
    route()->setTubePenetrationRefused(refused, 1);

    uiRouteFab_c withoutRoute;
    sgPointHandle pt(sketch(), p);
    auto nothing = [] {};
    struct case_s {
        const char* what;
        int status;
        int message;  // 0: none
        bool evenWhenQuiet;
        std::function<void()> arrange;
        std::function<int(int quiet)> run;
    };
    const std::vector<case_s> cases = {
        {"no route model", 5, 0, false, nothing, [&](int q) { return withoutRoute.penetratePipe(&pt, q); }},
        {"two lines at the point", 6, 12776, false, nothing, [&](int q) { return penetrate(b, q); }},
        {"no point", 6, 0, false, nothing, [&](int q) { return doc->penetratePipe(nullptr, q); }},
        {"no pipe to penetrate", 7, 12777, false, nothing, [&](int q) { return penetrate(c, q); }},
        {"penetrates already", 8, 12780, false, [&] { ASSERT_EQ(penetrate(p, 1), 0); },
         [&](int q) { return penetrate(p, q); }},
        {"penetrates itself", 1, 18787, false, nothing, [&](int k) { return penetrate(q, k); }},
        {"a tube the route refuses", 1, 15145, true, nothing, [&](int q) { return penetrate(r, q); }},
        {"the cut fails", 3, 13224, false, [&] { rtmoPipePenetrationUpdater_c::setCutFailure(3); },
         [&](int q) { return penetrate(p, q); }},
        {"the cut refused", 9, 15145, false, [&] { rtmoPipePenetrationUpdater_c::setCutFailure(9); },
         [&](int q) { return penetrate(p, q); }},
        {"no plant holds the route", 1, 0, false, nothing,
         [&](int q) {
             CObject* made = route()->getModelContext();
             route()->setModelContext(nullptr);
             uiRouteFab_c loose(route(), nullptr);
             const int status = loose.penetratePipe(&pt, q);
             route()->setModelContext(made);
             return status;
         }},
        {"no sketch in edit", 6, 0, false, nothing,
         [&](int q) {
             top()->setSketchInProgress(nullptr);
             const int status = penetrate(p, q);
             top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
             return status;
         }},
    };
    for (const case_s& k : cases)
        for (int quiet : {0, 1}) {
            SCOPED_TRACE(std::string(k.what) + (quiet ? ", quiet" : ""));
            k.arrange();
            const double length = pipeOn(branch)->getLength();
            log().clear();
            EXPECT_EQ(k.run(quiet), k.status);
            const int told = k.message && (!quiet || k.evenWhenQuiet) ? 1 : 0;
            EXPECT_EQ(logCount("message box"), told);
            EXPECT_EQ(logCount("message box " + std::to_string(k.message)), told);
            // Nothing is cut, shortened or recorded.
            EXPECT_EQ(logCount("penetration cut"), 0);
            EXPECT_EQ(logCount("macro recorded"), 0);
            EXPECT_EQ(pipeOn(branch)->getLength(), length);
            plainBranch();
        }
}

TEST_F(penetrationTest, ATubeTheRouteRefusesIsToldEvenWhenQuiet) {
    route()->removeSmartPipeRef(branchPipe);
    delete branchPipe;
    auto* tube = new moFabRouteTubeRef_c(route(), &branchComp, {sgLineHandle(sketch(), branch)});
    route()->addTube(tube);
    route()->setTubePenetrationRefused(branch, 1);
    EXPECT_EQ(penetrate(p, 1), 1);
    EXPECT_EQ(logCount("message box 15145"), 1);
    EXPECT_EQ(route()->findTube(&tube->getTubeSegments()[0]), tube);
    // Allowed, it becomes a penetrating tube.
    route()->setTubePenetrationRefused(branch, 0);
    EXPECT_EQ(penetrate(p, 1), 0);
    EXPECT_EQ(present(p), 1);
}

TEST_F(penetrationTest, ABranchAlongTheRunDoesNotMeetItsOutside) {
    route()->removeSmartPipeRef(branchPipe);
    delete branchPipe;
    sketch()->deleteEntity(sgLineHandle(sketch(), branch));
    // A branch whose centre line runs inside the run (no way out through
    // its wall) is not cut: status 2, message 12779.
    int inside = line(p, point(0.8, 0, 0));
    addPipe(inside, branchComp);
    EXPECT_EQ(penetrate(p, 0), 2);
    EXPECT_EQ(logCount("message box 12779"), 1);
    EXPECT_NEAR(pipeOn(inside)->getLength(), 0.3, 1e-12);  // uncut, not lost
    EXPECT_FALSE(logged("macro recorded 4 AddPipePenetration"));
}

namespace {
double pathLength(const std::vector<mgPoint_c>& path) {
    double len = 0;
    for (size_t i = 1; i < path.size(); ++i) len += path[i].distance(path[i - 1]);
    return len;
}
}  // namespace

// A tube, and a pipe on a sloped line, ending on the run are shortened as a
// pipe is: their path stops where it meets the run's outside, and goes back
// to the point once the penetration is removed.
TEST_F(penetrationTest, TubesAndSlopedPipesAreShortenedAtTheRunsOutside) {
    route()->removeSmartPipeRef(branchPipe);
    delete branchPipe;
    for (bool sloped : {false, true}) {
        SCOPED_TRACE(sloped ? "sloped pipe" : "tube");
        const std::vector<sgEntHandle> segs = {sgLineHandle(sketch(), branch)};
        moFabRouteTubeRef_c* tube = sloped ? new moFabRouteSlopedPipeRef_c(route(), &tubeComp, segs)
                                           : new moFabRouteTubeRef_c(route(), &tubeComp, segs);
        route()->addTube(tube);
        int changed = 0;
        tube->update(nullptr, &changed, 0, 0, 0, 0, nullptr);
        ASSERT_NEAR(pathLength(tube->centreLine()), 0.5, 1e-12);
        hostLog_c::get().clear();
        EXPECT_EQ(penetrate(p, 0), 0);
        moFabRouteTubeRef_c* now = route()->findTube(&segs[0]);
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(now->IsKindOf(sloped ? RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c)
                                         : RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c)));
        const std::vector<mgPoint_c> path = now->centreLine();
        EXPECT_NEAR(pathLength(path), 0.5 - kRunOD / 2, 1e-9);
        // The end away from the run stays where it was.
        EXPECT_NEAR(path.front().distance(mgPoint_c(0.5, 0.5, 0)) * path.back().distance(mgPoint_c(0.5, 0.5, 0)), 0.0,
                    1e-12);
        EXPECT_TRUE(logged("penetration cut Tube 30.150"));
        EXPECT_TRUE(logged("macro recorded 4 AddPipePenetration"));
        EXPECT_EQ(present(p), 1);

        // The slope of a sloped line holds the penetration as a rebuild
        // recorded it, so that the next rebuild makes the penetrating pipe
        // again; a removal must take it from there too.
        moPipeSlopeDetails_s* slope = nullptr;
        if (sloped) {
            if (!route()->getPipeSlopeMgr()) route()->setPipeSlopeMgr(new moPipeSlopeMgr_c);
            route()->getPipeSlopeMgr()->setSlope(branch, 0.02);
            const sgLineHandle l(sketch(), branch);
            slope = route()->getPipeSlopeMgr()->getPipeSlopeDetails(&l, 0);
            ASSERT_NE(slope, nullptr);
            slope->penetration = std::make_unique<sgPointHandle>(sketch(), p);
            slope->penetrated = &runComp;
        }
        top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), p)), 0, 0);
        doc->removePenetration();
        EXPECT_EQ(present(p), 0);
        EXPECT_NEAR(pathLength(now->centreLine()), 0.5, 1e-12);
        if (slope) {
            EXPECT_EQ(slope->penetration, nullptr);
            EXPECT_EQ(slope->penetrated, nullptr);
        }
        route()->removeSmartTubeRef(now);
        delete now;
    }
}
