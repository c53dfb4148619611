// What a route assembly holds comes back whole after save, close and open;
// what would not come back is not written.
#include "app/CAmApp.h"
#include "app/hostDocSteps.h"
#include "app/hostRouting.h"
#include "geom/mgXform.h"
#include "model/documentReader.h"
#include "model/mo3DProfileFeature.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePartFtrFolder.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/gcCurve.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/sgSplineKind.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace {
class routeRoundTrip : public hostFixture {
protected:
    void SetUp() override {
        hostFixture::SetUp();
        writeFile(L"C:\\plant\\top.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
        writeFile(L"C:\\plant\\Route1.qmlasm", kRoute);
    }
    static constexpr const char* kRoute = R"({"type":"assembly","routeAssembly":true,"routeType":2,
            "routeValues":{"stubLength":0.1,"bendRadius":0.0762,"pipeDiameter":0.0603}})";
    uiAssemblyDoc_c* openTop() {
        return static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\plant\\top.qmlasm")));
    }
    static moFabricatedRoute_c* routeOf(uiAssemblyDoc_c* top) {
        moComponent_c* c = top ? top->findComponentByName(CString(L"Route1")) : nullptr;
        moModel_c* m = c ? c->getModel(0) : nullptr;
        return routeOfModel(m);
    }
    // The plant with its route below a sub-assembly Skid (a skid holding
    // its own line), the host started on it.
    void startWithRouteInASkid() {
        writeFile(L"C:\\plant\\skid.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
        writeFile(L"C:\\plant\\top.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Skid","file":"skid.qmlasm"}]})");
        startHost();
    }
    static moFabricatedRoute_c* routeInSkid(uiAssemblyDoc_c* top) {
        moComponent_c* skid = top ? top->findComponentByName(CString(L"Skid")) : nullptr;
        moModel_c* skidModel = skid ? skid->getModel(0) : nullptr;
        moComponent_c* route = skidModel ? skidModel->findComponentByName(CString(L"Route1")) : nullptr;
        return routeOfModel(route ? route->getModel(0) : nullptr);
    }
    // A plant whose route holds one fitting of its own (A) beside three
    // fittings of the plant (B, C, D), all of one library part.
    static constexpr const char* kFittingsPlant =
        R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"},
        {"name":"B","file":"C:\\lib\\fitting.qmlprt"},{"name":"C","file":"C:\\lib\\fitting.qmlprt"},
        {"name":"D","file":"C:\\lib\\fitting.qmlprt"}]})";
    void writeFittingsPlant() {
        writeFile(L"C:\\lib\\fitting.qmlprt", R"({"type":"part","title":"Fitting"})");
        writeFile(L"C:\\plant\\top.qmlasm", kFittingsPlant);
        writeFile(L"C:\\plant\\Route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":2,
        "components":[{"name":"A","file":"C:\\lib\\fitting.qmlprt"}]})");
    }
    // The route's own fitting A, then the plant's B, C and D, each at a
    // point of its own.
    static void addFittingsAToD(uiAssemblyDoc_c* top, moFabricatedRoute_c* route) {
        auto* routeAsm = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route1"))->getModel(0));
        sgSketch* sk = route->getRouteSketch();
        const wchar_t* names[] = {L"A", L"B", L"C", L"D"};
        for (int i = 0; i < 4; ++i) {
            const int p = sk->addNewPoint(mgPoint_c(i, 0, 0));
            moComponent_c* c = i == 0 ? routeAsm->getComponents()[0] : top->getModel()->findComponentByName(names[i]);
            ASSERT_TRUE(c) << i;
            auto* f = new moFabRouteInLineFittingRef_c(route, c);
            f->setHandle(new sgPointHandle(sk, p));
            f->setCompPointHandle(new sgPointHandle(sk, p));
            route->addFitting(f);
        }
    }
    std::string bytesOf(const std::string& rel) {
        std::ifstream in(root() + rel, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};
}  // namespace

// A new default property (as the route-properties page hands one in) is the
// route's values at once and after a reopen, with its library parts and
// stock-length switch and couplings.
TEST_F(routeRoundTrip, TheDefaultPropertyIsTheRoutesOneRecord) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    auto* next = new moBaseRouteProperty_c(*map->getDefaultProperty());
    next->setValue(moBaseRouteProperty_c::valDiameter, 0.1016);
    next->setValue(moBaseRouteProperty_c::valStubLength, 0.0889);
    next->setValue(moBaseRouteProperty_c::valBendRadius, 0.1143);
    next->setValue(moBaseRouteProperty_c::valWallThickness, 0.00574);
    next->setPartFileName(CString(L"Piping\\Pipes\\pipe.qmlprt"));
    next->setComponentId(CString(L"3.5in Sch40"));
    next->setConfigurationName(CString(L"3.5in Sch40"));
    next->setElbowFolder(CString(L"Piping\\Elbows"));
    next->setCouplingFolder(CString(L"Piping\\Couplings"));
    next->setUsesStockLength(1);
    next->setCouplingPartFileName(CString(L"Piping\\Couplings\\socket weld coupling NPS 2 class 3000.qmlprt"));
    next->setCouplingConfiguration(CString(L"NPS 2"));
    next->setCouplingLength(0.0127);
    next->setWeldGapSetting(1);
    map->setDefaultProperty(next);
    // Every reader of the route's values sees the new default.
    EXPECT_EQ(route->getStubLength(0), 0.0889);
    EXPECT_EQ(route->getBendRadius(0), 0.1143);
    EXPECT_EQ(route->getPipeDiameter(0), 0.1016);

    ASSERT_EQ(top->save(), 1);
    const std::string saved = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    const moBaseRouteProperty_c* p = route->getPropertySketchMap()->getDefaultProperty();
    ASSERT_TRUE(p);
    EXPECT_EQ(route->getStubLength(0), 0.0889);
    EXPECT_EQ(route->getBendRadius(0), 0.1143);
    EXPECT_EQ(route->getPipeDiameter(0), 0.1016);
    EXPECT_EQ(p->value(moBaseRouteProperty_c::valWallThickness), 0.00574);
    EXPECT_EQ(p->partFileName(), CString(L"Piping\\Pipes\\pipe.qmlprt"));
    EXPECT_EQ(p->componentId(), CString(L"3.5in Sch40"));
    EXPECT_EQ(p->configurationName(), CString(L"3.5in Sch40"));
    EXPECT_EQ(p->elbowFolder(), CString(L"Piping\\Elbows"));
    EXPECT_EQ(p->couplingFolder(), CString(L"Piping\\Couplings"));
    EXPECT_EQ(p->usesStockLength(), 1);
    EXPECT_EQ(p->couplingPartFileName(), CString(L"Piping\\Couplings\\socket weld coupling NPS 2 class 3000.qmlprt"));
    EXPECT_EQ(p->couplingConfiguration(), CString(L"NPS 2"));
    EXPECT_EQ(p->couplingLength(), 0.0127);
    EXPECT_EQ(p->weldGapSetting(), 1);
    EXPECT_EQ(p->routeType(), 2);
    // Saved again unchanged, the same bytes.
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
}

// The reference name a component is given (a splice takes its junction's
// name, which the wire lists show) comes back after a reopen.
TEST_F(routeRoundTrip, AComponentKeepsItsReferenceName) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(top);
    top->findComponentByName(CString(L"Route1"))->setComponentReference(CString(L"SP-W7"));
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->findComponentByName(CString(L"Route1"))->getComponentReference(), CString(L"SP-W7"));
}

// Where a component sits in each configuration of the top, and whether it
// is aligned with its route's sketch, are kept through a reopen: showing a
// configuration puts the component where that configuration places it,
// and one without a placement leaves it where it is.
TEST_F(routeRoundTrip, AComponentKeepsItsPlacementPerConfigurationAndItsAlignment) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(top);
    moConfigurationMgr_c* configs = top->getModel()->configurationMgr();
    ASSERT_EQ(configs->addConfiguration(CString(L"Near")), 1);
    ASSERT_EQ(configs->addConfiguration(CString(L"Far")), 1);
    ASSERT_EQ(configs->addConfiguration(CString(L"Plain")), 1);
    const mgXform_c near = mgXform_c::translation(mgVector_c(0, 0.5, 0));
    const mgXform_c far = mgXform_c::translation(mgVector_c(3, 0, 0.25));
    ASSERT_EQ(configs->setComponentPlacement(configs->getConfigFromList(CString(L"Near")), CString(L"Route1"), near),
              1);
    ASSERT_EQ(configs->setComponentPlacement(configs->getConfigFromList(CString(L"Far")), CString(L"route1"), far), 1);
    top->findComponentByName(CString(L"Route1"))->setAlignedWithSketch(1);
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    ASSERT_TRUE(top);
    moComponent_c* route = top->findComponentByName(CString(L"Route1"));
    EXPECT_EQ(route->isAlignedWithSketch(), 1);
    const struct {
        const wchar_t* config;
        mgPoint_c origin;
    } shows[] = {{L"Far", {3, 0, 0.25}}, {L"Plain", {3, 0, 0.25}}, {L"Near", {0, 0.5, 0}}};
    for (const auto& s : shows) {
        ASSERT_EQ(top->iShowConfiguration(CString(s.config), 0, 0, 0, 0, 0), 1);
        EXPECT_TRUE(route->getTransform().transform(mgPoint_c()).isSame(s.origin, 1e-12)) << toUtf8(s.config);
    }
}

