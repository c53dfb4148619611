// The discrete-wire bundles of an electrical route (bundle splines with
// their trunk ends and wires, and bundles of route lines) are saved with
// its route sub-assembly and read back whole; a file without them opens as
// before, and a file with bad ones is refused with the reason.
#include "app/CAmApp.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Two stubs, each from a connector point, with a spline between their ends.
const char kRoute[] = R"({"type":"assembly","routeAssembly":true,"routeType":6,"routeSubType":0,
    "routeValues":{"stubLength":0.02,"bendRadius":0.01,"pipeDiameter":0.0009},
    "routeSketch":{"points":[{"at":[0,0,0],"type":1,"flags":4},{"at":[0,0,0.02],"type":1,"flags":4},
        {"at":[0.12,0,0.02],"type":1,"flags":4},{"at":[0.12,0,0],"type":1,"flags":4}],
      "lines":[{"from":0,"to":1,"flags":4},{"from":3,"to":2,"flags":4}],
      "splines":[{"points":[1,2],"flags":4}]}REST})";

// The placeholder sits just before the closing brace of the route's JSON, so rest must be empty or
// start with a comma. If the placeholder were dropped from kRoute, find would return npos and
// replace would throw.
std::string routeText(const std::string& rest) {
    std::string r = kRoute;
    r.replace(r.find("REST"), 4, rest);
    return r;
}

