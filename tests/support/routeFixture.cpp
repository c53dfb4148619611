/*
 * Builds a route sub-assembly inside a top assembly and adds geometry, properties and fittings to
 * it. openRouteAssembly() has to succeed first: it sets m_routeAsm, through which the sketch,
 * property and fitting helpers reach the route anew on each call. point() returns the indexes that
 * the line, arc, spline and fitting helpers take, so points are drawn before what joins them.
 */
#include "support/routeFixture.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

// Both files are written before the top one is opened, since its component refers to
// route1.qmlasm. A failed ASSERT leaves only this method: the calling test runs on, and route()
// may still be null.
void routeFixture::openRouteAssembly(int routeType, int subType) {
    writeFile(L"C:\\plant\\route1.qmlasm",
              R"({"type":"assembly","routeAssembly":true,"routeType":)" + std::to_string(routeType) +
                  R"(,"routeSubType":)" + std::to_string(subType) +
                  R"(,"routeValues":{"stubLength":0.05,"bendRadius":0.1,"pipeDiameter":0.0603}})");
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"Route1", "route1.qmlasm"}});
    uiModelDoc_c* doc = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)));
    m_top = static_cast<uiAssemblyDoc_c*>(doc);
    uiAssemblyDoc_c::getOrSetTop(nullptr, m_top, 0);
    ASSERT_EQ(doc->getModel()->getComponents().size(), 1u);
    moModel_c* sub = doc->getModel()->getComponents()[0]->getModel(0);
    ASSERT_TRUE(isRouteAssembly(sub));
    m_routeAsm = static_cast<moRouteAssembly_c*>(sub);
    ASSERT_NE(route(), nullptr);
}

moFabricatedRoute_c* routeFixture::route() const {
    return m_routeAsm ? m_routeAsm->getRoute() : nullptr;
}
sgSketch* routeFixture::sketch() const {
    return route() ? route()->getRouteSketch() : nullptr;
}

int routeFixture::point(double x, double y, double z, int construction) {
    sgPointHandle p;
    // addNewPoint fills the handle p, through which the new point is then made permanent.
    int i = sketch()->addNewPoint(mgPoint_c(x, y, z), 1, construction, &p);
    p.makeSelfPermanent();
    return i;
}

int routeFixture::line(int a, int b, int construction) {
    return sketch()->addLine(a, b, construction);
}

int routeFixture::arc(int a, int b, const mgPoint_c& centre, int construction) {
    return sketch()->addArc(a, b, centre, mgVector_c(0, 0, 1), construction);
}

int routeFixture::spline(int a, int mid, int b, int construction) {
    return sketch()->addSpline({a, mid, b}, construction);
}

moBaseRouteProperty_c* routeFixture::lineProperty(int lineIndex, unsigned segmentId, double diameter,
                                                  double bendRadius) {
    auto* p = new moBaseRouteProperty_c();
    p->setRouteSegmentId(segmentId);
    p->setValue(moBaseRouteProperty_c::valDiameter, diameter);
    p->setValue(moBaseRouteProperty_c::valBendRadius, bendRadius);
    route()->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, lineIndex, p);
    return p;
}

uiAssemblyDoc_c* routeFixture::openAnotherPlant(bool inFront) {
    writeAssembly(L"C:\\plant\\other.qmlasm", {});
    uiModelDoc_c* opened = open(L"C:\\plant\\other.qmlasm");
    if (!opened || !opened->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
        // ADD_FAILURE rather than ASSERT, because a fatal assertion cannot be used in a function
        // that returns a value.
        ADD_FAILURE() << "the other plant did not open as an assembly";
        return nullptr;
    }
    auto* other = static_cast<uiAssemblyDoc_c*>(opened);
    // m_top is left alone, so top() goes on answering the first plant even when the other one is
    // in front.
    if (inFront) uiAssemblyDoc_c::getOrSetTop(nullptr, other, 0);
    return other;
}

moFabRouteInLineFittingRef_c* routeFixture::inLineFitting(int pointIndex, const std::wstring& partFile) {
    // The part model is built in memory and partFile only names it; no file is written here. Point
    // 3 gives the component name Fitting-3, so a second fitting at the same point repeats the
    // name.
    auto* comp = new moComponent_c(CString(L"Fitting-" + std::to_wstring(pointIndex)), CString(partFile));
    auto* part = new moModel_c(moModel_c::kindPart);
    part->setPathName(CString(partFile));
    comp->setModel(part);
    m_routeAsm->addComponent(comp);
    auto* f = new moFabRouteInLineFittingRef_c(route(), comp);
    f->setHandle(new sgPointHandle(sketch(), pointIndex));
    f->setCompPointHandle(new sgPointHandle(sketch(), pointIndex));
    route()->addFitting(f);
    return f;
}