// A route feature and its sketch feature keep their suppressed states
// through a reopen, and features brought back keep that too.
TEST_F(routeRoundTrip, ARouteAndItsSketchKeepTheirSuppressedStates) {
    startHost();
    const struct { int route, sketch; } cases[] = {{0, 1}, {1, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.route) + " " + std::to_string(c.sketch));
        uiAssemblyDoc_c* top = openTop();
        ASSERT_TRUE(top);
        mo3DProfileFeature_c* feature = mo3DProfileFeature_c::cast(routeOf(top)->getRouteSketch());
        ASSERT_NE(feature, nullptr);
        feature->setSuppressed(c.sketch);
        routeOf(top)->setSuppressed(c.route);
        ASSERT_EQ(top->save(), 1);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
        top = openTop();
        ASSERT_TRUE(top);
        feature = mo3DProfileFeature_c::cast(routeOf(top)->getRouteSketch());
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->isSuppressed(), c.sketch);
        EXPECT_EQ(routeOf(top)->isSuppressed(), c.route);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    }
}

// A spline keeps its kind through a reopen: one the host drew of the older
// kind stays one (its end tangency is then asked of its relations), a
// spline of the current kind stays current; saved again, the same bytes.
TEST_F(routeRoundTrip, ASplineKeepsItsKindAndAPointItsDescriptionAfterAReopen) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route && route->getRouteSketch());
    sgSketch* sk = route->getRouteSketch();
    auto through = [sk](double y) {
        return std::vector<int>{sk->addNewPointH(mgPoint_c(0, y, 0)).getIndex(),
                                sk->addNewPointH(mgPoint_c(0.5, y + 0.2, 0)).getIndex(),
                                sk->addNewPointH(mgPoint_c(1, y, 0)).getIndex()};
    };
    const int current = sk->addSpline(through(0));
    sg_MakeOldSplines(1);
    const int older = sk->addSpline(through(1));
    sg_MakeOldSplines(0);
    ASSERT_GE(current, 0);
    ASSERT_GE(older, 0);
    ASSERT_EQ(sgSplineHandle(sk, older).isOldSpline(), 1);
    const int described = sk->addNewPointH(mgPoint_c(2, 0, 0)).getIndex();
    ASSERT_EQ(sgSetDescription(sgPointHandle(sk, described), CString(L"OLet_ConstructionLine")), 1);
    ASSERT_EQ(top->save(), 1);
    const std::string saved = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route && route->getRouteSketch()) << "the saved route opens again";
    sk = route->getRouteSketch();
    EXPECT_EQ(sgSplineHandle(sk, older).isOldSpline(), 1);
    EXPECT_EQ(sgSplineHandle(sk, current).isOldSpline(), 0);
    EXPECT_EQ(std::wstring(sgGetDescription(sgPointHandle(sk, described))), L"OLet_ConstructionLine");
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
}

// A spline eased by how strongly its ends pull keeps that shape after a
// reopen; a plain spline writes no pull, and a pull that is no number above
// 0 is refused with its reason.
TEST_F(routeRoundTrip, AnEasedSplineKeepsHowItsEndsPullAfterAReopen) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route && route->getRouteSketch());
    sgSketch* sk = route->getRouteSketch();
    const int from = sk->addNewPointH(mgPoint_c(0, 0, 0)).getIndex(),
              to = sk->addNewPointH(mgPoint_c(1, 0, 0)).getIndex();
    sgSplineHandle s(sk, sk->addSpline({from, to}));
    ASSERT_EQ(s.addTangencyCondition(sgPointHandle(sk, from), mgVector_c(0, 1, 0)), 1);
    ASSERT_EQ(s.addTangencyCondition(sgPointHandle(sk, to), mgVector_c(0, -1, 0)), 1);
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm").find("tangentWeights"), std::string::npos);
    std::unique_ptr<gcCurve_w> eased(s.getSplineCurve());
    eased->setTangentWeights(1.5, 0.75);
    ASSERT_EQ(s.reshapeToCurve(*eased), 1);
    const mgPoint_c middle = s.evaluate(0.5);
    ASSERT_EQ(top->save(), 1);
    const std::string saved = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route && route->getRouteSketch());
    const sgSplineHandle again(route->getRouteSketch(), s.getIndex());
    std::unique_ptr<gcCurve_w> read(again.getSplineCurve());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getTangentWeight(0), 1.5);
    EXPECT_EQ(read->getTangentWeight(1), 0.75);
    EXPECT_LT(again.evaluate(0.5).distance(middle), 1e-12);
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    const nlohmann::json good = nlohmann::json::parse(saved);
    for (const char* pull : {"[0, 1]", "[1]", "[-2, 1]", R"(["1", 1])"}) {
        SCOPED_TRACE(pull);
        nlohmann::json j = good;
        int replaced = 0;
        std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& n) {
            if (n.is_object() && n.contains("tangentWeights")) {
                n["tangentWeights"] = nlohmann::json::parse(pull);
                ++replaced;
            }
            if (n.is_structured())
                for (auto& child : n) walk(child);
        };
        walk(j);
        ASSERT_EQ(replaced, 1);
        writeFile(L"C:\\plant\\Route1.qmlasm", j.dump());
        docData_s d;
        std::string why;
        EXPECT_FALSE(loadDocumentFile(L"C:\\plant\\Route1.qmlasm", &d, &why, 0));
        delete d.model;
        EXPECT_NE(why.find("tangent"), std::string::npos) << why;
    }
}

// A ribbon cable's conductor count is kept with the route's property: the
// cable is made again with it after a reopen.
TEST_F(routeRoundTrip, ARibbonRouteKeepsItsConductorCountAfterAReopen) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route && route->getPropertySketchMap()->getDefaultProperty());
    route->getPropertySketchMap()->getDefaultProperty()->setRibbonConductorCount(20);
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route && route->getPropertySketchMap()->getDefaultProperty());
    EXPECT_EQ(route->getPropertySketchMap()->getDefaultProperty()->getRibbonConductorCount(), 20);
}

// Whether route on drop makes lightweight splines is the route sketch's
// setting and comes back with it.
TEST_F(routeRoundTrip, ARouteSketchKeepsWhetherItMakesLightweightSplines) {
    startHost();
    for (const int lightWeight : {1, 0}) {
        uiAssemblyDoc_c* top = openTop();
        ASSERT_TRUE(top);
        routeOf(top)->getRouteSketch()->setLightWeightRoutingSplines(lightWeight);
        ASSERT_EQ(top->save(), 1);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
        top = openTop();
        ASSERT_TRUE(top);
        EXPECT_EQ(routeOf(top)->getRouteSketch()->makesLightWeightRoutingSplines(), lightWeight);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    }
}

// A route's further 3D profile features come back after its own sketch, in
// their order, each with its geometry and suppressed state; bad profile data
// is refused with its reason.
TEST_F(routeRoundTrip, ARoutesFurtherProfileFeaturesComeBackInOrder) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(top);
    for (const int suppressed : {1, 0}) {
        auto* f = new mo3DProfileFeature_c();
        f->addLine(f->addNewPointH({0, 0, 0}), f->addNewPointH({0, 0, 1.0 + suppressed}));
        f->setSuppressed(suppressed);
        routeOf(top)->add3DProfileFeature(f);
    }
    ASSERT_EQ(top->save(), 1);
    const std::string saved = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    ASSERT_TRUE(top);
    const std::vector<sgSketch*> all = routeOf(top)->get3DProfileFeatures();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], routeOf(top)->getRouteSketch());
    const struct {
        int suppressed;
        double length;
    } expected[] = {{1, 2.0}, {0, 1.0}};
    for (int i = 0; i < 2; ++i) {
        const auto* f = mo3DProfileFeature_c::cast(all[1 + i]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->isSuppressed(), expected[i].suppressed) << i;
        ASSERT_EQ(f->count(1), 1) << i;
        EXPECT_DOUBLE_EQ(sgLineHandle(f, 0).getLength(), expected[i].length) << i;
    }
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    nlohmann::json good = nlohmann::json::parse(saved);
    const struct {
        const char* profiles;
        const char* reason;
    } bad[] = {
        {"{}", "\"routeProfiles\" must be a list of at most 64"},
        {"[5]", "a route profile needs its \"sketch\""},
        {R"([{"sketch":{},"suppressed":2}])", "\"suppressed\" must be true or false"},
        {R"([{"sketch":[]}])", "must be an object"},
    };
    for (const auto& c : bad) {
        nlohmann::json j = good;
        j["routeProfiles"] = nlohmann::json::parse(c.profiles);
        writeFile(L"C:\\plant\\Route1.qmlasm", j.dump());
        docData_s d;
        std::string why;
        EXPECT_FALSE(loadDocumentFile(L"C:\\plant\\Route1.qmlasm", &d, &why, 0)) << c.profiles;
        delete d.model;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// A splice junction is still one after a reopen: with its part and stub,
// or made of the wires alone, with its name, flags and attributes; a plain
// junction stays plain.
TEST_F(routeRoundTrip, ASpliceJunctionKeepsWhatMakesItOneAfterAReopen) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route && route->getRouteSketch());
    sgSketch* sk = route->getRouteSketch();
    const int a = sk->addNewPointH(mgPoint_c(0, 0, 0)).getIndex(), b = sk->addNewPointH(mgPoint_c(1, 0, 0)).getIndex();
    const int c = sk->addNewPointH(mgPoint_c(2, 0, 0)).getIndex();
    const int stub = sk->addLine(a, b);
    sk->addLine(b, c);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    const sgPointHandle pa(sk, a), pb(sk, b), pc(sk, c);
    moJunction_c* withPart = map->insertPermanentJunction(&pa);
    withPart->setSpliceComp(CString(L"Splice-1"), stub);
    withPart->setJPName(CString(L"SP1"));
    withPart->setaddToBomFlag(0);
    withPart->setAdditionalSpliceAttribs({{L"Colour", L"blue"}});
    moJunction_c* wiresOnly = map->insertPermanentJunction(&pb);
    wiresOnly->setSplicePoint(true);
    wiresOnly->setIsSpliceWithoutComp(1);
    wiresOnly->setJPName(CString(L"SP2"));
    wiresOnly->setaddToconnectorTableFlag(0);
    map->insertPermanentJunction(&pc);
    ASSERT_EQ(top->save(), 1);
    const std::string saved = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route && route->getRouteSketch());
    map = route->getPropertySketchMap();
    const moJunction_c* ja = map->getJunction(a);
    const moJunction_c* jb = map->getJunction(b);
    const moJunction_c* jc = map->getJunction(c);
    ASSERT_TRUE(ja && jb && jc);
    EXPECT_TRUE(ja->isSplicePoint());
    EXPECT_EQ(ja->getSpliceCompName(), CString(L"Splice-1"));
    EXPECT_EQ(ja->getSpliceStubLine(), stub);
    EXPECT_EQ(ja->getJPName(), CString(L"SP1"));
    EXPECT_EQ(ja->isSpliceWithoutComp(), 0);
    EXPECT_EQ(ja->getaddToBomFlag(), 0);
    EXPECT_EQ(ja->getaddToconnectorTableFlag(), 1);
    EXPECT_EQ(ja->getAdditionalSpliceAttribs(), (std::map<std::wstring, std::wstring>{{L"Colour", L"blue"}}));
    EXPECT_TRUE(jb->isSplicePoint());
    EXPECT_EQ(jb->isSpliceWithoutComp(), 1);
    EXPECT_EQ(jb->getJPName(), CString(L"SP2"));
    EXPECT_EQ(jb->getSpliceStubLine(), -1);
    EXPECT_EQ(jb->getaddToBomFlag(), 1);
    EXPECT_EQ(jb->getaddToconnectorTableFlag(), 0);
    EXPECT_FALSE(jc->isSplicePoint());
    // Saved again unchanged, the same bytes.
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
}

