// One small route per record kind of the piping component file, each
// written file compared with its golden file byte for byte; then the
// records that must be written whole or not at all.
#include "model/moRefAxis.h"
#include "pcfFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteOutputDlg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

std::filesystem::path goldenPath(const std::string& name) {
    return std::filesystem::path(QML_SOURCE_DIR) / "tests" / "pcf" / "golden" / (name + ".pcf");
}

// The golden file's bytes; QML_UPDATE_GOLDEN=1 writes them from the run
// (for review before committing).
void expectGolden(const std::string& name, const std::string& bytes) {
    if (std::getenv("QML_UPDATE_GOLDEN")) {
        std::ofstream(goldenPath(name), std::ios::binary) << bytes;
        return;
    }
    std::ifstream in(goldenPath(name), std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << goldenPath(name);
    std::string golden((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, golden) << name;
}

using props_t = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

}  // namespace

class pcfRecords : public pcfWriter {
protected:
    // A straight header along x from the origin to (1, 0, 0) cut at the
    // given points, each piece a route line of NPS 3.
    std::vector<int> header(const std::vector<double>& cuts, double diameter = 0.0889) {
        std::vector<int> pts = {point(0, 0, 0)};
        for (double x : cuts) pts.push_back(point(x, 0, 0));
        pts.push_back(point(1, 0, 0));
        std::vector<int> lines;
        for (size_t i = 0; i + 1 < pts.size(); i += 2) {
            lines.push_back(line(pts[i], pts[i + 1]));
            lineProperty(lines.back(), 1, diameter, 0.1);
        }
        return lines;
    }
    moComponent_c* inLine(const wchar_t* name, double x0, double x1, const props_t& props) {
        moComponent_c* c = part(name, {{{x0, 0, 0}, {-1, 0, 0}}, {{x1, 0, 0}, {1, 0, 0}}}, props);
        c->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c((x0 + x1) / 2, 0, 0)));
        fitting(c);
        return c;
    }
};

