// A ribbon route's cable, ribbon values and frames are saved with its route
// sub-assembly and read back whole; a file without them opens as before,
// and a file with bad ones is refused with the reason.
#include "app/CAmApp.h"
#include "model/documentLimits.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>

namespace {

// A stub up from a socket, an orientation line (construction) at its end
// and a spline on to a second point.
const char kRoute[] = R"({"type":"assembly","routeAssembly":true,"routeType":6,"routeSubType":SUB,
    "routeValues":{"stubLength":0.02,"bendRadius":0.01,"pipeDiameter":0.0009},
    "routeSketch":{"points":[{"at":[0,0,0],"type":1,"flags":4},{"at":[0,0,0.03],"type":1,"flags":4},
        {"at":[0.12,0.04,0.03],"type":1,"flags":4},{"at":[0,0,0.0554],"type":1,"flags":4}],
      "lines":[{"from":0,"to":1,"flags":4},{"from":1,"to":3,"flags":5}],
      "splines":[{"points":[1,2],"flags":4}]}REST})";

std::string routeText(const std::string& rest, int subType = 30) {
    std::string r = kRoute;
    r.replace(r.find("SUB"), 3, std::to_string(subType));
    r.replace(r.find("REST"), 4, rest);
    return r;
}

class ribbonSave : public hostFixture {
protected:
    moFabricatedRoute_c* openRoute(const std::string& rest = "") {
        writeFile(L"C:\\board\\top.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
        writeFile(L"C:\\board\\Route1.qmlasm", routeText(rest));
        top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\board\\top.qmlasm"));
        return routeOf(top);
    }
    static moFabricatedRoute_c* routeOf(uiAssemblyDoc_c* doc) {
        moComponent_c* c = doc ? doc->findComponentByName(CString(L"Route1")) : nullptr;
        moModel_c* m = c ? c->getModel(0) : nullptr;
        return m ? static_cast<moRouteAssembly_c*>(m)->getRoute() : nullptr;
    }
    static rtmoRibbonCableMgrBase_c* managerOf(moFabricatedRoute_c* route) {
        return route && route->getPropertySketchMap() ? route->getPropertySketchMap()->getRibbonCableMgr() : nullptr;
    }
    uiAssemblyDoc_c* top = nullptr;
};

std::string describe(const ribbonAxisFrame_s& f) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g | %.17g %.17g %.17g | %.17g %.17g %.17g | %.17g %.17g %.17g",
                  f.first.x(), f.first.y(), f.first.z(), f.second.x(), f.second.y(), f.second.z(), f.third.x(),
                  f.third.y(), f.third.z(), f.values[0], f.values[1], f.values[2]);
    return buf;
}

TEST_F(ribbonSave, CableValuesAndFramesSurviveSaveCloseAndOpen) {
    moFabricatedRoute_c* route = openRoute();
    rtmoRibbonCableMgrBase_c* mgr = managerOf(route);
    ASSERT_TRUE(mgr);
    // A frame twisted by hand off the sketch's (so that a frame laid again
    // from the orientation line would differ), with values of its own, and
    // an untwisted one at the spline's far end.
    const double a = 0.3;
    ribbonAxisFrame_s twisted;
    twisted.third = mgUnitVector_c(0.9486832980505139, 0.31622776601683794, 0);
    twisted.first =
        mgUnitVector_c(mgVector_c(0, 0, 1) * std::cos(a) + twisted.third.cross(mgVector_c(0, 0, 1)) * std::sin(a));
    twisted.second = mgUnitVector_c(twisted.third.cross(twisted.first));
    twisted.values[0] = 0.5;
    twisted.values[2] = 0.25;
    ribbonAxisFrame_s plain;
    plain.first = mgUnitVector_c(0, 0, 1);
    plain.third = mgUnitVector_c(-0.9486832980505139, -0.31622776601683794, 0);
    plain.second = mgUnitVector_c(plain.third.cross(plain.first));
    ASSERT_EQ(mgr->setFrame(1, twisted), 1);
    ASSERT_EQ(mgr->markPoint(1, 1), 1);
    ASSERT_EQ(mgr->setFrame(2, plain), 1);
    // A frame whose point is deleted before the save is not written (the
    // file would name a point it does not hold, and be refused).
    sgSketch* sk = route->getRouteSketch();
    const int loose = sk->addNewPoint(mgPoint_c(0.2, 0, 0));
    sgPointHandle(sk, loose).makeSelfPermanent();
    ASSERT_EQ(mgr->setFrame(loose, plain), 1);
    ASSERT_EQ(sk->deleteEntity(sgPointHandle(sk, loose)), 1);
    route->setRibbonCablePartName(CString(L"FRC-20 1.27"));
    route->setRibbonRouteDetails(0.0254, 0.0009, 0.0);

    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    const size_t before = log().lines().size();
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    route = routeOf(top);
    mgr = managerOf(route);
    ASSERT_TRUE(mgr);
    EXPECT_EQ(toUtf8(route->getRibbonCablePartName().str()), "FRC-20 1.27");
    double v[3] = {-1, -1, -1};
    route->getRibbonRouteDetails(&v[0], &v[1], &v[2]);
    EXPECT_EQ(v[0], 0.0254);
    EXPECT_EQ(v[1], 0.0009);
    EXPECT_EQ(v[2], 0.0);
    ASSERT_EQ(mgr->frames().size(), 2u);
    ribbonAxisFrame_s got;
    ASSERT_EQ(mgr->getFrame(1, &got), 1);
    EXPECT_EQ(describe(got), describe(twisted));
    ASSERT_EQ(mgr->getFrame(2, &got), 1);
    EXPECT_EQ(describe(got), describe(plain));
    EXPECT_EQ(mgr->isMarked(1), 1);
    EXPECT_EQ(mgr->isMarked(2), 0);
    // Read, not laid again: no frame was set while opening, and building the
    // manipulators' frames keeps the twisted one.
    for (size_t i = before; i < log().lines().size(); ++i)
        EXPECT_NE(log().lines()[i].rfind("ribbon frame", 0), 0u) << log().lines()[i];
    // (The twisted point is passed over; the far end has no orientation line.)
    EXPECT_EQ(mgr->refresh(), 0);
    ASSERT_EQ(mgr->getFrame(1, &got), 1);
    EXPECT_EQ(describe(got), describe(twisted));
}