// A route line of another size than the route's (an olet's branch) keeps
// its size, part and route segment after a reopen; a line of the route's
// own size takes the route's values as before.
TEST_F(routeRoundTrip, ALineOfItsOwnSizeKeepsItAfterAReopen) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    sgSketch* sk = route->getRouteSketch();
    ASSERT_TRUE(sk);
    const int a = sk->addNewPointH(mgPoint_c(0, 0, 0)).getIndex(), b = sk->addNewPointH(mgPoint_c(1, 0, 0)).getIndex();
    const int c = sk->addNewPointH(mgPoint_c(0.5, 0.2, 0)).getIndex();
    const int run = sk->addLine(a, b), branch = sk->addLine(c, sk->addNewPointH(mgPoint_c(0.5, 0.5, 0)).getIndex());
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    auto* same = new moBaseRouteProperty_c(*map->getDefaultProperty());
    same->setRouteSegmentId(4);
    map->setProperty(sgEntHandle(sk, run, sgEntHandle::typeLine), same);
    auto* small = new moBaseRouteProperty_c(*map->getDefaultProperty());
    small->setValue(moBaseRouteProperty_c::valDiameter, 0.0334);
    small->setConfigurationName(CString(L"1in Sch40"));
    small->setRouteSegmentId(7);
    map->setProperty(sgEntHandle(sk, branch, sgEntHandle::typeLine), small);

    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    sk = route->getRouteSketch();
    map = route->getPropertySketchMap();
    const sgEntHandle runLine(sk, run, sgEntHandle::typeLine), branchLine(sk, branch, sgEntHandle::typeLine);
    const moBaseRouteProperty_c* p = map->getProperty(&branchLine);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->value(moBaseRouteProperty_c::valDiameter), 0.0334);
    EXPECT_EQ(p->configurationName(), CString(L"1in Sch40"));
    EXPECT_EQ(p->routeSegmentId(), 7u);
    double d = 0;
    ASSERT_EQ(route->getLineValue(&branchLine, moBaseRouteProperty_c::valDiameter, &d), 1);
    EXPECT_EQ(d, 0.0334);
    ASSERT_TRUE(map->getProperty(&runLine));
    EXPECT_EQ(map->getProperty(&runLine)->routeSegmentId(), 4u);
    ASSERT_EQ(route->getLineValue(&runLine, moBaseRouteProperty_c::valDiameter, &d), 1);
    EXPECT_EQ(d, 0.0603);
}

// A segment's extra length (a removed pipe's line is held longer by it)
// comes back after a reopen, a shorter cut as well as a longer one; a
// segment without one is written as the route's default.
TEST_F(routeRoundTrip, ASegmentKeepsItsExtraLengthAfterAReopen) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    sgSketch* sk = route->getRouteSketch();
    const struct { double extra; } cases[] = {{0.05}, {-0.02}, {0.0}};
    std::vector<int> lines;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double y = static_cast<double>(i);
        lines.push_back(sk->addLine(sk->addNewPointH(mgPoint_c(0, y, 0)).getIndex(),
                                    sk->addNewPointH(mgPoint_c(1, y, 0)).getIndex()));
        auto* p = new moBaseRouteProperty_c(*map->getDefaultProperty());
        p->setExtraLength(cases[i].extra);
        map->setProperty(sgEntHandle(sk, lines.back(), sgEntHandle::typeLine), p);
    }
    ASSERT_EQ(top->save(), 1);
    const std::string saved = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    sk = route->getRouteSketch();
    map = route->getPropertySketchMap();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].extra);
        const sgEntHandle line(sk, lines[i], sgEntHandle::typeLine);
        const moBaseRouteProperty_c* p = map->getProperty(&line);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->extraLength(), cases[i].extra);
    }
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
}

// The axis of a component outside the route (a hanger's rod) brought into
// the route sketch as an external line is tied to that component and axis
// again after a reopen, and written the same, also when the route is kept
// in a sub-assembly and the hanger is the plant's. One whose component is
// gone from the plant is reported unresolved (once, by the plant) and kept
// by name for the next save.
TEST_F(routeRoundTrip, AnOutsideAxisInTheRouteSketchKeepsItsComponentAfterAReopen) {
    const struct {
        bool hangerGone, underArea;
        const char* unresolved;
    } cases[] = {
        {false, false, nullptr},
        {true, false, "component unresolved Route1: axis Hanger Rod Axis is no axis of a component of the assembly"},
        {false, true, nullptr},
        {true, true,
         "component unresolved Area/Route1: axis Hanger Rod Axis is no axis of a component of the assembly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hangerGone) + " " + std::to_string(c.underArea));
        const bool hangerGone = c.hangerGone;
        writeFile(L"C:\\plant\\hanger.qmlprt",
                  R"({"type":"part","referenceAxes":[{"name":"Rod Axis","start":[0,0,0],"end":[0,0.2,0]}]})");
        const std::string routeComp =
            c.underArea ? R"({"name":"Area","file":"area.qmlasm"})" : R"({"name":"Route1","file":"Route1.qmlasm"})";
        writeFile(L"C:\\plant\\area.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
        writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly","components":[)" + routeComp + R"(,
            {"name":"Hanger","file":"hanger.qmlprt","transform":{"translation":[2,0,0]}}]})");
        writeFile(L"C:\\plant\\Route1.qmlasm", kRoute);
        startHost();
        uiAssemblyDoc_c* top = openTop();
        moFabricatedRoute_c* route = routeOf(top);
        ASSERT_TRUE(route);
        moComponent_c* hanger = top->findComponentByName(CString(L"Hanger"));
        ASSERT_TRUE(hanger && hanger->getModel(0) && !hanger->getModel(0)->getRefAxes().empty());
        moRefAxis_c* rod = hanger->getModel(0)->getRefAxes()[0];
        const mgXform_c x = hanger->getTotalTransform();
        moCompRefAxis_c axis(rod->getName(), rod->getStart() * x, rod->getEnd() * x, hanger);
        axis.setRefGeom(rod);
        sgEntHandle line;
        ASSERT_EQ(axis.addExternalEntity(route->getRouteSketch(), mgXform_c(), &line), 1);
        ASSERT_EQ(top->save(), 1);
        const std::string saved = bytesOf("/plant/Route1.qmlasm");
        EXPECT_NE(saved.find("\"externalAxes\""), std::string::npos);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
        if (hangerGone) writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly","components":[)" + routeComp + "]}");
        top = openTop();
        route = routeOf(top);
        ASSERT_TRUE(route);
        const sgLineHandle again(route->getRouteSketch(), line.getIndex());
        ASSERT_TRUE(again.isValid() && again.isExternal());
        const std::vector<sgRefWrapper_s> wrappers = again.getRefWrappers();
        EXPECT_EQ(logCount("component unresolved"), c.unresolved ? 1 : 0);
        if (c.unresolved) { EXPECT_EQ(logCount(c.unresolved), 1); }
        if (hangerGone) {
            EXPECT_TRUE(wrappers.empty());
        } else {
            ASSERT_EQ(wrappers.size(), 1u);
            EXPECT_EQ(wrappers[0].component, top->findComponentByName(CString(L"Hanger")));
            ASSERT_TRUE(wrappers[0].object && wrappers[0].object->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c)));
            const auto* tied = static_cast<const moCompRefAxis_c*>(wrappers[0].object);
            EXPECT_EQ(tied->getName(), CString(L"Rod Axis"));
            EXPECT_TRUE(tied->getStart().isSame(mgPoint_c(2, 0, 0)));
        }
        // Saved again, the route names the axis as before.
        ASSERT_EQ(top->save(), 1);
        EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
        TearDown();
        SetUp();
    }
}

