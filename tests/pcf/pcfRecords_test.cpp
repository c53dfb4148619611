// One small route per record kind of the piping component file, each
// written file compared with its golden file byte for byte; then the
// records that must be written whole or not at all.
#include "model/moRefAxis.h"
#include "pcfFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "routing/pcfReader.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteOutputDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

namespace {
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

// Records that cannot be written whole are not written at all (or fall back
// to the generic record): no type line alone, no port written three times,
// no type line twice, no point lines read from ports that are not there.
TEST_F(pcfRecords, RecordsAreWholeOrFallBack) {
    struct case_s {
        const char* name;
        std::function<void()> build;
        std::vector<std::pair<std::string, int>> counts;  // line, how often it appears
        const wchar_t* problem;                           // a problem text naming this, or null
    };
    const std::vector<case_s> cases = {
        {"union of three ports",
         [&] {
             header({0.48, 0.52});
             moComponent_c* u = inLine(L"Union1", 0.48, 0.52, {{L"IsogenSkey", L"UNSW"}, {L"IsogenBom", L"U"}});
             u->getModel(0)->addConnectionPoint(
                 new moConnectionPoint_c(L"CPoint3", mgPoint_c(0.5, 0.02, 0), mgUnitVector_c(0, 1, 0), 0.0889, 2));
         },
         {{"UNION\r\n", 0}, {"    SKEY UNSW\r\n", 0}},
         nullptr},
        {"olet off the route",
         [&] {
             header({});
             fitting(part(L"Olet1", {{{0.5, 0.1, 0}, {0, 1, 0}}}, {{L"IsogenSkey", L"WTBW"}, {L"IsogenBom", L"W"}}));
         },
         {{"OLET\r\n", 0}, {"    SKEY WTBW\r\n", 0}, {"ITEM-CODE W\r\n", 0}},
         L"Olet1"},
        {"cross without a straight run",
         [&] {
             header({0.4, 0.6});
             lineProperty(line(point(0.5, 0.1, 0), point(0.5, 0.5, 0)), 2, 0.0889, 0.1);
             lineProperty(line(point(0.5, -0.1, 0), point(0.5, -0.5, 0)), 3, 0.0889, 0.1);
             // Port directions all askew: no two are opposite.
             moComponent_c* c = part(L"Cross1",
                                     {{{0.4, 0, 0}, {-1, 0.1, 0}},
                                      {{0.5, 0.1, 0}, {0.1, 1, 0}},
                                      {{0.6, 0, 0}, {1, 0.1, 0}},
                                      {{0.5, -0.1, 0}, {0.1, -1, 0}}},
                                     {{L"IsogenSkey", L"CRBW"}, {L"IsogenBom", L"X"}});
             c->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.5, 0, 0)));
             fitting(c);
         },
         // The generic record: each port once, by the generic keyword rule.
         {{"CROSS\r\n", 1},
          {"    END-POINT   400.0000", 1},
          {"    BRANCH1-POINT   500.0000     0.0000   100.0000", 1},
          {"    END-POINT   600.0000", 1},
          {"    BRANCH2-POINT   500.0000     0.0000  -100.0000", 1}},
         nullptr},
        {"cross of two route points",
         [&] {
             header({0.4, 0.6});
             lineProperty(line(point(0.5, 0.1, 0), point(0.5, 0.5, 0)), 2, 0.0889, 0.1);
             lineProperty(line(point(0.5, -0.1, 0), point(0.5, -0.5, 0)), 3, 0.0889, 0.1);
             moComponent_c* c = part(L"Cross1",
                                     {{{0.4, 0, 0}, {-1, 0, 0}},
                                      {{0.5, 0.1, 0}, {0, 1, 0}},
                                      {{0.6, 0, 0}, {1, 0, 0}},
                                      {{0.5, -0.1, 0}, {0, -1, 0}}},
                                     {{L"IsogenSkey", L"CRBW"}, {L"IsogenBom", L"X"}});
             c->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.5, 0, 0)));
             c->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint2", mgPoint_c(0.5, 0, 0.1)));
             fitting(c);
         },
         {{"CROSS\r\n", 1}, {"CENTRE-POINT", 2}, {"BRANCH1-POINT", 1}, {"BRANCH2-POINT", 1}},
         nullptr},
        {"tee without a route point",
         [&] {
             header({0.4, 0.6});
             lineProperty(line(point(0.5, 0.1, 0), point(0.5, 0.5, 0)), 2, 0.0889, 0.1);
             fitting(part(L"Tee1", {{{0.4, 0, 0}, {-1, 0, 0}}, {{0.6, 0, 0}, {1, 0, 0}}, {{0.5, 0.1, 0}, {0, 1, 0}}},
                          {{L"IsogenSkey", L"TEBW"}, {L"IsogenBom", L"T"}}));
         },
         // The generic record: no centre, port 1 named by the generic rule.
         {{"TEE\r\n", 1}, {"CENTRE-POINT", 0}, {"END-POINT\t", 0}, {"    BRANCH1-POINT   600.0000", 1}},
         nullptr},
        {"eccentric reducer",
         [&] {
             int a = point(0, 0, 0), r1 = point(0.45, 0, 0), r2 = point(0.55, 0, 0), b = point(1, 0, 0);
             lineProperty(line(a, r1), 1, 0.0889, 0.1);
             lineProperty(line(r2, b), 2, 0.0603, 0.1);
             // Its ends are of their own sizes, and each is written with its own.
             moComponent_c* reducer = part(L"Reducer1", {{{0.45, 0, 0}, {-1, 0, 0}}, {{0.55, 0, 0}, {1, 0, 0}}},
                                           {{L"IsogenSkey", L"REBW"}, {L"IsogenBom", L"RE-3X2"}});
             reducer->getModel(0)->getConnectionPoints()[1]->setDiameter(0.0603);
             fitting(reducer);
         },
         {{"REDUCER-ECCENTRIC\r\n", 1},
          {"    END-POINT   450.0000     0.0000     0.0000    88.9000 \r\n", 1},
          {"    END-POINT   550.0000     0.0000     0.0000    60.3000 \r\n", 1}},
         nullptr},
        {"elbow coupling",
         [&] {
             // A 90 degree coupling at a stock-length point, known by its
             // own ports: the corner where their lines meet is its centre.
             moComponent_c* c = part(L"Bend1", {{{0.2, 0, 0}, {-1, 0, 0}}, {{0.3, 0.1, 0}, {0, 1, 0}}}, {});
             c->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.3, 0, 0)));
             int s = point(0.2, 0, 0);
             route()->addStockLengthPoint(new sgPointHandle(sketch(), s));
             route()->getPropertySketchMap()->registerCoupling(s, c);
         },
         {{"ELBOW\r\n", 1}, {"    CENTRE-POINT   300.0000     0.0000     0.0000  \r\n", 1}, {"CATEGORY", 0}},
         nullptr},
        {"elbow coupling without a bore",
         [&] {
             moComponent_c* c = part(L"Bend1", {{{0.2, 0, 0}, {-1, 0, 0}}, {{0.3, 0.1, 0}, {0, 1, 0}}}, {});
             c->getModel(0)->getConnectionPoints()[1]->setDiameter(0.0);
             c->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.3, 0, 0)));
             int s = point(0.2, 0, 0);
             route()->addStockLengthPoint(new sgPointHandle(sketch(), s));
             route()->getPropertySketchMap()->registerCoupling(s, c);
         },
         // No half elbow: the generic coupling record, whole.
         {{"ELBOW\r\n", 0}, {"VALVE\r\n", 1}, {"END-POINT", 2}, {"CENTRE-POINT", 1}},
         nullptr},
        {"set-on pipe whose header is not found",
         [&] {
             int top = point(0.5, 0.5, 0), foot = point(0.5, 0, 0);
             int branch = line(top, foot);
             lineProperty(branch, 2, 0.0603, 0.1);
             pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
         },
         // Nothing to set it on: left out, and the report names it.
         {{"TEE-SET-ON", 0}, {"PIPE\r\n", 0}, {"ITEM-DESCRIPTION Pipe", 0}},
         L"Branch1"},
        {"set-on pipe ending at a fitting",
         [&] {
             // A cap sits at the foot, but no pipe or tube runs through it.
             int top = point(0.5, 0.5, 0), foot = point(0.5, 0, 0);
             int branch = line(top, foot);
             lineProperty(branch, 2, 0.0603, 0.1);
             moComponent_c* cap =
                 part(L"Cap1", {{{0.5, 0, 0}, {0, 1, 0}}}, {{L"IsogenSkey", L"CP"}, {L"IsogenBom", L"CAP"}});
             fitting(cap)->setHandle(new sgPointHandle(sketch(), foot));
             pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
         },
         {{"TEE-SET-ON", 0}, {"PIPE\r\n", 0}, {"ITEM-DESCRIPTION Pipe", 0}, {"    SKEY CP\r\n", 1}},
         L"Branch1"},
        {"set-on pipe whose penetrated tube lost its first segment",
         [&] {
             // The tube still runs through the foot, but its record is
             // broken: the report says so, and the branch keeps its pipe.
             int a = point(0, 0, 0), b = point(1, 0, 0), top = point(0.5, 0.5, 0), foot = point(0.5, 0, 0);
             int run = line(a, b), branch = line(top, foot);
             lineProperty(run, 1, 0.0127, 0.1);
             lineProperty(branch, 2, 0.0603, 0.1);
             route()->addTube(new moFabRouteTubeRef_c(route(), part(L"Tube1", {}, {}),
                                                      {sgEntHandle(), sgLineHandle(sketch(), run)}));
             pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
         },
         {{"TEE-SET-ON\r\n", 1}, {"    END-POINT   500.0000     0.0000   500.0000", 1}},
         L"Branch1"},
        {"set-on pipe whose penetrated tube has no segments",
         [&] {
             // Found by the stretch between the tube's ports; with no
             // segment there is no line to set the branch on: the report
             // says so, and the branch keeps its pipe.
             int top = point(0.5, 0.5, 0), foot = point(0.5, 0, 0);
             int branch = line(top, foot);
             lineProperty(branch, 2, 0.0603, 0.1);
             route()->addTube(new moFabRouteTubeRef_c(
                 route(), part(L"Tube1", {{{0, 0, 0}, {-1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}}, {}), {}));
             pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
         },
         {{"TEE-SET-ON\r\n", 1}, {"\r\nPIPE\r\n", 1}, {"ITEM-DESCRIPTION Pipe", 1}},
         L"Branch1"},
        {"set-on pipe into a fitting that is neither pipe nor tube",
         [&] {
             // A valve's body holds the foot: the set-on record is written
             // up to its category, the report names the branch, and the
             // branch still gets its pipe record, not lost from the file.
             // The valve stands on its run.
             header({0.4, 0.6});
             int top = point(0.5, 0.5, 0), foot = point(0.5, 0, 0);
             int branch = line(top, foot);
             lineProperty(branch, 2, 0.0603, 0.1);
             moComponent_c* valve = part(L"Valve1", {{{0.4, 0, 0}, {-1, 0, 0}}, {{0.6, 0, 0}, {1, 0, 0}}},
                                         {{L"IsogenSkey", L"VBBW"}, {L"IsogenBom", L"GATE-2"}});
             fitting(valve);
             pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
         },
         {{"TEE-SET-ON\r\n", 1},
          {"    CENTRE-POINT   500.0000     0.0000     0.0000  \r\n", 1},
          {"    SKEY TESO\r\n", 1},
          {"    ITEM-DESCRIPTION Penetrated", 0},
          {"\r\nPIPE\r\n", 1},
          {"ITEM-DESCRIPTION Pipe", 1}},
         L"Branch1"},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.build();
        long status = -1;
        uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
        EXPECT_EQ(status, 0);
        std::string bytes;
        ASSERT_EQ(writer.fileNames().size(), 1u);
        readFileBytes(writer.fileNames().front().str(), bytes);
        for (const auto& [text, n] : c.counts) EXPECT_EQ(countOf(bytes, text), n) << text << "\n" << bytes;
        bool named = false;
        for (const CString& p : writer.problems()) named = named || (c.problem && p.Find(c.problem) >= 0);
        EXPECT_EQ(named, c.problem != nullptr);
    }
}

