// Re-use of a route: the name rule, the dimension and length operations,
// the wrapper's records, and the two drops of the drag-and-drop command.
#include "app/CAmApp.h"
#include "app/appOpenRefusal.h"
#include "app/appSaveFlag.h"
#include "app/hostModelUses.h"
#include "app/hostScript.h"
#include "app/hostServices.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "editing/reuse/reUseDimensions.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "editing/reuse/reUseRouteIds.h"
#include "editing/reuse/reUseTubingRouteDragDropCmd.h"
#include "geom/mgBBox.h"
#include "log/utf8.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moComponentCopy.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDim.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteCompUtils.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchPrepared.h"
#include "support/routeFixture.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {
class reUseTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly();
    }
    moComponent_c* owner() {
        for (moComponent_c* c : top()->getModel()->getComponents())
            if (c->getModel(0) == routeAssembly()) return c;
        return nullptr;
    }
    // The route sketch in edit in the top document (dimensions go there).
    void editRouteSketch() { top()->setSketchInProgress(new uoSketch(top(), owner(), sketch())); }
    // A connector at the origin whose stub runs 0.2 along Z, with a part
    // file behind it so that the host can show a copy of it in a drag.
    struct connector_s {
        int start;
        sgLineHandle stub;
        moFabRouteInLineFittingRef_c* fitting;
        moComponent_c* component;
    };
    connector_s connectorWithStub();
    // The dimensions on an entity, as records.
    std::vector<const sgDimension_s*> dimsOn(const sgEntHandle& h) {
        std::vector<int> idx;
        sketch()->getDisplayDims(h, &idx);
        std::vector<const sgDimension_s*> out;
        for (int i : idx) out.push_back(sketch()->getDisplayDim(i));
        return out;
    }
    // Where dropCopyOf drops.
    static constexpr double kDropX = 2.0;
    // The page drops a copy of the route document `src`, saved at `copy` and
    // named `reference`, at (kDropX, 0, 0) of the top's view; the drop's
    // answer.
    int dropCopyOf(uiModelDoc_c* src, const wchar_t* copy, const wchar_t* reference) {
        auto* cmd = new reUseRouteDragDropCmd_c(top(), CString(copy), nullptr);
        cmd->SetChangeRouteSketch(0);
        cmd->setComprefName(CString(reference));
        if (cmd->run() != 1) return 0;
        uiBaseView_c* view = top()->activeBrepView();
        const mgPoint_c at(kDropX, 0, 0);
        view->setCursorHit(&at);
        const int dropped = cmd->runHook([&] {
            cmd->createDataSource(src);
            cmd->onDragEnter(view, 0, CPoint());
            return cmd->onDrop(view, 0, view->modelToScreenPt(at));
        });
        view->setCursorHit(nullptr);
        return dropped;
    }
};
}  // namespace

// The name a re-used route registers: the owner's name and its separator
// cut away, then a second underscore part; a name without the owner gets
// its separators as dashes. An empty owner text does not occur in a name.
TEST_F(reUseTest, RouteAssemblyNameRule) {
    top()->SetTitle(L"Assem1");
    uiAssemblyDoc_c noModel;
    struct {
        const wchar_t* name;
        uiModelDoc_c* doc;
        const wchar_t* want;
    } cases[] = {
        {L"Route1^Assem1", top(), L"Route1"},           {L"Route_a_b^Assem1", top(), L"Route_a"},
        {L"Route_a^Assem1", top(), L"Route_a"},         {L"Route^X", top(), L"Route-X"},
        {L"Route1^Assem1", &noModel, L"Route1-Assem1"}, {L"Assem1", top(), L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reUseRouteDragDropCmd_c::processAndGetRouteAssemblyName(CString(c.name), c.doc), CString(c.want))
            << toUtf8(c.name);
}

// Curve lengths by the entity's own kind; a length dimension takes the
// given length (a negative one: the entity's own) and is suppressed; a
// span without a second entity is a length dimension; reach-next measures
// on to the far end of the next entity.
TEST_F(reUseTest, DimensionAndLengthOperations) {
    const int a = point(0, 0, 0), b = point(0.3, 0, 0), c = point(0.3, 0.4, 0), d = point(0.3, 0.4, 0.5);
    sgLineHandle l0(sketch(), line(a, b)), l1(sketch(), line(b, c)), l2(sketch(), line(c, d));
    EXPECT_NEAR(entityCurveLength(&l1), 0.4, 1e-12);
    EXPECT_EQ(entityCurveLength(nullptr), 0.0);
    EXPECT_EQ(addEntityLengthDimension(&l0, top(), 0.05), nullptr);  // nothing in edit

    editRouteSketch();
    ASSERT_NE(addEntityLengthDimension(&l0, top(), 0.05), nullptr);
    ASSERT_NE(addEntityLengthDimension(&l1, top(), -1.0), nullptr);
    addSpanDistanceDimension(&l2, nullptr, top(), 0.25, 0);
    for (auto [line, want] : {std::pair{&l0, 0.05}, {&l1, 0.4}, {&l2, 0.25}}) {
        auto dims = dimsOn(*line);
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_NEAR(dims[0]->value, want, 1e-12);
        EXPECT_EQ(dims[0]->suppressed, 3);
    }
    // From the far end of l0 (a) to the far end of l2 past l1 (d).
    addSpanDistanceDimension(&l0, &l1, top(), 0.0, 1);
    sgPointHandle pa(sketch(), a), pd(sketch(), d);
    auto dims = dimsOn(pa);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_TRUE(dims[0]->ents[1] == pd);
    EXPECT_NEAR(dims[0]->value, std::sqrt(0.09 + 0.16 + 0.25), 1e-12);
    EXPECT_EQ(dims[0]->suppressed, 3);
}

// Records keep their first value and go with clearData (segment lengths
// stay). An entity's length is its record unless the route is electrical,
// else the entity's own curve: an arc is read as an arc, not as the line
// that happens to share its index.
TEST_F(reUseTest, WrapperRecordsAndParentEntityLength) {
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 1, 0);
    sgLineHandle l(sketch(), line(a, b));
    sgArcHandle arcH(sgEntHandle(sketch(), arc(b, c, mgPoint_c(1, 1, 0)), sgEntHandle::typeArc));
    ASSERT_EQ(l.getIndex(), arcH.getIndex());
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    w.setdataForEntity(sketchEntityId(l), 0.7, {1, 2});
    w.setdataForEntity(sketchEntityId(l), 0.9, {});
    w.segmentLengths()[4] = 3.0;
    ASSERT_NE(w.getData(sketchEntityId(l)), nullptr);
    EXPECT_EQ(w.getData(sketchEntityId(l))->length, 0.7);
    EXPECT_EQ(w.getData(sketchEntityId(l))->relatedEntityIds.size(), 2u);
    EXPECT_EQ(w.getParentEntityLength(&l), 0.7);
    EXPECT_NEAR(w.getParentEntityLength(&arcH), M_PI / 2, 1e-9);
    EXPECT_EQ(w.getParentEntityLength(nullptr), 0.0);

    route()->setRouteType(moRouteElectrical);
    EXPECT_NEAR(w.getParentEntityLength(&l), 1.0, 1e-12);
    w.clearData();
    EXPECT_EQ(w.getRoute(), nullptr);
    EXPECT_EQ(w.getData(sketchEntityId(l)), nullptr);
    EXPECT_EQ(w.segmentLengths().size(), 1u);
    EXPECT_EQ(w.getParentEntityLength(&l), 0.0);  // no route, no sketch
    EXPECT_EQ(w.getAndsetFixLength(nullptr), 0.0);
}

