// Fixed lengths of a route survive a save and reopen; a file whose fixed
// lengths are malformed opens as nothing rather than as a route without them.
#include "app/CAmApp.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgEntHandle.h"
#include "support/hostFixture.h"
#include "ui/uiDocManager.h"
#include "ui/uiModelDoc.h"

#include <string>
#include <vector>

namespace {
// A route of three lines in route segments 4, 7 and 9.
std::string routeFile(const std::string& extra) {
    return R"({"type":"assembly","routeAssembly":true,"routeType":2,
      "routeValues":{"stubLength":0.1,"bendRadius":0.0762,"pipeDiameter":0.0603},
      "routeSketch":{"points":[{"at":[0,0,0]},{"at":[1,0,0]},{"at":[1,1,0]},{"at":[1,1,1]}],
                     "lines":[{"from":0,"to":1},{"from":1,"to":2},{"from":2,"to":3}]},
      "routeSegments":[[0,4],[1,7],[2,9]])" +
           extra + "}";
}

// Walks from the top document to its component Route1, then to that component's model and the
// route in it. A null document or a missing component ends up as a null model passed to
// routeOfModel, so callers check the result before they use it.
moFabricatedRoute_c* routeOf(uiModelDoc_c* top) {
    moComponent_c* c = top ? top->findComponentByName(CString(L"Route1")) : nullptr;
    moModel_c* m = c ? c->getModel(0) : nullptr;
    return routeOfModel(m);
}
}  // namespace

// Sets lengths on a route reached through its parent assembly, saves only the parent, closes it,
// and checks the same facts on freshly fetched objects.
TEST_F(hostFixture, FixedLengthsSurviveSaveCloseAndOpen) {
    writeFile(L"C:\\plant\\top.qmlasm",
              R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
    writeFile(L"C:\\plant\\Route1.qmlasm", routeFile(""));
    auto* top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    // This pointer comes from the open document's route. It has to be fetched again after the
    // close and reopen, as is done below.
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    // One record of kind 2 over two segments, each keeping its own length,
    // and a lone segment of kind 0.
    auto* group = new rtFixedLengthData_c(2.0, route->unusedFixedLengthId(), 2);
    // A fixed length is held in two places that must agree: the record lists its segment ids, and
    // each segment's property holds its own length and the record's id. Here 1.0 + 1.0 makes up
    // the record's 2.0.
    for (unsigned seg : {4u, 7u}) {
        group->addSegmentId(seg);
        map->getPropertyFromSegID(seg)->setFixedLength(1.0, 1);
        map->getPropertyFromSegID(seg)->setFixedLengthRecordId(group->getId());
    }
    // The group is added before the next id is asked for, so its id 1 is already taken when the
    // lone record gets its own.
    route->addFixedLengthData(group);
    auto* lone = new rtFixedLengthData_c(0.75, route->unusedFixedLengthId(), 0);
    lone->addSegmentId(9);
    // 0.75 differs on purpose from the 1.0 the line measures in the sketch, so after the reopen
    // the value can only have come from the saved record and not from the geometry.
    map->getPropertyFromSegID(9)->setFixedLength(0.75, 1);
    map->getPropertyFromSegID(9)->setFixedLengthRecordId(lone->getId());
    route->addFixedLengthData(lone);
    // The lone segment is a standard cable's: its diameter is its own.
    map->getPropertyFromSegID(9)->setValue(moBaseRouteProperty_c::valDiameter, 0.0016);
    // The diameter and the mark that it is the segment's own are set separately. Both must come
    // back, since 0.0016 is not the route's pipeDiameter of 0.0603.
    map->getPropertyFromSegID(9)->setDiameterOwn(1);
    EXPECT_EQ(lone->getId(), 2) << "a new record takes an id no other has";
    // The records live in Route1's model, yet only the top document is saved, so that save has to
    // carry the changed component as well.
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    // From here on route and map are replaced, and the old group and lone pointers are not touched
    // again.
    top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
    route = routeOf(top);
    ASSERT_TRUE(route);
    map = route->getPropertySketchMap();
    // The records are expected in the order they were added, so index 0 is the group and index 1
    // the lone segment.
    const std::vector<rtFixedLengthData_c*>& records = route->getFixedLengthData();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->getId(), 1);
    EXPECT_EQ(records[0]->getKind(), 2);
    EXPECT_EQ(records[0]->getLength(), 2.0);
    EXPECT_EQ(records[0]->getSegmentIds(), (std::vector<unsigned>{4, 7}));
    EXPECT_EQ(records[1]->getId(), 2);
    EXPECT_EQ(records[1]->getSegmentIds(), (std::vector<unsigned>{9}));
    struct expect_s {
        unsigned segment;
        double length;
        int record;
        int diameterOwn;
    };
    // Segments 4 and 7 must each show 1.0, their own share, and not the 2.0 of record 1 that they
    // have in common. Only segment 9 has a diameter of its own.
    for (const expect_s& e : {expect_s{4, 1.0, 1, 0}, expect_s{7, 1.0, 1, 0}, expect_s{9, 0.75, 2, 1}}) {
        moBaseRouteProperty_c* p = map->getPropertyFromSegID(e.segment);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->isFixedLengthOn(), 1) << e.segment;
        EXPECT_EQ(p->fixedLength(), e.length) << e.segment;
        EXPECT_EQ(p->fixedLengthRecordId(), e.record) << e.segment;
        EXPECT_EQ(p->isDiameterOwn(), e.diameterOwn) << e.segment;
    }
    EXPECT_EQ(map->getPropertyFromSegID(9)->diameter(), 0.0016);
    // Ids 1 and 2 were read from the file, so the next free one must be 3; a count that began
    // again at 1 would give two records one id.
    EXPECT_EQ(route->unusedFixedLengthId(), 3);
}