// A valve whose far end stands off the route (its line sloped away): the
// file would hold it with one end, or leave it out with the pipe running
// on past it. The file is refused from automation (status 6) and from the
// page, naming the part and its end; no file is left behind.
TEST_F(pcfRecords, APartWithAnEndOffTheRouteRefusesTheFile) {
    header({0.4});
    fitting(part(L"Valve1", {{{0.4, 0, 0}, {-1, 0, 0}}, {{0.6, 0.05, 0}, {1, 0, 0}}},
                 {{L"IsogenSkey", L"VTFL"}, {L"IsogenBom", L"V"}}));
    const char* const reason =
        "The piping component file is not written: an end of Valve1 (600.0000 50.0000 "
        "0.0000) lies on no route line";
    long status = -1;
    {
        uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
        EXPECT_EQ(status, uiPcfWriter_c::kStatusEndOffRoute);
        EXPECT_TRUE(writer.fileNames().empty());
    }
    std::string bytes;
    EXPECT_FALSE(readFileBytes(L"C:\\out\\route1.pcf", bytes)) << bytes;
    EXPECT_EQ(logCount(std::string("pcf refused: ") + reason), 1) << hostLog_c::get().text();
    uiRouteOutputDlg_c page(top());
    { uiPcfWriter_c writer(source(), &page); }
    EXPECT_TRUE(page.getFileList().empty());
    EXPECT_EQ(logCount(std::string("message box 20453 style 0x30 answered 1: ") + reason), 1)
        << hostLog_c::get().text();
}

