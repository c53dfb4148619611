// Couplings where a pipe run passes its stock length.
#include "app/CAmApp.h"
#include "app/hostRouting.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "rebuild/rebuildFixture.h"
#include "rebuild/stockLengthRuns.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteLibrary.h"
#include "routing/moWeldGapMgr.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {
class couplingsTest : public rebuildFixture {
protected:
    static constexpr double kStock = 6.096, kCoupling = 0.0125;
    moBaseRouteProperty_c* props() { return route()->getPropertySketchMap()->getDefaultProperty(); }
    std::vector<moComponent_c*> couplings() { return components(L"socket weld coupling NPS 2"); }
    // Where a coupling starts along X (its first connection point).
    static double startOf(moComponent_c* c) {
        return c->getTransform().transform(c->getModel(0)->getConnectionPoints()[0]->getPoint()).x();
    }
    // The Length its part file carries.
    static double fileLength(const CString& path) {
        docData_s d;
        std::string why;
        if (!loadDocumentFile(path.str(), &d, &why) || !d.model) return -1;
        std::unique_ptr<moModel_c> m(d.model);
        CString v;
        if (!m->configurationMgr()->getConfigProperty(CString(), L"Length", &v)) return -1;
        return std::wcstod(v.GetString(), nullptr);
    }
    // A coupling part of the test's own library folder "piping\\test
    // couplings": NPS 2, 12.5 mm long, in two configurations, optionally
    // with two axes named "Coupling Axis" (in any case): the first as its
    // first connection point would give, the last running the other way.
    void couplingPart(bool withAxis) {
        fs::create_directories(fs::path(root()) / "library" / "piping" / "test couplings");
        std::ofstream f(fs::path(root()) / "library" / "piping" / "test couplings" / "coupling NPS 2.qmlprt");
        f << R"({"type":"part","title":"coupling","customProperties":{"RouteComponentType":"Coupling",)"
             R"("Outside Diameter":"0.0603","Coupling Length":"0.0125"},)"
             R"("connectionPoints":[{"name":"CPoint1","position":[0,0,0],"direction":[0,0,-1],"diameter":0.0603,"routeType":2},)"
             R"({"name":"CPoint2","position":[0,0,0.0125],"direction":[0,0,1],"diameter":0.0603,"routeType":2}],)";
        if (withAxis)
            f << R"("referenceAxes":[{"name":"Axis1","start":[0,0,0],"end":[0,0,1]},)"
                 R"({"name":"Coupling Axis","start":[0,0,0],"end":[0,0,1]},)"
                 R"({"name":"coupling axis","start":[0,0,0.0125],"end":[0,0,0]}],)";
        f << R"("configurations":[{"name":"Class 3000","customProperties":{}},{"name":"Class 6000","customProperties":{}}],)"
             R"("activeConfiguration":"Class 3000"})";
        f.close();
        props()->setCouplingPartFileName(L"piping\\test couplings\\coupling NPS 2.qmlprt");
    }
};
}  // namespace

TEST_F(couplingsTest, ARunPastItsStockLengthIsBrokenByCouplingsOnceAndForAll) {
    props()->setUsesStockLength(1);
    polyline({{0, 0, 0}, {15, 0, 0}});
    rebuild();
    auto made = couplings();
    ASSERT_EQ(made.size(), 2u);
    ASSERT_EQ(route()->getStockLengthPoints().size(), 2u);
    // Each coupling sits at its break with its ends along the pipe.
    double breaks[] = {kStock, 2 * kStock + kCoupling};
    for (int i = 0; i < 2; ++i) {
        moComponent_c* c = made[i];
        mgPoint_c a = c->getTransform().transform(c->getModel(0)->getConnectionPoints()[0]->getPoint());
        mgPoint_c b = c->getTransform().transform(c->getModel(0)->getConnectionPoints()[1]->getPoint());
        EXPECT_NEAR((a - mgPoint_c(breaks[i], 0, 0)).length(), 0, 1e-9);
        EXPECT_NEAR((b - mgPoint_c(breaks[i] + kCoupling, 0, 0)).length(), 0, 1e-9);
    }
    // Nothing changed: nothing added or deleted.
    size_t lines = log().lines().size();
    rebuild();
    for (size_t i = lines; i < log().lines().size(); ++i) {
        EXPECT_EQ(log().lines()[i].rfind("component added", 0), std::string::npos) << log().lines()[i];
        EXPECT_EQ(log().lines()[i].rfind("component deleted", 0), std::string::npos) << log().lines()[i];
    }
    // A coupling the user deleted comes back at its break.
    moComponent_c* gone = couplings()[0];
    routeAssembly()->removeComponent(gone);
    delete gone;
    rebuild();
    EXPECT_EQ(couplings().size(), 2u);
    EXPECT_EQ(route()->getStockLengthPoints().size(), 2u);
    // Stock lengths switched off: points and couplings go.
    props()->setUsesStockLength(0);
    rebuild();
    EXPECT_TRUE(couplings().empty());
    EXPECT_TRUE(route()->getStockLengthPoints().empty());
}

