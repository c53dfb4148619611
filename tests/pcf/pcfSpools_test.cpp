// The piping component file of a route grouped into spools: spool by spool
// in the order the route reaches them, each named once after its first
// record, its parts written as erection work and its own welds after it.
#include "model/moCompRefAxis.h"
#include "model/moRefAxis.h"
#include "pcfFixture.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string golden(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::path(QML_SOURCE_DIR) / "tests" / "pcf" / "golden" / (name + ".pcf");
    if (std::getenv("QML_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << bytes;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class pcfSpools : public pcfWriter {
protected:
    moComponent_c* named(const wchar_t* name) {
        for (moComponent_c* c : routeAssembly()->getComponents())
            if (c->name() == name) return c;
        return nullptr;
    }
    void file(std::initializer_list<const wchar_t*> names, const wchar_t* spool) {
        for (auto* n : names) named(n)->setSpoolReference(spool);
    }
    // A weld gap at each flange, on the route lines of the spools given.
    void welds(const wchar_t* first, const wchar_t* second) {
        moPropertySketchMap_c* map = route()->getPropertySketchMap();
        const wchar_t* spools[] = {first, second};
        for (int l = 0; l < 2; ++l) {
            sgLineHandle h(sketch(), l);
            map->getProperty(&h)->setSpoolName(spools[l]);
            const sgPointHandle end = l == 0 ? h.getStartPointHandle() : h.getEndPointHandle();
            auto* flange = static_cast<moFabRouteFittingRef_c*>(route()->getSkConArray().GetAt(l == 0 ? 0 : 2));
            flange->setHandle(new sgPointHandle(end));
            moWeldGap_s g;
            g.lineIndex = l;
            g.pointIndex = end.getIndex();
            g.gap = 0.003;
            route()->getWeldGapMgr().addWeldGap(g);
        }
    }
};

TEST_F(pcfSpools, SpoolBySpoolWithTheirIdentifiersAndWelds) {
    lRoute();
    // The second spool's elbow comes before the first spool's pipe in the
    // route's list: each spool is still written whole.
    file({L"FlangeA", L"Pipe1"}, L"P-101-1");
    file({L"Elbow1", L"FlangeB", L"Pipe2"}, L"P-101-2");
    welds(L"P-101-1", L"p-101-2");
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(bytes, golden("spools", bytes));
}

TEST_F(pcfSpools, PartsOfNoSpoolAreOneGroupWithoutIdentifier) {
    lRoute();
    file({L"Elbow1"}, L"S-1");
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(bytes, golden("spoolsPartly", bytes));
}

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(pcfSpools, EachWeldOnceWithTheSpoolOfItsFitting) {
    lRoute();
    // Two spools and a part of none: three passes. The weld gaps' lines
    // belong to no spool of their own; each weld goes with the flange it
    // joins.
    file({L"FlangeA", L"Pipe1"}, L"P-101-1");
    file({L"FlangeB", L"Pipe2"}, L"P-101-2");
    welds(L"", L"");
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(countOf(bytes, "\r\nWELD\r\n"), 2) << bytes;
    const size_t second = bytes.find("SPOOL-IDENTIFIER P-101-2");
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(bytes.find("WELD\r\n    END-POINT     0.0000"), second);
    EXPECT_GT(bytes.find("WELD\r\n    END-POINT  1000.0000"), second);
}

// A coupling at a stock-length point belongs to the route, not to a spool:
// with two spools and a part of none it is written once, not in each pass.
TEST_F(pcfSpools, ACouplingIsWrittenOnceWhateverTheSpools) {
    lRoute();
    file({L"FlangeA", L"Pipe1"}, L"P-101-1");
    file({L"FlangeB", L"Pipe2"}, L"P-101-2");
    const int s = point(0.5, 0, 0);
    moComponent_c* coupling = part(L"Coupling1", {{{0, 0, 0}, {0, 0, -1}}, {{0, 0, 0.016}, {0, 0, 1}}},
                                   {{L"IsogenSkey", L"COSW"}, {L"IsogenBom", L"CPLG-3"}});
    coupling->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0.008)));
    coupling->setTransform(
        mgXform_c::frame(mgPoint_c(0.5, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(1, 0, 0)));
    route()->addStockLengthPoint(new sgPointHandle(sketch(), s));
    route()->getPropertySketchMap()->registerCoupling(s, coupling);
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(countOf(bytes, "\r\nCOUPLING\r\n"), 1) << bytes;
    EXPECT_EQ(countOf(bytes, "ITEM-CODE CPLG-3\r\n"), 2) << "its record and its one materials entry";
}

TEST_F(pcfSpools, AWeldStartsAtTheJointAndSpansTheGap) {
    // A welding neck flange whose route point is the line's start and
    // whose port, where the pipe is welded on, lies 68 mm along the line.
    const int a = point(0, 0, 0), b = point(1, 0, 0);
    const int l = line(a, b);
    lineProperty(l, 1, 0.0889, 0.1);
    moComponent_c* neck = part(L"FlangeT", {{{0.068, 0, 0}, {1, 0, 0}}}, {{L"IsogenSkey", L"FLWN"}});
    neck->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0)));
    fitting(neck)->setHandle(new sgPointHandle(sketch(), a));
    route()->getWeldGapMgr().addWeldGap({l, a, 0.0, 0.003, 1});
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_NE(bytes.find("WELD\r\n"
                         "    END-POINT    68.0000     0.0000     0.0000    88.9000 \r\n"
                         "    END-POINT    71.0000     0.0000     0.0000    88.9000 \r\n"),
              std::string::npos)
        << bytes;
}

TEST_F(pcfSpools, ASupportOutsideTheRouteIsWrittenWhereItsAxisStarts) {
    // A hanger of the top assembly, its rod axis brought into the route
    // sketch: a SUPPORT record at the axis's start (on the pipe), with the
    // hanger's own lines. The route's own parts and plain external lines
    // write none.
    lRoute();
    auto* hanger = new moComponent_c(L"Hanger1", L"hanger.qmlprt");
    auto* model = new moModel_c(moModel_c::kindPart);
    model->setPathName(L"C:\\plant\\hanger.qmlprt");
    model->setCustomProperty(L"IsogenSkey", L"HANG");
    model->setCustomProperty(L"IsogenBom", L"HGR-CLV-T1-3");
    auto* rod = new moRefAxis_c(L"Rod Axis", mgPoint_c(0, 0, 0), mgPoint_c(0, 0.2, 0));
    model->addRefAxis(rod);
    hanger->setModel(model);
    hanger->setTransform(mgXform_c::translation(mgVector_c(0.5, 0, 0)));
    top()->getModel()->addComponent(hanger);
    moCompRefAxis_c axis(L"Rod Axis", mgPoint_c(0.5, 0, 0), mgPoint_c(0.5, 0.2, 0), hanger);
    axis.setRefGeom(rod);
    sgEntHandle made;
    ASSERT_EQ(axis.addExternalEntity(sketch(), mgXform_c(), &made), 1);
    sketch()->addExternalLine(mgPoint_c(0, 1, 0), mgPoint_c(0, 2, 0));
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(countOf(bytes, "\r\nSUPPORT\r\n"), 1) << bytes;
    // On no route line, the support takes the route's own size as its bore.
    EXPECT_NE(bytes.find("SUPPORT\r\n"
                         "    CO-ORDS   500.0000     0.0000     0.0000    60.3000 \r\n"
                         "    SKEY HANG\r\n"
                         "    ITEM-CODE HGR-CLV-T1-3\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("    SUPPORT-DIRECTION  UP\r\n"), std::string::npos);
}

}  // namespace