namespace {
// A fitting of a new part at the point, with a connection point at cp
// along dir in the part, or none.
moFabRouteInLineFittingRef_c* fittingAt(reUseTest& t, moFabricatedRoute_c* route, moRouteAssembly_c* ra, sgSketch* sk,
                                        int pointIndex, const mgPoint_c* cp, const mgVector_c& dir) {
    (void)t;
    auto* comp = new moComponent_c(CString(L"Connector-" + std::to_wstring(pointIndex)),
                                   CString(L"C:\\library\\no such connector.qmlprt"));
    auto* part = new moModel_c(moModel_c::kindPart);
    moConnectionPoint_c* c = nullptr;
    if (cp) {
        c = new moConnectionPoint_c(CString(L"CP1"), *cp, mgUnitVector_c(dir), 0.012, moRouteTubing);
        part->addConnectionPoint(c);
    }
    comp->setModel(part);
    ra->addComponent(comp);
    auto* f = new moFabRouteInLineFittingRef_c(route, comp, c);
    f->setHandle(new sgPointHandle(sk, pointIndex));
    f->setCompPointHandle(new sgPointHandle(sk, pointIndex));
    route->addFitting(f);
    return f;
}

reUseTest::connector_s reUseTest::connectorWithStub() {
    writePart(L"C:\\library\\connector.qmlprt");
    const mgPoint_c cpAt(0, 0, 0);
    const int a = point(0, 0, 0), b = point(0, 0, 0.2);
    sgLineHandle stub(sketch(), line(a, b));
    moFabRouteInLineFittingRef_c* f = fittingAt(*this, route(), routeAssembly(), sketch(), a, &cpAt, {0, 0, 1});
    f->getComponent()->setFile(CString(L"C:\\library\\connector.qmlprt"));
    return {a, stub, f, f->getComponent()};
}
}  // namespace

// A connector dropped over empty space goes to the cursor ray's point
// nearest the middle of the route assembly. Its stub starts at its
// connection point's new place and runs along the connection direction at
// the recorded length, held by a suppressed length dimension; a connector
// without a connection point leaves its stub where it was.
TEST_F(reUseTest, ConnectorDropLaysStubsFromConnectionPoints) {
    top()->setEditTargetModel(routeAssembly());
    const mgPoint_c cpAt(0, 0, 0.05);
    const int a = point(0, 0, 0), b = point(0, 0, 0.2), c = point(1, 0, 0), d = point(1, 0, 0.3);
    sgLineHandle bare(sketch(), line(a, b)), stub(sketch(), line(c, d));
    moFabRouteInLineFittingRef_c* none = fittingAt(*this, route(), routeAssembly(), sketch(), a, nullptr, {0, 0, 1});
    moFabRouteInLineFittingRef_c* with = fittingAt(*this, route(), routeAssembly(), sketch(), c, &cpAt, {0, 0, 1});
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    w.setdataForEntity(sketchEntityId(stub), 0.05, {});
    editRouteSketch();
    const uoSketch* running = top()->getSketchInProgress();
    moConfigurationMgr_c* configs = routeAssembly()->configurationMgr();
    ASSERT_EQ(configs->addConfiguration(CString(L"Default")), 1);
    ASSERT_EQ(configs->addConfiguration(CString(L"Long")), 1);
    uiBaseView_c* view = top()->activeBrepView();
    for (auto [fitting, x] : {std::pair{none, 0.4}, {with, 1.2}}) {
        auto* cmd = new reUseRouteDragDropCmd_c(top(), 1, fitting->getComponent(), fitting, nullptr);
        cmd->setInvokingCommand(&w);
        ASSERT_EQ(cmd->run(), 1);
        const CPoint pt = view->modelToScreenPt(mgPoint_c(x, 0, 0));
        view->setCursorHit(nullptr);
        const int builds = sketch()->persistentSolverBuilds(), taken = sgMovedPointsTaken(*sketch());
        cmd->runHook([&] {
            cmd->onDragEnter(view, 0, pt);
            return cmd->onDrop(view, 0, pt);
        });
        EXPECT_TRUE(fitting->getComponent()->getTransform().transform(mgPoint_c()).isSame(mgPoint_c(x, 0, 0), 1e-9));
        // The stub is readied for its points to be set; both ends set are
        // taken by the drag clean-up (none where nothing was laid).
        EXPECT_EQ(sgIsEntityPrepared(fitting == with ? stub : bare), 1);
        EXPECT_EQ(sgMovedPointsTaken(*sketch()) - taken, fitting == with ? 2 : 0);
        EXPECT_EQ(sgMovedPointCount(*sketch()), 0);
        // It sits there in the route assembly's active configuration; the
        // other configuration does not place it.
        mgXform_c placed;
        ASSERT_EQ(configs->getComponentPlacement(0, fitting->getComponent()->name(), &placed), 1);
        EXPECT_TRUE(placed.transform(mgPoint_c()).isSame(mgPoint_c(x, 0, 0), 1e-9));
        EXPECT_EQ(configs->getComponentPlacement(1, fitting->getComponent()->name(), nullptr), 0);
        // The stubs' new ends are solved as a drag on a solver built afresh
        // for them, which the sketch keeps.
        EXPECT_EQ(sketch()->persistentSolverBuilds() - builds, 1);
        EXPECT_EQ(sketch()->isPersistentSolving(), 1);
        EXPECT_EQ(sketch()->hasPersistentSolver(), 1);
        // The edit of the route sketch that was running goes on, with the
        // dimension made in it.
        EXPECT_EQ(top()->getSketchInProgress(), running);
    }
    EXPECT_TRUE(sgPointHandle(sketch(), a).getPoint().isSame(mgPoint_c(0, 0, 0)));
    EXPECT_TRUE(sgPointHandle(sketch(), b).getPoint().isSame(mgPoint_c(0, 0, 0.2)));
    EXPECT_TRUE(sgPointHandle(sketch(), c).getPoint().isSame(mgPoint_c(1.2, 0, 0.05), 1e-9));
    EXPECT_TRUE(sgPointHandle(sketch(), d).getPoint().isSame(mgPoint_c(1.2, 0, 0.1), 1e-9));
    auto dims = dimsOn(stub);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_NEAR(dims[0]->value, 0.05, 1e-12);
    EXPECT_EQ(dims[0]->suppressed, 3);
}

// The tubing variant makes no dimension, keeps a stub's own length when
// none is recorded, and lays a stub between two fittings onto its start
// rather than along a direction made of nothing.
TEST_F(reUseTest, TubingConnectorDropNeverTurnsAZeroDirection) {
    top()->setEditTargetModel(routeAssembly());
    const mgPoint_c cpAt(0, 0, 0);
    const int a = point(0, 0, 0), b = point(0, 0, 0.2), c = point(0, 0, 0.5);
    sgLineHandle own(sketch(), line(b, a)), between(sketch(), line(b, c));
    fittingAt(*this, route(), routeAssembly(), sketch(), c, &cpAt, {0, 0, -1});
    moFabRouteInLineFittingRef_c* mid = fittingAt(*this, route(), routeAssembly(), sketch(), b, &cpAt, {0, 0, 1});
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    editRouteSketch();
    uiBaseView_c* view = top()->activeBrepView();
    auto* cmd = new reUseTubingRouteDragDropCmd_c(top(), 1, mid->getComponent(), mid, nullptr);
    cmd->setInvokingCommand(&w);
    ASSERT_EQ(cmd->run(), 1);
    const CPoint pt = view->modelToScreenPt(mgPoint_c(0.6, 0, 0));
    cmd->runHook([&] { return cmd->onDrop(view, 0, pt); });
    for (int p : {a, b, c}) {
        const mgPoint_c q = sgPointHandle(sketch(), p).getPoint();
        EXPECT_TRUE(std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z())) << p;
    }
    EXPECT_TRUE(sgPointHandle(sketch(), b).getPoint().isSame(mgPoint_c(0.6, 0, 0), 1e-9));
    EXPECT_TRUE(sgPointHandle(sketch(), a).getPoint().isSame(mgPoint_c(0.6, 0, 0.2), 1e-9));
    EXPECT_TRUE(sgPointHandle(sketch(), c).getPoint().isSame(mgPoint_c(0.6, 0, 0), 1e-9));
    EXPECT_TRUE(dimsOn(own).empty());
    EXPECT_TRUE(dimsOn(between).empty());
}

