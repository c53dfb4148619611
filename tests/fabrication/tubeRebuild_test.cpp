// The tube and covering steps of the rebuild on a small tube route.
#include "app/CAmApp.h"
#include "geom/mgXform.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoFabRoutePenetratingTube.h"
#include "sketch/sgSketch.h"
#include "tubeRouteFixture.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <algorithm>
#include <memory>

namespace {
std::vector<std::pair<int, int>> keys(const std::vector<sgEntHandle>& chain) {
    std::vector<std::pair<int, int>> out;
    for (const sgEntHandle& h : chain) out.emplace_back(h.getType(), h.getIndex());
    return out;
}
}  // namespace

class tubeRebuild : public tubeRouteFixture {
protected:
    int runTubes(int* changed = nullptr) {
        moPipeSketchMap_c map(route());
        int c = 0;
        int r = doc()->updateAndCreateNewTubes(&map, &c);
        if (changed) *changed = c;
        return r;
    }
    moModel_c* tubePart() { return m_tube->getComponent()->getModel(0); }
};

TEST_F(tubeRebuild, ChainsRunInPathOrderAndEndAtFittings) {
    using chain_t = std::vector<std::pair<int, int>>;
    auto chains = moPipeSketchMap_c::tubeChains(route());
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(keys(chains[0]), (chain_t{{1, m_line0}, {2, m_arc0}, {1, m_line1}, {2, m_arc1}, {1, m_line2}}));
    // A fitting at the end of the middle line splits the chain there.
    inLineFitting(sgSegmentHandle(sketch(), m_line1, 1).getEndPointHandle().getIndex(), L"C:\\plant\\tee.qmlprt");
    chains = moPipeSketchMap_c::tubeChains(route());
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(keys(chains[0]), (chain_t{{1, m_line0}, {2, m_arc0}, {1, m_line1}}));
    EXPECT_EQ(keys(chains[1]), (chain_t{{1, m_line2}, {2, m_arc1}}));
    // What a tube has taken is not offered again.
    moPipeSketchMap_c map(route());
    map.registerTube(m_tube);
    std::vector<std::vector<sgEntHandle>> unused;
    EXPECT_EQ(map.getUnusedTubeSegments(route(), &unused, 0), 0);
}

TEST_F(tubeRebuild, TubesFollowTheirSegmentsOnlyWhenTheyChanged) {
    int changed = 0;
    EXPECT_EQ(runTubes(&changed), 1);
    EXPECT_EQ(changed, 0);  // nothing deleted
    EXPECT_EQ(logCount("tube part updated Tube1-1: 5 segments"), 1);
    std::vector<mgPoint_c> path = tubePart()->getCentreLine();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(path.front().isSame(mgPoint_c(0, 0, 0)));
    EXPECT_TRUE(path.back().isSame(mgPoint_c(0.6, 0.45, 0)));
    EXPECT_NEAR(m_tube->getTubeOuterDiameter(), route()->getPipeDiameter(0), 1e-12);

    runTubes();
    EXPECT_EQ(logCount("tube part updated"), 1);  // nothing moved
    sketch()->applyXform(mgXform_c::translation(mgVector_c(0, 0, 0.1)));
    runTubes();
    EXPECT_EQ(logCount("tube part updated"), 2);
    EXPECT_TRUE(tubePart()->getCentreLine().front().isSame(mgPoint_c(0, 0, 0.1)));
    EXPECT_EQ(logCount("not built yet"), 0);
}

// The tube's part file holds the tube as the rebuild drew it, as a pipe's
// holds its cut length: a plant saved and opened again reads that tube.
TEST_F(tubeRebuild, ARebuiltTubesPartFileHoldsItsPath) {
    sketch()->applyXform(mgXform_c::translation(mgVector_c(0, 0, 0.1)));
    runTubes();
    const std::wstring file = m_tube->getComponent()->file().str();
    docData_s read;
    std::string why;
    ASSERT_TRUE(readDocument(fileText(file), winFiles_c::get().absolute(file), &read, &why)) << why;
    std::unique_ptr<moModel_c> part(read.model);
    EXPECT_EQ(part->getCentreLine(), tubePart()->getCentreLine());
    ASSERT_FALSE(part->getCentreLine().empty());
    EXPECT_TRUE(part->getCentreLine().front().isSame(mgPoint_c(0, 0, 0.1)));
}

