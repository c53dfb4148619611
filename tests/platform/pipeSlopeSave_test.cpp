// A pipe route's slopes and weld gaps are saved with its route sub-assembly
// and open again naming the same sketch entities; a file without them, or
// with bad ones, opens as before or is refused with the reason.
#include "app/CAmApp.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moPlaneRef.h"
#include "model/moRouteAssembly.h"
#include "model/moVisualProperties.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// REST is a placeholder, not JSON: the tests replace it with nothing or with further members,
// which must begin with a comma because they follow the closing brace of routeValues.
const char kRoute[] = R"({"type":"assembly","routeAssembly":true,"routeType":2,
    "routeValues":{"stubLength":0.1,"bendRadius":0.1143,"pipeDiameter":0.0889}REST})";

// Writes a plant of one pipe route to disk and opens it through the host, so that the tests work
// on a route read from a file.
class pipeSlopeSave : public hostFixture {
protected:
    // Both files are written before the open, since the top assembly loads Route1.qmlasm by its
    // relative name. The result is null if the document, the component or its model is missing.
    moFabricatedRoute_c* openRoute(const std::string& rest = "") {
        std::string route = kRoute;
        route.replace(route.find("REST"), 4, rest);
        writeFile(L"C:\\plant\\top.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
        writeFile(L"C:\\plant\\Route1.qmlasm", route);
        top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
        return routeOf(top);
    }
    // The cast is unchecked: the model of Route1 must be a route assembly, which kRoute declares.
    static moFabricatedRoute_c* routeOf(uiAssemblyDoc_c* doc) {
        moComponent_c* c = doc ? doc->findComponentByName(CString(L"Route1")) : nullptr;
        moModel_c* m = c ? c->getModel(0) : nullptr;
        return m ? static_cast<moRouteAssembly_c*>(m)->getRoute() : nullptr;
    }
    // Set by openRoute. A test that closes this document must set it again before using it.
    uiAssemblyDoc_c* top = nullptr;
};

// Everything of an entry that its removal and undo read, compared by index.
std::string describe(const moPipeSlope_c& e) {
    // Handles are written as type and index, never by sketch address, because the reopened
    // document has another sketch. Doubles pass through std::to_string, so they are compared to
    // six decimals only.
    std::string s;
    for (const sgEntHandle* h : std::initializer_list<const sgEntHandle*>{
             &e.selectedFixedLine, &e.slopedLine, &e.pivotPoint, &e.moveableSplitPoint, &e.fixedPoint, &e.moveablePoint,
             &e.fixedStubLine, &e.moveableStubLine, &e.fixedRunLine, &e.moveableRunLine})
        s += std::to_string(h->getType()) + ":" + std::to_string(h->getIndex()) + " ";
    s += toUtf8(e.plane->getName().str()) + " " + std::to_string(e.plane->getNormal().y()) + " ";
    s += std::to_string(e.rise) + "/" + std::to_string(e.run) + " " + toUtf8(e.slopeText.str()) + " ";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) s += std::to_string(e.rotation.rotationAt(r, c)) + ",";
    s += std::to_string(e.rotation.getTranslation().y()) + " int " + std::to_string(e.intMember);
    // Each list gets its own brackets, even when empty, so a relation read back into the wrong
    // list changes the text.
    for (const auto* list : {&e.kept1, &e.kept2, &e.kept3, &e.transferred2, &e.transferred3, &e.added}) {
        s += " [";
        for (const moPipeSlopeRelation_s& r : *list) {
            s += std::to_string(r.type) + "@" + std::to_string(r.relation);
            for (const sgEntHandle& g : r.geoms)
                s += " " + std::to_string(g.getType()) + ":" + std::to_string(g.getIndex());
            s += ";";
        }
        s += "]";
    }
    for (const sgLineHandle& l : e.referenceLines) s += " ref" + std::to_string(l.getIndex());
    if (e.visualProperties) s += " shown " + std::to_string(e.visualProperties->getFlags());
    return s;
}

