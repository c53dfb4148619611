// The piping component file of a route grouped into spools: spool by spool
// in the order the route reaches them, each named once after its first
// record, its parts written as erection work and its own welds after it.
#include "pcfFixture.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "sketch/sgPointHandle.h"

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

}  // namespace
