// Deleting the alignments of a selected route component: a split fitting's
// user relations go; a connector with a back shell mated to it lets its
// segments be flattened again.
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uoSelectedObj.h"

#include <memory>

class routeAlignmentsTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRoutePiping);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
    }
    void TearDown() override {
        doc.reset();
        routeFixture::TearDown();
    }
    moComponent_c* component(const wchar_t* name) {
        auto* comp = new moComponent_c(CString(name), CString(L"C:\\lib\\part.qmlprt"));
        comp->setModel(new moModel_c(moModel_c::kindPart));
        routeAssembly()->addComponent(comp);
        return comp;
    }
    std::unique_ptr<uiRouteFab_c> doc;
};

TEST_F(routeAlignmentsTest, ASplitFittingLosesItsUserRelationsOnly) {
    int a = point(0, 0, 0), m = point(0.5, 0, 0), b = point(1, 0, 0), c = point(0.5, 1, 0);
    int l1 = line(a, m), l2 = line(m, b), other = line(c, b);
    moComponent_c* valve = component(L"Valve");
    sgPointHandle at(sketch(), m);
    auto* split = new moFabRouteInLineSplitFittingRef_c(route(), valve, &at, nullptr, nullptr);
    route()->addFitting(split);
    sgLineHandle first(sketch(), l1), second(sketch(), l2), third(sketch(), other);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintParallel, &first, &third), 1);
    const int userGiven = sketch()->findConstraint(sgConstraintParallel, &first, &third);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintPerpendicular, &second, &third), 1);
    route()->addUserGivenConstraint(split, first, userGiven);
    uoSelectedObj_c sel(uoSelType_component, valve);
    sel.setComponents(valve);
    doc->deleteRouteAlignments(&sel);
    EXPECT_EQ(sketch()->findConstraint(sgConstraintParallel, &first, &third), -1) << "the user-given relation goes";
    EXPECT_GE(sketch()->findConstraint(sgConstraintPerpendicular, &second, &third), 0) << "another one stays";
    doc->deleteRouteAlignments(nullptr);  // nothing selected: nothing happens
}

TEST_F(routeAlignmentsTest, AConnectorsBackShellSegmentsMayBeFlattenedAgain) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    line(a, b);
    moFabRouteInLineFittingRef_c* connector = inLineFitting(a, L"C:\\lib\\connector.qmlprt");
    connector->getComponent()->getModel(0)->setCustomProperty(CString(L"PinCount"), CString(L"4"));
    moComponent_c* shell = component(L"Shell");
    route()->addFitting(new moFabRouteMatedInlineFittingRef(route(), shell, connector->getComponent()));
    std::vector<unsigned> ids;
    ASSERT_EQ(route()->GetConnectedRouteSegment(connector->getComponent(), &ids), 1);
    route()->AddNotToFlattenRouteIdForBackShell(ids[0]);
    route()->AddNotToFlattenRouteIdForBackShell(ids[0] + 100);  // another segment's mark stays
    uoSelectedObj_c sel(uoSelType_component, connector->getComponent());
    sel.setComponents(connector->getComponent());
    doc->deleteRouteAlignments(&sel);
    EXPECT_EQ(route()->isNotToFlattenRouteIdForBackShell(ids[0]), 0);
    EXPECT_EQ(route()->isNotToFlattenRouteIdForBackShell(ids[0] + 100), 1);
}