// A line the pipe step gives no pipe part of its own (a sloped line's pipe
// runs over its chain) is bought like any other: its stock length is that
// of its route property's library pipe.
TEST_F(couplingsTest, ALineWithoutAPipeHasTheStockLengthOfItsPropertysPipe) {
    const sgLineHandle drawn(sketch(), line(point(0, 0, 0), point(15, 0, 0)));
    ASSERT_TRUE(route()->getPipes().empty());
    double stock = 0.0;
    EXPECT_EQ(route()->getStockLength(&drawn, &stock), 1);
    EXPECT_NEAR(stock, kStock, 1e-12);
    // A property without a library pipe gives none.
    props()->setPartFileName(CString());
    EXPECT_EQ(route()->getStockLength(&drawn, &stock), 0);
    EXPECT_EQ(stock, 0.0);
    // The library's parts are read once per process; the tests after this
    // one read them from their own roots.
    moRouteLibrary_c::forget();
}

// Only finished (permanent) lines of the route take couplings: a line still
// being drawn gets none until it is finished.
TEST_F(couplingsTest, ALineNotYetFinishedTakesNoCoupling) {
    props()->setUsesStockLength(1);
    const int drawn = line(point(0, 0, 0), point(15, 0, 0));
    rebuild();
    EXPECT_TRUE(couplings().empty());
    EXPECT_TRUE(route()->getStockLengthPoints().empty());
    sgLineHandle(sketch(), drawn).makeSelfPermanent();
    rebuild();
    EXPECT_EQ(couplings().size(), 2u);
    EXPECT_EQ(route()->getStockLengthPoints().size(), 2u);
}

// A coupling part that cannot be found adds no break point, so a rebuild
// with nothing changed leaves the sketch as it was: a point without its
// coupling would be deleted and added again by every rebuild. The pipe stays
// whole and no box is shown.
TEST_F(couplingsTest, AMissingCouplingPartAddsNoBreakPointSoARebuildChangesNothing) {
    props()->setUsesStockLength(1);
    props()->setCouplingPartFileName(L"piping\\no such folder\\coupling NPS 2.qmlprt");
    polyline({{0, 0, 0}, {15, 0, 0}});
    std::string first;
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        rebuild();
        if (pass == 1) first = hostRouting_c::describeSketch(*sketch());
        // Every slot as it was: no point deleted and added again.
        EXPECT_EQ(hostRouting_c::describeSketch(*sketch()), first);
        EXPECT_TRUE(couplings().empty());
        EXPECT_TRUE(route()->getStockLengthPoints().empty());
        EXPECT_EQ(logCount("message box"), 0);
        ASSERT_EQ(route()->getPipes().size(), 1u);
        EXPECT_NEAR(route()->getPipes().front()->getLength(), 15, 1e-9);
    }
}

TEST_F(couplingsTest, ARunShorterThanStockLengthAndCouplingGetsNone) {
    props()->setUsesStockLength(1);
    polyline({{0, 0, 0}, {kStock + kCoupling - 1e-3, 0, 0}});
    rebuild();
    EXPECT_TRUE(couplings().empty());
}