// Every record kind of a part with two or more ends, one end or every end
// on no route line: the record is not written short of that end, nor left
// out while the rest of the file is written with status 0. The file is
// refused, naming the part whose end is off.
TEST_F(pcfRecords, EveryRecordKindWithAnEndOffTheRouteRefusesTheFile) {
    struct case_s {
        const char* name;
        std::function<void()> build;
        const char* part;                 // named by the refusal
        const char* which = "an end of";  // "no end of" when every end is off
    };
    // A branch line up from (0.5, 0.1, 0); the header leaves 0.4 .. 0.6 free.
    auto branchUp = [&] { lineProperty(line(point(0.5, 0.1, 0), point(0.5, 0.5, 0)), 2, 0.0889, 0.1); };
    const std::vector<case_s> cases = {
        {"union",
         [&] {
             header({0.48, 0.52});
             fitting(part(L"Union1", {{{0.48, 0, 0}, {-1, 0, 0}}, {{0.52, 0.05, 0}, {1, 0, 0}}},
                          {{L"IsogenSkey", L"UNSW"}, {L"IsogenBom", L"U"}}));
         },
         "Union1"},
        {"concentric reducer",
         [&] {
             header({0.45, 0.55});
             fitting(part(L"Reducer1", {{{0.45, 0.05, 0}, {-1, 0, 0}}, {{0.55, 0, 0}, {1, 0, 0}}},
                          {{L"IsogenSkey", L"RCBW"}, {L"IsogenBom", L"RC"}}));
         },
         "Reducer1"},
        {"gasket",
         [&] {
             header({0.5, 0.503});
             fitting(part(L"Gasket1", {{{0.5, 0, 0}, {-1, 0, 0}}, {{0.503, 0.05, 0}, {1, 0, 0}}},
                          {{L"IsogenSkey", L"GASK"}, {L"IsogenBom", L"G"}}));
         },
         "Gasket1"},
        {"tee",
         [&] {
             header({0.4, 0.6});
             // No branch line: the tee's branch end meets nothing.
             moComponent_c* tee =
                 part(L"Tee1", {{{0.4, 0, 0}, {-1, 0, 0}}, {{0.6, 0, 0}, {1, 0, 0}}, {{0.5, 0.1, 0}, {0, 1, 0}}},
                      {{L"IsogenSkey", L"TEBW"}, {L"IsogenBom", L"T"}});
             tee->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.5, 0, 0)));
             fitting(tee);
         },
         "Tee1"},
        {"tee without a route point (generic record)",
         [&] {
             header({0.4, 0.6});
             fitting(part(L"Tee1", {{{0.4, 0, 0}, {-1, 0, 0}}, {{0.6, 0, 0}, {1, 0, 0}}, {{0.5, 0.1, 0}, {0, 1, 0}}},
                          {{L"IsogenSkey", L"TEBW"}, {L"IsogenBom", L"T"}}));
         },
         "Tee1"},
        {"cross",
         [&] {
             header({0.4, 0.6});
             branchUp();
             moComponent_c* c = part(L"Cross1",
                                     {{{0.4, 0, 0}, {-1, 0, 0}},
                                      {{0.5, 0.1, 0}, {0, 1, 0}},
                                      {{0.6, 0, 0}, {1, 0, 0}},
                                      {{0.5, -0.1, 0}, {0, -1, 0}}},
                                     {{L"IsogenSkey", L"CRBW"}, {L"IsogenBom", L"X"}});
             c->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.5, 0, 0)));
             fitting(c);
         },
         "Cross1"},
        {"valve whose twin of the same name has an end off",
         [&] {
             header({0.4, 0.6});
             moComponent_c* v = part(L"Valve1", {{{0.4, 0, 0}, {-1, 0, 0}}, {{0.45, 0.3, 0}, {1, 0, 0}}},
                                     {{L"IsogenSkey", L"VTFL"}, {L"IsogenBom", L"V"}});
             fitting(v);
             lineProperty(line(point(1.1, 0, 0), point(2, 0, 0)), 1, 0.0889, 0.1);
             auto* twin = new moComponent_c(L"Valve1", L"Valve1.qmlprt");
             twin->setModel(v->getModel(0));
             twin->setOwnsModel(false);
             routeAssembly()->addComponent(twin);
             twin->setTransform(mgXform_c::translation(mgVector_c(1.6, 0, 0)));
             fitting(twin);
         },
         "Valve1"},
        {"reducer gathered by name",
         [&] {
             // No type of its own key, no route point, two sizes: its ends
             // are gathered by name, and one of them is on no line.
             header({0.45, 0.55});
             moComponent_c* r = part(L"Reducer1", {{{0.45, 0, 0}, {-1, 0, 0}}, {{0.55, 0.05, 0}, {1, 0, 0}}},
                                     {{L"IsogenSkey", L"ELXX"}, {L"IsogenBom", L"R"}});
             r->getModel(0)->getConnectionPoints()[1]->setDiameter(0.0603);
             fitting(r);
         },
         "Reducer1"},
        // Every end off: each record kind would leave the part out, its
        // line running on past where it stands.
        {"valve moved off its run",
         [&] {
             header({0.4, 0.6});
             fitting(part(L"Valve1", {{{0.4, 0.05, 0}, {-1, 0, 0}}, {{0.6, 0.05, 0}, {1, 0, 0}}},
                          {{L"IsogenSkey", L"VTFL"}, {L"IsogenBom", L"V"}}));
         },
         "Valve1 (400.0000 50.0000 0.0000) (600.0000 50.0000 0.0000)", "no end of"},
        {"union moved off its run",
         [&] {
             header({0.48, 0.52});
             fitting(part(L"Union1", {{{0.48, 0.05, 0}, {-1, 0, 0}}, {{0.52, 0.05, 0}, {1, 0, 0}}},
                          {{L"IsogenSkey", L"UNSW"}, {L"IsogenBom", L"U"}}));
         },
         "Union1", "no end of"},
        {"tee moved off its run",
         [&] {
             header({0.4, 0.6});
             moComponent_c* tee =
                 part(L"Tee1", {{{0.4, 0.05, 0}, {-1, 0, 0}}, {{0.6, 0.05, 0}, {1, 0, 0}}, {{0.5, 0.15, 0}, {0, 1, 0}}},
                      {{L"IsogenSkey", L"TEBW"}, {L"IsogenBom", L"T"}});
             tee->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.5, 0.05, 0)));
             fitting(tee);
         },
         "Tee1", "no end of"},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.build();
        long status = -1;
        {
            uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
            EXPECT_EQ(status, uiPcfWriter_c::kStatusEndOffRoute);
            EXPECT_TRUE(writer.fileNames().empty());
        }
        std::string bytes;
        EXPECT_FALSE(readFileBytes(L"C:\\out\\route1.pcf", bytes)) << bytes;
        EXPECT_EQ(
            logCount(std::string("pcf refused: The piping component file is not written: ") + c.which + " " + c.part),
            1)
            << hostLog_c::get().text();
    }
}

// A route copy placed away from the plant's origin: a tube's straight
// pieces and bends, a pipe on a sloped line and an elbow all move with the
// copy, every point of the file by the copy's placement, none left where
// the route's own sketch has it.
TEST_F(pcfRecords, ARouteCopyPlacedAwayWritesEveryRecordWhereItsPartsAre) {
    // A tube of line, bend and line; beside it a sloped line (1 in 100)
    // with its pipe.
    int a = point(0, 0, 0), b = point(0.5, 0, 0), c = point(0.6, 0.1, 0), d = point(0.6, 0.5, 0);
    int l1 = line(a, b), a1 = arc(b, c, mgPoint_c(0.5, 0.1, 0)), l2 = line(c, d);
    for (int seg : {l1, l2}) lineProperty(seg, 1, 0.0127, 0.1);
    auto* bendProperty = new moBaseRouteProperty_c();
    bendProperty->setValue(moBaseRouteProperty_c::valDiameter, 0.0127);
    route()->getPropertySketchMap()->setProperty(sgEntHandle::typeArc, a1, bendProperty);
    route()->addTube(
        new moFabRouteTubeRef_c(route(), part(L"Tube1", {}, {{L"IsogenBom", L"TUBE-12.7"}}),
                                {sgLineHandle(sketch(), l1), sgArcHandle(sketch(), a1), sgLineHandle(sketch(), l2)}));
    const int sloped = line(point(0, 1, 0), point(1, 1, -0.01));
    lineProperty(sloped, 2, 0.0889, 0.1);
    pipeOn(sloped, L"Pipe1");
    const pcfDocument_s atOrigin = pcfReader_c::read(write(L"C:\\out\\line1.pcf"));
    moComponent_c* copy = top()->getModel()->getComponents()[0];
    ASSERT_EQ(copy->getModel(0), routeAssembly());
    copy->setTransform(copy->getTransform() * mgXform_c::translation(mgVector_c(1, 2, 0.5)));
    const std::string away = write(L"C:\\out\\line1.pcf");
    const pcfDocument_s moved = pcfReader_c::read(away);
    ASSERT_EQ(moved.records.size(), atOrigin.records.size()) << away;
    int points = 0;
    // The file's compass has Z up: the copy's 2 m up (host Y) and 0.5 m
    // south (host Z) are its Z and minus its Y.
    for (size_t i = 0; i < moved.records.size(); ++i) {
        const pcfRecord_s &r = moved.records[i], &o = atOrigin.records[i];
        ASSERT_EQ(r.points.size(), o.points.size()) << r.keyword;
        for (size_t k = 0; k < r.points.size(); ++k, ++points) {
            EXPECT_NEAR(r.points[k].x, o.points[k].x + 1000.0, 1e-3) << r.keyword << " line " << r.points[k].line;
            EXPECT_NEAR(r.points[k].y, o.points[k].y - 500.0, 1e-3) << r.keyword << " line " << r.points[k].line;
            EXPECT_NEAR(r.points[k].z, o.points[k].z + 2000.0, 1e-3) << r.keyword << " line " << r.points[k].line;
        }
    }
    EXPECT_GE(points, 9) << away;  // two tube pieces, a bend with its corner, the sloped pipe
}