TEST_F(ribbonSave, AFileWithoutTheCableOpensAsBefore) {
    moFabricatedRoute_c* route = openRoute();
    rtmoRibbonCableMgrBase_c* mgr = managerOf(route);
    ASSERT_TRUE(mgr);
    EXPECT_TRUE(mgr->frames().empty());
    EXPECT_TRUE(route->getRibbonCablePartName().IsEmpty());
    // Nothing is written for a route that has none of it.
    ASSERT_EQ(top->save(), 1);
    std::string bytes;
    ASSERT_TRUE(readFileBytes(L"C:\\board\\Route1.qmlasm", bytes));
    EXPECT_EQ(bytes.find("ribbonCable"), std::string::npos);
    // The frame comes from the sketch's orientation line when asked for.
    EXPECT_EQ(mgr->prepare(), 1);
}

// Values that are not numbers cannot be written as JSON (they would come out
// as null and the file would not open again): they are left out, and the
// saved file opens with the rest of the cable.
TEST_F(ribbonSave, NonFiniteValuesAreNotWrittenAndTheFileOpensAgain) {
    moFabricatedRoute_c* route = openRoute();
    rtmoRibbonCableMgrBase_c* mgr = managerOf(route);
    ASSERT_TRUE(mgr);
    ribbonAxisFrame_s good;
    good.first = mgUnitVector_c(0, 0, 1);
    good.third = mgUnitVector_c(1, 0, 0);
    good.second = mgUnitVector_c(good.third.cross(good.first));
    good.values[1] = std::numeric_limits<double>::infinity();
    ribbonAxisFrame_s lost = good;
    lost.values[1] = 0.5;
    lost.first.set(std::nan(""), 0, 1);
    ASSERT_EQ(mgr->setFrame(1, good), 1);
    ASSERT_EQ(mgr->setFrame(2, lost), 1);
    route->setRibbonCablePartName(CString(L"FRC-20 1.27"));
    route->setRibbonRouteDetails(std::nan(""), 0.0009, 0.0);

    ASSERT_EQ(top->save(), 1);
    std::string bytes;
    ASSERT_TRUE(readFileBytes(L"C:\\board\\Route1.qmlasm", bytes));
    EXPECT_EQ(bytes.find("null"), std::string::npos) << bytes;
    docData_s d;
    std::string why;
    ASSERT_TRUE(loadDocumentFile(L"C:\\board\\Route1.qmlasm", &d, &why, 0)) << why;
    std::unique_ptr<moModel_c> model(d.model);
    moFabricatedRoute_c* read = static_cast<moRouteAssembly_c*>(model.get())->getRoute();
    EXPECT_EQ(toUtf8(read->getRibbonCablePartName().str()), "FRC-20 1.27");
    double v[3] = {-1, -1, -1};
    read->getRibbonRouteDetails(&v[0], &v[1], &v[2]);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 0.0);
    rtmoRibbonCableMgrBase_c* readMgr = managerOf(read);
    ASSERT_TRUE(readMgr);
    ASSERT_EQ(readMgr->frames().size(), 1u);
    ribbonAxisFrame_s got;
    ASSERT_EQ(readMgr->getFrame(1, &got), 1);
    EXPECT_EQ(got.values[1], 0.0);
    EXPECT_EQ(got.first.z(), 1.0);
}