// A set-on branch saved with its plant still penetrates the run at the
// same point after a reopen, with its cut, and a penetration found invalid
// stays so; a file whose branch penetrates at a point the sketch lacks is
// refused.
TEST_F(routeRoundTrip, APenetratingPipeKeepsItsPenetrationAfterAReopen) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    sgSketch* sk = route->getRouteSketch();
    const int a = sk->addNewPointH(mgPoint_c(0, 0, 0)).getIndex(), b = sk->addNewPointH(mgPoint_c(1, 0, 0)).getIndex();
    const int at = sk->addNewPointH(mgPoint_c(0.5, 0, 0)).getIndex();
    const int run = sk->addLine(a, b), branch = sk->addLine(sk->addNewPointH(mgPoint_c(0.5, 0.5, 0)).getIndex(), at);
    auto* routeAsm = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route1"))->getModel(0));
    const int lines[] = {run, branch};
    for (int i = 0; i < 2; ++i) {
        auto* c = new moComponent_c(CString(i ? L"Branch" : L"Run"), CString(L"C:\\plant\\pipe.qmlprt"));
        c->setModel(new moModel_c(moModel_c::kindPart));
        routeAsm->addComponent(c);
        auto* pipe = new moFabRoutePipeRef_c(route, c);
        pipe->setLineHandle(new sgLineHandle(sk, lines[i]));
        route->addPipe(pipe);
    }
    moFabRoutePipeRef_c* plain = route->getPipes()[1];
    auto* pen = new rtmoFabRoutePenetratingPipe_c(plain, sgPointHandle(sk, at));
    pen->setCut(0.03015);
    pen->setInvalidPenetration();
    route->replacePipeRef(plain, pen);

    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    ASSERT_EQ(route->getPipes().size(), 2u);
    EXPECT_FALSE(route->getPipes()[0]->isPenetrating());
    moFabRoutePipeRef_c* again = route->getPipes()[1];
    ASSERT_TRUE(again->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)));
    auto* back = static_cast<rtmoFabRoutePenetratingPipe_c*>(again);
    EXPECT_EQ(back->getPenetrationPoint().getIndex(), at);
    EXPECT_EQ(back->getLineHandle()->getIndex(), branch);
    EXPECT_EQ(back->getComponent()->name(), CString(L"Branch"));
    EXPECT_EQ(back->hasInvalidPenetration(), 1);
    // The cut where it enters the run is kept for the same line.
    EXPECT_EQ(back->hasValidCuts(), 1);
    EXPECT_DOUBLE_EQ(back->getCut(), 0.03015);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    // The route file names a point the sketch does not have.
    std::string bytes = bytesOf("/plant/Route1.qmlasm");
    const std::string key = "\"penetration\": " + std::to_string(at);
    const size_t where = bytes.find(key);
    ASSERT_NE(where, std::string::npos) << bytes;
    bytes.replace(where, key.size(), "\"penetration\": 999");
    writeFile(L"C:\\plant\\Route1.qmlasm", bytes);
    top = openTop();
    ASSERT_TRUE(top);
    EXPECT_EQ(routeOf(top), nullptr);
    EXPECT_TRUE(logged("component unresolved Route1: pipe \"Branch\" penetrates at a missing point")) << log().text();
}

// A part document given save option 2 (its component went) is closed
// unsaved by the next save of the plant; the others stay open.
TEST_F(routeRoundTrip, ADocumentWithSaveOptionTwoIsDroppedUnsaved) {
    writeFile(L"C:\\plant\\gone.qmlprt", R"({"type":"part","title":"gone"})");
    writeFile(L"C:\\plant\\kept.qmlprt", R"({"type":"part","title":"kept"})");
    startHost();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(top);
    uiModelDoc_c* gone = am_GetApp()->openDocument(CString(L"C:\\plant\\gone.qmlprt"));
    ASSERT_TRUE(am_GetApp()->openDocument(CString(L"C:\\plant\\kept.qmlprt")));
    ASSERT_TRUE(gone);
    gone->setSaveOption(uiBaseDoc_c::kSaveOptionDrop);
    ASSERT_EQ(top->save(), 1);
    EXPECT_TRUE(logged("document dropped unsaved C:\\plant\\gone.qmlprt")) << log().text();
    EXPECT_EQ(am_GetApp()->findDocument(CString(L"C:\\plant\\gone.qmlprt")), nullptr);
    EXPECT_NE(am_GetApp()->findDocument(CString(L"C:\\plant\\kept.qmlprt")), nullptr);
    EXPECT_EQ(bytesOf("/plant/gone.qmlprt"), R"({"type":"part","title":"gone"})") << "not written";
}

// A value JSON cannot hold (a NaN reaching a route value) is refused:
// nothing is written, the file keeps the route it held, and a message says
// why.
TEST_F(routeRoundTrip, ANonFiniteValueIsNotSaved) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    const std::string before = bytesOf("/plant/Route1.qmlasm");
    route->setRouteValues(std::numeric_limits<double>::quiet_NaN(), 0.0762, 0.0603);
    EXPECT_EQ(top->save(), 0);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), before);
    EXPECT_TRUE(
        logged("document not saved C:\\plant\\Route1.qmlasm: the value at /routeProperty/values/stubLength "
               "is not a finite number"))
        << log().text();
    EXPECT_EQ(logCount("message box 90003 style 0x30"), 1);
    EXPECT_FALSE(logged("document saved C:\\plant\\top.qmlasm")) << "the top is not saved over a lost route";
}

// A refused save deletes and closes nothing: the part file the route made
// and no longer uses, and the document of a part it deleted, wait for a save
// that succeeds, so the old files still name parts that are all there.
TEST_F(routeRoundTrip, ARefusedSaveDeletesAndClosesNothing) {
    writeFile(L"C:\\plant\\old pipe.qmlprt", R"({"type":"part","title":"old pipe"})");
    writeFile(L"C:\\plant\\gone.qmlprt", R"({"type":"part","title":"gone"})");
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    route->setGeneratedPartFiles({L"C:\\plant\\old pipe.qmlprt"});
    uiModelDoc_c* gone = am_GetApp()->openDocument(CString(L"C:\\plant\\gone.qmlprt"));
    ASSERT_TRUE(gone);
    gone->setSaveOption(uiBaseDoc_c::kSaveOptionDrop);
    const std::string before = bytesOf("/plant/Route1.qmlasm");
    route->setRouteValues(std::numeric_limits<double>::quiet_NaN(), 0.0762, 0.0603);
    EXPECT_EQ(top->save(), 0);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), before);
    EXPECT_EQ(bytesOf("/plant/old pipe.qmlprt"), R"({"type":"part","title":"old pipe"})");
    EXPECT_EQ(am_GetApp()->findDocument(CString(L"C:\\plant\\gone.qmlprt")), gone);
    EXPECT_FALSE(logged("document dropped unsaved")) << log().text();
    // Saved once the value is mended, both go.
    route->setRouteValues(0.1, 0.0762, 0.0603);
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(am_GetApp()->findDocument(CString(L"C:\\plant\\gone.qmlprt")), nullptr);
    EXPECT_FALSE(std::ifstream(root() + "/plant/old pipe.qmlprt").good());
}

// A route assembly opened as a document of its own: a part file its route
// made and no document names any more goes at the document's save, and at
// its close unsaved, as it does for the route in its plant.
TEST_F(routeRoundTrip, ARouteDocumentOfItsOwnRemovesThePartFilesItNoLongerUses) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved" : "closed unsaved");
        writeFile(L"C:\\plant\\old pipe.qmlprt", R"({"type":"part","title":"old pipe"})");
        startHost();
        uiModelDoc_c* alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
        ASSERT_TRUE(alone && routeOfModel(alone->getModel()));
        routeOfModel(alone->getModel())->setGeneratedPartFiles({L"C:\\plant\\old pipe.qmlprt"});
        if (saved) {
            ASSERT_EQ(alone->save(), 1);
            EXPECT_FALSE(std::ifstream(root() + "/plant/old pipe.qmlprt").good());
        }
        ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
        EXPECT_FALSE(std::ifstream(root() + "/plant/old pipe.qmlprt").good());
    }
}

// What the documents of an ended session named keeps no part file in the
// next: a plant that named the pipe then and names nothing now does not keep
// it when the route's document is closed unsaved.
TEST_F(routeRoundTrip, AHostStartedAgainKeepsNoPartFileForTheLastSessionsDocuments) {
    writeFile(L"C:\\plant\\old pipe.qmlprt", R"({"type":"part","title":"old pipe"})");
    writeFile(L"C:\\plant\\other.qmlasm",
              R"({"type":"assembly","components":[{"name":"Pipe-1","file":"C:\\plant\\old pipe.qmlprt"}]})");
    startHost();
    ASSERT_TRUE(am_GetApp()->openDocument(CString(L"C:\\plant\\other.qmlasm")));
    stopHost();
    writeFile(L"C:\\plant\\other.qmlasm", R"({"type":"assembly","components":[]})");
    startHost();
    uiModelDoc_c* alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(alone && routeOfModel(alone->getModel()));
    routeOfModel(alone->getModel())->setGeneratedPartFiles({L"C:\\plant\\old pipe.qmlprt"});
    ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
    EXPECT_FALSE(std::ifstream(root() + "/plant/old pipe.qmlprt").good());
}