// A branch pipe that penetrates its header, level or sloped (the rebuild
// makes a sloped one over its line as a tube of its own kind): either is
// set on the header and cut at the header's outside, where the set-on tee
// has its branch point, not run on to the header's axis.
TEST_F(pcfRecords, ASlopedPipeIntoAHeaderIsCutAtItsOutsideAsALevelOneIs) {
    for (const bool sloped : {false, true}) {
        SCOPED_TRACE(sloped ? "sloped" : "level");
        TearDown();
        SetUp();
        const int foot = point(0.5, 0, 0);
        lineProperty(line(point(0, 0, 0), point(1, 0, 0)), 1, 0.0889, 0.1);
        pipeOn(0, L"Header1");
        // The branch rises 0.5 m; sloped, it leans 1 in 100.
        const int branch = line(foot, point(sloped ? 0.505 : 0.5, 0.5, 0));
        lineProperty(branch, 2, 0.0603, 0.1);
        if (sloped) {
            auto* pipe = new rtmoFabRoutePenetratingSlopePipeRef_c(
                route(), part(L"Branch1", {}, {{L"IsogenBom", L"PIPE-S40-2"}}), {sgLineHandle(sketch(), branch)});
            pipe->setCompPenetrationPoint(sgPointHandle(sketch(), foot));
            route()->addTube(pipe);
        } else {
            pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
        }
        const std::string bytes = write(L"C:\\out\\line1.pcf");
        const pcfDocument_s doc = pcfReader_c::read(bytes);
        const pcfRecord_s* tee = nullptr;
        for (const pcfRecord_s& r : doc.records)
            if (r.keyword == "TEE-SET-ON") tee = &r;
        ASSERT_NE(tee, nullptr) << bytes;
        ASSERT_EQ(tee->pointsOf("BRANCH1-POINT").size(), 1u) << bytes;
        ASSERT_EQ(tee->pointsOf("CENTRE-POINT").size(), 1u) << bytes;
        const pcfPoint_s &b = *tee->pointsOf("BRANCH1-POINT")[0], &c = *tee->pointsOf("CENTRE-POINT")[0];
        auto apart = [](const pcfPoint_s& u, const pcfPoint_s& v) {
            return std::sqrt((u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y) + (u.z - v.z) * (u.z - v.z));
        };
        // Half the header's 88.9 mm from its axis.
        EXPECT_NEAR(apart(b, c), 44.45, 1e-3) << bytes;
        int cutAtOutside = 0, onAxis = 0;
        for (const pcfRecord_s& r : doc.records) {
            if (r.keyword != "PIPE" || r.value("ITEM-DESCRIPTION").rfind("Pipe " + std::to_string(branch), 0) != 0)
                continue;
            for (const pcfPoint_s* e : r.pointsOf("END-POINT")) {
                cutAtOutside += apart(*e, b) < 1e-3;
                onAxis += apart(*e, c) < 1e-3;
            }
        }
        EXPECT_EQ(cutAtOutside, 1) << bytes;
        EXPECT_EQ(onAxis, 0) << bytes;
    }
}

// A set-on pipe whose header is not found: from the output page the person
// is asked (22732) until they tick the box not to be asked again; written
// from automation nobody is asked. The pipe is left out each time.
TEST_F(pcfRecords, AHeaderNotFoundIsAskedFromThePageUntilNotToBeAskedAgain) {
    mfcutAdvancedMessageBox_c::clearStoredAnswers();
    int tip = point(0.5, 0.5, 0), foot = point(0.5, 0, 0);
    int branch = line(tip, foot);
    lineProperty(branch, 2, 0.0603, 0.1);
    pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
    uiRouteOutputDlg_c page(top());
    auto pageWrite = [&] {
        uiPcfWriter_c writer(source(), &page);
        return writer.problems().size();
    };
    EXPECT_GE(pageWrite(), 1u);
    EXPECT_EQ(logCount("advanced message box 22732 answered"), 1);
    mfcutAdvancedMessageBox_c::queueTick(1);
    pageWrite();
    EXPECT_EQ(logCount("advanced message box 22732 answered"), 2);
    pageWrite();
    EXPECT_EQ(logCount("advanced message box 22732"), 2) << "not asked again";
    mfcutAdvancedMessageBox_c::clearStoredAnswers();
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(logCount("advanced message box 22732"), 2) << "automation asks nobody";
    EXPECT_EQ(bytes.find("PIPE\r\n"), std::string::npos);
    mfcutAdvancedMessageBox_c::clearStoredAnswers();
}

// A pipe set on a tube: the set-on branch stands on the tube's first
// segment, whose diameter gives where the branch meets its surface, and is
// described by that segment, also when the branch sits on a later one.
TEST_F(pcfRecords, APipeSetOnATubeStandsOnItsFirstSegment) {
    int a = point(0, 0, 0), m = point(0.3, 0, 0), b = point(1, 0, 0);
    int tip = point(0.5, 0.5, 0), foot = point(0.5, 0, 0);
    int first = line(a, m), second = line(m, b), branch = line(tip, foot);
    lineProperty(first, 1, 0.0127, 0.1);
    lineProperty(second, 3, 0.0200, 0.1);
    lineProperty(branch, 2, 0.0603, 0.1);
    route()->addTube(new moFabRouteTubeRef_c(route(), part(L"Tube1", {}, {}),
                                             {sgLineHandle(sketch(), first), sgLineHandle(sketch(), second)}));
    pipeOn(branch, L"Branch1")->setPenetrationPointIndex(foot);
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    const size_t tee = bytes.find("TEE-SET-ON\r\n");
    ASSERT_NE(tee, std::string::npos) << bytes;
    // Half of 12.7 mm above the foot, not half of the 20 mm segment it sits on.
    EXPECT_NE(bytes.find("    BRANCH1-POINT   500.0000     0.0000     6.3500    60.3000 \r\n", tee), std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("    ITEM-DESCRIPTION Penetrated pipe " + std::to_string(first) + "\r\n", tee),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("PIPE\r\n    END-POINT   500.0000     0.0000   500.0000    60.3000 \r\n"
                         "    END-POINT   500.0000     0.0000     6.3500    60.3000 \r\n",
                         tee),
              std::string::npos)
        << bytes;
}

// A coupling sub-assembly named by two entries: its members once, placed
// through the sub-assembly's transform, a nested one's through both.
TEST_F(pcfRecords, SubAssemblyMembersAreWrittenOnceInPlace) {
    header({});
    auto* kit = new moComponent_c(L"Kit1", L"Kit1.qmlasm");
    auto* kitModel = new moModel_c(moModel_c::kindAssembly);
    kit->setModel(kitModel);
    kit->setTransform(mgXform_c::translation(mgVector_c(0.5, 0, 0)));
    routeAssembly()->addComponent(kit);
    auto* member = new moComponent_c(L"Flange9", L"Flange9.qmlprt");
    auto* fm = new moModel_c(moModel_c::kindPart);
    fm->addConnectionPoint(
        new moConnectionPoint_c(L"CPoint1", mgPoint_c(0.1, 0, 0), mgUnitVector_c(1, 0, 0), 0.0889, 2));
    fm->setCustomProperty(L"IsogenBom", L"F9");
    member->setModel(fm);
    kitModel->addComponent(member);
    // A kit inside the kit, 0.1 m over: its flange moves with both.
    auto* inner = new moComponent_c(L"Kit2", L"Kit2.qmlasm");
    auto* innerModel = new moModel_c(moModel_c::kindAssembly);
    inner->setModel(innerModel);
    inner->setTransform(mgXform_c::translation(mgVector_c(0, 0.1, 0)));
    kitModel->addComponent(inner);
    auto* deep = new moComponent_c(L"Flange8", L"Flange8.qmlprt");
    auto* dm = new moModel_c(moModel_c::kindPart);
    dm->addConnectionPoint(
        new moConnectionPoint_c(L"CPoint1", mgPoint_c(0.1, 0, 0), mgUnitVector_c(1, 0, 0), 0.0889, 2));
    dm->setCustomProperty(L"IsogenBom", L"F8");
    deep->setModel(dm);
    innerModel->addComponent(deep);
    fitting(kit);
    fitting(kit);
    std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(countOf(bytes, "FLANGE\r\n"), 2) << bytes;
    EXPECT_NE(bytes.find("FLANGE\r\n    END-POINT   600.0000    -2.0000   100.0000    88.9000 \r\n"
                         "    END-POINT   600.0000     0.0000   100.0000    88.9000 \r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("FLANGE\r\n    END-POINT   600.0000    -2.0000     0.0000    88.9000 \r\n"
                         "    END-POINT   600.0000     0.0000     0.0000    88.9000 \r\n"),
              std::string::npos)
        << bytes;
}