// Fills an entry with a value in nearly every kind of field, saves, closes, reopens, and compares
// the description taken before with the one taken after.
TEST_F(pipeSlopeSave, SlopesAndWeldGapsSurviveSaveCloseAndOpen) {
    moFabricatedRoute_c* route = openRoute();
    ASSERT_TRUE(route);
    ASSERT_TRUE(route->getPipeSlopeMgr()) << "a pipe route keeps slopes from the start";
    sgSketch* sk = route->getRouteSketch();
    // A run split at both ends: stub, sloped line, stub; a reference line
    // and a line that a kept relation names and that was then deleted.
    int p[5];
    // Five points along z at 0, 0.5, 1, 1.5 and 2; the four lines joining neighbours are the stub,
    // the two halves of the run and the other stub.
    for (int i = 0; i < 5; ++i) p[i] = sk->addNewPoint(mgPoint_c(0, 0, i * 0.5));
    const int fixedStub = sk->addLine(p[0], p[1]), sloped = sk->addLine(p[1], p[2]), filed = sk->addLine(p[2], p[3]);
    const int moveableStub = sk->addLine(p[3], p[4]);
    const int ref = sk->addLine(p[0], p[4], 1), gone = sk->addLine(p[0], p[3]);
    // The handle is made while the line exists and outlives it. A kept relation below uses it, so
    // saving must cope with an entity that is gone and bring back its type and index.
    sgLineHandle goneLine(sk, gone);
    sk->deleteEntity(goneLine);
    moPipeSlopeMgr_c* store = route->getPipeSlopeMgr();
    auto plane = std::make_shared<moPlaneRef_w>(L"Top", mgPlane_c(mgPoint_c(0, 0, 0), mgVector_c(0, 1, 0)));
    // The angle 0.01 goes with the slope of 1 in 100. The axis passes through z = 0.5 rather than
    // the origin, which gives the transform a translation for describe to compare.
    const mgXform_c turn = mgXform_c::rotationAt(mgPoint_c(0, 0, 0.5), mgVector_c(1, 0, 0), 0.01);
    // Four point handles stand side by side here, so the compiler cannot catch a swap: pivot p[1],
    // split p[3], fixed end p[0], moveable end p[4].
    moPipeSlope_c* e = store->createEntryInMap(
        sgLineHandle(sk, fixedStub), sgLineHandle(sk, sloped), plane, sgPointHandle(sk, p[1]), sgPointHandle(sk, p[3]),
        sgPointHandle(sk, p[0]), sgPointHandle(sk, p[4]), sgLineHandle(sk, fixedStub), sgLineHandle(sk, moveableStub),
        sgLineHandle(sk, sloped), sgLineHandle(sk, filed), -1.0, 100.0, CString(L"1.00 unit : 100.00 units"), turn);
    store->modifyPipeSlopeDetails(sgLineHandle(sk, sloped), sgLineHandle(sk, filed));
    e->intMember = 7;
    // Relations the records name by index.
    const sgLineHandle a(sk, fixedStub), b(sk, moveableStub);
    ASSERT_EQ(sk->addConstraint(sgConstraintParallel, &a, &b), 1);
    ASSERT_EQ(sk->addConstraint(sgConstraintAlongZ, &a), 1);
    // These records are set by hand to cover the forms a relation can take: one to three entities,
    // a point among lines, a deleted line, and the relation numbers -1, 0 and 1. They need not
    // describe a solvable sketch.
    e->kept1 = {{sgConstraintAlongZ, {sgLineHandle(sk, sloped)}, -1}};
    e->kept2 = {{sgConstraintCollinear, {sgLineHandle(sk, fixedStub), goneLine}, 1}};
    e->transferred3 = {{sgConstraintSymmetric,
                        {sgLineHandle(sk, fixedStub), sgPointHandle(sk, p[2]), sgLineHandle(sk, moveableStub)},
                        0}};
    e->added = {{sgConstraintParallel, {a, b}, 0}};
    e->referenceLines = {sgLineHandle(sk, ref)};
    e->visualProperties = std::make_shared<moVisualProperties_c>();
    e->visualProperties->setFlags(0x5);
    // Two gaps on the same line, one at each end. The second has no length and does not apply, yet
    // it must be saved as well.
    route->getWeldGapMgr().addWeldGap({fixedStub, p[0], 0.0, 0.003, 1, 1});
    route->getWeldGapMgr().addWeldGap({fixedStub, p[1], 0.0, 0.0, 1, 0});
    // Taken as text now, because the entry, its store and the sketch belong to the document closed
    // below.
    const std::string before = describe(*e);

    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\plant\\top.qmlasm")));
    // Route, store and sketch are all fetched anew; the earlier pointers died with the closed
    // document.
    route = routeOf(top);
    ASSERT_TRUE(route && route->getPipeSlopeMgr());
    store = route->getPipeSlopeMgr();
    sk = route->getRouteSketch();
    ASSERT_EQ(store->entries().size(), 1u);
    // The old index is used on the new sketch, so saving must keep line indices although one line
    // was deleted.
    const sgLineHandle slopedAgain(sk, sloped);
    const moPipeSlope_c* again = store->getPipeSlopeDetails(&slopedAgain, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(describe(*again), before);
    // The description leaves out the sketch, so this is checked apart.
    EXPECT_EQ(again->slopedLine.getSketch(), sk) << "the handles name the reopened sketch";
    // The filed run line and the split stubs answer as before.
    const sgLineHandle filedLine(sk, filed), stub(sk, fixedStub), moved(sk, moveableStub);
    EXPECT_EQ(store->hasSlope(&filedLine), 1);
    EXPECT_EQ(store->isSlopeSplitLine(&stub), 1);
    EXPECT_EQ(store->isSlopeSplitLine(&moved), 1);
    std::vector<sgLineHandle> run;
    // The run is asked for by the sloped line alone and must give both its halves.
    store->getRunLines(sgLineHandle(sk, sloped), &run);
    EXPECT_EQ(run.size(), 2u);
    const auto gaps = route->getWeldGapMgr().getWeldGapDetailsForSketchEntity(fixedStub);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_EQ(gaps[0].pointIndex, p[0]);
    // Compared exactly, so the file must hold enough digits to read back the same double.
    EXPECT_EQ(gaps[0].gap, 0.003);
    EXPECT_EQ(gaps[1].applies, 0);
}

// The store must exist even when the file has no slope data, so callers find an empty one and not
// null.
TEST_F(pipeSlopeSave, AFileWithoutSlopesOpensWithAnEmptyStore) {
    moFabricatedRoute_c* route = openRoute();
    ASSERT_TRUE(route && route->getPipeSlopeMgr());
    EXPECT_TRUE(route->getPipeSlopeMgr()->entries().empty());
    EXPECT_TRUE(route->getWeldGapMgr().getAllWeldGaps().empty());
}

// Loads the route file directly instead of opening the plant, since the loader hands back the
// reason as text.
TEST_F(pipeSlopeSave, BadSlopeDataIsRefusedWithItsReason) {
    const std::string sketch = R"(,"routeSketch":{"points":[{"at":[0,0,0],"type":1,"flags":0},
        {"at":[0,0,1],"type":1,"flags":0}],"lines":[{"from":0,"to":1,"flags":0}]})";
    // Builds a sound entry with three places to spoil. The extra text comes after the twelve
    // rotation numbers, so the bad rotation case repeats that key and relies on the reader taking
    // the later one.
    auto slopes = [&sketch](const std::string& line, const std::string& run, const std::string& extra) {
        return sketch + R"(,"pipeSlopes":{"entries":[{"line":)" + line +
               R"(,"selectedFixedLine":0,"slopedLine":0,"fixedStubLine":0,
            "moveableStubLine":0,"fixedRunLine":0,"moveableRunLine":0,"pivotPoint":0,"moveableSplitPoint":1,
            "fixedPoint":0,"moveablePoint":1,"plane":{"name":"Top","origin":[0,0,0],"normal":[0,1,0]},
            "rise":1,"run":)" +
               run + R"(,"text":"1:100","rotation":[1,0,0,0,1,0,0,0,1,0,0,0])" + extra + "}]}";
    };
    struct case_s {
        std::string rest, reason;
    } cases[] = {
        {slopes("0", "100", ""), ""},
        {slopes("9", "100", ""), "pipe slopes: an entry needs the \"line\" it belongs to"},
        {slopes("0", "0", ""), "pipe slopes: an entry needs its \"rise\" and a \"run\" other than 0"},
        {slopes("0", "100", R"(,"kept2":[{"type":27,"entities":[[1,0],[1,5]]}])"),
         "pipe slopes: a relation names no entity"},
        {slopes("0", "100", R"(,"rotation":[1,0,0])"), "pipe slopes: an entry's \"rotation\" must be twelve numbers"},
        {sketch + R"(,"weldGaps":[{"line":0,"point":3,"offset":0,"gap":0.003,"factor":1,"applies":1}])",
         "pipe slopes: a weld gap needs its line, point, offset, gap, factor and applies flag"},
    };
    // The first case is sound and must load, which shows that the others fail through their one
    // change and not through the shared text.
    for (const case_s& c : cases) {
        std::string route = kRoute;
        route.replace(route.find("REST"), 4, c.rest);
        writeFile(L"C:\\plant\\Route1.qmlasm", route);
        docData_s d;
        std::string why;
        const bool ok = loadDocumentFile(L"C:\\plant\\Route1.qmlasm", &d, &why, 0);
        // An empty reason stands for success: the load must then return true and leave the message
        // empty.
        EXPECT_EQ(ok, c.reason.empty()) << c.rest;
        EXPECT_EQ(why, c.reason) << c.rest;
        // No document takes over the loaded model, so the test frees it before the next case.
        delete d.model;
    }
}

}  // namespace