// A line shorter than what its fittings take (two flanges facing each
// other 100 mm apart, each 62 mm to its weld end) has no run at all: it
// gets no break, and the rebuild adds no coupling. Measured against a run
// that ends behind its start, every point beyond the line was taken for
// one before its end, and the rebuild made couplings without end.
TEST_F(couplingsTest, ALineItsFittingsTakeWholeGetsNoCoupling) {
    props()->setUsesStockLength(1);
    const int first = polyline({{0, 0, 0}, {0.1, 0, 0}});
    flangeAt(first, mgPoint_c(0, 0, 0), 1);
    flangeAt(first + 1, mgPoint_c(0.1, 0, 0), -1);
    ASSERT_EQ(takesCouplingsAtStockLengths(route(), sketch()->lineBegin()), 0);
    rebuild();
    EXPECT_TRUE(couplings().empty());
    EXPECT_TRUE(route()->getStockLengthPoints().empty());
}

// Moving the current routing point (as a drop with route on drop does) must
// leave the route's stock-length points alone: the next rebuild finds every
// coupling at its break and adds or deletes nothing.
TEST_F(couplingsTest, SettingTheCurrentRoutingPointKeepsTheStockLengthPoints) {
    props()->setUsesStockLength(1);
    int first = polyline({{0, 0, 0}, {14, 0, 0}});
    rebuild();
    ASSERT_EQ(couplings().size(), 2u);
    std::vector<int> before;
    for (sgPointHandle* pt : route()->getStockLengthPoints()) before.push_back(pt->getIndex());
    sgPointHandle current(sketch(), first);
    doc()->setCurrentRoutingPointEnt(&current);
    doc()->setCurrentRoutingPointEnt(nullptr);
    std::vector<int> after;
    for (sgPointHandle* pt : route()->getStockLengthPoints()) after.push_back(pt->getIndex());
    EXPECT_EQ(after, before);
    size_t lines = log().lines().size();
    rebuild();
    EXPECT_EQ(couplings().size(), 2u);
    for (size_t i = lines; i < log().lines().size(); ++i) {
        EXPECT_EQ(log().lines()[i].rfind("component added", 0), std::string::npos) << log().lines()[i];
        EXPECT_EQ(log().lines()[i].rfind("component deleted", 0), std::string::npos) << log().lines()[i];
    }
}

// Where the breaks fall on a straight run from x = 0: the first a stock
// length (plus the start gap) from the start, the next L + c further; a
// break is made only while the previous one plus L + c lies before the end,
// and gets a coupling only when the coupling ends before the end.
TEST_F(couplingsTest, BreakPositionsByRunLengthStartGapAndCouplingLength) {
    struct case_s {
        const char* name;
        double length, gap;
        int weldGaps;  // 1: weld gaps in use, the first switched on
        std::vector<double> at;
        double coupling = kCoupling;  // the property's coupling length
    };
    const double L = kStock, c = kCoupling;
    for (const case_s& k : {
             case_s{"two breaks", 15, 0, 0, {L, 2 * L + c}},
             case_s{"a start gap moves every break", 15, 0.003, 1, {0.003 + L, 0.003 + 2 * L + c}},
             case_s{"gaps not in use", 15, 0.003, 0, {L, 2 * L + c}},
             case_s{"shorter than L + c", L + c - 1e-3, 0, 0, {}},
             case_s{"a break without room for its coupling", L + c + 1e-3, 0.003, 1, {}},
             case_s{"one break short of the second", 2 * (L + c) - 1e-3, 0, 0, {L}},
             // The property's length, not the part's 12.5 mm, spaces the breaks.
             case_s{"the property's coupling length", 15, 0, 0, {L, 2 * L + 0.5}, 0.5},
             case_s{"a long coupling leaves no room for the second", 2 * L + 0.5, 0, 0, {L}, 0.5},
         }) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        props()->setUsesStockLength(1);
        props()->setCouplingLength(k.coupling);
        polyline({{0, 0, 0}, {k.length, 0, 0}});
        sgLineHandle line = sketch()->lineBegin();
        if (k.gap > 0) {
            const int a = line.getStartPointHandle().getIndex(), b = line.getEndPointHandle().getIndex();
            route()->getWeldGapMgr().addWeldGap({line.getIndex(), a, 0.0, k.gap, 1, 1});
            route()->getWeldGapMgr().addWeldGap({line.getIndex(), b, 0.0, k.gap, 1, 1});
            props()->setWeldGapSetting(k.weldGaps);
        }
        rebuild();
        std::vector<double> got;
        for (moComponent_c* cp : couplings()) got.push_back(startOf(cp));
        ASSERT_EQ(got.size(), k.at.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], k.at[i], 1e-9) << i;
        // The pipe starts after the start gap, so its first piece is one
        // stock length whatever the gap.
        if (got.empty()) continue;
        const double startGap = k.weldGaps ? k.gap : 0.0;
        bool firstFound = false;
        for (moFabRoutePipeRef_c* p : route()->getPipes()) {
            const double from = p->getComponent()->getTransform().getTranslation().x();
            if (std::fabs(from - startGap) > 1e-9) continue;
            firstFound = true;
            EXPECT_NEAR(p->getLength(), L, 1e-9);
        }
        EXPECT_TRUE(firstFound) << "a piece starting after the gap";
    }
}