// A tube part open in the session takes a changed tube in: its document
// is post-processed (it has changes to save) and lists its configurations
// again; an unchanged tube leaves it alone.
TEST_F(tubeRebuild, AnOpenTubePartTakesInItsChangedTube) {
    runTubes();
    uiModelDoc_c* partDoc = am_GetApp()->openDocument(m_tube->getComponent()->file());
    ASSERT_NE(partDoc, nullptr);
    const std::string listed = "configuration list built " + toUtf8(partDoc->GetTitle().str());
    partDoc->SetModifiedFlag(0);
    // A configuration the part gained is in its tree's list once the part
    // is listed again.
    auto listedHere = [&] {
        const auto names = uiBrowserMgr_c::configurationListOf(partDoc);
        return std::find(names.begin(), names.end(), std::wstring(L"Bent 2")) != names.end();
    };
    partDoc->getModel()->configurationMgr()->addConfiguration(CString(L"Bent 2"));
    runTubes();
    EXPECT_EQ(logCount(listed), 0);
    EXPECT_FALSE(listedHere());
    EXPECT_EQ(partDoc->IsModified(), 0);
    sketch()->applyXform(mgXform_c::translation(mgVector_c(0, 0, 0.1)));
    runTubes();
    EXPECT_EQ(logCount(listed), 1);
    EXPECT_TRUE(listedHere());
    EXPECT_EQ(partDoc->IsModified(), 1);
}

TEST_F(tubeRebuild, OnlyAFullRebuildTouchesTubes) {
    for (int mode : {1, 2, 3}) {
        doc()->setUpdateModeOfRebuild(mode);
        EXPECT_EQ(runTubes(), 1);
    }
    EXPECT_TRUE(tubePart()->getCentreLine().empty() || logCount("tube part updated") == 0);
    EXPECT_EQ(logCount("tube part updated"), 0);
}

TEST_F(tubeRebuild, AnInvalidPenetrationIsCleanedAtEveryRebuild) {
    auto* p = new rtmoFabRoutePenetratingTube_c(route(), m_tube->getComponent(), m_tube->getTubeSegments());
    route()->addTube(p);
    runTubes();
    EXPECT_EQ(logCount("penetration cuts cleaned"), 0);
    p->setValidPenetration(0);
    runTubes();
    p->setValidPenetration(1);  // the flag, once set, stays
    runTubes();
    EXPECT_EQ(logCount("penetration cuts cleaned Tube1-1"), 2);
}

TEST_F(tubeRebuild, CoveringsAreMadeAgainFromTheSegmentsRecords) {
    moBaseRouteProperty_c* prop = lineProperty(m_line0, 7, 0.012, 0.05);
    prop->addCovering({1, 0, 0.0, CString(L"Insulation 9 mm")});
    // The covering part exists already: its first covering holds it.
    auto* old = new moFabRouteTubeRef_c(route(), m_tube->getComponent(), m_tube->getTubeSegments());
    old->setTubeName(L"Insulation 9 mm");
    route()->addSmartCoveringRef(old);
    moPipeSketchMap_c map(route());
    int changed = 0;
    EXPECT_EQ(doc()->updateAllCoverings(&map, &changed), 1);
    EXPECT_EQ(logCount("covering built Insulation 9 mm over 5 segments"), 1);
    ASSERT_EQ(route()->getSmartCoverings().size(), 1u);
    EXPECT_EQ(route()->getSmartCoverings()[0], old);  // re-used by its name

    // A new name: a new covering, the old one goes.
    prop->clearCoverings();
    prop->addCovering({1, 0, 0.0, CString(L"Insulation 13 mm")});
    log().clear();
    doc()->updateAllCoverings(&map, &changed);
    EXPECT_EQ(logCount("covering built Insulation 13 mm over 5 segments"), 1);
    ASSERT_EQ(route()->getSmartCoverings().size(), 1u);
    EXPECT_EQ(route()->getSmartCoverings()[0]->getTubeName(), CString(L"Insulation 13 mm"));
    EXPECT_EQ(changed, 0);
}