// A spline that took a segment's middle belongs to the segment after a
// reopen: the segment's length counts it, and a fixed length set to that
// length still holds.
TEST_F(hostFixture, SplineKeepsItsRouteSegmentThroughSaveAndOpen) {
    writeFile(L"C:\\plant\\top.qmlasm",
              R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
    writeFile(L"C:\\plant\\Route1.qmlasm",
              R"({"type":"assembly","routeAssembly":true,"routeType":2,
      "routeValues":{"stubLength":0.1,"bendRadius":0.0762,"pipeDiameter":0.0603},
      "routeSketch":{"points":[{"at":[0,0,0]},{"at":[1,0,0]},{"at":[1,1,0]}],
                     "lines":[{"from":0,"to":1}],
                     "splines":[{"points":[1,2]}]},
      "routeSegments":[[0,4],[0,4,3]]})");
    auto* top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    // The line is 1.0 long, and the spline runs from (1,0,0) to (1,1,0), so it cannot be shorter
    // than 1.0. The sum is therefore at least 2.0, less a little for rounding; counting the line
    // alone would give 1.0.
    const double whole = route->getPropertySketchMap()->getRouteSegmentLength(4, 0.0);
    EXPECT_GT(whole, 1.0 + 1.0 - 1e-9) << "the line and the spline";
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
    route = routeOf(top);
    ASSERT_TRUE(route);
    EXPECT_DOUBLE_EQ(route->getPropertySketchMap()->getRouteSegmentLength(4, 0.0), whole);
    // The handle names spline 0 in the reopened sketch, so the property is found by entity rather
    // than by segment id, which checks the link from the other side.
    const sgEntHandle spline(route->getRouteSketch(), 0, sgEntHandle::typeSpline);
    moBaseRouteProperty_c* p = route->getPropertySketchMap()->getProperty(&spline);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->routeSegmentId(), 4u);

    // An entry naming no line, arc or spline refuses the file.
    struct case_s {
        const char* segments;
        const char* why;
    } const bad[] = {
        {"[[0,4,2]]", "a route segment names no route line"},
        {"[[0,4,5]]", "a route segment names no route line, arc or spline"},
        {"[[0,4,\"x\"]]", "a route segment must be [line index, segment id]"},
    };
    // The sketch has a single line, and index 0 and segment 4 would be good for it, so it is the
    // third number alone that makes each entry fail.
    for (const case_s& c : bad) {
        writeFile(L"C:\\plant\\bad.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":2,
      "routeValues":{"stubLength":0.1,"bendRadius":0.0762,"pipeDiameter":0.0603},
      "routeSketch":{"points":[{"at":[0,0,0]},{"at":[1,0,0]}],"lines":[{"from":0,"to":1}]},
      "routeSegments":)" + std::string(c.segments) +
                                                "}");
        docData_s out;
        std::string why;
        // Reading without the host hands the reason back in why, where it can be compared whole.
        EXPECT_FALSE(loadDocumentFile(L"C:\\plant\\bad.qmlasm", &out, &why)) << c.segments;
        EXPECT_EQ(why, c.why) << c.segments;
    }
}

