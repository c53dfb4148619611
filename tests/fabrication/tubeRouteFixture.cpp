/*
 * Builds a tube route with two bends in a routing assembly, as the ground for bend table tests.
 * SetUp draws the sketch, adds the tube and its part through addTube, and only then creates the
 * route document that writeTables drives. Sketch coordinates are in metres, while the assembly's
 * length unit is millimetres. fileText and fileExists let a test look at what was written.
 */
#include "tubeRouteFixture.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteType.h"
#include "sketch/sgSketch.h"
#include "win/files.h"

#include <cstdio>

namespace {
std::string centreLineJson(const std::vector<mgPoint_c>& pts) {
    std::string s = "[";
    for (size_t i = 0; i < pts.size(); ++i) {
        // Punctuation takes five characters, leaving 90 for the three numbers, ample for
        // coordinates in metres; snprintf would cut a longer text short.
        char b[96];
        std::snprintf(b, sizeof b, "%s[%.6f,%.6f,%.6f]", i ? "," : "", pts[i].x(), pts[i].y(), pts[i].z());
        s += b;
    }
    return s + "]";
}
}  // namespace

void tubeRouteFixture::SetUp() {
    routeFixture::SetUp();
    startHost();
    openRouteAssembly(moRouteTubing);
    routeAssembly()->setDefaultLengthUnit(moLengthUnit_c(1000.0, 2));
    routeAssembly()->configurationMgr()->addConfiguration(L"Default");
    int p0 = point(0, 0, 0), p1 = point(0.25, 0, 0), p2 = point(0.3, 0.05, 0), p3 = point(0.3, 0.4, 0),
        p4 = point(0.35, 0.45, 0), p5 = point(0.6, 0.45, 0);
    m_line0 = line(p0, p1);
    m_arc0 = arc(p1, p2, mgPoint_c(0.25, 0.05, 0));
    m_line1 = line(p2, p3);
    // The arc runs clockwise seen from +Z, from 180 to 90 degrees round its centre, so the normal
    // is -Z; +Z would give the other 270 degrees.
    m_arc1 = sketch()->addArc(p3, p4, mgPoint_c(0.35, 0.4, 0), mgVector_c(0, 0, -1), 0);
    m_line2 = line(p4, p5);
    m_tube = addTube(L"Tube1", {{1, m_line0}, {2, m_arc0}, {1, m_line1}, {2, m_arc1}, {1, m_line2}});
    m_doc = std::make_unique<uiRouteFab_c>(route(), top());
    // Drops what the setup logged, so a test sees only its own entries.
    log().clear();
}

void tubeRouteFixture::TearDown() {
    m_doc.reset();
    routeFixture::TearDown();
}

moFabRouteTubeRef_c* tubeRouteFixture::addTube(const std::wstring& name,
                                               const std::vector<std::pair<int, int>>& segments) {
    std::wstring file = L"C:\\plant\\tubes\\" + name + L".qmlprt";
    std::vector<sgEntHandle> segs;
    for (auto [type, index] : segments) segs.emplace_back(sketch(), index, type);
    auto* t = new moFabRouteTubeRef_c(route(), nullptr, segs);
    // The tube is built first because the file's centre line is read from it; name goes in
    // unescaped, so it must hold no quote or backslash.
    writeFile(file, R"({"type":"part","title":")" + toUtf8(name) + R"(","centreLine":)" +
                        centreLineJson(t->centreLine()) + "}");
    auto* comp = new moComponent_c(CString(name + L"-1"), CString(file));
    auto* part = new moModel_c(moModel_c::kindPart);
    part->setPathName(CString(file));
    comp->setModel(part);
    routeAssembly()->addComponent(comp);
    t->setComponent(comp);
    route()->addTube(t);
    return t;
}

std::string tubeRouteFixture::fileText(const std::wstring& winPath) {
    std::string bytes;
    return readFileBytes(winPath, bytes) ? bytes : std::string();
}

bool tubeRouteFixture::fileExists(const std::wstring& winPath) {
    return GetFileAttributesW(winPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

long tubeRouteFixture::writeTables(const std::wstring& path, int rowKind, int options) {
    uiEnvironment_c::get()->setInt(prefBendTableOptions, options);
    // Stays -1 if the call sets no status.
    long status = -1;
    doc()->doCreateBendTables(CString(path), rowKind, &status);
    return status;
}