// A plant's save that one of its documents would refuse writes none of
// them: the route changed before it keeps its old file too, whichever
// document is refused (a second route, or the top itself).
TEST_F(routeRoundTrip, APlantSaveRefusedAtAnyDocumentWritesNone) {
    const struct {
        const char* name;
        std::function<void(uiAssemblyDoc_c*, moFabricatedRoute_c*)> spoil;
    } cases[] = {
        {"second route",
         [](uiAssemblyDoc_c*, moFabricatedRoute_c* second) { second->setRouteValues(std::nan(""), 0.0762, 0.0603); }},
        {"top",
         [](uiAssemblyDoc_c* top, moFabricatedRoute_c*) {
             top->getModel()->addComponent(new moComponent_c(CString(std::wstring(300, L'P')), CString(L"p.qmlprt")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostLog_c::get().clear();
        writeFile(L"C:\\plant\\Route1.qmlasm", kRoute);
        writeFile(L"C:\\plant\\Route2.qmlasm", kRoute);
        writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly","components":[
            {"name":"Route1","file":"Route1.qmlasm"},{"name":"Route2","file":"Route2.qmlasm"}]})");
        startHost();
        uiAssemblyDoc_c* top = openTop();
        ASSERT_TRUE(top);
        auto* second = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route2"))->getModel(0));
        const std::string before[3] = {bytesOf("/plant/Route1.qmlasm"), bytesOf("/plant/Route2.qmlasm"),
                                       bytesOf("/plant/top.qmlasm")};
        routeOf(top)->setRouteValues(0.2, 0.0762, 0.0603);
        c.spoil(top, second->getRoute());
        EXPECT_EQ(top->save(), 0);
        EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), before[0]);
        EXPECT_EQ(bytesOf("/plant/Route2.qmlasm"), before[1]);
        EXPECT_EQ(bytesOf("/plant/top.qmlasm"), before[2]);
        EXPECT_EQ(logCount("message box 90003 style 0x30"), 1) << log().text();
        stopHost();
    }
}

// A copy of a plant (`save PATH`) writes the route assemblies that were
// never written, but only once every document it writes has been checked:
// a copy refused at its top, or at such a route, leaves no file behind.
TEST_F(routeRoundTrip, ACopyRefusedLeavesNoFileBehind) {
    const struct {
        const char* name;
        std::function<void(uiAssemblyDoc_c*, moFabricatedRoute_c*)> spoil;
    } cases[] = {
        {"top",
         [](uiAssemblyDoc_c* top, moFabricatedRoute_c*) {
             top->findComponentByName(CString(L"Route1"))
                 ->setTransform(mgXform_c::translation(mgVector_c(std::nan(""), 0, 0)));
         }},
        {"new route",
         [](uiAssemblyDoc_c*, moFabricatedRoute_c* route) { route->setRouteValues(std::nan(""), 0.0762, 0.0603); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostLog_c::get().clear();
        writeFile(L"C:\\plant\\Route1.qmlasm", kRoute);
        startHost();
        uiAssemblyDoc_c* top = openTop();
        ASSERT_TRUE(top);
        // The route assembly as a route made this session: not on disk yet.
        ASSERT_TRUE(DeleteFileW(L"C:\\plant\\Route1.qmlasm"));
        c.spoil(top, routeOf(top));
        std::string why;
        EXPECT_EQ(hostDocSteps_c::save("C:\\plant\\copy.qmlasm", &why), 0);
        EXPECT_NE(why.find("document not saved"), std::string::npos) << why;
        EXPECT_FALSE(std::ifstream(root() + "/plant/Route1.qmlasm").good()) << "the new route is not written";
        EXPECT_FALSE(std::ifstream(root() + "/plant/copy.qmlasm").good());
        EXPECT_FALSE(logged("document saved")) << log().text();
        stopHost();
    }
}

// A copy of a plant (`save PATH`) whose route was written once and edited
// since writes the route as it is now beside itself, under a name of its
// own, and moves the parts the route made in the session's temporary folder
// beside it: the copy opens with the route it was saved with, and the
// plant's own files are as they were, its route too.
TEST_F(routeRoundTrip, ACopyWritesARouteEditedSinceItWasWrittenBesideItself) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    const std::string before[2] = {bytesOf("/plant/top.qmlasm"), bytesOf("/plant/Route1.qmlasm")};
    route->setRouteValues(0.2, 0.0762, 0.0603);
    const std::wstring made = winFiles_c::get().tempFolder() + L"Pipe^Route1.qmlprt";
    writeFile(made, R"({"type":"part"})");
    auto* pipe = new moComponent_c(CString(L"Pipe^Route1-1"), CString(made));
    pipe->setModel(new moModel_c(moModel_c::kindPart));
    top->findComponentByName(CString(L"Route1"))->getModel(0)->addComponent(pipe);
    route->setGeneratedPartFiles({made});
    std::string why;
    ASSERT_EQ(hostDocSteps_c::save("C:\\plant\\copy.qmlasm", &why), 1) << why;
    EXPECT_EQ(bytesOf("/plant/top.qmlasm"), before[0]);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), before[1]);
    EXPECT_EQ(pipe->file(), CString(L"C:\\plant\\Pipe^Route1.qmlprt"));
    EXPECT_GT(fileSizeOf(L"C:\\plant\\Pipe^Route1.qmlprt"), 0);
    EXPECT_NE(bytesOf("/plant/copy-Route1.qmlasm").find("Pipe^Route1.qmlprt"), std::string::npos);
    EXPECT_NE(bytesOf("/plant/copy.qmlasm").find("\"file\": \"copy-Route1.qmlasm\""), std::string::npos)
        << bytesOf("/plant/copy.qmlasm");
    // The plant still refers to its own route.
    EXPECT_EQ(top->findComponentByName(CString(L"Route1"))->file().str().find(L"copy"), std::wstring::npos);
    // A second copy of the same state names another free file.
    ASSERT_EQ(hostDocSteps_c::save("C:\\plant\\copy.qmlasm", &why), 1) << why;
    EXPECT_NE(bytesOf("/plant/copy.qmlasm").find("\"file\": \"copy-Route1_2.qmlasm\""), std::string::npos);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), before[1]);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    for (const wchar_t* plant : {L"C:\\plant\\copy.qmlasm", L"C:\\plant\\top.qmlasm"}) {
        top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(plant)));
        ASSERT_TRUE(top && routeOf(top));
        const bool copy = std::wstring(plant).find(L"copy") != std::wstring::npos;
        EXPECT_EQ(routeOf(top)->getStubLength(0), copy ? 0.2 : 0.1);
        moComponent_c* again =
            top->findComponentByName(CString(L"Route1"))->getModel(0)->findComponentByName(CString(L"Pipe^Route1-1"));
        EXPECT_EQ(again != nullptr, copy);
        if (again) { EXPECT_NE(again->getModel(0), nullptr); }
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    }
}

// Two pipes cut to one stock length share a part file the route made: a
// copy of the route writes that file once beside itself and both pipes of
// the copy name it; no second file is left that the copy does not name.
TEST_F(routeRoundTrip, ACopyWritesAPartFileTwoPipesShareOnce) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    route->setRouteValues(0.2, 0.0762, 0.0603);
    const std::wstring made = L"C:\\plant\\Pipe^Route1.qmlprt";
    writeFile(made, R"({"type":"part"})");
    moModel_c* routeModel = top->findComponentByName(CString(L"Route1"))->getModel(0);
    for (const wchar_t* name : {L"Pipe^Route1-1", L"Pipe^Route1-2"}) {
        auto* pipe = new moComponent_c(CString(name), CString(made));
        pipe->setModel(new moModel_c(moModel_c::kindPart));
        routeModel->addComponent(pipe);
    }
    route->setGeneratedPartFiles({made});
    std::string why;
    ASSERT_EQ(hostDocSteps_c::save("C:\\plant\\copy.qmlasm", &why), 1) << why;
    EXPECT_GT(fileSizeOf(L"C:\\plant\\Pipe^Route1_2.qmlprt"), 0);
    EXPECT_LT(fileSizeOf(L"C:\\plant\\Pipe^Route1_3.qmlprt"), 0) << "the shared file written twice";
    const std::string copy = bytesOf("/plant/copy-Route1.qmlasm");
    EXPECT_NE(copy.find("Pipe^Route1_2.qmlprt"), std::string::npos) << copy;
    EXPECT_EQ(copy.find("Pipe^Route1_3.qmlprt"), std::string::npos) << copy;
    for (const wchar_t* name : {L"Pipe^Route1-1", L"Pipe^Route1-2"})
        EXPECT_EQ(routeModel->findComponentByName(CString(name))->file(), CString(made)) << "the plant keeps its own";
}

// `save PATH` naming the plant's own file is the plant's own save: the
// edited route is written at its own file, no copy of it beside the plant.
TEST_F(routeRoundTrip, ACopyOverThePlantsOwnFileIsItsSave) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(routeOf(top));
    routeOf(top)->setRouteValues(0.2, 0.0762, 0.0603);
    std::string why;
    ASSERT_EQ(hostDocSteps_c::save("C:\\plant\\top.qmlasm", &why), 1) << why;
    EXPECT_FALSE(std::ifstream(root() + "/plant/top-Route1.qmlasm").good());
    EXPECT_NE(bytesOf("/plant/Route1.qmlasm").find("\"stubLength\": 0.2"), std::string::npos)
        << bytesOf("/plant/Route1.qmlasm");
}