// Over empty space the connector goes to the point of the cursor ray nearest
// the middle of the edited route assembly's box, not to where the ray starts.
TEST_F(reUseTest, ConnectorDroppedOverEmptySpaceGoesNearestTheBoxMiddle) {
    top()->setEditTargetModel(routeAssembly());
    mgBBox_c box;
    box.add(mgPoint_c(0, 0, 0.2));
    box.add(mgPoint_c(1, 0.4, 0.6));
    routeAssembly()->setBox(box);
    const mgPoint_c cpAt(0, 0, 0);
    const int a = point(0, 0, 0), b = point(0, 0, 0.2);
    sgLineHandle stub(sketch(), line(a, b));
    moFabRouteInLineFittingRef_c* f = fittingAt(*this, route(), routeAssembly(), sketch(), a, &cpAt, {0, 0, 1});
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    editRouteSketch();
    uiBaseView_c* view = top()->activeBrepView();
    auto* cmd = new reUseRouteDragDropCmd_c(top(), 1, f->getComponent(), f, nullptr);
    cmd->setInvokingCommand(&w);
    ASSERT_EQ(cmd->run(), 1);
    const mgPoint_c over(0.3, 0.1, 0);
    const CPoint pt = view->modelToScreenPt(over);
    view->setCursorHit(nullptr);
    cmd->runHook([&] { return cmd->onDrop(view, 0, pt); });
    // The view looks down the Z axis: the box middle is 0.4 deep.
    const mgPoint_c at = f->getComponent()->getTransform().transform(mgPoint_c());
    EXPECT_TRUE(at.isSame(mgPoint_c(0.3, 0.1, 0.4), 1e-9)) << at.x() << " " << at.y() << " " << at.z();
    EXPECT_TRUE(sgPointHandle(sketch(), a).getPoint().isSame(mgPoint_c(0.3, 0.1, 0.4), 1e-9));
    EXPECT_TRUE(sgPointHandle(sketch(), b).getPoint().isSame(mgPoint_c(0.3, 0.1, 0.6), 1e-9));
}

namespace {
// A re-use command that notes, as the host inserts its copy, whether the
// document's undo list records steps then. The command is gone once the drop
// ends, so the note goes to the test's own variable.
class undoProbeDropCmd_c : public reUseRouteDragDropCmd_c {
public:
    using reUseRouteDragDropCmd_c::reUseRouteDragDropCmd_c;
    int* undoHeldAtInsert = nullptr;
    int onAddReferenceDrop(moReference_c* reference, mgPoint_c& point) override {
        if (undoHeldAtInsert) *undoHeldAtInsert = getDocument()->getUndoStack()->isNotSupportedHeld();
        return reUseRouteDragDropCmd_c::onAddReferenceDrop(reference, point);
    }
};
}  // namespace

// A copy dropped onto geometry hands its mates to the moved connector: in
// each mate the copy's entity becomes the same entity of the connector, the
// other entity stays, and the copy goes with no mate, configuration record
// or selected item left naming it.
TEST_F(reUseTest, ConnectorDropHandsTheCopysMatesToTheMovedConnector) {
    top()->setEditTargetModel(routeAssembly());
    moConfigurationMgr_c* configs = routeAssembly()->configurationMgr();
    ASSERT_EQ(configs->addConfiguration(CString(L"Default")), 1);
    ASSERT_EQ(configs->addConfiguration(CString(L"Long")), 1);
    const connector_s connector = connectorWithStub();
    const int a = connector.start;
    moFabRouteInLineFittingRef_c* f = connector.fitting;
    moComponent_c* moved = connector.component;
    auto* wall = new moComponent_c(CString(L"Wall-1"), CString(L"C:\\library\\wall.qmlprt"));
    routeAssembly()->addComponent(wall);
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    uiBaseView_c* view = top()->activeBrepView();
    auto* cmd = new undoProbeDropCmd_c(top(), 1, moved, f, nullptr);
    int undoHeldAtInsert = -1;
    cmd->undoHeldAtInsert = &undoHeldAtInsert;
    cmd->setInvokingCommand(&w);
    cmd->createDataSourceForComponent(moved);
    ASSERT_EQ(cmd->run(), 1);
    const mgPoint_c hit(0.5, 0.25, 0);
    view->setCursorHit(&hit);
    const CPoint pt = view->modelToScreenPt(hit);
    route()->setInsertHeldValue(7);
    moComponent_c* copy = nullptr;
    moMateNGeoms_c* mate = nullptr;
    CString copyName;
    cmd->runHook([&] {
        cmd->onDragEnter(view, 0, pt);
        copy = view->getDragComponent();
        if (!copy) return 0;
        mate = routeAssembly()->addMate(
            moMateNGeoms_c::create(moMateTypeCoincident, new moRefWrapper_c(wall, moRefWrapper_c::kindPlane, L"Face"),
                                   new moRefWrapper_c(copy, moRefWrapper_c::kindPlane, L"Front"), moMateAntiAligned));
        // Placed in the other configuration and picked while it was shown.
        configs->setComponentPlacement(1, copy->name(), mgXform_c::translation(mgVector_c(0, 1, 0)));
        top()->getSelectionMan()->submit(uoSelectedObj_c::createCompSelObj(top(), copy), 1, 0);
        copyName = copy->name();
        return cmd->onDrop(view, 0, pt);
    });
    ASSERT_TRUE(copy && mate);
    EXPECT_TRUE(logged("component deleted " + toUtf8(copyName.str()))) << log().text();
    EXPECT_EQ(configs->getComponentPlacement(1, copyName, nullptr), 0);
    for (const uoSelectedObj_c* item : top()->getSelectionMan()->items()) EXPECT_NE(item->getObject(), copy);
    ASSERT_EQ(routeAssembly()->getMateList().size(), 1u);
    EXPECT_EQ(mate->getGeomAt(0)->getComponent(), wall);
    EXPECT_EQ(mate->getGeomAt(1)->getComponent(), moved);
    EXPECT_EQ(mate->getGeomAt(1)->getEntityName(), CString(L"Front"));
    EXPECT_EQ(mate->getAlignment(), moMateAntiAligned);
    EXPECT_TRUE(logged("mate entity replaced Coincident1 1 Connector-" + std::to_string(a) + ":Front"));
    EXPECT_EQ(moved->getMates(nullptr, 0), 1);
    // The copy went in while the route held still for it; the route's held
    // value and the assembly's switch are back as they were.
    EXPECT_EQ(routeAssembly()->insertsWhileSwitched(), 1);
    EXPECT_EQ(routeAssembly()->getInsertSwitch(), 0);
    EXPECT_EQ(route()->getInsertFlag(), 0);
    EXPECT_EQ(route()->getInsertHeldValue(), 7);
    EXPECT_EQ(route()->updateSuspendKind(), 0);
    // The host's insert records no undo step of its own; the list records
    // again once the drop is done.
    EXPECT_EQ(undoHeldAtInsert, 1);
    EXPECT_EQ(top()->getUndoStack()->isNotSupportedHeld(), 0);
    // The fitting's state is brought up to date for the mate it took.
    EXPECT_EQ(f->getStateFlag(), 1);
    EXPECT_EQ(f->stateUpdateCount(), 1);
    EXPECT_EQ(logCount("fitting state updated"), 1);
    EXPECT_EQ(view->getDragComponent(), nullptr);
    for (moComponent_c* c : routeAssembly()->getComponents()) EXPECT_NE(c->name(), CString(L"connector-1"));
    EXPECT_TRUE(moved->getTransform().transform(mgPoint_c()).isSame(hit, 1e-9));
}