TEST_F(ribbonSave, BadRibbonDataIsRefusedWithItsReason) {
    auto frame = [](const std::string& point, const std::string& axes, const std::string& extra = "") {
        return R"(,"ribbonCable":{"frames":[{"point":)" + point + R"(,"axes":[)" + axes + "]" + extra + "}]}";
    };
    const std::string good = "0,0,1, 0,1,0, -1,0,0";  // second = third x first
    struct case_s {
        std::string rest, reason;
        int subType = 30;
    } cases[] = {
        {R"(,"ribbonCable":{"part":"FRC-20 1.27","values":[0.0254,0.0009,0]})", ""},
        {frame("1", good, R"(,"values":[1,2,3],"twisted":true)"), ""},
        {R"(,"ribbonCable":[])", "ribbon cable: \"ribbonCable\" must be an object"},
        {R"(,"ribbonCable":{"part":5})", "ribbon cable: \"part\" must be a short text"},
        {R"(,"ribbonCable":{"part":")" + std::string(300, 'x') + "\"}", "ribbon cable: \"part\" must be a short text"},
        {R"(,"ribbonCable":{"values":[0.0254,0.0009]})", "ribbon cable: \"values\" must be three lengths"},
        {R"(,"ribbonCable":{"values":[-0.0254,0.0009,0]})", "ribbon cable: \"values\" must be three lengths"},
        {R"(,"ribbonCable":{"values":[0.0254,"thin",0]})", "ribbon cable: \"values\" must be three lengths"},
        {R"(,"ribbonCable":{"frames":{}})",
         "ribbon cable: \"frames\" must be a list of at most one frame a sketch point"},
        {R"(,"ribbonCable":{"frames":[{"axes":[)" + good + "]}]}", "ribbon cable: a frame needs its \"point\""},
        {frame("1.5", good), "ribbon cable: a frame needs its \"point\""},
        {frame("9", good), "ribbon cable: a frame names no sketch point"},
        {frame("-1", good), "ribbon cable: a frame names no sketch point"},
        {R"(,"ribbonCable":{"frames":[{"point":1,"axes":[)" + good + R"(]},{"point":1,"axes":[)" + good + "]}]}",
         "ribbon cable: two frames at point 1"},
        {frame("1", "0,0,1, 0,1,0, -1,0"), "ribbon cable: a frame's \"axes\" must be nine numbers"},
        {frame("1", "0,0,1, 0,1,0, -1,0,\"z\""), "ribbon cable: a frame's \"axes\" must be nine numbers"},
        {frame("1", "0,0,1, 0,0,1, -1,0,0"), "ribbon cable: the frame at point 1 is not orthonormal and right-handed"},
        {frame("1", "0,0,2, 0,1,0, -1,0,0"), "ribbon cable: the frame at point 1 is not orthonormal and right-handed"},
        {frame("1", "0,0,1, 0,-1,0, -1,0,0"), "ribbon cable: the frame at point 1 is not orthonormal and right-handed"},
        {frame("1", good, R"(,"values":[1,2])"), "ribbon cable: a frame's \"values\" must be three numbers"},
        {frame("1", good, R"(,"twisted":1)"), "ribbon cable: a frame's \"twisted\" must be true or false"},
        {R"(,"ribbonCable":{"part":"FRC-20 1.27"})",
         "ribbon cable: only a ribbon route with a route sketch has a ribbon cable", 0},
        // JSON has no NaN or infinity: an overflowing number or a NaN word
        // never reaches the ribbon data, the whole file is refused.
        {R"(,"ribbonCable":{"values":[1e999,0.0009,0]})", "not a JSON document"},
        {R"(,"ribbonCable":{"values":[-1e999,0.0009,0]})", "not a JSON document"},
        {R"(,"ribbonCable":{"values":[NaN,0.0009,0]})", "not a JSON document"},
        {frame("1", "0,0,1e999, 0,1,0, -1,0,0"), "not a JSON document"},
        {frame("1", good, R"(,"values":[1,-1e999,3])"), "not a JSON document"},
        // Lengths as long as any a document holds; finite but beyond them.
        {R"(,"ribbonCable":{"values":[1500,0.0009,0]})", ""},
        {frame("1", good, R"(,"values":[-1500,2,3])"), ""},
        {R"(,"ribbonCable":{"part":")" + std::string(kMaxDocumentName, 'x') + "\"}", ""},
        {R"(,"ribbonCable":{"values":[1000001,0.0009,0]})", "ribbon cable: \"values\" must be three lengths"},
        {R"(,"ribbonCable":{"values":[1e300,0.0009,0]})", "ribbon cable: \"values\" must be three lengths"},
        {frame("1", good, R"(,"values":[1,1e300,3])"), "ribbon cable: a frame's \"values\" must be three numbers"},
    };
    for (const case_s& c : cases) {
        writeFile(L"C:\\board\\Route1.qmlasm", routeText(c.rest, c.subType));
        docData_s d;
        std::string why;
        const bool ok = loadDocumentFile(L"C:\\board\\Route1.qmlasm", &d, &why, 0);
        EXPECT_EQ(ok, c.reason.empty()) << c.rest;
        EXPECT_EQ(why, c.reason) << c.rest;
        if (ok && c.rest.find("twisted") != std::string::npos) {
            moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(d.model)->getRoute();
            rtmoRibbonCableMgrBase_c* mgr = managerOf(route);
            ribbonAxisFrame_s f;
            ASSERT_TRUE(mgr && mgr->getFrame(1, &f));
            EXPECT_EQ(f.values[2], 3.0);
            EXPECT_EQ(mgr->isMarked(1), 1);
        }
        delete d.model;
    }
}

}  // namespace