// A route edited since it was written that lies in a sub-assembly of the
// plant cannot be copied without copying that sub-assembly: the copy is
// refused, names the route and writes nothing.
TEST_F(routeRoundTrip, ACopyOfAnEditedRouteInASubAssemblyIsRefused) {
    startWithRouteInASkid();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(top);
    moFabricatedRoute_c* route = routeInSkid(top);
    ASSERT_TRUE(route);
    const std::string before = bytesOf("/plant/Route1.qmlasm");
    route->setRouteValues(0.2, 0.0762, 0.0603);
    std::string why;
    EXPECT_EQ(hostDocSteps_c::save("C:\\plant\\copy.qmlasm", &why), 0);
    EXPECT_NE(why.find("C:\\plant\\Route1.qmlasm"), std::string::npos) << why;
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), before);
    EXPECT_FALSE(std::ifstream(root() + "/plant/copy.qmlasm").good());
}

// A route below a plain sub-assembly (a skid holding its own line) is
// written with the plant and checked before it: its change comes back
// after a reopen, and a value it could not keep stops the whole save.
TEST_F(routeRoundTrip, ARouteInsideASubAssemblyIsSavedWithThePlant) {
    startWithRouteInASkid();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(top);
    ASSERT_TRUE(routeInSkid(top));
    const std::string before = bytesOf("/plant/Route1.qmlasm");
    routeInSkid(top)->setRouteValues(std::nan(""), 0.0762, 0.0603);
    EXPECT_EQ(top->save(), 0);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), before);
    EXPECT_FALSE(logged("document saved C:\\plant\\top.qmlasm")) << log().text();
    routeInSkid(top)->setRouteValues(0.2, 0.0762, 0.0603);
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    ASSERT_TRUE(top && routeInSkid(top));
    EXPECT_EQ(routeInSkid(top)->getStubLength(0), 0.2);
}

// A tube part's route-part folder is read back as that folder: a route
// that files its bodies there after a reopen adds no second one.
TEST_F(routeRoundTrip, ATubePartKeepsOneRoutePartFolderThroughReopens) {
    writeFile(L"C:\\plant\\Cable.qmlprt", R"({"type":"part","title":"Cable"})");
    startHost();
    for (int session = 0; session < 3; ++session) {
        uiModelDoc_c* part = am_GetApp()->openDocument(CString(L"C:\\plant\\Cable.qmlprt"));
        ASSERT_TRUE(part);
        ASSERT_TRUE(moRoutePartFtrFolder_c::ofModel(part->getModel()));
        EXPECT_EQ(part->getModel()->getFeatureFolders().size(), 1u) << "session " << session;
        ASSERT_EQ(part->save(), 1);
        ASSERT_EQ(am_GetApp()->closeDocument(part), 1);
    }
}

// The empty file the start-route dialog made to prove a name can be written
// goes when the start is cancelled or refused (here: no connection point to
// start at), not only when the host quits.
TEST_F(routeRoundTrip, ARouteStartThatDoesNotHappenLeavesNoEmptyRouteFile) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(top);
    writeFile(L"C:\\plant\\Route2.qmlasm", "");
    winFiles_c::get().noteProbeFile(L"C:\\plant\\Route2.qmlasm");
    std::string why;
    EXPECT_EQ(hostRouting_c::startRouteAt(top, nullptr, nullptr, 0.1, 0.0762,
                                          CString(L"C:\\library\\routeAssembly.asmdot"), &why),
              0);
    EXPECT_TRUE(logged("file deleted C:\\plant\\Route2.qmlasm")) << log().text();
    EXPECT_FALSE(std::ifstream(root() + "/plant/Route2.qmlasm").good());
    EXPECT_NE(bytesOf("/plant/Route1.qmlasm"), "") << "a route file in use stays";
}

// Finite values the reader would refuse are refused at the save the same
// way: the file keeps what it held and the message names the value.
TEST_F(routeRoundTrip, AValueTheReaderRefusesIsNotSaved) {
    const struct {
        const char* name;
        std::function<void(moFabricatedRoute_c*, moModel_c*)> spoil;
        const char* reason;
    } cases[] = {
        {"route size beyond the plant",
         [](moFabricatedRoute_c* r, moModel_c*) { r->setRouteValues(0.0603, 0.0762, 2e6); }, "is out of range"},
        {"negative bend radius", [](moFabricatedRoute_c* r, moModel_c*) { r->setRouteValues(0.0603, -0.0762, 0.0603); },
         "is negative"},
        {"sketch point beyond the plant",
         [](moFabricatedRoute_c* r, moModel_c*) { r->getRouteSketch()->addNewPointH(mgPoint_c(2e6, 0, 0)); },
         "is out of range"},
        // The sketch takes no such point; a transform of the whole sketch
        // can still make one.
        {"sketch point not a number",
         [](moFabricatedRoute_c* r, moModel_c*) {
             r->getRouteSketch()->addNewPointH(mgPoint_c(1, 0, 0));
             r->getRouteSketch()->applyXform(
                 mgXform_c::translation(mgVector_c(std::numeric_limits<double>::quiet_NaN(), 0, 0)));
         },
         "is not a finite number"},
        {"component name too long",
         [](moFabricatedRoute_c*, moModel_c* m) {
             m->addComponent(new moComponent_c(CString(std::wstring(300, L'P')), CString(L"pipe.qmlprt")));
         },
         "the text at /components/"},
        {"component reference name too long",
         [](moFabricatedRoute_c*, moModel_c* m) {
             auto* c = new moComponent_c(CString(L"Splice-1"), CString(L"splice.qmlprt"));
             c->setComponentReference(CString(std::wstring(300, L'J')));
             m->addComponent(c);
         },
         "/reference is too long"},
        {"splice junction name too long",
         [](moFabricatedRoute_c* r, moModel_c*) {
             const sgPointHandle p = r->getRouteSketch()->addNewPointH(mgPoint_c(1, 0, 0));
             moJunction_c* j = r->getPropertySketchMap()->insertPermanentJunction(&p);
             j->setSplicePoint(true);
             j->setJPName(CString(std::wstring(300, L'J')));
         },
         "/name is too long"},
        {"custom property too long",
         [](moFabricatedRoute_c*, moModel_c* m) {
             m->setCustomProperty(CString(L"Note"), CString(std::wstring(5000, L'n')));
         },
         "the text at /customProperties/Note is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startHost();
        uiAssemblyDoc_c* top = openTop();
        moFabricatedRoute_c* route = routeOf(top);
        ASSERT_TRUE(route && route->getRouteSketch());
        const std::string before = bytesOf("/plant/Route1.qmlasm");
        moComponent_c* routeComp = top->findComponentByName(CString(L"Route1"));
        ASSERT_TRUE(routeComp && routeComp->getModel(0));
        c.spoil(route, routeComp->getModel(0));
        log().clear();
        EXPECT_EQ(top->save(), 0);
        EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), before);
        const std::string text = log().text();
        const size_t at = text.find("document not saved C:\\plant\\Route1.qmlasm: the ");
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find(c.reason, at), std::string::npos) << text;
        EXPECT_EQ(logCount("message box 90003 style 0x30"), 1);
        EXPECT_FALSE(logged("document saved C:\\plant\\top.qmlasm"));
        stopHost();
    }
}

// A route sub-assembly that is no document: the plant opens, one message
// names the component and why, and the reference stays for the next save.
TEST_F(routeRoundTrip, AnUnreadSubAssemblyIsToldAndKept) {
    writeFile(L"C:\\plant\\Route1.qmlasm", "");
    writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly","components":[
        {"name":"Route1","file":"Route1.qmlasm"},{"name":"Pump","file":"pump.qmlprt"}]})");
    startHost();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(top);
    EXPECT_EQ(logCount("message box 90004 style 0x30"), 1);
    EXPECT_EQ(logCount("message box "), 1);
    EXPECT_NE(log().text().find("C:\\plant\\top.qmlasm: Route1: not a JSON document; Pump: file not found"),
              std::string::npos)
        << log().text();
    moComponent_c* c = top->findComponentByName(CString(L"Route1"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getModel(0), nullptr);
    ASSERT_EQ(top->save(), 1);
    EXPECT_NE(bytesOf("/plant/top.qmlasm").find("\"file\": \"Route1.qmlasm\""), std::string::npos);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), "") << "an unread document is not written over";
}

// A route document of the older form, its values in "routeValues": the
// values are the route's default property when read, and a save writes them
// there ("routeProperty"), not in the old form; read back, they are the same.
TEST_F(routeRoundTrip, TheOlderRouteValuesFormIsReadAndWrittenTheNewWay) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    const moBaseRouteProperty_c* p = route->getPropertySketchMap()->getDefaultProperty();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->value(moBaseRouteProperty_c::valStubLength), 0.1);
    EXPECT_EQ(p->value(moBaseRouteProperty_c::valBendRadius), 0.0762);
    EXPECT_EQ(p->value(moBaseRouteProperty_c::valDiameter), 0.0603);
    ASSERT_EQ(top->save(), 1);
    const std::string saved = bytesOf("/plant/Route1.qmlasm");
    EXPECT_EQ(saved.find("routeValues"), std::string::npos) << saved;
    ASSERT_NE(saved.find("\"routeProperty\""), std::string::npos) << saved;
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->getStubLength(0), 0.1);
    EXPECT_EQ(route->getBendRadius(0), 0.0762);
    EXPECT_EQ(route->getPipeDiameter(0), 0.0603);
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
}