class discreteWireSave : public hostFixture {
protected:
    // Both files must be written before the open, because the top assembly refers to the route's
    // file by name.
    moFabricatedRoute_c* openRoute(const std::string& rest = "") {
        writeFile(L"C:\\loom\\top.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
        writeFile(L"C:\\loom\\Route1.qmlasm", routeText(rest));
        return reopen();
    }
    // Walks from the top assembly through its Route1 component to the route, giving null if a step
    // finds nothing, so callers assert on the result. The cast is unchecked and relies on the file
    // describing a route assembly. It also resets top, which must not be used between a close and
    // this call.
    moFabricatedRoute_c* reopen() {
        top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\loom\\top.qmlasm")));
        moComponent_c* c = top ? top->findComponentByName(CString(L"Route1")) : nullptr;
        moModel_c* m = c ? c->getModel(0) : nullptr;
        return m ? static_cast<moRouteAssembly_c*>(m)->getRoute() : nullptr;
    }
    std::string routeBytes() {
        std::string bytes;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(readFileBytes(L"C:\\loom\\Route1.qmlasm", bytes));
        return bytes;
    }
    uiAssemblyDoc_c* top = nullptr;
};

TEST_F(discreteWireSave, BundlesSurviveSaveCloseAndOpen) {
    moFabricatedRoute_c* route = openRoute();
    ASSERT_TRUE(route && route->getDiscreteWire());
    sgSketch* sk = route->getRouteSketch();
    // Points 1 and 2 are the free ends of the two stubs, and the wire runs between the connector
    // points 0 and 3. The returned bundle belongs to the caller, hence the unique_ptr.
    std::unique_ptr<moDiscreteWire_c::bundle_s> made(route->getDiscreteWire()->createBundle(
        sgPointHandle(sk, 1), sgPointHandle(sk, 2), mgVector_c(), mgVector_c(), {{0, 3}}));
    ASSERT_TRUE(made);
    EXPECT_EQ(route->getDiscreteWire()->addLineBundle({0, 1}), 1);
    // A plain index outlasts the closed document and can name the same spline in the sketch that
    // reopening builds.
    const int spline = made->spline;

    ASSERT_EQ(top->save(), 1);
    // Taken before the close, to compare with what a second save writes.
    const std::string saved = routeBytes();
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    route = reopen();
    ASSERT_TRUE(route && route->getDiscreteWire());
    moDiscreteWire_c* dw = route->getDiscreteWire();
    // Built on the reopened route's sketch, since a handle from before the close would refer to
    // the old one.
    sgSplineHandle s(route->getRouteSketch(), spline);
    EXPECT_EQ(dw->isSplineInBundle(&s), 1);
    // Spline 0 is the one written in kRoute. It has no bundle, so the saved bundle must come back
    // on the spline createBundle made and not on this one.
    sgSplineHandle first(route->getRouteSketch(), 0);
    EXPECT_EQ(dw->isSplineInBundle(&first), 0);
    ASSERT_EQ(dw->bundles().size(), 1u);
    EXPECT_EQ(dw->bundles()[0].trunkEnd[0], 1);
    EXPECT_EQ(dw->bundles()[0].trunkEnd[1], 2);
    EXPECT_EQ(dw->bundles()[0].wires, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(dw->lineBundles(), (std::vector<std::vector<int>>{{0, 1}}));
    // Point 1 is a trunk end of the only bundle. The id found is 1 although the bundle is at
    // position 0 in the list.
    EXPECT_EQ(dw->getBundleIDFromPointIndex(1), 1);
    // Opened and saved again: the same file.
    ASSERT_EQ(top->save(), 1);
    // Equal bytes show that reading kept everything the save wrote, in the same order.
    EXPECT_EQ(routeBytes(), saved);
}

TEST_F(discreteWireSave, AFileWithoutBundlesOpensAsBefore) {
    moFabricatedRoute_c* route = openRoute();
    ASSERT_TRUE(route && route->getDiscreteWire());
    EXPECT_TRUE(route->getDiscreteWire()->bundles().empty());
    ASSERT_EQ(top->save(), 1);
    // With no bundles the save leaves the key out altogether, so a file that had none does not
    // gain an empty one.
    EXPECT_EQ(routeBytes().find("discreteWires"), std::string::npos);
}

TEST_F(discreteWireSave, BadBundlesAreRefusedWithTheirReason) {
    // Starts with the comma routeText needs. The body goes inside the list, so it may hold several
    // bundles, as the row with two on one spline does.
    auto bundle = [](const std::string& body) { return R"(,"discreteWires":{"bundles":[)" + body + "]}"; };
    const struct {
        std::string rest, reason;
    } cases[] = {
        {bundle(R"({"spline":0,"trunkEnds":[1,2],"wires":[[0,3]]})"), ""},
        {R"(,"discreteWires":{"lineBundles":[[0,1],[]]})", ""},
        {R"(,"discreteWires":[])", "discrete wires: \"discreteWires\" must be an object"},
        {R"(,"discreteWires":{"bundles":{}})",
         "discrete wires: \"bundles\" must be a list of at most one bundle a sketch spline"},
        {bundle(R"({"trunkEnds":[1,2]})"), "discrete wires: a bundle needs its \"spline\" and \"trunkEnds\""},
        {bundle(R"({"spline":5,"trunkEnds":[1,2]})"), "discrete wires: a bundle names no sketch spline"},
        {bundle(R"({"spline":-1,"trunkEnds":[1,2]})"), "discrete wires: a bundle names no sketch spline"},
        {bundle(R"({"spline":0.5,"trunkEnds":[1,2]})"), "discrete wires: a bundle names no sketch spline"},
        {bundle(R"({"spline":0,"trunkEnds":[1]})"), "discrete wires: a bundle's \"trunkEnds\" must be two points"},
        {bundle(R"({"spline":0,"trunkEnds":[1,9]})"), "discrete wires: a bundle's trunk end names no sketch point"},
        {bundle(R"({"spline":0,"trunkEnds":[1,2],"wires":[[0]]})"),
         "discrete wires: a bundle's wire must be [from point, to point]"},
        {bundle(R"({"spline":0,"trunkEnds":[1,2],"wires":[[0,"3"]]})"),
         "discrete wires: a bundle's wire names no sketch point"},
        {bundle(R"({"spline":0,"trunkEnds":[1,2]},{"spline":0,"trunkEnds":[2,1]})"),
         "discrete wires: \"bundles\" must be a list of at most one bundle a sketch spline"},
        {R"(,"discreteWires":{"lineBundles":[[0,7]]})", "discrete wires: a line bundle names no sketch line"},
        {R"(,"discreteWires":{"lineBundles":[0]})", "discrete wires: a line bundle must be a list of sketch lines"},
        {R"(,"discreteWires":{"lineBundles":[[],[],[]]})",
         "discrete wires: \"lineBundles\" must be a list of at most one bundle a sketch line"},
    };
    for (const auto& c : cases) {
        writeFile(L"C:\\loom\\Route1.qmlasm", routeText(c.rest));
        // Fresh for each row, like the reason, so nothing from the previous load can pass for this
        // one's result.
        docData_s d;
        std::string why;
        // Calls the reader directly, as it hands back the reason for a refusal as text.
        const bool ok = loadDocumentFile(L"C:\\loom\\Route1.qmlasm", &d, &why, 0);
        // EXPECT lets the remaining rows run after a failure, and the printed JSON tells which row
        // it was.
        EXPECT_EQ(ok, c.reason.empty()) << c.rest;
        EXPECT_EQ(why, c.reason) << c.rest;
        // The test owns the model it loaded, so each row frees its own. Deleting a null pointer
        // does nothing, so a refused file that gave no model needs no separate case.
        delete d.model;
    }
}

}  // namespace
