// The rebuild's elbow step as a user meets it: what it says and what it
// makes at the route's arcs.
#include "app/CAmApp.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRoutingSpoolFolder.h"
#include "rebuild/rebuildFixture.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

namespace {
class elbowStepTest : public rebuildFixture {};
}  // namespace

TEST_F(elbowStepTest, AFittingAtAnArcsEndIsNamedInItsOwnMessage) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    sgArcHandle arc = sketch()->arcBegin();
    moFabRouteInLineFittingRef_c* valve = inLineFitting(arc.getStartPointHandle().getIndex(), L"valve.qmlprt");
    moPipeSketchMap_c pipeMap(route());
    int changed = 0;
    EXPECT_EQ(doc()->updateAndCreateNewElbows(&pipeMap, &changed), 1);
    // The fitting is named by its part.
    const std::string text = toUtf8(ut_FormatString1(12653, CString(L"valve")).str());
    EXPECT_TRUE(logged("message box 12653 style 0x30 answered 1: " + text)) << log().text();
    EXPECT_TRUE(valve->getComponent() != nullptr);
    EXPECT_TRUE(components(L"90 degree").empty());
}

TEST_F(elbowStepTest, TheLinesAtAnArcAreSelectedAndTheViewZoomedToThemOutsidePlayBack) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    sgArcHandle arc = sketch()->arcBegin();
    ASSERT_EQ(top()->iDoEditSketch(top()->getModel()->getComponents()[0], sketch(), 1, 0), 1);
    uiDocDrawMan_c* view = uiDocDrawMan_c::of(top());
    struct case_s {
        bool playBack;
        size_t selected;
        int zooms;
    } const cases[] = {{true, 0, 0}, {false, 2, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.playBack);
        am_GetApp()->setPlayBack(c.playBack);
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        const int zooms = view->zoomCount();
        doc()->zoomToElbowLines(&arc);
        EXPECT_EQ(top()->getSelectionMan()->items().size(), c.selected);
        EXPECT_EQ(view->zoomCount(), zooms + c.zooms);
    }
    // The lines run from (0,0,0) to (1,0.5,0): the view centres them.
    EXPECT_FALSE(view->getPanZoomXform().isIdentity());
}

TEST_F(elbowStepTest, ANewElbowOnASpoolsArcJoinsTheSpool) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    sgArcHandle arc = sketch()->arcBegin();
    auto* spooled = new moBaseRouteProperty_c(*route()->getPropertySketchMap()->getDefaultProperty());
    spooled->setSpoolName(L"P-101-1");
    route()->getPropertySketchMap()->setProperty(sgEntHandle::typeArc, arc.getIndex(), spooled);
    auto* spool = new moRoutingSpoolFolder_c(L"P-101-1");
    top()->getModel()->addFeatureFolder(spool);
    rebuild();
    ASSERT_EQ(components(L"90 degree").size(), 1u);
    moComponent_c* elbow = components(L"90 degree").front();
    EXPECT_EQ(elbow->getSpoolReference(), CString(L"P-101-1"));
    EXPECT_EQ(spool->getSpoolComponents(), std::vector<moComponent_c*>{elbow});
    // The pipes of lines outside the spool stay out of it.
    for (moComponent_c* c : components(L"2inSch40")) EXPECT_TRUE(c->getSpoolReference().IsEmpty());
}