// A route whose fittings are, after its own, three components of the plant:
// its document opened on its own and saved, then the plant opened and
// saved, lists them in the order they had (each was read back at the same
// place, so the plant put them back in reverse).
TEST_F(routeRoundTrip, FittingsOfThePlantKeepTheirOrderThroughARouteSavedOnItsOwn) {
    writeFittingsPlant();
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    const wchar_t* names[] = {L"A", L"B", L"C", L"D"};
    ASSERT_NO_FATAL_FAILURE(addFittingsAToD(top, route));
    ASSERT_EQ(top->save(), 1);
    const std::string first = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    uiModelDoc_c* alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(alone);
    ASSERT_EQ(alone->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), first);

    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    ASSERT_EQ(route->getSkConArray().GetSize(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<moFabRouteFittingRef_c*>(route->getSkConArray().GetAt(i))->getComponent()->name(),
                  CString(names[i]))
            << i;
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), first);
}

// A fitting whose realignment needs no picking keeps that through a save and
// reopen, the route's own (A) and the plant's (C) alike; the others stay as
// they were.
TEST_F(routeRoundTrip, AFittingRealignedAtOnceKeepsItAfterAReopen) {
    writeFittingsPlant();
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    ASSERT_NO_FATAL_FAILURE(addFittingsAToD(top, route));
    auto atOnce = [](moFabricatedRoute_c* r) {
        std::vector<int> out;
        for (int i = 0; i < r->getSkConArray().GetSize(); ++i) {
            auto* f = static_cast<moFabRouteFittingRef_c*>(r->getSkConArray().GetAt(i));
            int v = -1;
            f->getRealignInfo(f->getComponent(), &v, nullptr, nullptr);
            out.push_back(v);
        }
        return out;
    };
    static_cast<moFabRouteFittingRef_c*>(route->getSkConArray().GetAt(0))->setRealignDoneAtOnce(1);
    static_cast<moFabRouteFittingRef_c*>(route->getSkConArray().GetAt(2))->setRealignDoneAtOnce(1);
    ASSERT_EQ(atOnce(route), (std::vector<int>{1, 0, 1, 0}));
    ASSERT_EQ(top->save(), 1);
    const std::string first = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    EXPECT_EQ(atOnce(route), (std::vector<int>{1, 0, 1, 0}));
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), first);
}

// A fitting of the plant that is gone when the plant opens (C here) is told
// and kept by its reference, in its place, for the next save; the others are
// resolved as before. A copy of the route taken into another assembly (a
// re-use) carries none of the plant's fittings, only its own.
TEST_F(routeRoundTrip, AnUnresolvedFittingOfThePlantIsKeptAndARouteCopyCarriesNone) {
    const std::string plant = kFittingsPlant;
    writeFittingsPlant();
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    ASSERT_NO_FATAL_FAILURE(addFittingsAToD(top, route));
    // C realigns at once: kept by its reference, it keeps that too.
    static_cast<moFabRouteFittingRef_c*>(route->getSkConArray().GetAt(2))->setRealignDoneAtOnce(1);
    ASSERT_EQ(top->save(), 1);
    const std::string first = bytesOf("/plant/Route1.qmlasm");
    ASSERT_NE(first.find("realignAtOnce"), std::string::npos);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    std::string withoutC = plant;
    withoutC.erase(withoutC.find(R"({"name":"C")"),
                   std::string(R"({"name":"C","file":"C:\\lib\\fitting.qmlprt"},)").size());
    writeFile(L"C:\\plant\\top.qmlasm", withoutC);
    log().clear();
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    EXPECT_TRUE(logged("component unresolved Route1: fitting C is no component of the assembly")) << log().text();
    EXPECT_EQ(logCount("message box 90004 style 0x30"), 1);
    ASSERT_EQ(route->getSkConArray().GetSize(), 3);
    const wchar_t* resolved[] = {L"A", L"B", L"D"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<moFabRouteFittingRef_c*>(route->getSkConArray().GetAt(i))->getComponent()->name(),
                  CString(resolved[i]))
            << i;
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), first) << "C is still named, in its place";

    std::string why;
    std::unique_ptr<moModel_c> copy(uiModelDoc_c::modelForInsert(CString(L"C:\\plant\\Route1.qmlasm"), &why));
    ASSERT_TRUE(copy && isRouteAssembly(copy.get())) << why;
    moFabricatedRoute_c* copied = static_cast<moRouteAssembly_c*>(copy.get())->getRoute();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->parentFittingRefs().empty());
    ASSERT_EQ(copied->getSkConArray().GetSize(), 1);
    EXPECT_EQ(static_cast<moFabRouteFittingRef_c*>(copied->getSkConArray().GetAt(0))->getComponent()->name(),
              CString(L"A"));
}

// A fitting in a skid beside the route, one of two instances of that skid,
// comes back on the same instance's valve after a reopen, whichever it is,
// and the plant saves the same bytes again.
TEST_F(routeRoundTrip, AFittingInOneOfTwoSkidsBesideTheRouteKeepsItsSkidAfterAReopen) {
    bool first = true;
    for (const wchar_t* skid : {L"SkidA", L"SkidB"}) {
        SCOPED_TRACE(skid);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        writeFile(L"C:\\lib\\fitting.qmlprt", R"({"type":"part","title":"Fitting"})");
        writeFile(L"C:\\plant\\skid.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Valve","file":"C:\\lib\\fitting.qmlprt"}]})");
        writeFile(L"C:\\plant\\top.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"},
            {"name":"SkidA","file":"skid.qmlasm"},{"name":"SkidB","file":"skid.qmlasm"}]})");
        startHost();
        auto valveOf = [](uiAssemblyDoc_c* top, const wchar_t* name) {
            moComponent_c* holder = top->getModel()->findComponentByName(CString(name));
            return holder && holder->getModel(0) ? holder->getModel(0)->findComponentByName(CString(L"Valve"))
                                                 : nullptr;
        };
        uiAssemblyDoc_c* top = openTop();
        moFabricatedRoute_c* route = routeOf(top);
        ASSERT_TRUE(route);
        moComponent_c* valve = valveOf(top, skid);
        ASSERT_TRUE(valve);
        ASSERT_NE(valveOf(top, L"SkidA"), valveOf(top, L"SkidB"));
        sgSketch* sk = route->getRouteSketch();
        const int p = sk->addNewPoint(mgPoint_c(1, 0, 0));
        auto* f = new moFabRouteInLineFittingRef_c(route, valve);
        f->setHandle(new sgPointHandle(sk, p));
        f->setCompPointHandle(new sgPointHandle(sk, p));
        route->addFitting(f);
        ASSERT_EQ(top->save(), 1);
        const std::string saved = bytesOf("/plant/Route1.qmlasm");
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

        top = openTop();
        route = routeOf(top);
        ASSERT_TRUE(route);
        ASSERT_EQ(route->getSkConArray().GetSize(), 1);
        EXPECT_EQ(static_cast<moFabRouteFittingRef_c*>(route->getSkConArray().GetAt(0))->getComponent(),
                  valveOf(top, skid));
        ASSERT_EQ(top->save(), 1);
        EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), saved);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    }
}

// The route open on its own and in its plant: the plant edits the route and
// saves first. The route document's copy is older than its file now, so its
// save is refused with a message and the plant's newer file stays whole; a
// reopened route document saves again.
TEST_F(routeRoundTrip, ARouteDocumentDoesNotWriteItsOlderCopyOverThePlantsSave) {
    startHost();
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(routeOf(top));
    uiModelDoc_c* alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(alone && alone != top);
    routeOf(top)->setRouteValues(0.2, 0.0762, 0.0603);
    ASSERT_EQ(top->save(), 1);
    const std::string plantSaved = bytesOf("/plant/Route1.qmlasm");
    log().clear();
    EXPECT_EQ(alone->save(), 0);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), plantSaved);
    EXPECT_EQ(logCount("message box 90003 style 0x30"), 1) << log().text();
    EXPECT_NE(log().text().find("document not saved C:\\plant\\Route1.qmlasm: written since it was opened"),
              std::string::npos)
        << log().text();

    ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
    alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(alone && routeOfModel(alone->getModel()));
    EXPECT_EQ(routeOfModel(alone->getModel())->getStubLength(0), 0.2);
    EXPECT_EQ(alone->save(), 1);

    ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    // Both open afresh, the route edited in its own document only: the
    // plant's save leaves the route's file as it was (its copy is what the
    // file holds), and the route document still saves its edit.
    top = openTop();
    alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(routeOf(top) && alone && routeOfModel(alone->getModel()));
    routeOfModel(alone->getModel())->setRouteValues(0.3, 0.0762, 0.0603);
    ASSERT_EQ(top->save(), 1);
    log().clear();
    EXPECT_EQ(alone->save(), 1) << log().text();
    ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
    alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(alone && routeOfModel(alone->getModel()));
    EXPECT_EQ(routeOfModel(alone->getModel())->getStubLength(0), 0.3);
}