// The run is cut at the couplings: a pipe part per piece, no longer than the
// stock length, each ending at a coupling's end and carrying its cut length
// in its own part file; rebuilt again, nothing is added or deleted.
TEST_F(couplingsTest, PipesEndAtTheCouplingsEachWithItsCutLength) {
    props()->setUsesStockLength(1);
    polyline({{0, 0, 0}, {15, 0, 0}});
    rebuild();
    ASSERT_EQ(couplings().size(), 2u);
    std::vector<std::pair<double, double>> pieces;
    std::set<std::wstring> files;
    for (moFabRoutePipeRef_c* p : route()->getPipes()) {
        const double from = p->getComponent()->getTransform().transform(mgPoint_c(0, 0, 0)).x();
        pieces.push_back({from, from + p->getLength()});
        EXPECT_LE(p->getLength(), kStock + 1e-9);
        EXPECT_NEAR(fileLength(p->getPathName()), p->getLength(), 1e-9) << toUtf8(p->getPathName().str());
        files.insert(p->getPathName().str());
    }
    std::sort(pieces.begin(), pieces.end());
    const std::vector<std::pair<double, double>> want = {
        {0, kStock}, {kStock + kCoupling, 2 * kStock + kCoupling}, {2 * (kStock + kCoupling), 15}};
    ASSERT_EQ(pieces.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(pieces[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(pieces[i].second, want[i].second, 1e-9) << i;
    }
    // Each piece is its own component; the two stock-length pieces share
    // one part file, the shorter last piece has its own.
    std::set<moComponent_c*> pieceComps;
    for (moFabRoutePipeRef_c* p : route()->getPipes()) pieceComps.insert(p->getComponent());
    EXPECT_EQ(pieceComps.size(), 3u) << "each piece its own component";
    EXPECT_EQ(files.size(), 2u) << "one file per cut length";
    size_t lines = log().lines().size();
    rebuild();
    EXPECT_EQ(route()->getPipes().size(), 3u);
    for (size_t i = lines; i < log().lines().size(); ++i) {
        EXPECT_EQ(log().lines()[i].rfind("component added", 0), std::string::npos) << log().lines()[i];
        EXPECT_EQ(log().lines()[i].rfind("component deleted", 0), std::string::npos) << log().lines()[i];
    }
    // Stock lengths off: one pipe over the run again.
    props()->setUsesStockLength(0);
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 1u);
    EXPECT_NEAR(route()->getPipes().front()->getLength(), 15, 1e-9);
}

// A part file carries one cut length. Pieces of the same length share the
// first file made for that length; a piece whose length comes to differ from
// the others on its file takes a file of its own, and every file keeps the
// length of each pipe on it.
TEST_F(couplingsTest, APieceOfAnotherLengthTakesAFileOfItsOwn) {
    props()->setUsesStockLength(1);
    // Two breaks: pieces L, L and what is left.
    polyline({{0, 0, 0}, {2 * kStock + 0.5, 0, 0}});
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 3u);
    auto filesOf = [&] {
        std::map<std::wstring, std::set<double>> lengths;
        for (moFabRoutePipeRef_c* p : route()->getPipes()) {
            lengths[p->getPathName().str()].insert(p->getLength());
            EXPECT_NEAR(fileLength(p->getPathName()), p->getLength(), 1e-9) << toUtf8(p->getPathName().str());
        }
        return lengths;
    };
    auto before = filesOf();
    ASSERT_EQ(before.size(), 2u);
    // Longer couplings: the second break has no room for its coupling, so
    // the second piece runs to the end and is longer than the first.
    props()->setCouplingLength(0.3);
    rebuild();
    ASSERT_EQ(couplings().size(), 1u);
    ASSERT_EQ(route()->getPipes().size(), 2u);
    auto after = filesOf();
    ASSERT_EQ(after.size(), 2u) << "the longer piece has a file of its own";
    for (const auto& [file, lengths] : after) EXPECT_EQ(lengths.size(), 1u) << toUtf8(file);
    // The first piece, whose length stayed, keeps the file it had.
    moFabRoutePipeRef_c* first = *std::min_element(route()->getPipes().begin(), route()->getPipes().end(),
                                                   [](moFabRoutePipeRef_c* a, moFabRoutePipeRef_c* b) {
                                                       return a->getComponent()->getTransform().getTranslation().x() <
                                                              b->getComponent()->getTransform().getTranslation().x();
                                                   });
    EXPECT_NEAR(first->getLength(), kStock, 1e-9);
    EXPECT_TRUE(before.count(first->getPathName().str()));
    // The file of the short piece that went is used no more. It stays on
    // disk while the plant is unsaved (its saved file still names it) and
    // goes with the save; the files in use stay.
    std::wstring unused;
    for (const auto& [file, lengths] : before)
        if (!after.count(file)) unused = file;
    ASSERT_FALSE(unused.empty());
    EXPECT_GT(fileSizeOf(unused), 0);
    ASSERT_EQ(top()->save(), 1);
    EXPECT_LT(fileSizeOf(unused), 0) << toUtf8(unused);
    for (const auto& [file, lengths] : after) EXPECT_GT(fileSizeOf(file), 0) << toUtf8(file);
}