// A route assembly's component dropped as a connector into the route
// assembly is refused (59999): its copy goes, the component stays where it
// was, the page hears nothing and the command keeps running.
TEST_F(reUseTest, ConnectorDropOfARouteAssemblyIntoARouteAssemblyIsRefused) {
    top()->setEditTargetModel(routeAssembly());
    moComponent_c* moved = owner();
    ASSERT_NE(moved, nullptr);
    ASSERT_TRUE(isRouteAssembly(moved->getModel(0)));
    const mgXform_c was = moved->getTransform();
    const size_t before = routeAssembly()->getComponents().size();
    uiBaseView_c* view = top()->activeBrepView();
    auto* cmd = new reUseRouteDragDropCmd_c(top(), 1, moved, nullptr, nullptr);
    cmd->createDataSourceForComponent(moved);
    ASSERT_EQ(cmd->run(), 1);
    const mgPoint_c hit(0.5, 0.25, 0);
    view->setCursorHit(&hit);
    const CPoint pt = view->modelToScreenPt(hit);
    cmd->runHook([&] {
        cmd->onDragEnter(view, 0, pt);
        return cmd->onDrop(view, 0, pt);
    });
    view->setCursorHit(nullptr);
    EXPECT_TRUE(
        logged("message box 59999 style 0x30 answered 1: A route assembly cannot be dropped into a route "
               "assembly."))
        << log().text();
    EXPECT_EQ(logCount("message posted " + std::to_string(WM_REUSE_DROP_DONE)), 0);
    EXPECT_EQ(routeAssembly()->getComponents().size(), before);
    EXPECT_TRUE(moved->getTransform().equals(was));
    const auto& runs = uiCommandManager_c::get().runningCommands();
    EXPECT_NE(std::find(runs.begin(), runs.end(), cmd), runs.end());
    cmd->abort();
}

// What the drop leaves in progress: an edit of the route sketch that runs
// goes on (the same edit, with what it made, and no end of it logged); an
// edit of another sketch is set aside while the stub is dimensioned and
// then goes on; a drop onto geometry without one leaves the route sketch
// in progress through the edited assembly; over empty space without one,
// none.
TEST_F(reUseTest, AConnectorDropKeepsTheRouteSketchEditThatRuns) {
    top()->setEditTargetModel(routeAssembly());
    const connector_s connector = connectorWithStub();
    const sgLineHandle& stub = connector.stub;
    moFabRouteInLineFittingRef_c* f = connector.fitting;
    moComponent_c* moved = connector.component;
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    w.setdataForEntity(sketchEntityId(stub), 0.05, {});
    uiBaseView_c* view = top()->activeBrepView();
    sgSketch other;
    const struct {
        const char* what;
        bool editing, ontoGeometry, otherEdited;
    } cases[] = {{"edited, onto geometry", true, true, false},
                 {"edited, over empty space", true, false, false},
                 {"not edited, onto geometry", false, true, false},
                 {"not edited, over empty space", false, false, false},
                 {"another sketch edited, over empty space", false, false, true}};
    for (const auto& c : cases) {
        top()->setSketchInProgress(nullptr);
        if (c.editing) editRouteSketch();
        if (c.otherEdited) top()->setSketchInProgress(new uoSketch(top(), nullptr, &other));
        const size_t stubDims = dimsOn(stub).size();
        const uoSketch* running = top()->getSketchInProgress();
        const int ended = logCount("sketch edit ended");
        auto* cmd = new reUseRouteDragDropCmd_c(top(), 1, moved, f, nullptr);
        cmd->setInvokingCommand(&w);
        cmd->createDataSourceForComponent(moved);
        ASSERT_EQ(cmd->run(), 1) << c.what;
        const mgPoint_c hit(0.5, 0.25, 0);
        view->setCursorHit(c.ontoGeometry ? &hit : nullptr);
        const CPoint pt = view->modelToScreenPt(hit);
        int dragged = 0;
        cmd->runHook([&] {
            if (c.ontoGeometry) cmd->onDragEnter(view, 0, pt);
            dragged = view->getDragComponent() != nullptr;
            return cmd->onDrop(view, 0, pt);
        });
        ASSERT_EQ(dragged, c.ontoGeometry ? 1 : 0) << c.what;
        EXPECT_TRUE(moved->getTransform().transform(mgPoint_c()).isSame(hit, 1e-9) || !c.ontoGeometry) << c.what;
        EXPECT_EQ(logCount("sketch edit ended"), ended) << c.what;
        uoSketch* now = top()->getSketchInProgress();
        EXPECT_EQ(dimsOn(stub).size(), stubDims + 1) << c.what << ": the stub's length dimension";
        if (c.editing || c.otherEdited) {
            ASSERT_EQ(now, running) << c.what;
            EXPECT_EQ(now->getSketch(), c.editing ? sketch() : &other) << c.what;
        } else if (c.ontoGeometry) {
            ASSERT_NE(now, nullptr) << c.what;
            EXPECT_EQ(now->getSketch(), sketch()) << c.what;
            EXPECT_EQ(now->getEditComponent(), owner()) << c.what;
        } else {
            EXPECT_EQ(now, nullptr) << c.what;
        }
    }
    top()->setSketchInProgress(nullptr);
}