// The output page's road: no route, no file and a message; an unsaved
// document, message and nothing written; otherwise the file in a folder
// named after the document, listed on the page.
TEST_F(pcfRecords, OutputPageWritesBesideItsDocument) {
    lRoute();
    uiRouteOutputDlg_c page(top());
    uiRouteFab_c noRoute(nullptr, top());
    EXPECT_EQ(noRoute.createPipeOutputsFromDlg(&page), 0);
    EXPECT_EQ(logCount("message box 20418 "), 1);
    EXPECT_TRUE(page.getFileList().empty());

    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(doc.createPipeOutputsFromDlg(&page), 1);
    ASSERT_EQ(page.getFileList().size(), 1u);
    EXPECT_EQ(page.getFileList().front().str(), L"C:\\plant\\top\\route1.pcf");
    std::string bytes;
    ASSERT_TRUE(readFileBytes(page.getFileList().front().str(), bytes));
    EXPECT_NE(bytes.find("ELBOW\r\n"), std::string::npos);
    // Without problems, no problem dialog.
    EXPECT_EQ(logCount("text dialog "), 0);

    // An unresolved part: the dialog at once, and at the end once more with
    // every problem; automation shows none.
    routeAssembly()->findComponentByName(L"FlangeA")->setModel(nullptr);
    EXPECT_EQ(doc.createPipeOutputsFromDlg(&page), 1);
    EXPECT_EQ(logCount("text dialog Piping Component File Problems: 1 lines"), 2);
    EXPECT_EQ(logCount("text dialog control 3001 hidden"), 2);
    write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(logCount("text dialog "), 4);  // the two dialogs and their hidden controls

    const CString path = top()->GetPathName();
    top()->SetPathName(L"");
    uiRouteOutputDlg_c unsaved(top());
    EXPECT_EQ(doc.createPipeOutputsFromDlg(&unsaved), 0);
    EXPECT_EQ(logCount("message box 20313 "), 1);
    EXPECT_TRUE(unsaved.getFileList().empty());
    top()->SetPathName(path);

    // The document's folder cannot be made (a file stands there): the page
    // says so with the folder (17377) and writes nothing.
    writeFile(L"C:\\plant\\blocked", "x");
    top()->SetPathName(L"C:\\plant\\blocked.qmlasm");
    uiRouteOutputDlg_c blocked(top());
    doc.createPipeOutputsFromDlg(&blocked);
    EXPECT_EQ(logCount("message box 17377 style 0x30"), 1);
    EXPECT_TRUE(blocked.getFileList().empty());
    top()->SetPathName(path);

    // A fitting of the assembly above that this document cannot read (the
    // route assembly opened on its own): refused, naming it, nothing listed.
    route()->addParentFittingRef(L"FlangeB", 0, 0);
    uiRouteOutputDlg_c alone(top());
    EXPECT_EQ(doc.createPipeOutputsFromDlg(&alone), 0);
    EXPECT_EQ(logCount("message box 20438 style 0x30"), 1);
    EXPECT_NE(hostLog_c::get().text().find("fittings that cannot be read here (FlangeB)"), std::string::npos);
    EXPECT_TRUE(alone.getFileList().empty());
    route()->takeParentFittingRefs();

    // A bend of the route that no elbow fits, as the rebuild reports it:
    // the file would join two pipes there with nothing between them. It is
    // refused on the page and for automation (status 5), naming how many,
    // and the file written before keeps its bytes.
    long status = -1;
    ASSERT_EQ(doc.doCreatePipeOutputs(L"C:\\out\\line1.pcf", L"Millimeters", &status), 1);
    ASSERT_EQ(status, 0);
    std::string before, after;
    ASSERT_TRUE(readFileBytes(L"C:\\out\\route1.pcf", before));
    ASSERT_NE(before.find("ELBOW\r\n"), std::string::npos);
    using namespace Quellmarin::Routing::Errors;
    baseRouteErrorManager hosts(route());
    auto* errors = new rtErrorManager(&hosts, top());
    route()->Register(errors);
    // A leg too short for its pipe is the same error kept by its segment:
    // the file leaves the leg out, and is written.
    errors->addSegmentDeleteElbowError(3, mgPoint_c(0, 0, 0));
    ASSERT_EQ(errors->getErrorCount(), 1);
    EXPECT_EQ(doc.doCreatePipeOutputs(L"C:\\out\\line1.pcf", L"Millimeters", &status), 1);
    EXPECT_EQ(status, 0);
    errors->addDeleteElbowError(4, mgPoint_c(0, 0, 1));
    errors->addDeleteElbowError(5, mgPoint_c(1, 0, 1));
    uiRouteOutputDlg_c bent(top());
    EXPECT_EQ(doc.createPipeOutputsFromDlg(&bent), 0);
    EXPECT_EQ(logCount("message box 20452 style 0x30 answered 1: The piping component file is not written: no elbow "
                       "of the route library fits 2 of the route's bends"),
              1);
    EXPECT_TRUE(bent.getFileList().empty());
    EXPECT_EQ(doc.doCreatePipeOutputs(L"C:\\out\\line1.pcf", L"Millimeters", &status), 0);
    EXPECT_EQ(status, 5);
    ASSERT_TRUE(readFileBytes(L"C:\\out\\route1.pcf", after));
    EXPECT_EQ(after, before);
    // The bends given elbows, the next rebuild reports none: written again.
    errors->removePointErrors(4);
    errors->removePointErrors(5);
    EXPECT_EQ(doc.doCreatePipeOutputs(L"C:\\out\\line1.pcf", L"Millimeters", &status), 1);
    EXPECT_EQ(status, 0);
}