// The couplings show the property's configuration, named in any case; the
// component keeps it (the assembly saves it). A name the part lacks changes
// nothing.
TEST_F(couplingsTest, CouplingsTakeTheConfigurationNamedInAnyCase) {
    couplingPart(false);
    props()->setUsesStockLength(1);
    props()->setCouplingConfiguration(L"CLASS 6000");
    polyline({{0, 0, 0}, {15, 0, 0}});
    rebuild();
    std::vector<moComponent_c*> made = components(L"coupling NPS 2");
    ASSERT_EQ(made.size(), 2u);
    for (moComponent_c* c : made) {
        EXPECT_EQ(c->getModel(0)->configurationMgr()->getActiveName(), CString(L"Class 6000"));
        EXPECT_EQ(c->getReferencedConfiguration(), CString(L"Class 6000"));
    }
    // Changed on the property: the next rebuild brings the couplings along.
    props()->setCouplingConfiguration(L"class 3000");
    rebuild();
    for (moComponent_c* c : components(L"coupling NPS 2")) {
        EXPECT_EQ(c->getReferencedConfiguration(), CString(L"Class 3000"));
        EXPECT_EQ(c->getModel(0)->configurationMgr()->getActiveName(), CString(L"Class 3000"));
    }
    props()->setCouplingConfiguration(L"Class 9000");
    rebuild();
    for (moComponent_c* c : components(L"coupling NPS 2"))
        EXPECT_EQ(c->getReferencedConfiguration(), CString(L"Class 3000"));
}