// Every record kind from a route of its own. The golden files hold the
// whole file: header, records, materials.
TEST_F(pcfRecords, EachRecordKindMatchesItsGoldenFile) {
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"flange-elbow-pipe", [&] { lRoute(); }},
        {"gasket",
         [&] {
             header({0.5, 0.503});
             part(L"Gasket1", {{{0.5, 0, 0}, {-1, 0, 0}}, {{0.503, 0, 0}, {1, 0, 0}}},
                  {{L"IsogenSkey", L"GASK"}, {L"IsogenBom", L"GSKT-SW-3-150"}, {L"IsogenDescription", L"GASKET SPW"}});
             fitting(routeAssembly()->findComponentByName(L"Gasket1"));
         }},
        {"cap",
         [&] {
             lineProperty(line(point(0, 0, 0), point(1, 0, 0)), 1, 0.0889, 0.1);
             moComponent_c* cap =
                 part(L"Cap1", {{{1, 0, 0}, {-1, 0, 0}}},
                      {{L"IsogenSkey", L"KABW"}, {L"IsogenBom", L"CAP-BW-3"}, {L"IsogenDescription", L"CAP BW NPS 3"}});
             cap->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(1.064, 0, 0)));
             fitting(cap);
         }},
        {"bend",
         [&] {
             // A tube of line, 90 degree arc, line and a half-circle return.
             int a = point(0, 0, 0), b = point(0.5, 0, 0), c = point(0.6, 0.1, 0), d = point(0.6, 0.5, 0);
             int e = point(0.8, 0.5, 0);
             int l1 = line(a, b), a1 = arc(b, c, mgPoint_c(0.5, 0.1, 0)), l2 = line(c, d);
             int a2 = arc(d, e, mgPoint_c(0.7, 0.5, 0));
             for (int seg : {l1, l2}) lineProperty(seg, 1, 0.0127, 0.1);
             for (int seg : {a1, a2}) {
                 auto* p = new moBaseRouteProperty_c();
                 p->setValue(moBaseRouteProperty_c::valDiameter, 0.0127);
                 route()->getPropertySketchMap()->setProperty(sgEntHandle::typeArc, seg, p);
             }
             moComponent_c* tube = part(L"Tube1", {}, {{L"IsogenBom", L"TUBE-12.7"}});
             route()->addTube(new moFabRouteTubeRef_c(route(), tube,
                                                      {sgLineHandle(sketch(), l1), sgArcHandle(sketch(), a1),
                                                       sgLineHandle(sketch(), l2), sgArcHandle(sketch(), a2)}));
         }},
        {"olet",
         [&] {
             header({});
             int b1 = point(0.5, 0.1, 0), b2 = point(0.5, 0.5, 0);
             lineProperty(line(b1, b2), 2, 0.0334, 0.1);
             moComponent_c* olet =
                 part(L"Olet1", {{{0.5, 0.1, 0}, {0, 1, 0}}},
                      {{L"IsogenSkey", L"WTBW"}, {L"IsogenBom", L"WOL-1X3"}, {L"IsogenDescription", L"WELDOLET"}});
             // The header's axis: the olet's centre is the port's foot on it.
             olet->getModel(0)->addRefAxis(new moRefAxis_c(L"Axis1", mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 1)));
             olet->getModel(0)->addRefAxis(new moRefAxis_c(L"OLET AXIS", mgPoint_c(0, 0, 0), mgPoint_c(1, 0, 0)));
             fitting(olet);
         }},
        {"union",
         [&] {
             header({0.48, 0.52});
             inLine(L"Union1", 0.48, 0.52,
                    {{L"IsogenSkey", L"UNSW"}, {L"IsogenBom", L"UN-SW-3"}, {L"IsogenDescription", L"UNION SW"}});
         }},
        {"reducer-concentric",
         [&] {
             int a = point(0, 0, 0), r1 = point(0.45, 0, 0), r2 = point(0.55, 0, 0), b = point(1, 0, 0);
             lineProperty(line(a, r1), 1, 0.0889, 0.1);
             lineProperty(line(r2, b), 2, 0.0603, 0.1);
             inLine(L"Reducer1", 0.45, 0.55,
                    {{L"IsogenSkey", L"RCBW"}, {L"IsogenBom", L"RC-3X2"}, {L"IsogenDescription", L"REDUCER 3X2"}});
         }},
        {"tee",
         [&] {
             header({0.4, 0.6});
             lineProperty(line(point(0.5, 0.1, 0), point(0.5, 0.5, 0)), 2, 0.0889, 0.1);
             moComponent_c* tee =
                 part(L"Tee1", {{{0.4, 0, 0}, {-1, 0, 0}}, {{0.6, 0, 0}, {1, 0, 0}}, {{0.5, 0.1, 0}, {0, 1, 0}}},
                      {{L"IsogenSkey", L"TEBW"}, {L"IsogenBom", L"TEE-3"}, {L"IsogenDescription", L"TEE EQUAL"}});
             tee->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.5, 0, 0)));
             fitting(tee);
         }},
        {"cross",
         [&] {
             header({0.4, 0.6});
             lineProperty(line(point(0.5, 0.1, 0), point(0.5, 0.5, 0)), 2, 0.0603, 0.1);
             lineProperty(line(point(0.5, -0.1, 0), point(0.5, -0.5, 0)), 3, 0.0603, 0.1);
             // Ports 0 and 2 are the run; ports 1 and 3 the smaller branches.
             moComponent_c* cross = part(L"Cross1",
                                         {{{0.4, 0, 0}, {-1, 0, 0}},
                                          {{0.5, 0.1, 0}, {0, 1, 0}},
                                          {{0.6, 0, 0}, {1, 0, 0}},
                                          {{0.5, -0.1, 0}, {0, -1, 0}}},
                                         {{L"IsogenSkey", L"CRBW"}, {L"IsogenBom", L"CROSS-3X2"}});
             moModel_c* m = cross->getModel(0);
             m->getConnectionPoints()[1]->setDiameter(0.0603);
             m->getConnectionPoints()[3]->setDiameter(0.0603);
             m->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.5, 0, 0)));
             fitting(cross);
         }},
        {"valve-coupling",
         [&] {
             std::vector<int> lines = header({0.4, 0.6});
             inLine(L"Valve1", 0.4, 0.6,
                    {{L"IsogenSkey", L"VTFL"}, {L"IsogenBom", L"GATE-3"}, {L"IsogenDescription", L"GATE VALVE"}});
             // A straight coupling at a stock-length point is written as the
             // coupling its symbol key names.
             int s = point(0.2, 0, 0);
             moComponent_c* coupling = part(L"Coupling1", {{{0, 0, 0}, {0, 0, -1}}, {{0, 0, 0.016}, {0, 0, 1}}},
                                            {{L"IsogenSkey", L"COSW"}, {L"IsogenBom", L"CPLG-3"}});
             coupling->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0.008)));
             coupling->setTransform(
                 mgXform_c::frame(mgPoint_c(0.2, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(1, 0, 0)));
             route()->addStockLengthPoint(new sgPointHandle(sketch(), s));
             route()->getPropertySketchMap()->registerCoupling(s, coupling);
             pipeOn(lines[0], L"Pipe1");
             pipeOn(lines[1], L"Pipe2");
         }},
        {"tee-set-on",
         [&] {
             std::vector<int> lines = header({});
             // A branch pipe set on the header at its middle.
             int top = point(0.5, 0.5, 0), foot = point(0.5, 0, 0);
             int branch = line(top, foot);
             lineProperty(branch, 2, 0.0603, 0.1);
             pipeOn(lines[0], L"Header1");
             pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
         }},
        {"weld-support",
         [&] {
             int a = point(0, 0, 0), b = point(1, 0, 0);
             int l = line(a, b);
             lineProperty(l, 1, 0.0889, 0.1);
             moFabRouteFittingRef_c* f =
                 fitting(part(L"FlangeA", {{{0, 0, 0}, {-1, 0, 0}}}, {{L"IsogenSkey", L"FLWN"}, {L"IsogenBom", L"F"}}));
             f->setHandle(new sgPointHandle(sketch(), a));
             pipeOn(l, L"Pipe1");
             // A 3 mm root gap at the flange; none at the free end.
             route()->getWeldGapMgr().addWeldGap({l, a, 0.0, 0.003, 1});
             route()->getWeldGapMgr().addWeldGap({l, b, 0.0, 0.003, 1});
             // A hanger and a support known only by its two route points.
             int h = point(0.5, 0, 0);
             moComponent_c* hanger = part(L"Hanger1", {}, {{L"IsogenSkey", L"HANG"}, {L"IsogenBom", L"HGR-3"}});
             fitting(hanger)->setHandle(new sgPointHandle(sketch(), h));
             moComponent_c* shoe = part(L"Shoe1", {}, {{L"IsogenBom", L"SHOE-3"}});
             shoe->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.7, 0, 0)));
             shoe->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint2", mgPoint_c(0.7, -0.05, 0)));
             fitting(shoe)->setHandle(new sgPointHandle(sketch(), point(0.7, 0, 0)));
         }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        build();
        std::string first = write(L"C:\\out\\line1.pcf");
        expectGolden(name, first);
        // Written again, the same bytes.
        EXPECT_EQ(write(L"C:\\out\\line1.pcf"), first);
    }
}
