/*
 * Sets up a piping route on a fresh copy of the parts library and gives tests the tools to draw on
 * it and rebuild it. SetUp copies the library, starts the host, fills the route's default property
 * and only then makes the route document that rebuild() drives. The drawing helpers change the
 * sketch and fittings alone, so a test calls rebuild() before it looks at the resulting components
 * or part files.
 */
#include "rebuild/rebuildFixture.h"
#include "app/uiEnvironment.h"
#include "geom/mgXform.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void rebuildFixture::SetUp() {
    routeFixture::SetUp();
    fs::copy(fs::path(QML_SOURCE_DIR) / "library", fs::path(root()) / "library", fs::copy_options::recursive);
    startHost(true);
    openRouteAssembly(2);
    uiEnvironment_c::get()->setBOOL(prefRoutePartsInAssemblyFolder, 1);
    moBaseRouteProperty_c* p = route()->getPropertySketchMap()->getDefaultProperty();
    p->setValue(moBaseRouteProperty_c::valDiameter, kOD);
    p->setValue(moBaseRouteProperty_c::valBendRadius, kBend);
    p->setPartFileName(L"piping\\pipes\\pipe ASME B36.10M.qmlprt");
    p->setElbowFolder(L"piping\\elbows");
    p->setCouplingFolder(L"piping\\couplings");
    p->setCouplingPartFileName(L"piping\\couplings\\socket weld coupling NPS 2 class 3000.qmlprt");
    p->setCouplingLength(0.0125);
    route()->setLibraryPath(L"C:\\library");
    m_doc = std::make_unique<uiRouteFab_c>(route(), top());
    m_doc->setMoFabricatedRoute(route());
}

void rebuildFixture::TearDown() {
    // Built from the route and the top document, so it goes before the base fixture's teardown.
    m_doc.reset();
    routeFixture::TearDown();
}

int rebuildFixture::rebuild() {
    return m_doc->updateFabRoute();
}

// Needs two or more corners; with just two, the loop is skipped and one straight line is drawn. An
// inner corner must turn, but not straight back, and each leg must have room for the setbacks at
// its ends.
int rebuildFixture::polyline(const std::vector<mgPoint_c>& c, double bend) {
    int first = point(c[0].x(), c[0].y(), c[0].z());
    int prev = first;
    std::vector<int> lines;
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        mgVector_c in = (c[i] - c[i - 1]).normalised(), out = (c[i + 1] - c[i]).normalised();
        // Rounding can push the dot product just past 1 or -1, where acos gives NaN.
        double turn = std::acos(std::clamp(in.dot(out), -1.0, 1.0));
        // Setback from the corner to each tangent point. A right angle at (1,0,0) turning to +Y
        // with bend 0.0762 gives t = 0.0762, so the arc runs from (0.9238,0,0) to (1,0.0762,0)
        // about (0.9238,0.0762,0).
        double t = bend * std::tan(turn / 2);
        mgPoint_c a = c[i] - in * t, b = c[i] + out * t;
        mgVector_c toCentre = (out - in).normalised() * (bend / std::cos(turn / 2));
        mgPoint_c centre = c[i] + toCentre;
        int pa = point(a.x(), a.y(), a.z()), pb = point(b.x(), b.y(), b.z());
        lines.push_back(line(prev, pa));
        mgVector_c n = in.cross(out).normalised();
        sketch()->addArc(pa, pb, centre, n);
        prev = pb;
    }
    int last = point(c.back().x(), c.back().y(), c.back().z());
    lines.push_back(line(prev, last));
    // Finished as the host's sketch commands finish what they draw.
    for (int l : lines) {
        sgLineHandle h(sketch(), l);
        h.makeSelfPermanent();
        h.getStartPointHandle().makeSelfPermanent();
        h.getEndPointHandle().makeSelfPermanent();
    }
    return first;
}

void rebuildFixture::flangeAt(int pointIndex, const mgPoint_c& at, double facing) {
    moFabRouteInLineFittingRef_c* f = inLineFitting(pointIndex, L"flange.qmlprt");
    docData_s d;
    std::string why;
    // A failed load ends only this function, with the fitting already made; the caller runs on.
    ASSERT_TRUE(
        loadDocumentFile(L"C:\\library\\piping\\flanges\\welding neck flange NPS 2 class 150 RF.qmlprt", &d, &why))
        << why;
    f->getComponent()->setModel(d.model);
    // The third axis is the cross product of the first two, so facing -1 turns the flange round
    // without mirroring it.
    f->getComponent()->setTransform(
        mgXform_c::frame(at, mgVector_c(0, facing, 0), mgVector_c(0, 0, 1), mgVector_c(facing, 0, 0)));
}

moFittingCovering_c* rebuildFixture::coveredFlangeAt(int pointIndex, const mgPoint_c& at, const wchar_t* covering) {
    flangeAt(pointIndex, at, 1);
    // flangeAt returns nothing, so the fitting is looked up by its point's index; the first one on
    // that point gets the covering.
    for (int i = 0; i < route()->getSkConArray().GetSize(); ++i) {
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(route()->getSkConArray().GetAt(i));
        if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) && f->getHandle() &&
            f->getHandle()->getIndex() == pointIndex) {
            auto* c = new moFittingCovering_c(f, CString(covering));
            route()->addFittingCovering(c);
            return c;
        }
    }
    return nullptr;
}

// rfind from position 0 can match only at the start of the name, so an empty prefix gives every
// component.
std::vector<moComponent_c*> rebuildFixture::components(const std::wstring& prefix) const {
    std::vector<moComponent_c*> out;
    for (moComponent_c* c : routeAssembly()->getComponents())
        if (c->name().str().rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

std::vector<std::wstring> rebuildFixture::partFiles(const std::wstring& folder) const {
    std::vector<std::wstring> names = findFiles(folder, L"*.qmlprt");
    // Sorted so that the result does not hang on the order of the search.
    std::sort(names.begin(), names.end());
    return names;
}

std::string rebuildFixture::fileBytes(const std::wstring& winPath) {
    std::string out;
    readFileBytes(winPath, out);
    return out;
}