// The couplings are the part the route's property names, found as a path or
// by that name in the route library; the coupling folder plays no part, and
// without a coupling part a run gets no couplings.
TEST_F(couplingsTest, TheCouplingPartComesFromTheRoutesProperty) {
    struct case_s {
        const char* name;
        const wchar_t* part;
        size_t couplings;
        const wchar_t* component;
        size_t points;  // a missing part marks no break
    };
    for (const case_s& k : {
             case_s{"a name in the library", L"piping\\test couplings\\coupling NPS 2.qmlprt", 2, L"coupling NPS 2", 2},
             case_s{"a full path", L"C:\\library\\piping\\couplings\\socket weld coupling NPS 2 class 3000.qmlprt", 2,
                    L"socket weld coupling NPS 2", 2},
             case_s{"none", L"", 0, L"coupling", 0},
             case_s{"a part that is not there", L"piping\\couplings\\coupling NPS 2 class 9000.qmlprt", 0, L"coupling",
                    0},
         }) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        couplingPart(false);
        props()->setCouplingFolder(L"piping\\test couplings");
        props()->setCouplingPartFileName(k.part);
        props()->setUsesStockLength(1);
        polyline({{0, 0, 0}, {15, 0, 0}});
        rebuild();
        EXPECT_EQ(route()->getStockLengthPoints().size(), k.points);
        EXPECT_EQ(components(k.component).size(), k.couplings);
    }
}

// A part with a "Coupling Axis" (the last of that name, in any case) is
// placed by it: its root at the break, its direction along the pipe.
TEST_F(couplingsTest, TheCouplingAxisPlacesTheCoupling) {
    couplingPart(true);
    props()->setUsesStockLength(1);
    polyline({{0, 0, 0}, {15, 0, 0}});
    rebuild();
    std::vector<moComponent_c*> made = components(L"coupling NPS 2");
    ASSERT_EQ(made.size(), 2u);
    moComponent_c* c = made.front();
    // The last axis of the name runs from CPoint2 to CPoint1: CPoint2 sits
    // on the break and CPoint1 a coupling length further along the pipe.
    const auto& cps = c->getModel(0)->getConnectionPoints();
    EXPECT_NEAR((c->getTransform().transform(cps[1]->getPoint()) - mgPoint_c(kStock, 0, 0)).length(), 0, 1e-9);
    EXPECT_NEAR((c->getTransform().transform(cps[0]->getPoint()) - mgPoint_c(kStock + kCoupling, 0, 0)).length(), 0,
                1e-9);
}

// A coupling is filed in its line's spool folder by the rebuild that finds
// it at its break, and stays there.
TEST_F(couplingsTest, CouplingsAreFiledInTheLinesSpool) {
    top()->getModel()->addFeatureFolder(new moRoutingSpoolFolder_c(CString(L"Spool-1")));
    props()->setUsesStockLength(1);
    props()->setSpoolName(L"Spool-1");
    polyline({{0, 0, 0}, {15, 0, 0}});
    rebuild();
    rebuild();
    ASSERT_EQ(couplings().size(), 2u);
    for (moComponent_c* c : couplings()) EXPECT_EQ(toUtf8(c->getSpoolReference().str()), "Spool-1");
    const int updates = logCount("spool folder Spool-1 updated");
    rebuild();
    EXPECT_EQ(logCount("spool folder Spool-1 updated"), updates);
    for (moComponent_c* c : couplings()) EXPECT_EQ(toUtf8(c->getSpoolReference().str()), "Spool-1");
}

// The spool command keeps a spool's folder in the top assembly's tree and
// files the line's new pipes there: the couplings of the line join that
// folder beside the pipes, though they are parts of the route's assembly.
TEST_F(couplingsTest, CouplingsJoinTheSpoolFolderThatHoldsTheirLinesPipes) {
    props()->setUsesStockLength(1);
    polyline({{0, 0, 0}, {15, 0, 0}});
    // The line of a spool has a route property of its own.
    auto* spooled = new moBaseRouteProperty_c(*props());
    spooled->setSpoolName(L"P-101-2");
    route()->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, sgLineHandle(sketch(), 0).getIndex(), spooled);
    auto* spool = new moRoutingSpoolFolder_c(L"P-101-2");
    top()->getModel()->addFeatureFolder(spool);
    rebuild();
    rebuild();
    ASSERT_EQ(couplings().size(), 2u);
    const std::vector<moComponent_c*>& held = spool->getSpoolComponents();
    for (moFabRoutePipeRef_c* pipe : route()->getPipes())
        EXPECT_EQ(std::count(held.begin(), held.end(), pipe->getComponent()), 1);
    for (moComponent_c* c : couplings()) {
        EXPECT_EQ(std::count(held.begin(), held.end(), c), 1);
        EXPECT_EQ(c->parent(), static_cast<moModel_c*>(routeAssembly()));
    }
}