// The route open on its own and in its plant, the route document saved
// first: the plant's save then writes its copy of the route only when the
// route document changed nothing, leaves the file when the plant changed
// nothing, and refuses, naming the route, when both changed it: no edit is
// lost under "document saved".
TEST_F(routeRoundTrip, APlantSavedAfterItsRouteDocumentKeepsEveryEdit) {
    struct case_s {
        const char* name;
        double routeDoc;  // stub length the route document sets, 0 for none
        double plant;     // stub length the plant sets, 0 for none
        int saved;
        double onFile;  // stub length the route file holds after both saves
    };
    const case_s cases[] = {
        {"only the route document changed it", 0.3, 0, 1, 0.3},
        {"only the plant changed it", 0, 0.2, 1, 0.2},
        {"both changed it", 0.35, 0.25, 0, 0.35},
    };
    startHost();
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        uiAssemblyDoc_c* top = openTop();
        uiModelDoc_c* alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
        ASSERT_TRUE(routeOf(top) && alone && routeOfModel(alone->getModel()));
        if (c.routeDoc > 0) routeOfModel(alone->getModel())->setRouteValues(c.routeDoc, 0.0762, 0.0603);
        ASSERT_EQ(alone->save(), 1);
        const std::string routeSaved = bytesOf("/plant/Route1.qmlasm");
        if (c.plant > 0) routeOf(top)->setRouteValues(c.plant, 0.0762, 0.0603);
        log().clear();
        EXPECT_EQ(top->save(), c.saved) << log().text();
        if (!c.saved) {
            EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), routeSaved);
            EXPECT_EQ(logCount("message box 90003 style 0x30"), 1) << log().text();
            EXPECT_NE(log().text().find("Route1.qmlasm"), std::string::npos) << log().text();
            EXPECT_EQ(routeOf(top)->getStubLength(0), c.plant);
        }
        ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
        alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
        ASSERT_TRUE(alone && routeOfModel(alone->getModel()));
        EXPECT_EQ(routeOfModel(alone->getModel())->getStubLength(0), c.onFile);
        ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
    }
}

// A route saved from its own document keeps the streams of its storage
// there (a harness rebuilt on its own writes its lists into it). The plant,
// which reads none of them, opened and saved, writes the route back with
// them: the route document opened again has them.
TEST_F(routeRoundTrip, APlantSaveKeepsTheStreamsOfTheRoutesOwnDocument) {
    startHost();
    uiModelDoc_c* alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(alone);
    alone->storages()[L"ElectricalData-8"] = "<fromToList/>";
    ASSERT_EQ(alone->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
    uiAssemblyDoc_c* top = openTop();
    ASSERT_TRUE(routeOf(top));
    routeOf(top)->setRouteValues(0.2, 0.0762, 0.0603);
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(alone && routeOfModel(alone->getModel()));
    EXPECT_EQ(routeOfModel(alone->getModel())->getStubLength(0), 0.2);
    const auto it = alone->storages().find(L"ElectricalData-8");
    ASSERT_NE(it, alone->storages().end()) << bytesOf("/plant/Route1.qmlasm");
    EXPECT_EQ(it->second, "<fromToList/>");
}

// A connector of the plant (a component of the assembly above the route)
// held at one of its pins keeps that pin after a reopen, also when the route
// is opened on its own and saved with the plant's fitting unresolved; a
// plant saved before pins were kept opens with its fitting held by the part.
TEST_F(routeRoundTrip, APlantsConnectorKeepsItsPinAfterAReopen) {
    writeFile(L"C:\\lib\\plug.qmlprt", R"({"type":"part","connectionPoints":[
        {"name":"1","position":[-0.01,0,0],"direction":[0,0,1],"diameter":0.004,"routeType":6},
        {"name":"2","position":[0.01,0,0],"direction":[0,0,1],"diameter":0.004,"routeType":6}]})");
    writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"},
        {"name":"J1","file":"C:\\lib\\plug.qmlprt"}]})");
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    moComponent_c* plug = top->findComponentByName(CString(L"J1"));
    ASSERT_TRUE(plug && plug->getModel(0));
    sgSketch* sk = route->getRouteSketch();
    auto* f = new moFabRouteInLineFittingRef_c(route, plug);
    f->setHandle(new sgPointHandle(sk, sk->addNewPoint(mgPoint_c(0.01, 0, 0))));
    f->setSketchConstrainingPoint(plug->getModel(0)->getConnectionPoints()[1]);
    route->addFitting(f);
    auto pinOf = [](moFabricatedRoute_c* r) -> std::string {
        if (!r || r->getSkConArray().GetSize() != 1) return "no fitting";
        const moConnectionPoint_c* cp =
            static_cast<moFabRouteInLineFittingRef_c*>(r->getSkConArray().GetAt(0))->getSketchConstrainingPoint();
        return cp ? toUtf8(cp->getName().str()) : "none";
    };
    ASSERT_EQ(top->save(), 1);
    const std::string saved = bytesOf("/plant/Route1.qmlasm");
    EXPECT_NE(saved.find("\"connectionPoint\": \"2\""), std::string::npos) << saved;
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    EXPECT_EQ(pinOf(routeOf(top)), "2");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    // The route on its own keeps the plant's fitting by reference, pin and
    // all, and the plant resolves it again after that save.
    uiModelDoc_c* alone = am_GetApp()->openDocument(CString(L"C:\\plant\\Route1.qmlasm"));
    ASSERT_TRUE(alone && routeOfModel(alone->getModel()));
    ASSERT_EQ(routeOfModel(alone->getModel())->parentFittingRefs().size(), 1u);
    EXPECT_EQ(routeOfModel(alone->getModel())->parentFittingRefs()[0].pin, CString(L"2"));
    ASSERT_EQ(alone->save(), 1);
    EXPECT_NE(bytesOf("/plant/Route1.qmlasm").find("\"connectionPoint\": \"2\""), std::string::npos);
    ASSERT_EQ(am_GetApp()->closeDocument(alone), 1);
    top = openTop();
    EXPECT_EQ(pinOf(routeOf(top)), "2");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    // Saved without the field: the part holds its fitting.
    std::string old = saved;
    const std::string field = "\"connectionPoint\": \"2\"";
    const size_t at = old.find(field);
    ASSERT_NE(at, std::string::npos) << saved;
    const size_t comma = old.rfind(',', at);
    old.erase(comma, at + field.size() - comma);
    writeFile(L"C:\\plant\\Route1.qmlasm", old);
    top = openTop();
    EXPECT_EQ(pinOf(routeOf(top)), "none");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
}

// A connector of the route held at each of its pins (a part without a route
// point): each fitting keeps the pin that holds it after a reopen, and the
// route saves the same again. A pin the part no longer has leaves its
// fitting held by the part as a whole; a pin that is no name is refused.
TEST_F(routeRoundTrip, AConnectorsFittingsKeepTheirPinsAfterAReopen) {
    writeFile(L"C:\\lib\\plug.qmlprt", R"({"type":"part","connectionPoints":[
        {"name":"1","position":[-0.01,0,0],"direction":[0,0,1],"diameter":0.004,"routeType":6},
        {"name":"2","position":[0.01,0,0],"direction":[0,0,1],"diameter":0.004,"routeType":6}]})");
    writeFile(L"C:\\plant\\Route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":6,
        "components":[{"name":"J1","file":"C:\\lib\\plug.qmlprt"}]})");
    startHost();
    uiAssemblyDoc_c* top = openTop();
    moFabricatedRoute_c* route = routeOf(top);
    ASSERT_TRUE(route);
    moComponent_c* plug = top->findComponentByName(CString(L"Route1"))->getModel(0)->getComponents()[0];
    ASSERT_TRUE(plug->getModel(0));
    sgSketch* sk = route->getRouteSketch();
    for (int i = 0; i < 2; ++i) {
        const int p = sk->addNewPoint(mgPoint_c(-0.01 + 0.02 * i, 0, 0));
        auto* f = new moFabRouteInLineFittingRef_c(route, plug);
        f->setHandle(new sgPointHandle(sk, p));
        f->setSketchConstrainingPoint(plug->getModel(0)->getConnectionPoints()[static_cast<size_t>(1 - i)]);
        route->addFitting(f);
    }
    auto pins = [](moFabricatedRoute_c* r) {
        std::vector<std::string> out;
        for (int i = 0; i < r->getSkConArray().GetSize(); ++i) {
            const moConnectionPoint_c* cp =
                static_cast<moFabRouteInLineFittingRef_c*>(r->getSkConArray().GetAt(i))->getSketchConstrainingPoint();
            out.push_back(cp ? toUtf8(cp->getName().str()) : "none");
        }
        return out;
    };
    ASSERT_EQ(top->save(), 1);
    const std::string first = bytesOf("/plant/Route1.qmlasm");
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    EXPECT_EQ(pins(route), (std::vector<std::string>{"2", "1"}));
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(bytesOf("/plant/Route1.qmlasm"), first);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    // The part lost pin 2; then a pin given as a number.
    writeFile(L"C:\\lib\\plug.qmlprt", R"({"type":"part","connectionPoints":[
        {"name":"1","position":[-0.01,0,0],"direction":[0,0,1],"diameter":0.004,"routeType":6}]})");
    top = openTop();
    route = routeOf(top);
    ASSERT_TRUE(route);
    EXPECT_EQ(pins(route), (std::vector<std::string>{"none", "1"}));
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    std::string bad = first;
    const size_t at = bad.find("\"connectionPoint\": \"2\"");
    ASSERT_NE(at, std::string::npos) << first;
    bad.replace(at, std::string("\"connectionPoint\": \"2\"").size(), "\"connectionPoint\": 2");
    docData_s refused;
    std::string why;
    EXPECT_FALSE(readDocument(bad, L"C:\\plant\\Route1.qmlasm", &refused, &why));
    EXPECT_NE(why.find("\"connectionPoint\" must be a name"), std::string::npos) << why;
}