TEST_F(hostFixture, MalformedFixedLengthsRefuseTheFile) {
    struct case_s {
        const char* list;
        const char* why;
    };
    // Each list breaks one rule. Kind 3 is past the accepted kinds, a length of -1.0 is told with
    // the same words as a missing member, segment 5 is not among the route's 4, 7 and 9, and [4]
    // lacks the segment's length.
    const case_s cases[] = {
        {R"("x")", "bad \"fixedLengths\""},
        {R"([{"id":1,"kind":0,"length":1.0}])", "a fixed length must have an id, a kind, a length and segments"},
        {R"([{"id":1,"kind":3,"length":1.0,"segments":[]}])", "a fixed length's id or kind is bad"},
        {R"([{"id":1,"kind":0,"length":-1.0,"segments":[]}])",
         "a fixed length must have an id, a kind, a length and segments"},
        {R"([{"id":1,"kind":0,"length":1.0,"segments":[]},{"id":1,"kind":0,"length":1.0,"segments":[]}])",
         "two fixed lengths have one id"},
        {R"([{"id":1,"kind":0,"length":1.0,"segments":[[5,1.0]]}])", "a fixed length names no route segment"},
        {R"([{"id":1,"kind":0,"length":1.0,"segments":[[4]]}])", "a fixed-length segment must be [segment id, length]"},
    };
    for (const case_s& c : cases) {
        // The rest of the file is the good route used above, so a refusal can only come from the
        // list.
        writeFile(L"C:\\plant\\bad.qmlasm", routeFile(std::string(",\"fixedLengths\":") + c.list));
        docData_s out;
        std::string why;
        EXPECT_FALSE(loadDocumentFile(L"C:\\plant\\bad.qmlasm", &out, &why)) << c.list;
        EXPECT_EQ(why, c.why) << c.list;
    }
}

// A route line's own property that names no entity of the sketch, or is no
// route property, refuses the file with its reason.
TEST_F(hostFixture, MalformedRouteLinePropertiesRefuseTheFile) {
    struct case_s {
        const char* list;
        const char* why;
    };
    const case_s cases[] = {
        {R"({})", "bad \"routeLineProperties\""},
        {R"([[0,1]])", "a route line property must be [index, entity type, route property]"},
        {R"([[5,1,{}]])", "a route line property names no route line, arc or spline"},
        {R"([[0,4,{}]])", "a route line property names no route line, arc or spline"},
        {R"([[0,1,{"values":{"girth":1.0}}]])", "unknown route value \"girth\""},
    };
    for (const case_s& c : cases) {
        writeFile(L"C:\\plant\\bad.qmlasm", routeFile(std::string(",\"routeLineProperties\":") + c.list));
        docData_s out;
        std::string why;
        EXPECT_FALSE(loadDocumentFile(L"C:\\plant\\bad.qmlasm", &out, &why)) << c.list;
        EXPECT_EQ(why, c.why) << c.list;
    }
}

// A splice junction's record the reader cannot take refuses the file.
TEST_F(hostFixture, MalformedSpliceJunctionsRefuseTheFile) {
    // Missing members, wrong types and a flag of 2 are all told with this one text.
    const char* shape = "a splice junction must be {name, component, stubLine, withoutComponent, bom, connectorTable}";
    struct case_s {
        const char* splice;
        const char* why;
    } cases[] = {
        {R"([])", shape},
        {R"({"name":"SP1","component":"","stubLine":-1,"withoutComponent":1,"bom":1})", shape},
        {R"({"name":"SP1","component":"","stubLine":-1,"withoutComponent":2,"bom":1,"connectorTable":1})", shape},
        {R"({"name":7,"component":"","stubLine":-1,"withoutComponent":1,"bom":1,"connectorTable":1})", shape},
        {R"({"name":"SP1","component":"","stubLine":-2,"withoutComponent":1,"bom":1,"connectorTable":1})",
         "a splice junction's stub line is out of range"},
        {R"({"name":"SP1","component":"","stubLine":-1,"withoutComponent":1,"bom":1,"connectorTable":1,
             "attributes":{"Colour":3}})",
         "bad splice junction \"attributes\""},
    };
    // A stubLine of -1 is accepted, as the last case shows by getting as far as its attributes,
    // while -2 is refused as out of range.
    for (const case_s& c : cases) {
        // The splice record is the third item of a routeJunctions entry, after a number and an
        // empty list.
        writeFile(L"C:\\plant\\bad.qmlasm", routeFile(std::string(",\"routeJunctions\":[[1,[],") + c.splice + "]]"));
        docData_s out;
        std::string why;
        EXPECT_FALSE(loadDocumentFile(L"C:\\plant\\bad.qmlasm", &out, &why)) << c.splice;
        EXPECT_EQ(why, c.why) << c.splice;
    }
}