// The covering part open in the session takes a built covering in: its
// document is post-processed and lists its configurations again.
TEST_F(tubeRebuild, AnOpenCoveringPartTakesInItsBuiltCoverings) {
    moBaseRouteProperty_c* prop = lineProperty(m_line0, 7, 0.012, 0.05);
    prop->addCovering({1, 0, 0.0, CString(L"Insulation 9 mm")});
    auto* holder = new moFabRouteTubeRef_c(route(), m_tube->getComponent(), m_tube->getTubeSegments());
    holder->setTubeName(L"Insulation 9 mm");
    route()->addSmartCoveringRef(holder);
    uiModelDoc_c* partDoc = am_GetApp()->openDocument(m_tube->getComponent()->file());
    ASSERT_NE(partDoc, nullptr);
    partDoc->SetModifiedFlag(0);
    const std::string listed = "configuration list built " + toUtf8(partDoc->GetTitle().str());
    partDoc->getModel()->configurationMgr()->addConfiguration(CString(L"Wrapped 2"));
    moPipeSketchMap_c map(route());
    int changed = 0;
    EXPECT_EQ(doc()->updateAllCoverings(&map, &changed), 1);
    EXPECT_EQ(logCount("covering built Insulation 9 mm over 5 segments"), 1);
    EXPECT_EQ(logCount(listed), 1);
    const auto names = uiBrowserMgr_c::configurationListOf(partDoc);
    EXPECT_NE(std::find(names.begin(), names.end(), std::wstring(L"Wrapped 2")), names.end());
    EXPECT_EQ(partDoc->IsModified(), 1);
}

// Every segment covering is a body of the one covering part: a covering that
// goes takes its body out and leaves the part to the coverings that stay,
// also when it was the covering the part was found through.
TEST_F(tubeRebuild, AStaleCoveringLeavesTheCoveringPartTheOthersShare) {
    moBaseRouteProperty_c* prop = lineProperty(m_line0, 7, 0.012, 0.05);
    prop->addCovering({1, 0, 0.0, CString(L"Insulation 9 mm")});
    moComponent_c* part = doc()->getNewCoveringComp();
    ASSERT_NE(part, nullptr);
    // The first covering lies on a line that no part of the route is on.
    const int bare = line(point(0, 2, 0), point(0.1, 2, 0));
    auto* gone = new moFabRouteTubeRef_c(route(), part, {sgEntHandle(sketch(), bare, 1)});
    gone->setTubeName(L"Wrap");
    route()->addSmartCoveringRef(gone);
    auto* kept = new moFabRouteTubeRef_c(route(), part, m_tube->getTubeSegments());
    kept->setTubeName(L"Insulation 9 mm");
    route()->addSmartCoveringRef(kept);
    moPipeSketchMap_c map(route());
    int changed = 0;
    EXPECT_EQ(doc()->updateAllCoverings(&map, &changed), 1);
    ASSERT_EQ(route()->getSmartCoverings().size(), 1u);
    EXPECT_EQ(route()->getSmartCoverings()[0], kept);
    EXPECT_EQ(kept->getComponent(), part);
    const auto& comps = routeAssembly()->getComponents();
    EXPECT_NE(std::find(comps.begin(), comps.end(), part), comps.end());
    EXPECT_EQ(logCount("covering built Insulation 9 mm over 5 segments"), 1);
    // The last covering that goes takes the part with it.
    prop->clearCoverings();
    doc()->updateAllCoverings(&map, &changed);
    EXPECT_TRUE(route()->getSmartCoverings().empty());
    const auto& left = routeAssembly()->getComponents();
    EXPECT_EQ(std::find(left.begin(), left.end(), part), left.end());
}