// FLAT-DIRECTION: a fitting whose turn about its run is held by its part's
// rotation reference names where that reference points once the part is
// placed; one held along no axis is left out and named in the report, one
// free to turn has no line.
TEST_F(pcfRecords, FlatDirectionIsTheRotationReferenceAsPlaced) {
    const mgXform_c turnedAboutX = mgXform_c::rotation(mgVector_c(1, 0, 0), 1.5707963267948966);
    struct case_s {
        const char* name;
        const wchar_t* skey;
        mgVector_c reference;  // in the part; zero: none
        mgXform_c placement;
        const char* line;  // the FLAT-DIRECTION line, or null for none
        bool problem;
    };
    const case_s cases[] = {
        {"valve stem up", L"VTFL", {0, 1, 0}, {}, "    FLAT-DIRECTION UP\r\n", false},
        {"valve stem down", L"VTFL", {0, -0.2, 0}, {}, "    FLAT-DIRECTION DOWN\r\n", false},
        {"east", L"VTFL", {1, 0, 0}, {}, "    FLAT-DIRECTION EAST\r\n", false},
        {"west", L"VTFL", {-1, 0, 0}, {}, "    FLAT-DIRECTION WEST\r\n", false},
        {"south", L"VTFL", {0, 0, 1}, {}, "    FLAT-DIRECTION SOUTH\r\n", false},
        {"north", L"VTFL", {0, 0, -1}, {}, "    FLAT-DIRECTION NORTH\r\n", false},
        // The part's up turned a quarter about the run (x) points along +z.
        {"placed turned", L"VTFL", {0, 1, 0}, turnedAboutX, "    FLAT-DIRECTION SOUTH\r\n", false},
        {"eccentric reducer flat side down", L"REBW", {0, -1, 0}, {}, "    FLAT-DIRECTION DOWN\r\n", false},
        {"along no axis", L"VTFL", {0, 1, 1}, {}, nullptr, true},
        {"free to turn", L"VTFL", {0, 0, 0}, {}, nullptr, false},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        header({0.45, 0.55});
        moComponent_c* comp = part(L"Valve1", {{{0.45, 0, 0}, {-1, 0, 0}}, {{0.55, 0, 0}, {1, 0, 0}}},
                                   {{L"IsogenSkey", c.skey}, {L"IsogenBom", L"V"}});
        moModel_c* model = comp->getModel(0);
        model->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0.5, 0, 0)));
        if (c.reference.length() > 0.0)
            model->addRefAxis(
                new moRefAxis_c(L"rotation reference", mgPoint_c(0.5, 0, 0), mgPoint_c(0.5, 0, 0) + c.reference));
        // The placement turns the part about its route point.
        comp->setTransform(mgXform_c::translation(mgVector_c(-0.5, 0, 0)) * c.placement *
                           mgXform_c::translation(mgVector_c(0.5, 0, 0)));
        route()->addFitting(new moFabRouteInLineFittingRef_c(route(), comp));
        long status = -1;
        uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
        ASSERT_EQ(writer.fileNames().size(), 1u);
        std::string bytes;
        readFileBytes(writer.fileNames().front().str(), bytes);
        EXPECT_EQ(countOf(bytes, "FLAT-DIRECTION"), c.line ? 1 : 0) << bytes;
        // Before the attribute tail of the record.
        if (c.line) { EXPECT_NE(bytes.find(std::string(c.line) + "    SKEY "), std::string::npos) << bytes; }
        bool named = false;
        for (const CString& p : writer.problems())
            named = named || (p.Find(L"Valve1") >= 0 && p.Find(L"flat direction") >= 0);
        EXPECT_EQ(named, c.problem);
    }
}

// INSULATION-SPEC: a pipe on a segment with an insulated covering names the
// insulation after its record and material; a bare one and one under a
// covering without an insulation code do not.
TEST_F(pcfRecords, InsulatedPipeNamesItsInsulationCode) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0), d = point(3, 0, 0);
    int bare = line(a, b), insulated = line(b, c), sleeved = line(c, d);
    lineProperty(bare, 1, 0.0889, 0.1);
    moCoveringData_s foam;
    foam.name = L"Flexible elastomeric foam insulation EN 14304 9 mm";
    foam.insulationSpec = L"EF09";
    lineProperty(insulated, 2, 0.0889, 0.1)->addCovering(foam);
    moCoveringData_s sleeve;
    sleeve.name = L"Sleeve";
    lineProperty(sleeved, 3, 0.0889, 0.1)->addCovering(sleeve);
    for (auto [idx, name] : {std::pair{bare, L"Pipe1"}, std::pair{insulated, L"Pipe2"}, std::pair{sleeved, L"Pipe3"}})
        pipeOn(idx, name);
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(countOf(bytes, "INSULATION-SPEC"), 1) << bytes;
    const size_t spec = bytes.find("    INSULATION-SPEC EF09\r\n");
    ASSERT_NE(spec, std::string::npos) << bytes;
    // It closes the second pipe's record: after its description, before the
    // third PIPE.
    EXPECT_LT(bytes.find("ITEM-DESCRIPTION Pipe " + std::to_string(sgLineHandle(sketch(), insulated).getId())), spec);
    EXPECT_GT(bytes.find("PIPE\r\n", spec), spec);
}

// With relative co-ordinates the file starts at the route's start: the
// start of the last tube that has segments, else (no tubes, no pipes) the
// first connection point of the first fitting in the file's spool order.
TEST_F(pcfRecords, TheRouteStartIsTheLastTubeElseTheFirstFittingOfTheFirstSpool) {
    struct case_s {
        const char* name;
        std::function<void()> build;
        std::vector<std::string> lines;  // point lines the file holds
    };
    const props_t flange = {{L"IsogenSkey", L"FLWN"}, {L"IsogenBom", L"FLWN-3"}};
    const case_s cases[] = {
        {"tubes",
         [&] {
             const int a = point(0, 0, 0), b = point(0.4, 0, 0), c = point(0.6, 0, 0), d = point(1, 0, 0);
             const int first = line(a, b), second = line(c, d);
             lineProperty(first, 1, 0.0127, 0.1);
             lineProperty(second, 2, 0.0127, 0.1);
             // A fitting at the origin does not decide while the route has tubes.
             fitting(part(L"FlangeA", {{{0, 0, 0}, {-1, 0, 0}}}, flange));
             route()->addTube(
                 new moFabRouteTubeRef_c(route(), part(L"Tube1", {}, {}), {sgLineHandle(sketch(), first)}));
             route()->addTube(
                 new moFabRouteTubeRef_c(route(), part(L"Tube2", {}, {}), {sgLineHandle(sketch(), second)}));
             route()->addTube(new moFabRouteTubeRef_c(route(), part(L"Tube3", {}, {})));
         },
         {"PIPE\r\n    END-POINT  -600.0000     0.0000     0.0000    12.7000 \r\n"
          "    END-POINT  -200.0000     0.0000     0.0000    12.7000 \r\n",
          "PIPE\r\n    END-POINT     0.0000     0.0000     0.0000    12.7000 \r\n"}},
        {"fittings in spool order",
         [&] {
             // The route reaches spool S-1 first; its first fitting has no
             // connection point, so its second one decides, not the fitting
             // of S-2 between them.
             header({});
             moComponent_c* bare = part(L"Support1", {}, {{L"IsogenSkey", L"FLWN"}});
             moComponent_c* other = part(L"FlangeB", {{{0.7, 0, 0}, {1, 0, 0}}}, flange);
             moComponent_c* second = part(L"FlangeC", {{{0.3, 0, 0}, {-1, 0, 0}}}, flange);
             bare->setSpoolReference(L"S-1");
             other->setSpoolReference(L"S-2");
             second->setSpoolReference(L"s-1");
             fitting(bare);
             fitting(other);
             fitting(second);
         },
         {"    END-POINT     0.0000     0.0000     0.0000    88.9000 \r\n",
          "    END-POINT   400.0000     0.0000     0.0000    88.9000 \r\n"}},
        {"no tube, pipe or fitting port: the origin",
         [&] {
             // A coupling is no fitting of the route: its ports do not
             // decide, and neither does a fitting without ports.
             header({});
             fitting(part(L"Support1", {}, {{L"IsogenSkey", L"FLWN"}}));
             const int s = point(0.5, 0, 0);
             moComponent_c* valve = part(L"Valve9", {{{-0.05, 0, 0}, {-1, 0, 0}}, {{0.05, 0, 0}, {1, 0, 0}}},
                                         {{L"IsogenSkey", L"VTFL"}, {L"IsogenBom", L"V9"}});
             valve->setTransform(mgXform_c::translation(mgVector_c(0.5, 0, 0)));
             route()->addStockLengthPoint(new sgPointHandle(sketch(), s));
             route()->getPropertySketchMap()->registerCoupling(s, valve);
         },
         {"VALVE\r\n    END-POINT   450.0000     0.0000     0.0000    88.9000 \r\n"
          "    END-POINT   550.0000     0.0000     0.0000    88.9000 \r\n"}},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        uiEnvironment_c::get()->setInt(197, 2);
        c.build();
        const std::string bytes = write(L"C:\\out\\line1.pcf");
        for (const std::string& l : c.lines) EXPECT_NE(bytes.find(l), std::string::npos) << l << "\n" << bytes;
    }
}

