// A P&ID component placed on its route brings the component mated to it:
// the mated component's connection point that faces the placed one along
// its direction becomes an in-line fitting on the route line there.
#include "afx/CStringArray.h"
#include "autoRouteFixture.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moRefWrapper.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"

#include <gtest/gtest.h>

namespace {
// A component of the route assembly at x on the X axis (y off it), its
// part with one connection point "CP1" at its origin along dir.
moComponent_c* placedAt(moModel_c* owner, const wchar_t* name, double x, double y, const mgVector_c& dir) {
    auto* part = new moModel_c(moModel_c::kindPart);
    part->addConnectionPoint(new moConnectionPoint_c(L"CP1", mgPoint_c(), mgUnitVector_c(dir), 0.0603, moRoutePiping));
    auto* c = new moComponent_c(name, L"C:\\library\\part.qmlprt");
    c->setModel(part);
    c->setTransform(mgXform_c::translation(mgVector_c(x, y, 0)));
    owner->addComponent(c);
    return c;
}

class pnidMatedPlacementTest : public autoRouteFixture {
protected:
    // The route's fitting of the component, or null.
    moFabRouteInLineFittingRef_c* fittingOf(const moComponent_c* comp) {
        suObArray& con = route()->getSkConArray();
        for (int i = 0; i < con.GetSize(); ++i) {
            auto* o = con.GetAt(i);
            if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
                static_cast<moFabRouteInLineFittingRef_c*>(o)->getComponent() == comp)
                return static_cast<moFabRouteInLineFittingRef_c*>(o);
        }
        return nullptr;
    }
};
}  // namespace

// The valve's CP1 is at x = 0.3 along +x, where the route line from 0.3 to
// 1 starts. A flange mated to it with its CP1 at x = 0.5 (on the valve's
// axis) goes onto the line there: the line is split at 0.5 and the flange
// becomes a fitting at that point. A flange 0.2 off the axis faces nothing
// and stays off the route.
TEST_F(pnidMatedPlacementTest, MatedComponentFacingTheConnectionPointGoesOnTheLine) {
    for (double off : {0.0, 0.2}) {
        openRoute();
        moModel_c* top = this->top()->getModel();
        const int a = point(0.3, 0, 0), b = point(1, 0, 0);
        sgLineHandle(sketch(), line(a, b)).makeSelfPermanent();
        moComponent_c* valve = placedAt(routeAssembly(), L"V1", 0.3, 0, {1, 0, 0});
        moComponent_c* flange = placedAt(routeAssembly(), L"F1", 0.5, off, {-1, 0, 0});
        top->addMate(
            moMateNGeoms_c::create(moMateTypeCoincident, new moRefWrapper_c(valve, moRefWrapper_c::kindPoint, L"CP1"),
                                   new moRefWrapper_c(flange, moRefWrapper_c::kindPoint, L"CP1"), moMateAntiAligned));
        CStringArray ports;
        ports.Add(L"CP1");
        EXPECT_EQ(doc->addPnIDCompToRoute(valve, ports), 1) << off;
        int at = -1;
        const bool onLine = sketch()->pointExists(mgPoint_c(0.5, 0, 0), &at);
        moFabRouteInLineFittingRef_c* f = fittingOf(flange);
        if (off == 0.0) {
            ASSERT_TRUE(onLine);
            ASSERT_TRUE(f);
            std::unique_ptr<sgPointHandle> p(f->getSketchPoint());
            ASSERT_TRUE(p);
            EXPECT_EQ(p->getIndex(), at);
            // The flange's facing connection point sits on the route line.
            const mgPoint_c cp = flange->getTransform().transform(mgPoint_c());
            EXPECT_LT(cp.distance(p->getPoint()), 0.01);
        } else {
            EXPECT_FALSE(onLine) << "nothing faces the valve";
            EXPECT_FALSE(f);
        }
        EXPECT_TRUE(fittingOf(valve)) << off;
        TearDown();
        SetUp();
    }
}