// Spool names differ by case: a coupling is moved only into the spool folder
// of exactly its line's spool name, and one already there stays put.
TEST_F(couplingsTest, ACouplingGoesIntoTheSpoolOfItsLinesExactName) {
    top()->getModel()->addFeatureFolder(new moRoutingSpoolFolder_c(CString(L"Spool-1")));
    top()->getModel()->addFeatureFolder(new moRoutingSpoolFolder_c(CString(L"SPOOL-1")));
    props()->setUsesStockLength(1);
    props()->setSpoolName(L"SPOOL-1");
    polyline({{0, 0, 0}, {15, 0, 0}});
    rebuild();
    rebuild();
    ASSERT_EQ(couplings().size(), 2u);
    auto filedIn = [&](const char* name) {
        int n = 0;
        for (moFtrFolder_c* f : top()->getModel()->getFeatureFolders())
            if (toUtf8(f->getName().str()) == name)
                for (moComponent_c* c : couplings())
                    n += std::count(f->getIncludedComponents().begin(), f->getIncludedComponents().end(), c) ? 1 : 0;
        return n;
    };
    for (moComponent_c* c : couplings()) EXPECT_EQ(toUtf8(c->getSpoolReference().str()), "SPOOL-1");
    EXPECT_EQ(filedIn("SPOOL-1"), 2);
    props()->setSpoolName(L"Spool-1");
    rebuild();
    for (moComponent_c* c : couplings()) EXPECT_EQ(toUtf8(c->getSpoolReference().str()), "Spool-1");
    EXPECT_EQ(filedIn("Spool-1"), 2);
    EXPECT_EQ(filedIn("SPOOL-1"), 0);
    // A spool name with no folder of its own leaves the couplings where they are.
    props()->setSpoolName(L"spool-1");
    rebuild();
    for (moComponent_c* c : couplings()) EXPECT_EQ(toUtf8(c->getSpoolReference().str()), "Spool-1");
}

// A coupling kept at its break that is lightweight is resolved in full by the
// top assembly, not replaced; the part template's insertion switches are
// given back as they were after the couplings went in.
TEST_F(couplingsTest, AKeptLightweightCouplingIsResolvedAndTheTemplateSwitchesAreGivenBack) {
    uiDocTemplate_c* parts = am_GetApp()->partDocTemplate();
    parts->setSwitch(0, 1);
    parts->setSwitch(1, 0);
    props()->setUsesStockLength(1);
    polyline({{0, 0, 0}, {15, 0, 0}});
    rebuild();
    ASSERT_EQ(couplings().size(), 2u);
    EXPECT_EQ(parts->getSwitch(0), 1);
    EXPECT_EQ(parts->getSwitch(1), 0);
    moComponent_c* c = couplings()[0];
    c->setLightWeight(1);
    log().clear();
    rebuild();
    EXPECT_EQ(c->isLightWeightComponent(1), 0);
    EXPECT_TRUE(logged("components resolved 1"));
    EXPECT_EQ(logCount("component added"), 0);
}

// The pipe of a line broken by couplings is the whole run of the line: a
// removed pipe holds the line at that run, not at one stock piece, as it
// does on a line short of its stock length.
TEST_F(couplingsTest, ARemovedPipeOfALineCutAtCouplingsHoldsTheWholeRun) {
    struct case_s {
        double length;
        size_t pieces;
    };
    for (const case_s& k : {case_s{15, 3}, case_s{4, 1}}) {
        SCOPED_TRACE(k.length);
        TearDown();
        SetUp();
        props()->setUsesStockLength(1);
        polyline({{0, 0, 0}, {k.length, 0, 0}});
        rebuild();
        ASSERT_EQ(route()->getPipes().size(), k.pieces);
        sgLineHandle line(*route()->getPipes().front()->getLineHandle());
        EXPECT_EQ(doc()->freezeRemovedPipeLength(&line, 0), 0);
        EXPECT_NEAR(line.getLength(), k.length, 1e-9);
    }
}