// A bend's angle, in hundredths of a degree, has five decimals and no
// digit before its point below 1; rounding decides which side of 1 it is.
TEST_F(pcfRecords, ABendsAngleTextBelowOneHasNoLeadingZero) {
    const struct {
        double hundredths;
        const char* text;
    } cases[] = {{0.5, ".50000"}, {0.05, ".05000"}, {0.999996, "1.00000"}, {12.5, "12.50000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        // A tube of a line and an arc of radius 0.1 turning by the angle.
        const double phi = c.hundredths / 100.0 * M_PI / 180.0;
        const int a = point(0, 0, 0), b = point(0.5, 0, 0);
        const int e = point(0.5 + 0.1 * std::sin(phi), 0.1 - 0.1 * std::cos(phi), 0);
        const int l = line(a, b), bend = arc(b, e, mgPoint_c(0.5, 0.1, 0));
        lineProperty(l, 1, 0.0127, 0.1);
        auto* p = new moBaseRouteProperty_c();
        p->setValue(moBaseRouteProperty_c::valDiameter, 0.0127);
        route()->getPropertySketchMap()->setProperty(sgEntHandle::typeArc, bend, p);
        route()->addTube(new moFabRouteTubeRef_c(route(), part(L"Tube1", {}, {{L"IsogenBom", L"TUBE-12.7"}}),
                                                 {sgLineHandle(sketch(), l), sgArcHandle(sketch(), bend)}));
        const std::string bytes = write(L"C:\\out\\line1.pcf");
        EXPECT_NE(bytes.find("    SKEY PB0D\r\n    ANGLE " + std::string(c.text) + "\r\n"), std::string::npos) << bytes;
    }
}

// A coupling whose turn is held names its flat side as a fitting does:
// the reference axis as the coupling is placed. A valve whose port sits on
// a vertex rather than a sketch point has no flat side to name; a valve in
// a second, turned copy of a kit names the side as that copy turns it.
TEST_F(pcfRecords, ACouplingNamesItsFlatSide) {
    struct case_s {
        const char* name;
        mgVector_c reference;  // zero: none
        bool onSketchPoint;
        bool turnedKit;
        std::vector<const char*> lines;  // in this order, and no other flat side
    } const cases[] = {
        {"stem up", {0, 1, 0}, true, false, {"    FLAT-DIRECTION UP\r\n    SKEY VTFL\r\n"}},
        {"stem along the run", {1, 0, 0}, true, false, {"    FLAT-DIRECTION EAST\r\n    SKEY VTFL\r\n"}},
        {"free to turn", {0, 0, 0}, true, false, {}},
        {"port on a vertex", {0, 1, 0}, false, false, {}},
        {"turned kit",
         {0, 1, 0},
         true,
         true,
         {"    END-POINT   450.0000     0.0000     0.0000    88.9000 \r\n", "    FLAT-DIRECTION UP\r\n",
          "    END-POINT  1950.0000     0.0000     0.0000    88.9000 \r\n", "    FLAT-DIRECTION SOUTH\r\n"}},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        header({});
        const auto valveModel = [&](moModel_c* m) {
            m->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0)));
            if (c.reference.length() > 0.0)
                m->addRefAxis(
                    new moRefAxis_c(L"Rotation Reference", mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 0) + c.reference));
            m->getConnectionPoints().front()->setOnSketchPoint(c.onSketchPoint);
        };
        if (!c.turnedKit) {
            const int s = point(0.5, 0, 0);
            moComponent_c* valve = part(L"Valve9", {{{-0.05, 0, 0}, {-1, 0, 0}}, {{0.05, 0, 0}, {1, 0, 0}}},
                                        {{L"IsogenSkey", L"VTFL"}, {L"IsogenBom", L"V9"}});
            valveModel(valve->getModel(0));
            valve->setTransform(mgXform_c::translation(mgVector_c(0.5, 0, 0)));
            route()->addStockLengthPoint(new sgPointHandle(sketch(), s));
            route()->getPropertySketchMap()->registerCoupling(s, valve);
        } else {
            // One kit model placed twice: the second copy turned a quarter
            // about the run, which turns the stem from up to south.
            auto* kitModel = new moModel_c(moModel_c::kindAssembly);
            auto* valve = new moComponent_c(L"Valve9", L"Valve9.qmlprt");
            auto* m = new moModel_c(moModel_c::kindPart);
            m->addConnectionPoint(
                new moConnectionPoint_c(L"CPoint1", mgPoint_c(-0.05, 0, 0), mgUnitVector_c(-1, 0, 0), 0.0889, 2));
            m->addConnectionPoint(
                new moConnectionPoint_c(L"CPoint2", mgPoint_c(0.05, 0, 0), mgUnitVector_c(1, 0, 0), 0.0889, 2));
            m->setCustomProperty(L"IsogenSkey", L"VTFL");
            m->setCustomProperty(L"IsogenBom", L"V9");
            valveModel(m);
            valve->setModel(m);
            kitModel->addComponent(valve);
            auto* kit = new moComponent_c(L"Kit1", L"Kit1.qmlasm");
            kit->setModel(kitModel);
            kit->setTransform(mgXform_c::translation(mgVector_c(0.5, 0, 0)));
            routeAssembly()->addComponent(kit);
            auto* copy = new moComponent_c(L"Kit1-2", L"Kit1.qmlasm");
            copy->setOwnsModel(false);
            copy->setModel(kitModel);
            copy->setTransform(mgXform_c::rotation(mgVector_c(1, 0, 0), M_PI / 2) *
                               mgXform_c::translation(mgVector_c(2, 0, 0)));
            routeAssembly()->addComponent(copy);
            fitting(kit);
            fitting(copy);
        }
        const std::string bytes = write(L"C:\\out\\line1.pcf");
        ASSERT_NE(bytes.find("VALVE\r\n"), std::string::npos) << bytes;
        EXPECT_EQ(countOf(bytes, "FLAT-DIRECTION"),
                  std::count_if(c.lines.begin(), c.lines.end(),
                                [](const char* l) { return std::strstr(l, "FLAT-DIRECTION") != nullptr; }))
            << bytes;
        size_t at = 0;
        for (const char* l : c.lines) {
            at = bytes.find(l, at);
            ASSERT_NE(at, std::string::npos) << l << "\n" << bytes;
        }
    }
}

