#include "addin/routeDocCalls.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

// The add-in's five calls reach the route document through its table of
// virtual operations; any other assembly document answers 0.
TEST_F(routeFixture, AddinCallsReachTheRouteDocument) {
    openRouteAssembly(moRouteElectrical, moRouteSubTypeRibbon);
    uiRouteFab_c doc(route(), top());
    uiAssemblyDoc_c* asAssembly = &doc;

    route()->setDuctingValue(3);
    EXPECT_EQ(routeDocIsDuctingForSketchEntity(asAssembly), 3);
    EXPECT_EQ(routeDocIsRibbonCableRoute(asAssembly), 1);
    EXPECT_EQ(routeDocIsDuctingForSketchEntity(top()), 0);
    EXPECT_EQ(routeDocIsRibbonCableRoute(top()), 0);
    EXPECT_EQ(routeDocIsRibbonCableRoute(nullptr), 0);

    // A selected segment of fixed length makes the route a fixed-length one.
    int l = line(point(1, 0, 0), point(2, 0, 0));
    moBaseRouteProperty_c* prop = lineProperty(l, 1, 0.01, 0.02);
    sgLineHandle seg(sketch(), l);
    EXPECT_EQ(routeDocIsFixedLengthRoute(asAssembly), 0);
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &seg), 0, 0);
    EXPECT_EQ(routeDocIsFixedLengthRoute(asAssembly), 0);
    prop->setFixedLength(0.5, 1);
    EXPECT_EQ(routeDocIsFixedLengthRoute(asAssembly), 1);
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    EXPECT_EQ(routeDocIsFixedLengthRoute(asAssembly), 0);
    // Shown with no callout yet: the route's callouts are made and the view redrawn.
    const int redrawn = logCount("view redrawn");
    EXPECT_EQ(routeDocShowHideFixedLengthManipulators(asAssembly, 1), 1);
    EXPECT_EQ(logCount("view redrawn"), redrawn + 1);

    // One selected sketch point that is a splice junction of the route.
    sgPointHandle p(sketch(), point(0, 0, 0));
    EXPECT_EQ(routeDocIsSplicePointSelected(asAssembly), 0);
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_sketchPoint, &p), 0, 0);
    EXPECT_EQ(routeDocIsSplicePointSelected(asAssembly), 0);
    route()->getPropertySketchMap()->insertPermanentJunction(&p)->setSplicePoint(true);
    EXPECT_EQ(routeDocIsSplicePointSelected(asAssembly), 1);
    EXPECT_EQ(doc.isSplicePoint(&p), 1);
    EXPECT_EQ(doc.isJunctionPoint(&p), 1);
    EXPECT_EQ(doc.isJunctionPoint(nullptr), 0);
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
}