// The route's only covering moved to another segment: the stale one takes
// the covering part with it, and the covering now wanted gets a new part
// (both the rebuild's covering step and the older one).
TEST_F(tubeRebuild, ACoveringMovedToAnotherSegmentGetsANewCoveringPart) {
    for (int older : {0, 1}) {
        SCOPED_TRACE(older ? "updateCoverings" : "updateAllCoverings");
        moBaseRouteProperty_c* prop = lineProperty(m_line0, 7, 0.012, 0.05);
        prop->clearCoverings();
        prop->addCovering({1, 0, 0.0, CString(L"Insulation 9 mm")});
        moComponent_c* part = doc()->getNewCoveringComp();
        ASSERT_NE(part, nullptr);
        const int bare = line(point(0, 2 + older, 0), point(0.1, 2 + older, 0));
        auto* gone = new moFabRouteTubeRef_c(route(), part, {sgEntHandle(sketch(), bare, 1)});
        gone->setTubeName(L"Insulation 9 mm");
        route()->addSmartCoveringRef(gone);
        moPipeSketchMap_c map(route());
        int changed = 0;
        log().clear();
        EXPECT_EQ(older ? doc()->updateCoverings(&map) : doc()->updateAllCoverings(&map, &changed), 1);
        ASSERT_EQ(route()->getSmartCoverings().size(), 1u);
        moFabRouteTubeRef_c* now = route()->getSmartCoverings()[0];
        // The covering kept is the one wanted, not the stale one (freed: its
        // address may well be the new one's).
        ASSERT_FALSE(now->getTubeSegments().empty());
        for (const sgEntHandle& h : now->getTubeSegments()) EXPECT_NE(h.getIndex(), bare);
        ASSERT_NE(now->getComponent(), nullptr);
        EXPECT_NE(now->getComponent()->getModel(0), nullptr);
        const auto& comps = routeAssembly()->getComponents();
        EXPECT_NE(std::find(comps.begin(), comps.end(), now->getComponent()), comps.end());
        EXPECT_EQ(logCount("covering built Insulation 9 mm over 5 segments"), 1) << log().text();
        // Clean for the next row.
        prop->clearCoverings();
        doc()->updateAllCoverings(&map, &changed);
        ASSERT_TRUE(route()->getSmartCoverings().empty());
    }
}

// A fixed-length covering of a segment of three pipes is one covering over
// the whole segment, built once.
TEST_F(tubeRebuild, AFixedLengthCoveringIsBuiltOncePerSegment) {
    int a = point(0, 2, 0), b = point(0.1, 2, 0), c = point(0.2, 2, 0), d = point(0.3, 2, 0);
    std::vector<int> lines = {line(a, b), line(b, c), line(c, d)};
    for (int l : lines) {
        moBaseRouteProperty_c* p = lineProperty(l, 9, 0.012, 0.05);
        p->addCovering({1, 1, 0.25, CString(L"Sleeve")});
        auto* pipe = new moFabRoutePipeRef_c(route(), m_tube->getComponent());
        pipe->setLineHandle(new sgLineHandle(sketch(), l));
        route()->addPipe(pipe);
    }
    auto* part = new moFabRouteTubeRef_c(route(), m_tube->getComponent(), {sgEntHandle(sketch(), lines[0], 1)});
    part->setSkipMark(1);  // only holds the covering part
    route()->addSmartCoveringRef(part);
    moPipeSketchMap_c map(route());
    int changed = 0;
    EXPECT_EQ(doc()->updateAllCoverings(&map, &changed), 1);
    EXPECT_EQ(logCount("covering built Sleeve over 3 segments"), 1) << log().text();
    EXPECT_EQ(logCount("covering built"), 1);
    ASSERT_EQ(route()->getSmartCoverings().size(), 2u);
    EXPECT_EQ(route()->getSmartCoverings()[1]->getCoveringData().length, 0.25);
}