// The members of a coupling sub-assembly are placed by their first
// connection point's sketch point: at a member whose first point is on a
// vertex, or is one its part does not hold, the walk ends, and the members
// after it are not written.
TEST_F(pcfRecords, TheMemberWalkEndsAtAMemberWithoutItsSketchPoint) {
    enum second_e { onSketchPoint, onVertex, fromElsewhere };
    struct case_s {
        const char* name;
        second_e second;
        bool restWritten;
    } const cases[] = {
        {"every member on a sketch point", onSketchPoint, true},
        {"the second member's point on a vertex", onVertex, false},
        {"the second member's point held by another model", fromElsewhere, false},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        header({});
        auto* kit = new moComponent_c(L"Kit1", L"Kit1.qmlasm");
        auto* kitModel = new moModel_c(moModel_c::kindAssembly);
        kit->setModel(kitModel);
        routeAssembly()->addComponent(kit);
        moModel_c elsewhere(moModel_c::kindPart);
        for (const wchar_t* name : {L"Flange1", L"Flange2", L"Flange3"}) {
            auto* member = new moComponent_c(name, std::wstring(name) + L".qmlprt");
            auto* m = new moModel_c(moModel_c::kindPart);
            m->addConnectionPoint(
                new moConnectionPoint_c(L"CPoint1", mgPoint_c(0.1, 0, 0), mgUnitVector_c(1, 0, 0), 0.0889, 2));
            m->setCustomProperty(L"IsogenBom", std::wstring(L"BOM-") + name);
            member->setModel(m);
            kitModel->addComponent(member);
        }
        moModel_c* second = kitModel->getComponents()[1]->getModel(0);
        if (c.second == onVertex) second->getConnectionPoints().front()->setOnSketchPoint(false);
        if (c.second == fromElsewhere) second->getConnectionPoints().front()->setModel(&elsewhere);
        fitting(kit);
        const std::string bytes = write(L"C:\\out\\line1.pcf");
        second->getConnectionPoints().front()->setModel(second);
        EXPECT_NE(bytes.find("ITEM-CODE BOM-Flange1\r\n"), std::string::npos) << bytes;
        for (const char* rest : {"BOM-Flange2", "BOM-Flange3"})
            EXPECT_EQ(bytes.find(rest) != std::string::npos, c.restWritten) << rest << "\n" << bytes;
    }
}

// Without an SKEY property the key is read from the part file's name, in a
// fixed order of names; the report says it was, and names a part whose file
// name gives none.
TEST_F(pcfRecords, AnSkeyMissingIsTakenFromTheFileName) {
    struct case_s {
        const wchar_t* part;
        const char* skey;  // null: no SKEY line
        bool fromName;
    } const cases[] = {
        {L"Socket Weld Flange 3in", "FLSW", true},  {L"Slip On Weld Flange 3in", "FLSO", true},
        {L"WELDING NECK FLANGE 3in", "FLWN", true}, {L"Elbow 90 LR", "ELBW", true},
        {L"Tee Reducer 3x2", "TEBW", true},  // tee comes before reducer
        {L"Concentric Reducer", "RCBW", true},      {L"Ball Valve", nullptr, true},
        {L"Keyed Flange", "FLRF", false},
    };
    std::vector<int> ends;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double x = 10.0 * static_cast<double>(i);
        lineProperty(line(point(x, 0, 0), point(x + 1, 0, 0)), static_cast<unsigned>(i + 1), 0.0889, 0.1);
        props_t props;
        if (!cases[i].fromName) props.push_back({L"IsogenSkey", L"FLRF"});
        fitting(part(cases[i].part, {{{x, 0, 0}, {-1, 0, 0}}}, props));
    }
    long status = -1;
    uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
    ASSERT_EQ(writer.fileNames().size(), 1u);
    std::string bytes;
    readFileBytes(writer.fileNames().front().str(), bytes);
    auto reported = [&](const std::wstring& text) {
        return std::count(writer.problems().begin(), writer.problems().end(), CString(text));
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(toUtf8(c.part));
        const std::string record = "    CATEGORY FABRICATION\r\n    ITEM-DESCRIPTION " + toUtf8(c.part) + "\r\n";
        EXPECT_NE(bytes.find(c.skey ? "    SKEY " + std::string(c.skey) + "\r\n" + record : "\r\n" + record),
                  std::string::npos)
            << bytes;
        const std::wstring path = L"C:\\plant\\" + std::wstring(c.part) + L".qmlprt";
        EXPECT_EQ(reported(L"The SKEY of " + path + L" was taken from its file name."), c.fromName ? 1 : 0);
        EXPECT_EQ(reported(L"No SKEY for " + path + L"."), c.skey ? 0 : 1);
    }
}

// The output page's choices: without materials the file has no MATERIALS
// section; without the configuration-name fall-back a part with no item code
// is named in the report and left out of the list, and one with a code but
// no description is listed with its code as description, and named.
TEST_F(pcfRecords, ThePagesMaterialChoices) {
    struct case_s {
        const char* name;
        int materials, fallback;
        std::vector<std::string> present, absent;
        std::vector<std::wstring> problems;
    };
    const case_s cases[] = {
        {"no materials", 0, 0, {}, {"MATERIALS", "\n    DESCRIPTION"}, {}},
        {"materials without fall-back",
         1,
         0,
         {"\r\nMATERIALS\r\nITEM-CODE ABC\r\n    DESCRIPTION FLANGE, ABC\r\n"},
         {"ITEM-CODE \r\n"},
         {L"No item code for FlangeA: it is left out of the materials.", L"No description for FlangeB."}},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        header({});
        fitting(part(L"FlangeA", {{{0, 0, 0}, {-1, 0, 0}}}, {{L"IsogenSkey", L"FLWN"}}));
        fitting(part(L"FlangeB", {{{1, 0, 0}, {1, 0, 0}}}, {{L"IsogenSkey", L"FLWN"}, {L"IsogenBom", L"ABC"}}));
        uiRouteOutputDlg_c page(top());
        page.setPipeOutputSettings(c.materials, c.fallback, 0);
        uiPcfWriter_c writer(source(), &page);
        ASSERT_EQ(writer.fileNames().size(), 1u);
        std::string bytes;
        readFileBytes(writer.fileNames().front().str(), bytes);
        for (const std::string& s : c.present) EXPECT_NE(bytes.find(s), std::string::npos) << s << "\n" << bytes;
        for (const std::string& s : c.absent) EXPECT_EQ(bytes.find(s), std::string::npos) << s << "\n" << bytes;
        std::vector<std::wstring> problems;
        for (const CString& p : writer.problems()) problems.push_back(p.str());
        EXPECT_EQ(problems, c.problems);
    }
}

// A coupling without a model is named in the report, and the note that
// components without a model were left out comes once per run.
TEST_F(pcfRecords, CouplingsWithoutAModelAreReportedWithOneNote) {
    header({});
    for (double x : {0.3, 0.6}) {
        const int s = point(x, 0, 0);
        auto* coupling = new moComponent_c(x < 0.5 ? L"Coupling1" : L"Coupling2", L"Coupling.qmlprt");
        routeAssembly()->addComponent(coupling);
        route()->addStockLengthPoint(new sgPointHandle(sketch(), s));
        route()->getPropertySketchMap()->registerCoupling(s, coupling);
    }
    long status = -1;
    uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
    EXPECT_EQ(writer.problems(),
              (std::vector<CString>{L"No description for Coupling1.", L"No description for Coupling2."}));
    EXPECT_EQ(writer.problemNotes(), std::vector<CString>{L"Components without a model were left out."});
}

// A tube line ends where the tube does: at the connection point of the
// fitting whose route point is the line's end, not at the line's end.
TEST_F(pcfRecords, ATubeLineRunsUpToTheFittingsAtItsEnds) {
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(1.5, 0, 0);
    const int l = line(a, b), free = line(b, c);
    lineProperty(l, 1, 0.0127, 0.1);
    lineProperty(free, 1, 0.0127, 0.1);
    // A connector whose face is the line's start and whose port, where the
    // tube goes in, lies 20 mm along the line.
    moComponent_c* connector = part(L"Connector1", {{{0.02, 0, 0}, {1, 0, 0}}}, {{L"IsogenSkey", L"FLSW"}});
    connector->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0)));
    fitting(connector)->setHandle(new sgPointHandle(sketch(), a));
    route()->addTube(new moFabRouteTubeRef_c(route(), part(L"Tube1", {}, {}),
                                             {sgLineHandle(sketch(), l), sgLineHandle(sketch(), free)}));
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_NE(bytes.find("PIPE\r\n    END-POINT    20.0000     0.0000     0.0000    12.7000 \r\n"
                         "    END-POINT  1000.0000     0.0000     0.0000    12.7000 \r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("PIPE\r\n    END-POINT  1000.0000     0.0000     0.0000    12.7000 \r\n"
                         "    END-POINT  1500.0000     0.0000     0.0000    12.7000 \r\n"),
              std::string::npos)
        << bytes;
}