// A tube route dropped as a copy: every distinct tube part is saved once
// beside the copy under a name of its own (numbered when two parts share
// one), and every tube points at its part's new file; tubes that name one
// multi-body part share its one file. Each tube part is left out of the
// copy's bill of materials and its reference taken up again, a tube naming
// the same part as the tube before it only once. The copy carries the
// source's "Uniq ID", a GUID text the source got.
TEST_F(reUseTest, RouteAssemblyDropSavesEachTubePartOnce) {
    writePart(L"C:\\plant\\tube.qmlprt");
    writePart(L"C:\\plant\\other.qmlprt");
    writePart(L"C:\\plant\\sub\\tube.qmlprt");
    int wasOpen = 0;
    uiModelDoc_c* src = am_GetApp()->startFileOpen(0, CString(L"C:\\plant\\route1.qmlasm"), 0, &wasOpen);
    ASSERT_NE(src, nullptr);
    auto* ra = static_cast<moRouteAssembly_c*>(src->getModel());
    moFabricatedRoute_c* r = ra->getRoute();
    sgSketch* sk = r->getRouteSketch();
    std::vector<sgEntHandle> lines;
    for (int i = 0; i < 3; ++i) {
        const int p = sk->addNewPointH(mgPoint_c(i, 0, 0)).getIndex(),
                  q = sk->addNewPointH(mgPoint_c(i, 1, 0)).getIndex();
        lines.emplace_back(sk, sk->addLine(p, q), sgEntHandle::typeLine);
    }
    std::vector<moComponent_c*> parts;
    for (const wchar_t* f : {L"C:\\plant\\tube.qmlprt", L"C:\\plant\\other.qmlprt", L"C:\\plant\\sub\\tube.qmlprt"}) {
        std::string why;
        auto* comp = new moComponent_c(CString(L"Tube-" + std::to_wstring(parts.size() + 1)), CString(f));
        comp->setModel(uiModelDoc_c::modelForInsert(CString(f), &why));
        ASSERT_NE(comp->getModel(0), nullptr) << why;
        ra->addComponent(comp);
        parts.push_back(comp);
    }
    // Tubes of one multi-body part, side by side and apart in the list.
    for (auto [part, line] : {std::pair{0, 0}, {0, 1}, {1, 1}, {0, 2}, {2, 1}}) {
        auto* t = new moFabRouteTubeRef_c(r, parts[part], {lines[line]});
        t->setMultiBody(part == 0);
        r->addTube(t);
    }
    // A default configuration goes in by the default name; its alternate
    // name stays, shown instead of its own.
    moConfigurationMgr_c* configs = ra->configurationMgr();
    configs->addConfiguration(CString(L"Plant-A"));
    configs->setConfigFlags(CString(L"Plant-A"), moConfigurationMgr_c::kFlagFlattenedRoute | 0x40);
    configs->setAlternateName(CString(L"Plant-A"), CString(L"Run 1"));
    top()->setEditTargetModel(nullptr);
    // Each part file is used by the source's one reference.
    const wchar_t* old[] = {L"C:\\plant\\tube.qmlprt", L"C:\\plant\\other.qmlprt", L"C:\\plant\\sub\\tube.qmlprt"};
    for (const wchar_t* f : old) EXPECT_EQ(am_ModelUseCount(CString(f)), 1) << toUtf8(f);
    auto* cmd = new reUseRouteDragDropCmd_c(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
    cmd->SetChangeRouteSketch(0);
    ASSERT_EQ(cmd->run(), 1);
    uiBaseView_c* view = top()->activeBrepView();
    const mgPoint_c at(2, 0, 0);
    view->setCursorHit(&at);
    cmd->runHook([&] {
        cmd->createDataSource(src);
        cmd->onDragEnter(view, 0, CPoint());
        return cmd->onDrop(view, 0, view->modelToScreenPt(at));
    });
    view->setCursorHit(nullptr);

    moModel_c* copy = top()->getEditTargetModel();
    ASSERT_TRUE(isRouteAssembly(copy));
    const std::vector<moFabRouteTubeRef_c*>& tubes = static_cast<moRouteAssembly_c*>(copy)->getRoute()->getTubes();
    ASSERT_EQ(tubes.size(), 5u);
    const wchar_t* want[] = {L"C:\\plant\\Cable-Copy-tube.QMLPRT", L"C:\\plant\\Cable-Copy-tube.QMLPRT",
                             L"C:\\plant\\Cable-Copy-other.QMLPRT", L"C:\\plant\\Cable-Copy-tube.QMLPRT",
                             L"C:\\plant\\Cable-Copy-tube_2.QMLPRT"};
    // Tube-1's reference is taken up for tubes 0 and 3; tube 1 follows a
    // tube of the same part.
    const int updates[] = {2, 2, 1, 2, 1};
    moConfigurationMgr_c* copyConfigs = copy->configurationMgr();
    moConfigurationMgr_c* srcConfigs = src->getModel()->configurationMgr();
    for (size_t i = 0; i < tubes.size(); ++i) {
        moComponent_c* part = tubes[i]->getComponent();
        EXPECT_EQ(part->file(), CString(want[i])) << i;
        EXPECT_NE(GetFileAttributesW(want[i]), INVALID_FILE_ATTRIBUTES) << i;
        // The copy's own reference shows the model saved as the new file.
        EXPECT_EQ(part->getModel(0)->pathName(), CString(want[i])) << i;
        EXPECT_EQ(part->parent(), copy) << i;
        // Each reference uses its new file once.
        EXPECT_EQ(am_ModelUseCount(CString(want[i])), 1) << i;
        EXPECT_EQ(logCount("reference updated " + toUtf8(part->name().str()) + " " + toUtf8(want[i])), updates[i]) << i;
        // Out of the copy's bill of materials in its active configuration;
        // the source's keeps it.
        EXPECT_EQ(copyConfigs->isExcludedFromBOM(copyConfigs->getActiveIndex(), part->name()), 1) << i;
        EXPECT_EQ(srcConfigs->isExcludedFromBOM(srcConfigs->getActiveIndex(), part->name()), 0) << i;
    }
    // The copy went in using every old file once more; each of its
    // references moved to its own file gave that use back, so the old files
    // are left with the source's uses, which still holds them.
    for (const wchar_t* f : old) EXPECT_EQ(am_ModelUseCount(CString(f)), 1) << toUtf8(f);
    moRouteAssembly_c* held = static_cast<moRouteAssembly_c*>(src->getModel());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(held->getComponents()[i]->file().CompareNoCase(CString(old[i])), 0) << i;
    EXPECT_EQ(logCount("document saved C:\\plant\\Cable-Copy-"), 3);
    const CString id = moRouteCompUtils_c::GetUniqIdFromCustomProperty(copy);
    EXPECT_EQ(id.GetLength(), 38);
    EXPECT_EQ(id, moRouteCompUtils_c::GetUniqIdFromCustomProperty(src->getModel()));
    EXPECT_EQ(uiEnvironment_c::get()->getSessionEnvString(8), CString(L"Default"));
    moBaseConfiguration_c config = moBaseConfiguration_c::active(copy->configurationMgr());
    EXPECT_EQ(config.getName(), CString(L"Plant-A"));
    EXPECT_EQ(config.getAlternateName(), CString(L"Run 1"));
    EXPECT_EQ(config.getFlags() & (0x1 | 0x40), 0x1);
    // The dragged model, saved under the copy's name, has its names mapped
    // afresh.
    EXPECT_EQ(src->getModel()->nameMapRebuilds(), 1);
}

// The host's copy test tells a reference that only looks at another's model
// (such a reference keeps its old file on a drop); the reference update
// takes up only a reference of the model it is asked on, and counts no use:
// the reference of the tree is its file's one use.
TEST_F(reUseTest, CopyTestAndReferenceUpdateOfTubeReferences) {
    writePart(L"C:\\plant\\tube.qmlprt");
    auto* owner = new moModel_c(moModel_c::kindAssembly);
    const std::unique_ptr<moModel_c> holder(owner);
    std::string why;
    auto* own = new moComponent_c(CString(L"Tube-1"), CString(L"C:\\plant\\tube.qmlprt"));
    own->setModel(uiModelDoc_c::modelForInsert(own->file(), &why));
    ASSERT_NE(own->getModel(0), nullptr) << why;
    owner->addComponent(own);
    const std::unique_ptr<moComponent_c> copy(moComponentCopy(own, 0));
    const moComponent_c none(CString(L"Tube-3"), CString(L"C:\\plant\\tube.qmlprt"));
    EXPECT_EQ(am_IsReferenceCopy(own), 0);
    EXPECT_EQ(am_IsReferenceCopy(copy.get()), 1);
    EXPECT_EQ(am_IsReferenceCopy(&none), 0);
    EXPECT_EQ(am_IsReferenceCopy(nullptr), 0);

    EXPECT_EQ(am_ModelUseCount(CString(L"C:\\plant\\tube.qmlprt")), 1);
    EXPECT_EQ(am_UpdateReference(owner, copy.get(), 0, 1), 0);
    EXPECT_EQ(am_UpdateReference(owner, own, 0, 1), 1);
    EXPECT_EQ(am_ModelUseCount(CString(L"C:\\plant\\TUBE.qmlprt")), 1);
}

namespace {
// The route assembly dragged in from its file, as the re-use page opens it,
// and dropped as a copy under the given name.
struct reUseDrop_s {
    uiModelDoc_c* source = nullptr;
    reUseRouteDragDropCmd_c* cmd = nullptr;
    int answer = 0;
};

reUseDrop_s dropCopy(uiAssemblyDoc_c* top, const wchar_t* file, bool tubing = false, int changeSketch = 0,
                     int editAfterDrop = 1) {
    reUseDrop_s d;
    int wasOpen = 0;
    d.source = am_GetApp()->startFileOpen(0, CString(L"C:\\plant\\route1.qmlasm"), 0, &wasOpen);
    if (!d.source) return d;
    top->setEditTargetModel(nullptr);
    if (tubing) d.cmd = new reUseTubingRouteDragDropCmd_c(top, CString(file), nullptr);
    else d.cmd = new reUseRouteDragDropCmd_c(top, CString(file), nullptr);
    d.cmd->SetChangeRouteSketch(changeSketch);
    d.cmd->SetRouteAssemblyEditAfterDrop(editAfterDrop);
    if (!d.cmd->run()) return d;
    uiBaseView_c* view = top->activeBrepView();
    const mgPoint_c at(2, 0, 0);
    view->setCursorHit(&at);
    d.answer = d.cmd->runHook([&] {
        d.cmd->createDataSource(d.source);
        d.cmd->onDragEnter(view, 0, CPoint());
        return d.cmd->onDrop(view, 0, view->modelToScreenPt(at));
    });
    view->setCursorHit(nullptr);
    return d;
}

// A refused drop gives no family identity: neither the source as the
// assembly holds it nor the dragged document keeps one.
void expectNoIdentityGiven(moModel_c* placed, const reUseDrop_s& d) {
    EXPECT_EQ(moRouteCompUtils_c::GetUniqIdFromCustomProperty(placed), CString());
    EXPECT_EQ(moRouteCompUtils_c::GetUniqIdFromCustomProperty(d.source->getModel()), CString());
}

bool running(const uiBaseCommand_c* cmd) {
    for (uiBaseCommand_c* c : uiCommandManager_c::get().runningCommands())
        if (c == cmd) return true;
    return false;
}
}  // namespace

// A copy that cannot be saved (a name the host will not write) is not
// inserted: the person is told why, the assembly and the dragged document
// stay as they were, and the command keeps running for another drop.
TEST_F(reUseTest, RouteAssemblyDropWhoseSaveFailsInsertsNothing) {
    const size_t before = top()->getModel()->getComponents().size();
    reUseDrop_s d = dropCopy(top(), L"C:\\plant\\Copy");
    ASSERT_NE(d.cmd, nullptr);
    EXPECT_EQ(d.answer, 0);
    EXPECT_TRUE(logged("message box 90005 style 0x30 answered 1: The document could not be saved as C:\\plant\\Copy."))
        << log().text();
    EXPECT_EQ(logCount("component inserted"), 0);
    EXPECT_EQ(d.source->GetPathName().CompareNoCase(CString(L"C:\\plant\\route1.qmlasm")), 0);
    EXPECT_EQ(GetFileAttributesW(L"C:\\plant\\Copy"), INVALID_FILE_ATTRIBUTES);
    expectNoIdentityGiven(routeAssembly(), d);
    EXPECT_TRUE(running(d.cmd));
    // Given up, the drag leaves the assembly as it was.
    d.cmd->abort();
    EXPECT_EQ(top()->getModel()->getComponents().size(), before);
}

// A route assembly dropped on a document that is not an assembly ends
// there, silently: no message, no copy written, the source's document
// keeps its name, and the command can no longer be given up by the drag.
TEST_F(reUseTest, RouteAssemblyDropOnADocumentNotAnAssemblyEndsSilently) {
    uiPartDoc_c part;
    part.setModel(new moModel_c(moModel_c::kindPart));
    int wasOpen = 0;
    uiModelDoc_c* src = am_GetApp()->startFileOpen(0, CString(L"C:\\plant\\route1.qmlasm"), 0, &wasOpen);
    ASSERT_NE(src, nullptr);
    auto cmd = std::make_unique<reUseRouteDragDropCmd_c>(&part, CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
    EXPECT_EQ(cmd->isAbortable(), 1);
    cmd->createDataSource(src);
    const int boxes = logCount("message box");
    EXPECT_EQ(cmd->onDrop(nullptr, 0, CPoint()), 0);
    EXPECT_EQ(cmd->isAbortable(), 0);
    EXPECT_EQ(logCount("message box"), boxes) << log().text();
    EXPECT_EQ(GetFileAttributesW(L"C:\\plant\\Copy.qmlasm"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(src->GetPathName().CompareNoCase(CString(L"C:\\plant\\route1.qmlasm")), 0);
}

// A copy named after a document open in the session is not written over
// it: the open document and its file stay as they were, the person is told
// the copy could not be saved, and nothing is inserted.
TEST_F(reUseTest, RouteAssemblyDropOntoAnOpenDocumentsNameInsertsNothing) {
    writeRouteAssembly(L"C:\\plant\\Other.qmlasm", 1);
    uiModelDoc_c* other = open(L"C:\\plant\\Other.qmlasm");
    ASSERT_NE(other, nullptr);
    const std::string file = hostPathOf(L"C:\\plant\\Other.qmlasm");
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    const size_t components = top()->getModel()->getComponents().size();
    reUseDrop_s d = dropCopy(top(), L"C:\\plant\\Other.qmlasm");
    ASSERT_NE(d.cmd, nullptr);
    EXPECT_EQ(d.answer, 0);
    EXPECT_TRUE(
        logged("message box 90005 style 0x30 answered 1: The document could not be saved as "
               "C:\\plant\\Other.qmlasm."))
        << log().text();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(d.source->GetPathName().CompareNoCase(CString(L"C:\\plant\\route1.qmlasm")), 0);
    EXPECT_EQ(logCount("component inserted"), 0);
    EXPECT_TRUE(running(d.cmd));
    // Given up, the drag leaves the assembly as it was.
    d.cmd->abort();
    EXPECT_EQ(top()->getModel()->getComponents().size(), components);
}

// A copy written but not opened again (the host's open answers nothing) is
// not inserted either: the person is told it could not be opened, the drop
// answers 0 and the command keeps running for another drop.
TEST_F(reUseTest, RouteAssemblyDropWhoseCopyDoesNotOpenInsertsNothing) {
    const size_t before = top()->getModel()->getComponents().size();
    am_RefuseFileOpen(CString(L"C:\\plant\\Copy.qmlasm"));
    reUseDrop_s d = dropCopy(top(), L"C:\\plant\\Copy.qmlasm");
    ASSERT_NE(d.cmd, nullptr);
    EXPECT_EQ(d.answer, 0);
    EXPECT_TRUE(
        logged("message box 90001 style 0x30 answered 1: The document could not be opened: "
               "C:\\plant\\Copy.qmlasm"))
        << log().text();
    EXPECT_EQ(logCount("component inserted"), 0);
    EXPECT_EQ(logCount("message posted " + std::to_string(WM_REUSE_DROP_DONE)), 0);
    // The source's document, renamed by the save, has its own name back.
    EXPECT_EQ(d.source->GetPathName().CompareNoCase(CString(L"C:\\plant\\route1.qmlasm")), 0);
    expectNoIdentityGiven(routeAssembly(), d);
    EXPECT_TRUE(running(d.cmd));
    // Given up, the drag leaves the assembly as it was.
    d.cmd->abort();
    EXPECT_EQ(top()->getModel()->getComponents().size(), before);
}

// A copy written and opened again but whose own save then fails (its file
// went read-only) is not inserted: the person is told it could not be
// saved, the drop answers 0, the page hears nothing and the command keeps
// running for another drop.
TEST_F(reUseTest, RouteAssemblyDropWhoseCopyCannotBeSavedAgainInsertsNothing) {
    // The copy is saved again only when it has an active configuration.
    int wasOpen = 0;
    uiModelDoc_c* src = am_GetApp()->startFileOpen(0, CString(L"C:\\plant\\route1.qmlasm"), 0, &wasOpen);
    ASSERT_NE(src, nullptr);
    moModel_c* srcModel = src->getModel();
    // Shown in a derived configuration: the copy would open in the parent.
    moConfigurationMgr_c* configs = srcModel->configurationMgr();
    configs->addConfiguration(CString(L"Plant-A"));
    configs->addConfiguration(CString(L"Plant-A-hot"));
    configs->setParentConfiguration(CString(L"Plant-A-hot"), CString(L"Plant-A"));
    ASSERT_EQ(configs->setCurConfig(CString(L"Plant-A-hot")), 1);
    configs->setModelOpened(configs->getConfigFromList(CString(L"Plant-A")), 0);
    // A mate inside the source, which the copy sheds before its save.
    auto* part = new moComponent_c(CString(L"Flange-1"), CString(L"C:\\lib\\flange.qmlprt"));
    srcModel->addComponent(part);
    srcModel->addMate(
        moMateNGeoms_c::create(moMateTypeCoincident, new moRefWrapper_c(part, moRefWrapper_c::kindPlane, L"Front"),
                               new moRefWrapper_c(part, moRefWrapper_c::kindPlane, L"Top"), moMateAligned));
    std::vector<std::string> mates;
    for (const moMateNGeoms_c* m : srcModel->getMateList()) mates.push_back(toUtf8(m->getName().str()));
    const std::string srcPath = toUtf8(src->GetPathName().str()), srcTitle = toUtf8(src->GetTitle().str()),
                      modelPath = toUtf8(srcModel->pathName().str());
    const int modified = src->IsModified();
    const size_t before = top()->getModel()->getComponents().size();
    am_RefuseFileSave(CString(L"C:\\plant\\Copy.qmlasm"));
    reUseDrop_s d = dropCopy(top(), L"C:\\plant\\Copy.qmlasm");
    ASSERT_NE(d.cmd, nullptr);
    EXPECT_EQ(logCount("file save refused"), 1) << log().text();
    EXPECT_EQ(d.answer, 0);
    EXPECT_TRUE(
        logged("message box 90005 style 0x30 answered 1: The document could not be saved as "
               "C:\\plant\\Copy.qmlasm."))
        << log().text();
    EXPECT_EQ(logCount("component inserted"), 0);
    EXPECT_EQ(logCount("message posted " + std::to_string(WM_REUSE_DROP_DONE)), 0);
    EXPECT_TRUE(running(d.cmd));
    // The source stays open as it was: under its own name, with its mates;
    // no document answers to the copy's name.
    EXPECT_EQ(toUtf8(src->GetPathName().str()), srcPath);
    EXPECT_EQ(toUtf8(src->GetTitle().str()), srcTitle);
    EXPECT_EQ(toUtf8(srcModel->pathName().str()), modelPath);
    EXPECT_EQ(src->IsModified(), modified);
    std::vector<std::string> matesAfter;
    for (const moMateNGeoms_c* m : srcModel->getMateList()) matesAfter.push_back(toUtf8(m->getName().str()));
    EXPECT_EQ(matesAfter, mates);
    EXPECT_EQ(configs->getActiveName(), CString(L"Plant-A-hot"));
    EXPECT_EQ(configs->getConfiguration(configs->getConfigFromList(CString(L"Plant-A")))->modelOpened, 0);
    EXPECT_EQ(am_GetApp()->findDocument(CString(L"C:\\plant\\Copy.qmlasm")), nullptr);
    EXPECT_EQ(am_GetApp()->findDocument(src->GetPathName()), src);
    expectNoIdentityGiven(routeAssembly(), d);
    d.cmd->abort();
    EXPECT_EQ(top()->getModel()->getComponents().size(), before);
}

// Re-using one source twice gives both copies one family identity. The
// source as the assembly holds it gets the identity too, so it keeps it
// when the assembly is saved and a later re-use from the file finds it.
TEST_F(reUseTest, ReUsingOneSourceTwiceKeepsOneFamilyIdentity) {
    reUseDrop_s a = dropCopy(top(), L"C:\\plant\\CopyA.qmlasm");
    ASSERT_EQ(a.answer, 1) << log().text();
    moModel_c* copyA = top()->getEditTargetModel();
    reUseDrop_s b = dropCopy(top(), L"C:\\plant\\CopyB.qmlasm");
    ASSERT_EQ(b.answer, 1) << log().text();
    moModel_c* copyB = top()->getEditTargetModel();
    ASSERT_NE(copyA, copyB);
    const CString id = moRouteCompUtils_c::GetUniqIdFromCustomProperty(copyA);
    EXPECT_EQ(id.GetLength(), 38);
    EXPECT_EQ(moRouteCompUtils_c::GetUniqIdFromCustomProperty(copyB), id);
    EXPECT_EQ(moRouteCompUtils_c::GetUniqIdFromCustomProperty(routeAssembly()), id);
    ASSERT_EQ(top()->save(), 1);
    reUseDrop_s c = dropCopy(top(), L"C:\\plant\\CopyC.qmlasm");
    ASSERT_EQ(c.answer, 1) << log().text();
    EXPECT_EQ(moRouteCompUtils_c::GetUniqIdFromCustomProperty(top()->getEditTargetModel()), id);
}

// A derived configuration goes in by its parent: the session keeps the
// parent's name (the default text for a default parent), the copy opens in
// the parent, and the alternate name (the source's name, the derived one
// having none) lands on the parent; the derived one is left as it was.
TEST_F(reUseTest, ACopyOfADerivedConfigurationGoesInWithItsParent) {
    const struct {
        const char* what;
        int parentFlags;
        const wchar_t *file, *session;
        bool opensInParent;
    } cases[] = {
        {"parent", 0, L"C:\\plant\\CopyA.qmlasm", L"Plant-A", true},
        {"default parent", moConfigurationMgr_c::kFlagFlattenedRoute, L"C:\\plant\\CopyB.qmlasm", L"Default", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int wasOpen = 0;
        uiModelDoc_c* src = am_GetApp()->startFileOpen(0, CString(L"C:\\plant\\route1.qmlasm"), 0, &wasOpen);
        ASSERT_NE(src, nullptr);
        moConfigurationMgr_c* configs = src->getModel()->configurationMgr();
        configs->addConfiguration(CString(L"Plant-A"));
        configs->setConfigFlags(CString(L"Plant-A"), c.parentFlags);
        configs->addConfiguration(CString(L"Plant-A-hot"));
        configs->setParentConfiguration(CString(L"Plant-A-hot"), CString(L"Plant-A"));
        ASSERT_EQ(configs->setCurConfig(CString(L"Plant-A-hot")), 1);
        const CString sourceName = src->GetTitle();
        reUseDrop_s d = dropCopy(top(), c.file);
        ASSERT_EQ(d.source, src);
        ASSERT_EQ(d.answer, 1) << log().text();
        EXPECT_EQ(uiEnvironment_c::get()->getSessionEnvString(8), CString(c.session));
        if (!c.opensInParent) continue;
        moModel_c* copy = top()->getEditTargetModel();
        ASSERT_TRUE(isRouteAssembly(copy));
        const moConfigurationMgr_c* copyConfigs = copy->configurationMgr();
        EXPECT_EQ(copyConfigs->getActiveName(), CString(L"Plant-A"));
        const auto* parent = copyConfigs->getConfiguration(copyConfigs->getConfigFromList(CString(L"Plant-A")));
        const auto* derived = copyConfigs->getConfiguration(copyConfigs->getConfigFromList(CString(L"Plant-A-hot")));
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(derived, nullptr);
        EXPECT_EQ(parent->alternateName, sourceName);
        EXPECT_EQ(derived->alternateName, CString());
        EXPECT_EQ(derived->parent, CString(L"Plant-A"));
    }
}

// The dropped copy takes the page's reference name, and both it and the
// source's instance already in the assembly have their reference names made
// editable; the assembly keeps that through a save and reopen.
TEST_F(reUseTest, ADroppedCopyAndTheSourcesInstanceGetEditableReferenceNames) {
    ASSERT_NE(owner(), nullptr);
    EXPECT_EQ(owner()->canEditReferenceName(), 0);
    int wasOpen = 0;
    uiModelDoc_c* src = am_GetApp()->startFileOpen(0, CString(L"C:\\plant\\route1.qmlasm"), 0, &wasOpen);
    ASSERT_NE(src, nullptr);
    top()->setEditTargetModel(nullptr);
    ASSERT_EQ(dropCopyOf(src, L"C:\\plant\\CopyR.qmlasm", L"PR-7"), 1) << log().text();
    auto editable = [&](const moModel_c* m) {
        std::vector<std::pair<std::string, int>> out;
        for (moComponent_c* c : m->getComponents())
            out.push_back(
                {toUtf8(c->getComponentReference().str()) + " " + toUtf8(suFullPath_c(c->file()).getName().str()),
                 c->canEditReferenceName()});
        return out;
    };
    const std::vector<std::pair<std::string, int>> want = {{"PR-7 route1", 1}, {"PR-7 CopyR", 1}};
    EXPECT_EQ(editable(top()->getModel()), want);
    EXPECT_EQ(top()->getEditTargetModel()->pathName().CompareNoCase(CString(L"C:\\plant\\CopyR.qmlasm")), 0);
    ASSERT_EQ(top()->save(), 1);
    std::string why;
    const std::unique_ptr<moModel_c> saved(uiModelDoc_c::modelForInsert(CString(L"C:\\plant\\top.qmlasm"), &why));
    ASSERT_NE(saved, nullptr) << why;
    EXPECT_EQ(editable(saved.get()), want);
}

// A copy dropped while a sub-assembly of the plant is edited goes into that
// sub-assembly, where it was dropped, not into the top; made the edited
// assembly, it is reached through the sub-assembly, and its reference name
// can be edited.
TEST_F(reUseTest, ACopyDroppedWhileASubAssemblyIsEditedGoesIntoIt) {
    auto* sub = new moComponent_c(CString(L"Sub-1"), CString(L"C:\\plant\\sub.qmlasm"));
    sub->setModel(new moModel_c(moModel_c::kindAssembly));
    sub->setTransform(mgXform_c::translation(mgVector_c(0, 0, 5)));
    top()->getModel()->addComponent(sub);
    const size_t inTop = top()->getModel()->getComponents().size();
    int wasOpen = 0;
    uiModelDoc_c* src = am_GetApp()->startFileOpen(0, CString(L"C:\\plant\\route1.qmlasm"), 0, &wasOpen);
    ASSERT_NE(src, nullptr);
    top()->setEditTarget(sub);
    ASSERT_EQ(top()->getEditTargetModel(), sub->getModel(0));
    ASSERT_EQ(dropCopyOf(src, L"C:\\plant\\CopyS.qmlasm", L"PR-9"), 1) << log().text();
    EXPECT_EQ(top()->getModel()->getComponents().size(), inTop);
    const std::vector<moComponent_c*>& inSub = sub->getModel(0)->getComponents();
    ASSERT_EQ(inSub.size(), 1u);
    moComponent_c* copy = inSub[0];
    EXPECT_EQ(copy->file().CompareNoCase(CString(L"C:\\plant\\CopyS.qmlasm")), 0);
    EXPECT_EQ(copy->getComponentReference(), CString(L"PR-9"));
    EXPECT_EQ(copy->canEditReferenceName(), 1);
    EXPECT_EQ(top()->getEditTargetModel(), copy->getModel(0));
    moComponent_c* edited = top()->getEditTargetComponent();
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->parent(), sub->getModel(0));
    const mgPoint_c placed = edited->getTotalTransform().transform(mgPoint_c());
    EXPECT_TRUE(placed.isSame(mgPoint_c(kDropX, 0, 0), 1e-9)) << placed.x() << " " << placed.y() << " " << placed.z();
}

// A copy whose segments are made splines has its route sketch put in edit
// for them; an edit of another sketch that runs in the assembly is set
// aside meanwhile and given back whole (the same edit, not ended), whether
// the copy stays the edited assembly or not.
TEST_F(reUseTest, ACopyBentToSplinesGivesBackTheSketchEditItSetAside) {
    sgSketch other;
    for (int editAfter : {0, 1}) {
        SCOPED_TRACE(editAfter);
        top()->setEditTargetModel(nullptr);
        top()->setSketchInProgress(new uoSketch(top(), nullptr, &other));
        const uoSketch* running = top()->getSketchInProgress();
        const int ended = logCount("sketch edit ended");
        const std::wstring file = L"C:\\plant\\Bent" + std::to_wstring(editAfter) + L".qmlasm";
        reUseDrop_s d = dropCopy(top(), file.c_str(), false, 1, editAfter);
        ASSERT_EQ(d.answer, 1) << log().text();
        moModel_c* copy = nullptr;
        for (moComponent_c* c : top()->getModel()->getComponents())
            if (c->file().CompareNoCase(file.c_str()) == 0) copy = c->getModel(0);
        ASSERT_TRUE(isRouteAssembly(copy));
        EXPECT_EQ(top()->getSketchInProgress(), running);
        EXPECT_EQ(logCount("sketch edit ended"), ended);
        EXPECT_EQ(top()->getEditTargetModel() == copy, editAfter == 1);
    }
    top()->setSketchInProgress(nullptr);
}

// In the cloud-connected mode the copy is saved under the application's
// save flag, put back as it was afterwards; the tubing drop and a drop
// outside that mode save without it.
TEST_F(reUseTest, ACloudCopyIsSavedUnderTheApplicationsSaveFlag) {
    struct cloudOn_s {
        cloudOn_s() { QMXFenwaldMgr_c::get()->setOn(1); }
        ~cloudOn_s() { QMXFenwaldMgr_c::get()->setOn(0); }
    };
    const struct {
        bool cloud, tubing;
        const char* file;
        int flagged;
    } cases[] = {{true, false, "CopyP", 1}, {true, true, "CopyT", 0}, {false, false, "CopyL", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<cloudOn_s> cloud(c.cloud ? new cloudOn_s : nullptr);
        const std::string path = std::string("C:\\plant\\") + c.file + ".qmlasm";
        reUseDrop_s d = dropCopy(top(), fromUtf8(path).c_str(), c.tubing);
        ASSERT_EQ(d.answer, 1) << log().text();
        EXPECT_EQ(logCount("document saved " + path + " (save flag 1)"), c.flagged);
        EXPECT_EQ(logCount("document saved " + path), 1);
        EXPECT_EQ(am_GetSaveFlag(), 0);
    }
}

// The script lines of re-use: a drop at a model point (or over empty
// space), the re-use page, the end of an in-place edit; the part drop keeps
// its own form.
TEST(reUseScript, LinesReadOrSayWhatIsWrong) {
    hostScript_c ok;
    std::string error;
    ASSERT_EQ(ok.read("re-use\nend-edit\ndrop 1 -0.5 2e-1\ndrop 0 0 0 empty\ndrop V1 0 0 0 C:\\v.qmlprt\n", &error), 1)
        << error;
    EXPECT_EQ(ok.steps()[2].verb, hostScriptVerb_e::reuse);
    EXPECT_EQ(ok.steps()[2].point[1], -0.5);
    EXPECT_EQ(ok.steps()[3].value, 1);
    EXPECT_EQ(ok.steps()[4].verb, hostScriptVerb_e::drop);
    // A copy the host will not open again, or not save again, by its path;
    // none ends that.
    for (const std::string verb : {"refuse-open", "refuse-save"}) {
        ASSERT_EQ(ok.read(verb + " C:\\plant\\Copy Y.qmlasm\n" + verb + "\n", &error), 1) << error;
        EXPECT_EQ(ok.steps()[0].name, verb);
        EXPECT_EQ(ok.steps()[0].text, "C:\\plant\\Copy Y.qmlasm");
        EXPECT_EQ(ok.steps()[1].text, "");
    }
    const std::pair<const char*, const char*> bad[] = {
        {"drop 1 2", "line 1: drop needs X Y Z (metres) and maybe empty"},
        {"drop 1 2 3 full", "line 1: drop needs X Y Z (metres) and maybe empty"},
        {"re-use now", "line 1: re-use takes nothing more"},
    };
    for (const auto& [line, want] : bad) {
        hostScript_c s;
        EXPECT_EQ(s.read(line, &error), 0) << line;
        EXPECT_EQ(error, want) << line;
    }
}
