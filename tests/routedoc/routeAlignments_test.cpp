// Deleting the alignments of a selected route component: a split fitting's
// user relations go; a connector with a back shell mated to it lets its
// segments be flattened again.
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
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
#include <vector>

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

// A selected component is held when the user gave relations to the lines at
// its split fitting, and aligned when a route relation ties a line to one
// of its reference axes.
TEST_F(routeAlignmentsTest, ASelectedComponentIsHeldByUserRelationsOrAlignedByItsAxis) {
    int a = point(0, 0, 0), m = point(0.5, 0, 0), n = point(0.75, 0, 0), b = point(1, 0, 0), c = point(0.5, 1, 0),
        d = point(0, 1, 0);
    sgLineHandle first(sketch(), line(a, m)), second(sketch(), line(m, n)), third(sketch(), line(n, b)),
        cross(sketch(), line(c, b)), upper(sketch(), line(d, c));
    auto relate = [&](int kind, sgLineHandle& x, sgLineHandle& y) {
        EXPECT_EQ(sketch()->addConstraint(kind, &x, &y), 1);
        return sketch()->findConstraint(kind, &x, &y);
    };
    auto splitAt = [&](moComponent_c* comp, int at) {
        sgPointHandle p(sketch(), at);
        auto* f = new moFabRouteInLineSplitFittingRef_c(route(), comp, &p, nullptr, nullptr);
        route()->addFitting(f);
        return f;
    };
    // Held: a split fitting whose line has a relation the user gave.
    moComponent_c* held = component(L"Held");
    route()->addUserGivenConstraint(splitAt(held, m), first, relate(sgConstraintParallel, first, cross));
    // Free: a split fitting whose line's relation the route made.
    moComponent_c* unheld = component(L"Free");
    splitAt(unheld, n);
    relate(sgConstraintPerpendicular, third, upper);
    // A user relation recorded for a fitting that is not a split one.
    moFabRouteInLineFittingRef_c* plain = inLineFitting(b, L"C:\\lib\\fitting.qmlprt");
    route()->addUserGivenConstraint(plain, third, relate(sgConstraintCollinear, first, third));

    // Components with the axis Axis1, brought into the route sketch as an
    // external line; a route line tied to it aligns the component, unless
    // routing passes over the relation.
    auto withAxis = [&](const wchar_t* name) {
        moComponent_c* comp = component(name);
        comp->getModel(0)->addRefAxis(new moRefAxis_c(CString(L"Axis1"), {0, 0, 0}, {0, 0, 1}));
        sgLineHandle axis(sketch(), sketch()->addExternalLine({0, 0, 0}, {0, 0, 1}));
        sketch()->addRefWrapper(axis, comp, comp->getCompRefAxis(CString(L"Axis1")));
        return std::make_pair(comp, axis);
    };
    auto [aligned, alignedAxis] = withAxis(L"Aligned");
    relate(sgConstraintParallel, alignedAxis, upper);
    auto [passed, passedAxis] = withAxis(L"Passed");
    sketch()->setRelationState(relate(sgConstraintParallel, passedAxis, upper), 1);
    auto [loose, looseAxis] = withAxis(L"Loose");
    (void)looseAxis;

    const struct {
        const char* what;
        moComponent_c* comp;
        int constrained, isAligned;
    } cases[] = {
        {"split fitting with a user relation", held, 1, 0},
        {"split fitting without one", unheld, 0, 0},
        {"user relation of a fitting that is no split", plain->getComponent(), 0, 0},
        {"axis tied to a route line", aligned, 0, 1},
        {"axis tied by a relation routing passes over", passed, 0, 0},
        {"axis tied to nothing", loose, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        uoSelectedObj_c sel(uoSelType_component, k.comp);
        sel.setComponents(k.comp);
        EXPECT_EQ(doc->isComponentConstrained(&sel), k.constrained);
        EXPECT_EQ(doc->isComponentisAligned(&sel), k.isAligned);
    }
    EXPECT_EQ(doc->isComponentConstrained(nullptr), 0);
    EXPECT_EQ(doc->isComponentisAligned(nullptr), 0);
}
