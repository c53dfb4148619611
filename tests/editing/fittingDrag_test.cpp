// Fitting drags: the angle snap, the move checks and their refusals, the
// factories' choice, and the bounded fitting cut loose from its route.
#include "afx/suObList.h"
#include "app/uiEnvironment.h"
#include "editing/rouiFittingRotationCustomisation.h"
#include "editing/rouiFittingTranslationCustomisation.h"
#include "editing/rtBoundedFittingRotationCustomisationInEditRoute.h"
#include "editing/rtBoundedFittingTranslationCustomisationInEditRoute.h"
#include "editing/rtElectricalDragPoints.h"
#include "editing/rtElectricalFittingRotationCustomisationInEditRoute.h"
#include "editing/rtElectricalFittingTranslationCustomisationInEditRoute.h"
#include "editing/rtFittingDragFactories.h"
#include "editing/rtFittingDragIds.h"
#include "editing/rtFittingRotationCustomisationInEditRoute.h"
#include "editing/rtFittingTranslationCustomisationInEditRoute.h"
#include "editing/rtRibbonFittingRotationCustomisationInEditRoute.h"
#include "editing/rtRibbonFittingTranslationCustomisationInEditRoute.h"
#include "model/mo3DProfileFeature.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moUpdateEngine.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/rtFittingDetachFromRoute.h"
#include "routing/rtmoCanMoveFitting.h"
#include "sketch/sgDimension.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "support/routeFixture.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDragObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchAddConstraintCommand.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
constexpr double kStep15 = 0.2617993877991494;

// The sketch entities of an electrical fitting's drag fixture: the fitting's
// point m, its wire to a, the construction guide from a to c, and the spline
// from m to far.
struct gatheredAtFitting_s {
    int m, a, c, far, wire, guide, curve;
};

class fittingDragTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly();
    }
    // The component of the top assembly that holds the route.
    moComponent_c* owner() {
        for (moComponent_c* c : top()->getModel()->getComponents())
            if (c->getModel(0) == routeAssembly()) return c;
        return nullptr;
    }
    // A run (0,0,0)-(1,0,0)-(2,0,0) with a fitting at its middle point, the
    // two pieces its stubs.
    moFabRouteInLineFittingRef_c* valveOnRun(int* mid = nullptr) {
        int a = point(0, 0, 0), m = point(1, 0, 0), b = point(2, 0, 0);
        int l0 = line(a, m), l1 = line(m, b);
        moFabRouteInLineFittingRef_c* f = inLineFitting(m, L"C:\\library\\valve.qmlprt");
        f->attachStubLine(sgLineHandle(sketch(), l0), nullptr);
        f->attachStubLine(sgLineHandle(sketch(), l1), nullptr);
        if (mid) *mid = m;
        return f;
    }
    // A tee at point `at` of the route, a fitting record of its own.
    moFabRouteFittingRef_c* teeAt(int at) {
        auto* comp = new moComponent_c(CString(L"Tee-1"), CString(L"C:\\library\\tee.qmlprt"));
        comp->setModel(new moModel_c(moModel_c::kindPart));
        routeAssembly()->addComponent(comp);
        auto* f = new moFabRouteFittingRef_c(route(), comp);
        f->setHandle(new sgPointHandle(sketch(), at));
        route()->addFitting(f);
        return f;
    }
    // The drag of a bounded fitting in the route's edit, a turn or a slide,
    // its kind checked and started on `comp`; null when either fails.
    std::unique_ptr<rouiFittingMoveCustomisation_c> boundedDrag(moComponent_c* comp, bool turn, unsigned* id) {
        std::unique_ptr<rouiFittingMoveCustomisation_c> drag(
            turn ? createFittingRotationCustomisationInEditRoute(route(), owner(), comp, nullptr)
                 : createFittingTranslationCustomisationInEditRoute(route(), owner(), comp));
        const bool bounded =
            drag->IsKindOf(turn ? RUNTIME_CLASS(rtBoundedFittingRotationCustomisationInEditRoute_c)
                                : RUNTIME_CLASS(rtBoundedFittingTranslationCustomisationInEditRoute_c));
        EXPECT_TRUE(bounded);
        drag->setDocument(top());
        *id = 0;
        const int started = drag->initForComponent(comp, id);
        EXPECT_EQ(started, 1);
        if (!bounded || started != 1) drag.reset();
        return drag;
    }
    // A valve at m with a wire to a, a construction guide from a to c and a
    // spline from m to far, as an electrical drag finds them.
    gatheredAtFitting_s valveWithWireGuideAndSpline(moFabRouteInLineFittingRef_c** f) {
        gatheredAtFitting_s g{};
        g.m = point(1, 0, 0), g.a = point(2, 0, 0), g.c = point(2, 1, 0), g.far = point(1, 1, 0.5);
        g.wire = line(g.m, g.a), g.guide = line(g.a, g.c, 1);
        g.curve = spline(g.m, point(1, 0.5, 0.2), g.far);
        *f = inLineFitting(g.m, L"C:\\library\\valve.qmlprt");
        return g;
    }
    std::string digest() {
        std::string s;
        for (sgPointHandle p = sketch()->pointBegin(); p != sketch()->pointEnd(); sketch()->nextHandle(p)) {
            mgPoint_c q = p.getPoint();
            s += std::to_string(q.x()) + " " + std::to_string(q.y()) + " " + std::to_string(q.z()) + "\n";
        }
        return s + std::to_string(sketch()->count(1)) + " " + std::to_string(sketch()->count(3));
    }
};
}  // namespace

// The angle snaps to the nearest multiple of the step, wrapped into one
// turn, the sign kept; 172 degrees at a 15 degree step is 165.
TEST_F(fittingDragTest, RotationSnapsToTheNearestStep) {
    rouiFittingRotationCustomisation_c c(nullptr, nullptr);
    c.setDocument(top());
    struct {
        double step, angle, want;
    } cases[] = {
        {kStep15, 172 * M_PI / 180, 165 * M_PI / 180},
        {kStep15, 0.12, 0.0},
        {kStep15, 0.14, kStep15},
        {kStep15, 1.0, 4 * kStep15},
        {0.5, 0.3, 0.5},
        {0.5, -0.3, -0.5},
        {0.5, 6.2, 6.0},
        {0.5, 6.6, 6.5 - 6.2831853071796},  // wrapped into one turn
        {0.1, 0.27, 0.27},                  // a step of 0.1 rad or less does not snap
    };
    for (const auto& t : cases) {
        top()->getModel()->setDefaultAngleUnit(moAngleUserUnits_c(t.step));
        EXPECT_NEAR(c.snapRotationAngle(t.angle), t.want, 1e-12) << t.step << " " << t.angle;
    }
    uiEnvironment_c::get()->setInferenceFilter(0);
    EXPECT_DOUBLE_EQ(c.snapRotationAngle(0.3), 0.3);
    uiEnvironment_c::get()->setInferenceFilter(1u << 4);
}

// A proposed turn becomes a turn about the axis line only, snapped; at the
// release the fitting's sketch points turn by the angle read in the axis
// frame (a quarter turn about an X axis turns them, it does not read 0).
TEST_F(fittingDragTest, RotationTurnsAboutTheAxisLineOnly) {
    int a = point(0, 0, 0), b = point(1, 0, 0), up = point(0, 0.5, 0);
    int axis = line(a, b), branch = line(a, up);
    moFabRouteInLineFittingRef_c* f = inLineFitting(a, L"C:\\library\\tee.qmlprt");
    f->attachStubLine(sgLineHandle(sketch(), branch), nullptr);
    sgLineHandle axisLine(sketch(), axis);
    rouiFittingRotationCustomisation_c c(owner(), &axisLine);
    c.setDocument(top());
    unsigned id = 99;
    ASSERT_EQ(c.initForComponent(f->getComponent(), &id), 1);
    EXPECT_EQ(id, 0u);
    // A tilted proposal (about Z and about X at once) keeps only its turn
    // about the X axis line, snapped to 15 degrees.
    mgXform_c proposed = mgXform_c::rotation({0, 0, 1}, 0.4) * mgXform_c::rotation({1, 0, 0}, 100 * M_PI / 180);
    c.updateDragXform(proposed);
    mgVector_c x = mgVector_c(1, 0, 0) * proposed;
    EXPECT_NEAR(x.x(), 1.0, 1e-12);
    mgVector_c y = mgVector_c(0, 1, 0) * proposed;
    EXPECT_NEAR(std::atan2(y.z(), y.y()), 105 * M_PI / 180, 1e-12);
    ASSERT_EQ(c.applyFinalXform(mgXform_c::rotation({1, 0, 0}, M_PI / 2)), 1);
    EXPECT_TRUE(sgPointHandle(sketch(), up).getPoint().isSame({0, 0, 0.5}, 1e-12));
    EXPECT_EQ(c.isSketchChanged(), 1);
}

// The fitting's move checks refuse with one message per code, and nothing
// changes.
TEST_F(fittingDragTest, MoveCheckCodesRefuseWithTheirMessages) {
    moFabRouteInLineFittingRef_c* f = valveOnRun();
    std::string before = digest();
    struct {
        bool rotate;
        int code;
        unsigned message;
    } cases[] = {{true, 0, 12685}, {true, 1, 12686},  {true, 2, 12684}, {true, 3, 12748},
                 {true, 4, 12685}, {false, 0, 12749}, {false, 4, 12749}};
    for (const auto& t : cases) {
        f->setRotateCode(5);
        f->setTranslateCode(5);
        std::unique_ptr<rouiFittingMoveCustomisation_c> c;
        if (t.rotate) {
            f->setRotateCode(t.code);
            c.reset(new rouiFittingRotationCustomisation_c(owner(), nullptr));
        } else {
            f->setTranslateCode(t.code);
            c.reset(new rouiFittingTranslationCustomisation_c(owner()));
        }
        unsigned id = 0;
        EXPECT_EQ(c->initForComponent(f->getComponent(), &id), 0) << t.code;
        EXPECT_EQ(id, t.message) << t.rotate << " " << t.code;
        EXPECT_EQ(digest(), before);
    }
}

// While a route is edited the factories choose by the fitting's lines and
// the route's kind.
TEST_F(fittingDragTest, FactoriesChooseByLinesAndRouteKind) {
    int mid = 0;
    moFabRouteInLineFittingRef_c* f = valveOnRun(&mid);
    moComponent_c* comp = f->getComponent();
    struct {
        int type, subType;
        bool boundedLine;
        CRuntimeClass* want;
    } cases[] = {
        {moRoutePiping, 0, false, RUNTIME_CLASS(rtFittingTranslationCustomisationInEditRoute_c)},
        {moRoutePiping, 0, true, RUNTIME_CLASS(rtBoundedFittingTranslationCustomisationInEditRoute_c)},
        // Sub-type 20 sets the bounded flag, but no far end is held: no
        // line is taken and the plain class is made.
        {moRoutePiping, 20, false, RUNTIME_CLASS(rtFittingTranslationCustomisationInEditRoute_c)},
        {moRouteElectrical, 0, false, RUNTIME_CLASS(rtElectricalFittingTranslationCustomisationInEditRoute_c)},
        {0, 0, false, RUNTIME_CLASS(rtElectricalFittingTranslationCustomisationInEditRoute_c)},
        {moRouteElectrical, 30, false, RUNTIME_CLASS(rtRibbonFittingTranslationCustomisationInEditRoute_c)},
    };
    for (const auto& t : cases) {
        route()->setRouteType(t.type);
        route()->setRouteSubType(t.boundedLine ? 2 : t.subType);
        // A line whose far end is held by two entities is taken as bounded.
        int extra = -1;
        if (t.boundedLine) extra = line(mid + 1, point(2, 1, 0));
        std::unique_ptr<rouiFittingMoveCustomisation_c> c(
            createFittingTranslationCustomisationInEditRoute(route(), owner(), comp));
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->IsKindOf(t.want)) << t.type << " " << t.subType << " " << t.boundedLine;
        EXPECT_FALSE(!t.want->IsDerivedFrom(RUNTIME_CLASS(rtBoundedFittingTranslationCustomisationInEditRoute_c)) &&
                     c->IsKindOf(RUNTIME_CLASS(rtBoundedFittingTranslationCustomisationInEditRoute_c)));
        if (extra >= 0) sketch()->deleteEntity(sgLineHandle(sketch(), extra));
    }
    route()->setEditFlag(0);
    std::unique_ptr<rouiFittingMoveCustomisation_c> outside(
        createFittingTranslationCustomisationInEditRoute(route(), owner(), comp));
    EXPECT_EQ(outside->isEditRouteDrag(), 0);
}

// A route laid out flat: the drag of one of its own components is refused
// (12749); a fitting of it placed in the assembly above is dragged as an
// ordinary move, with nothing of the route bound.
TEST_F(fittingDragTest, AFlattenedRouteRefusesItsComponentsAndBindsNoOther) {
    int mid = 0;
    moFabRouteInLineFittingRef_c* f = valveOnRun(&mid);
    int p = point(5, 0, 0);
    line(p, point(6, 0, 0));
    auto* above = new moComponent_c(CString(L"Flange-above"), CString(L"C:\\library\\flange.qmlprt"));
    top()->getModel()->addComponent(above);
    auto* g = new moFabRouteInLineFittingRef_c(route(), above);
    g->setHandle(new sgPointHandle(sketch(), p));
    route()->addFitting(g);
    route()->adoptFlattenedRoute(new moFlattenedRoute_c(route()));
    const struct {
        const char* what;
        moComponent_c* dragged;
        int answer;
        unsigned id;
    } cases[] = {{"the route's own valve", f->getComponent(), 0, 12749}, {"a flange above", above, 1, 0}};
    for (const auto& t : cases) {
        rouiFittingTranslationCustomisation_c c(owner());
        unsigned id = 99;
        EXPECT_EQ(c.initForComponent(t.dragged, &id), t.answer) << t.what;
        EXPECT_EQ(id, t.id) << t.what;
        EXPECT_EQ(c.getBoundFitting(), nullptr) << t.what;
        EXPECT_EQ(c.getBoundRoute(), nullptr) << t.what;
    }
}

// In route editing: an in-line fitting may not be turned (59552); a second
// fitting must be joined to the first by the route (58942), with no branch
// on the way between them (59013), and have no mates (58984); code 4 binds
// and leaves 12749.
TEST_F(fittingDragTest, InEditRefusals) {
    int mid = 0;
    moFabRouteInLineFittingRef_c* f = valveOnRun(&mid);
    {
        rtFittingRotationCustomisationInEditRoute_c c(owner(), nullptr);
        unsigned id = 0;
        EXPECT_EQ(c.initForComponent(f->getComponent(), &id), 0);
        EXPECT_EQ(id, 59552u);
    }
    // A second fitting at the far end of the run, and one on a loose line.
    int far = 2;
    moFabRouteInLineFittingRef_c* g = inLineFitting(far, L"C:\\library\\flange.qmlprt");
    int l0 = point(5, 5, 5), l1 = point(6, 5, 5);
    line(l0, l1);
    moFabRouteInLineFittingRef_c* loose = inLineFitting(l0, L"C:\\library\\flange.qmlprt");
    // Two flanges at the ends of a run that branches at its middle: the
    // branch point lies on the way between them.
    int t0 = point(0, 3, 0), tMid = point(1, 3, 0), t1 = point(2, 3, 0);
    line(t0, tMid);
    line(tMid, t1);
    line(tMid, point(1, 4, 0));
    moFabRouteInLineFittingRef_c* tA = inLineFitting(t0, L"C:\\library\\flange.qmlprt");
    moFabRouteInLineFittingRef_c* tB = inLineFitting(t1, L"C:\\library\\flange.qmlprt");
    auto pair = [&](moFabRouteInLineFittingRef_c* first, moFabRouteInLineFittingRef_c* other, unsigned* id) {
        rtFittingTranslationCustomisationInEditRoute_c c(owner());
        EXPECT_EQ(c.initForComponent(first->getComponent(), id), 1);
        return c.initForSecondComponent(other->getComponent(), id);
    };
    auto second = [&](moFabRouteInLineFittingRef_c* other, unsigned* id) { return pair(f, other, id); };
    unsigned id = 0;
    EXPECT_EQ(pair(tA, tB, &id), 0);
    EXPECT_EQ(id, 59013u);
    // A branch elsewhere in the sketch does not refuse a plain run.
    id = 0;
    EXPECT_EQ(second(g, &id), 1);
    EXPECT_EQ(second(loose, &id), 0);
    EXPECT_EQ(id, 58942u);
    g->getComponent()->setMateCount(1);
    EXPECT_EQ(second(g, &id), 0);
    EXPECT_EQ(id, 58984u);
    g->getComponent()->setMateCount(0);
    f->setTranslateCode(4);
    rtFittingTranslationCustomisationInEditRoute_c c(owner());
    EXPECT_EQ(c.initForComponent(f->getComponent(), &id), 1);
    EXPECT_EQ(id, 12749u);
    f->setTranslateCode(rtmoCanMoveFitting);

    // A dragged component that mates hold is refused, slid or turned,
    // unless it is an in-line fitting sliding along its line.
    auto* tee = new moComponent_c(CString(L"Tee-1"), CString(L"C:\\library\\tee.qmlprt"));
    tee->setModel(new moModel_c(moModel_c::kindPart));
    routeAssembly()->addComponent(tee);
    auto* teeFitting = new moFabRouteFittingRef_c(route(), tee);
    teeFitting->setHandle(new sgPointHandle(sketch(), point(8, 0, 0)));
    route()->addFitting(teeFitting);
    for (moComponent_c* mated : {f->getComponent(), tee}) {
        SCOPED_TRACE(mated == tee ? "tee" : "valve");
        mated->setMateCount(1);
        rtFittingTranslationCustomisationInEditRoute_c slide(owner());
        id = 0;
        EXPECT_EQ(slide.initForComponent(mated, &id), mated == tee ? 0 : 1);
        EXPECT_EQ(id, mated == tee ? 58984u : 0u);
        if (mated == tee) {
            rtFittingRotationCustomisationInEditRoute_c turn(owner(), nullptr);
            id = 0;
            EXPECT_EQ(turn.initForComponent(mated, &id), 0);
            EXPECT_EQ(id, 58984u);
        }
        mated->setMateCount(0);
    }
}

// A bounded valve dragged or turned across its line cuts the line loose and
// ends with construction splines of colour 24, temporary guidelines, one for
// each point pair the route now lists; a drag along its line splits
// nothing.
TEST_F(fittingDragTest, BoundedValveIsCutLooseAcrossItsLine) {
    const struct {
        const char* what;
        bool turn;
        mgXform_c step;
        bool cut;
    } cases[] = {
        {"moved across", false, mgXform_c::translation(mgVector_c(0, 0, 0.1)), true},
        {"moved along", false, mgXform_c::translation(mgVector_c(0.1, 0, 0)), false},
        {"turned across", true, mgXform_c::rotationAt({1, 0, 0}, {0, 1, 0}, M_PI / 2), true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        route()->setRouteSubType(2);
        int mid = 0;
        moFabRouteFittingRef_c* f = nullptr;
        if (t.turn) {
            // An in-line fitting may not be turned in route editing: the
            // turn is of a fitting that is not one, in the run's middle.
            const int a = point(0, 0, 0);
            mid = point(1, 0, 0);
            const int b = point(2, 0, 0);
            line(a, mid), line(mid, b);
            f = teeAt(mid);
        } else {
            f = valveOnRun(&mid);
        }
        // The run's far ends are held: each meets another line.
        line(0, point(0, 1, 0));
        line(2, point(2, 1, 0));
        unsigned id = 0;
        std::unique_ptr<rouiFittingMoveCustomisation_c> c = boundedDrag(f->getComponent(), t.turn, &id);
        ASSERT_TRUE(c);
        int linesBefore = sketch()->count(1);
        uiEnvironment_c::get()->m_guidelinesShown = 0;
        c->onDragStart();
        mgXform_c step = t.step;
        c->updateDragXform(step);
        if (!t.cut) {
            // A slide that cut nothing leaves the bounded lines behind: a
            // later step across the run cuts nothing either.
            mgXform_c across = mgXform_c::translation(mgVector_c(0, 0, 0.1));
            c->updateDragXform(across);
        }
        // A turn is made when it is applied.
        if (t.turn) c->applyFinalXform(step);
        auto pointsAt = [&](const mgPoint_c& at) {
            int n = 0;
            for (sgPointHandle p = sketch()->pointBegin(); p != sketch()->pointEnd(); sketch()->nextHandle(p))
                n += p.getPoint().isSame(at, 1e-9);
            return n;
        };
        if (t.cut) {
            // Each run line is cut where the fitting leaves it: the piece
            // left with the route's rest stays, and so do the run's held
            // ends; the piece at the fitting goes with it.
            const mgPoint_c stays[] = {{0.5, 0, 0}, {1.5, 0, 0}, {0, 0, 0}, {2, 0, 0}};
            for (const mgPoint_c& at : stays) EXPECT_EQ(pointsAt(at), 1) << at.x();
            for (const mgPoint_c& at : stays) {
                const mgPoint_c went = at * step;
                const bool atFitting = std::fabs(at.x() - 1) < 0.75;
                EXPECT_EQ(pointsAt(went), atFitting ? 1 : 0) << at.x();
            }
        }
        if (!t.turn) c->applyFinalXform(step);
        c->onDragEnd();
        int splines = 0;
        for (sgSplineHandle s = sketch()->splineBegin(); s != sketch()->splineEnd(); sketch()->nextHandle(s)) {
            ++splines;
            EXPECT_EQ(s.isConstructionGeom(), 1);
            EXPECT_EQ(s.isTempRatsEnt(), 1);
            EXPECT_EQ(s.getColor(), 24);
            // A turn computes the connection's curve; a move leaves it to
            // be computed when it is read.
            EXPECT_EQ(sgIsSplineCurveCurrent(s), t.turn ? 1 : 0);
            if (t.turn) {
                // Moving one of its points leaves the kept curve stale.
                sgPointHandle end = s.getEndPointHandle();
                end.set(end.getPoint() + mgVector_c(0, 0, 0.01), nullptr);
                EXPECT_EQ(sgIsSplineCurveCurrent(s), 0);
                EXPECT_EQ(sgUpdateSplineCurve(s), 1);
                EXPECT_EQ(sgIsSplineCurveCurrent(s), 1);
            }
        }
        // The host is told that connections to make are shown.
        EXPECT_EQ(uiEnvironment_c::get()->m_guidelinesShown, 1);
        if (t.cut) {
            EXPECT_GT(sketch()->count(1), linesBefore);
            EXPECT_GT(splines, 0);
            EXPECT_EQ(static_cast<int>(route()->getConnectioListForFittingMovement().size()), splines);
        } else {
            EXPECT_EQ(sketch()->count(1), linesBefore);
            EXPECT_EQ(splines, 0);
        }
        c.reset();
        TearDown();
    }
}

// A flange joined straight to the dragged fitting (the line between them is
// a stub of both) goes with the drag: the detacher walks past it, and the
// line beyond the flange is the one cut there. A flange that is not the
// drag's second component is carried by the drag's transform; as the second
// component the host moves it, and every route line at it but the one
// between the two is cut there, even for a slide along the run (which cuts
// nothing when the flange is not the second).
TEST_F(fittingDragTest, AFlangeJoinedToTheDraggedFittingGoesWithIt) {
    const struct {
        const char* what;
        bool turn, second;
        mgXform_c step;
        int cutAtFlange, cutAtFitting;  // route lines cut where they leave each
    } cases[] = {
        {"slid along", false, false, mgXform_c::translation(mgVector_c(0.1, 0, 0)), 0, 0},
        {"turned", true, false, mgXform_c::rotationAt({1, 0, 0}, {0, 0, 1}, M_PI / 2), 1, 1},
        {"slid along with the flange", false, true, mgXform_c::translation(mgVector_c(0.1, 0, 0)), 2, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        route()->setRouteSubType(2);
        // The run (0,0,0)-(1,0,0)-(2,0,0) goes on to (3,0,0) and, for the
        // second component, branches to (2,1,0) at the flange; its far ends
        // are held by a line each.
        const int a = point(0, 0, 0), m = point(1, 0, 0), b = point(2, 0, 0), c = point(3, 0, 0);
        const int before = line(a, m), between = line(m, b), beyond = line(b, c);
        std::vector<int> atFlange = {beyond};
        if (t.second) atFlange.push_back(line(b, point(2, 1, 0)));
        line(a, point(0, 1, 0));
        line(c, point(3, 1, 0));
        moFabRouteFittingRef_c* f = nullptr;
        if (t.turn) {
            // An in-line fitting may not be turned in route editing.
            f = teeAt(m);
        } else {
            moFabRouteInLineFittingRef_c* valve = inLineFitting(m, L"C:\\library\\valve.qmlprt");
            valve->attachStubLine(sgLineHandle(sketch(), before), nullptr);
            valve->attachStubLine(sgLineHandle(sketch(), between), nullptr);
            f = valve;
        }
        moFabRouteInLineFittingRef_c* flange = inLineFitting(b, L"C:\\library\\flange.qmlprt");
        flange->attachStubLine(sgLineHandle(sketch(), between), nullptr);
        for (int l : atFlange) flange->attachStubLine(sgLineHandle(sketch(), l), nullptr);
        unsigned segment = 1;
        for (sgLineHandle l = sketch()->lineBegin(); l != sketch()->lineEnd(); sketch()->nextHandle(l))
            lineProperty(l.getIndex(), segment++, 0.06, 0.1);
        unsigned id = 0;
        std::unique_ptr<rouiFittingMoveCustomisation_c> drag = boundedDrag(f->getComponent(), t.turn, &id);
        ASSERT_TRUE(drag);
        if (t.second) { ASSERT_EQ(drag->initForSecondComponent(flange->getComponent(), &id), 1); }
        const mgXform_c flangeAt = flange->getComponent()->getTransform();
        const int linesBefore = sketch()->count(1);
        drag->onDragStart();
        mgXform_c step = t.step;
        if (t.turn) {
            EXPECT_EQ(drag->applyFinalXform(step), 1);
        } else {
            drag->updateDragXform(step);
        }
        suObList detached(10);
        drag->getDetachedFittings(&detached);
        ASSERT_EQ(detached.GetCount(), 1);
        EXPECT_EQ(detached.GetHead(), flange);
        // Carried by the drag, unless the host moves it as the second.
        EXPECT_TRUE(flange->getComponent()->getTransform().equals(t.second ? flangeAt : flangeAt * t.step, 1e-9));
        // The cuts: one piece of each cut line keeps the flange's end, the
        // other gets a point of its own where it was cut. The line between
        // the two fittings goes with them whole.
        EXPECT_EQ(sketch()->count(1) - linesBefore, t.cutAtFlange + t.cutAtFitting);
        for (int l : atFlange) {
            if (!t.cutAtFlange) break;
            sgSegmentHandle kept{sgLineHandle(sketch(), l)};
            EXPECT_TRUE(kept.getStartPointHandle().getIndex() == b || kept.getEndPointHandle().getIndex() == b) << l;
            EXPECT_NEAR((kept.getEndPoint() - kept.getStartPoint()).length(), 0.5, 1e-9) << l;
        }
        sgSegmentHandle whole{sgLineHandle(sketch(), between)};
        EXPECT_EQ(whole.getStartPointHandle().getIndex(), m);
        EXPECT_EQ(whole.getEndPointHandle().getIndex(), b);
        drag->onDragEnd();
        EXPECT_EQ(static_cast<int>(route()->getConnectioListForFittingMovement().size()),
                  t.cutAtFlange + t.cutAtFitting);
        drag.reset();
        TearDown();
    }
}

namespace {
// What a drag at the fitting must take: its point, its lines with the points
// at their far ends, and the spline with its far point only where the drag
// takes splines.
void expectGathered(const suDynamicArray<sgEntHandle>& taken, const gatheredAtFitting_s& g, bool splines,
                    const char* what) {
    auto has = [&](int type, int index) {
        for (const sgEntHandle& e : taken)
            if (e.getType() == type && e.getIndex() == index) return true;
        return false;
    };
    EXPECT_TRUE(has(sgEntHandle::typePoint, g.m)) << what;
    EXPECT_TRUE(has(sgEntHandle::typeLine, g.wire) && has(sgEntHandle::typePoint, g.a)) << what;
    EXPECT_TRUE(has(sgEntHandle::typeLine, g.guide) && has(sgEntHandle::typePoint, g.c)) << what;
    EXPECT_EQ(has(sgEntHandle::typeSpline, g.curve), splines) << what;
    EXPECT_EQ(has(sgEntHandle::typePoint, g.far), splines) << what;
}
}  // namespace

// An electrical fitting's drag takes its route point, each line at the
// fitting with its ends, and the construction geometry at a line's far
// end; a move also takes the splines at the fitting, a turn leaves them.
TEST_F(fittingDragTest, ElectricalDragTakesLinesAndForAMoveSplines) {
    moFabRouteInLineFittingRef_c* f = nullptr;
    const gatheredAtFitting_s g = valveWithWireGuideAndSpline(&f);
    const struct {
        const char* what;
        electricalDragReach_e reach;
        bool splines;
    } cases[] = {{"turn", electricalDragReach_e::linesOnly, false},
                 {"move", electricalDragReach_e::linesAndSplines, true}};
    for (const auto& k : cases) {
        rtFittingDetachFromRoute_c detacher;
        suDynamicArray<sgEntHandle> taken;
        collectElectricalDragPoints(f, mgXform_c::translation(mgVector_c(0, 0, 0.1)), k.reach, &detacher, &taken);
        expectGathered(taken, g, k.splines, k.what);
    }
}

// The ribbon-cable drags gather as the electrical ones they build on: a turn
// takes the fitting's lines with the construction geometry at their far
// ends, a move the splines at the fitting as well.
TEST_F(fittingDragTest, ElectricalAndRibbonDragsGatherAlike) {
    route()->setRouteType(moRouteElectrical);
    moFabRouteInLineFittingRef_c* f = nullptr;
    const gatheredAtFitting_s g = valveWithWireGuideAndSpline(&f);
    const struct {
        const char* what;
        std::unique_ptr<rouiFittingMoveCustomisation_c> drag;
        bool splines;
    } cases[] = {
        {"electrical turn", std::make_unique<rtElectricalFittingRotationCustomisationInEditRoute_c>(owner(), nullptr),
         false},
        {"ribbon turn", std::make_unique<rtRibbonFittingRotationCustomisationInEditRoute_c>(owner(), nullptr), false},
        {"electrical move", std::make_unique<rtElectricalFittingTranslationCustomisationInEditRoute_c>(owner()), true},
        {"ribbon move", std::make_unique<rtRibbonFittingTranslationCustomisationInEditRoute_c>(owner()), true},
    };
    for (const auto& k : cases) {
        suDynamicArray<sgEntHandle> taken;
        k.drag->collectDragPoints(f, &taken);
        expectGathered(taken, g, k.splines, k.what);
        // Once the fitting's ties are put back, a ribbon drag brings the
        // in-line fitting up to them; an electrical one does not.
        k.drag->setDocument(top());
        unsigned id = 0;
        k.drag->initForComponent(f->getComponent(), &id);
        const int aligned = logCount("in-line fitting aligned");
        k.drag->restoreAllFittingConstraints();
        EXPECT_EQ(logCount("in-line fitting aligned") - aligned, std::string(k.what).starts_with("ribbon") ? 1 : 0)
            << k.what;
    }
}

// While a route is edited the drag takes over from the picking: the
// factories clear the selection marks, of the selected components for a
// turn and of every selected item for a move. Outside route editing the
// marks stay.
TEST_F(fittingDragTest, DragFactoriesClearTheSelectionMarksInRouteEditing) {
    moFabRouteInLineFittingRef_c* f = valveOnRun();
    moComponent_c* valve = f->getComponent();
    uiRouteFab_c doc(route(), top());
    doc.setMoFabricatedRoute(route());
    uiRouteAppCtrl_c* routing = top()->getActiveRouteApp();
    ASSERT_NE(routing, nullptr);
    const struct {
        const char* what;
        bool editing, turn;
        int componentMark, pointMark;
    } cases[] = {
        {"move in route editing", true, false, 0, 0},
        {"turn in route editing", true, true, 0, 5},
        {"move outside", false, false, 5, 5},
    };
    for (const auto& c : cases) {
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        auto* component = new uoSelectedObj_c(uoSelType_component, valve);
        component->setComponents(valve);
        component->setMark(5);
        top()->getSelectionMan()->submit(component, 1, 1);
        auto* point = new uoSelSketchPoint_c(sgPointHandle(sketch(), 0));
        point->setMark(5);
        top()->getSelectionMan()->submit(point, 1, 1);
        routing->setAmRouting(c.editing ? 1 : 0);
        CString message;
        moComponentMoveCustomisation_c* made = nullptr;
        // Whether the drag is then bound or refused, the marks went first.
        if (c.turn) doc.createFittingRotationCustomisation(top(), owner(), valve, nullptr, &message, &made);
        else doc.createFittingTranslationCustomisation(owner(), valve, &message, &made);
        delete made;
        EXPECT_EQ(component->getMark(), c.componentMark) << c.what;
        EXPECT_EQ(point->getMark(), c.pointMark) << c.what;
    }
    routing->setAmRouting(0);
}

// The factories work on the owning component (the one whose model holds
// the route): a fitting that sits in a sub-assembly of the route assembly
// still gets the route's in-edit drag; an owning assembly with the host's
// routing flag moves as one unit and takes no customisation, in or out of
// route editing, while a plain route assembly's fittings take theirs; and
// the dragged component counts with two other selected ones for a move as
// for a turn (58941).
TEST_F(fittingDragTest, DragFactoriesFollowTheOwningComponent) {
    moFabRouteInLineFittingRef_c* f = valveOnRun();
    moComponent_c* valve = f->getComponent();
    auto* sub = new moComponent_c(CString(L"Sub-1"), CString(L"C:\\library\\sub.qmlasm"));
    sub->setModel(new moAssembly_c());
    routeAssembly()->addComponent(sub);
    ASSERT_EQ(routeAssembly()->removeComponent(valve), 1);
    sub->getModel(0)->addComponent(valve);
    ASSERT_NE(valve->parent(), routeAssembly());
    uiRouteFab_c doc(route(), top());
    doc.setMoFabricatedRoute(route());
    uiRouteAppCtrl_c* routing = top()->getActiveRouteApp();
    ASSERT_NE(routing, nullptr);
    moComponent_c other1(CString(L"A-1"), CString(L"a.qmlprt")), other2(CString(L"B-1"), CString(L"b.qmlprt"));
    const struct {
        const char* what;
        bool editing, turn, routingFlag, twoOthersSelected;
        int answer;
        CRuntimeClass* made;  // null: no customisation
        unsigned message;     // 0: none
    } cases[] = {
        {"move in edit", true, false, false, false, 1, RUNTIME_CLASS(rtFittingTranslationCustomisationInEditRoute_c),
         0},
        // The route's own in-edit turn: an in-line fitting does not turn.
        {"turn in edit", true, true, false, false, 0, nullptr, msgInLineFittingRotation},
        {"move outside", false, false, false, false, 1, RUNTIME_CLASS(rouiFittingTranslationCustomisation_c), 0},
        {"move in edit, one routing unit", true, false, true, false, 1, nullptr, 0},
        {"move outside, one routing unit", false, false, true, false, 1, nullptr, 0},
        {"move in edit, three components", true, false, false, true, 0, nullptr, msgTooManyComponents},
        {"turn in edit, three components", true, true, false, true, 0, nullptr, msgTooManyComponents},
    };
    for (const auto& c : cases) {
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        if (c.twoOthersSelected)
            for (moComponent_c* o : {&other1, &other2}) {
                auto* item = new uoSelectedObj_c(uoSelType_component, o);
                item->setComponents(o);
                top()->getSelectionMan()->submit(item, 1, 1);
            }
        routeAssembly()->setRoutingFlag(c.routingFlag ? 1 : 0);
        routing->setAmRouting(c.editing ? 1 : 0);
        CString message;
        moComponentMoveCustomisation_c* made = nullptr;
        const int answer = c.turn
                               ? doc.createFittingRotationCustomisation(top(), owner(), valve, nullptr, &message, &made)
                               : doc.createFittingTranslationCustomisation(owner(), valve, &message, &made);
        EXPECT_EQ(answer, c.answer) << c.what;
        if (c.made) {
            EXPECT_TRUE(made && made->IsKindOf(c.made)) << c.what;
        } else {
            EXPECT_EQ(made, nullptr) << c.what;
        }
        EXPECT_EQ(std::wstring(message.GetString()),
                  c.message ? std::wstring(ut_LoadString(static_cast<int>(c.message)).GetString()) : std::wstring())
            << c.what;
        delete made;
    }
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    routeAssembly()->setRoutingFlag(0);
    routing->setAmRouting(0);
}

// In route editing, a turned component whose fittings' route points carry
// no relations brings each fitting's own geometry along (not the dragged
// fitting's twice): both fittings' stubs turn with the component.
TEST_F(fittingDragTest, EachFittingWithoutRelationsBringsItsOwnGeometry) {
    int a = point(0, 0, 0), aEnd = point(1, 0, 0), b = point(0, 2, 0), bEnd = point(1, 2, 0);
    int la = line(a, aEnd), lb = line(b, bEnd);
    moFabRouteInLineFittingRef_c* f = inLineFitting(a, L"C:\\library\\manifold.qmlprt");
    f->attachStubLine(sgLineHandle(sketch(), la), nullptr);
    auto* g = new moFabRouteInLineFittingRef_c(route(), f->getComponent());
    g->setHandle(new sgPointHandle(sketch(), b));
    g->attachStubLine(sgLineHandle(sketch(), lb), nullptr);
    route()->addFitting(g);
    f->setFollowingDrag(0);
    rtFittingRotationCustomisationInEditRoute_c c(owner(), nullptr);
    c.setDocument(top());
    unsigned id = 0;
    c.initForComponent(f->getComponent(), &id);  // an in-line fitting: refused, but bound
    ASSERT_EQ(c.editData().draggedFittings.GetCount(), 2);
    c.applyFinalXform(mgXform_c::rotation({0, 0, 1}, M_PI / 2));
    EXPECT_TRUE(sgPointHandle(sketch(), aEnd).getPoint().isSame({0, 1, 0}, 1e-12));
    EXPECT_TRUE(sgPointHandle(sketch(), bEnd).getPoint().isSame({-2, 1, 0}, 1e-12));
}

// In route editing, a turn the solver cannot make (a held point would move,
// a line would turn round) is taken back whole: the route sketch is as
// before and the final transform is refused; a turn it makes is kept.
TEST_F(fittingDragTest, InEditTurnTheSolverCannotMakeIsTakenBack) {
    const struct {
        const char* what;
        int status;  // -1: as the solver's rules answer
        int answer;
    } cases[] = {{"made", -1, 1}, {"a held point would move", 2, 0}, {"a line would turn round", 3, 0}};
    for (const auto& t : cases) {
        SetUp();
        int a = point(0, 0, 0), aEnd = point(1, 0, 0);
        int la = line(a, aEnd);
        moFabRouteInLineFittingRef_c* f = inLineFitting(a, L"C:\\library\\manifold.qmlprt");
        f->attachStubLine(sgLineHandle(sketch(), la), nullptr);
        f->setFollowingDrag(0);
        rtFittingRotationCustomisationInEditRoute_c c(owner(), nullptr);
        c.setDocument(top());
        unsigned id = 0;
        c.initForComponent(f->getComponent(), &id);  // an in-line fitting: refused, but bound
        sketch()->setDragStatus(t.status);
        const std::string before = digest();
        const int updated = logCount("in-line fitting updated"), aligned = logCount("in-line fitting aligned"),
                  placed = logCount("move manipulator at");
        auto manipulator = std::make_unique<uoAxisManipulator_c>(top());
        EXPECT_EQ(c.applyFinalXform(mgXform_c::rotation({0, 0, 1}, M_PI / 2)), t.answer) << t.what;
        EXPECT_EQ(sgPointHandle(sketch(), aEnd).getPoint().isSame({0, 1, 0}, 1e-12), t.answer == 1) << t.what;
        if (!t.answer) { EXPECT_EQ(digest(), before) << t.what; }
        // A turn made brings the in-line fitting up to it, once, and puts
        // the move manipulator on its point; one taken back leaves both.
        EXPECT_EQ(logCount("in-line fitting updated") - updated, t.answer) << t.what;
        EXPECT_EQ(logCount("in-line fitting aligned") - aligned, t.answer) << t.what;
        EXPECT_EQ(logCount("move manipulator at") - placed, t.answer) << t.what;
        if (t.answer) { EXPECT_TRUE(logged("move manipulator at 0 0 0")) << t.what; }
        manipulator.reset();
        sketch()->setDragStatus(-1);
    }
    // A turn bound to no fitting does nothing at its steps.
    rtFittingRotationCustomisationInEditRoute_c unbound(owner(), nullptr);
    unbound.setDocument(top());
    const std::string before = digest();
    mgXform_c turn = mgXform_c::rotation({0, 0, 1}, M_PI / 2);
    unbound.updateDragXform(turn);
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(unbound.isSketchChanged(), 0);
}

// A turn made in route editing puts the move manipulator back on the
// turned fitting's route point, with the axes it had: a fitting away from
// the origin, so neither the model origin nor the component's own origin
// can pass for its point.
TEST_F(fittingDragTest, ATurnPutsTheMoveManipulatorOnTheFittingsPointWithItsAxes) {
    const mgPoint_c at(2, 3, 1);
    const int mid = point(at.x(), at.y(), at.z()), end = point(3, 3, 1);
    line(point(1, 3, 1), mid), line(mid, end);
    moFabRouteFittingRef_c* f = teeAt(mid);
    rtFittingRotationCustomisationInEditRoute_c c(owner(), nullptr);
    c.setDocument(top());
    unsigned id = 0;
    ASSERT_EQ(c.initForComponent(f->getComponent(), &id), 1);
    auto manipulator = std::make_unique<uoAxisManipulator_c>(top());
    const mgVector_c x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    manipulator->place({7, 7, 7}, x, y, z, 1);
    ASSERT_EQ(c.applyFinalXform(mgXform_c::rotationAt(at, {0, 0, 1}, M_PI / 2)), 1);
    std::unique_ptr<sgPointHandle> p(f->getRoutePoint());
    ASSERT_TRUE(p);
    EXPECT_TRUE(manipulator->getPosition().isSame(p->getPoint(), 1e-12));
    EXPECT_TRUE(manipulator->getPosition().isSame(at, 1e-12));
    mgVector_c ax, ay, az;
    manipulator->getAxes(&ax, &ay, &az);
    EXPECT_TRUE(ax == x && ay == y && az == z);
}

// In route editing a valve slid along its run keeps the step the solver
// makes; a step the solver answers with a held point moving (2) or a line
// turning round (3) is taken back whole: the sketch is as before and the
// host is handed no move.
TEST_F(fittingDragTest, InEditSlideTheSolverCannotMakeIsTakenBack) {
    const struct {
        const char* what;
        int status;  // -1: as the solver's rules answer
        bool kept;
    } cases[] = {{"made", -1, true}, {"a held point would move", 2, false}, {"a line would turn round", 3, false}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        int mid = 0;
        moFabRouteInLineFittingRef_c* f = valveOnRun(&mid);
        std::unique_ptr<rouiFittingMoveCustomisation_c> c(
            createFittingTranslationCustomisationInEditRoute(route(), owner(), f->getComponent()));
        ASSERT_TRUE(c->IsKindOf(RUNTIME_CLASS(rtFittingTranslationCustomisationInEditRoute_c)));
        c->setDocument(top());
        unsigned id = 0;
        ASSERT_EQ(c->initForComponent(f->getComponent(), &id), 1);
        c->onDragStart();
        const std::string before = digest();
        // A step that only turns the valve is stored and changes nothing.
        mgXform_c turn = mgXform_c::rotation({0, 0, 1}, 0.3);
        c->updateDragXform(turn);
        EXPECT_EQ(digest(), before);
        EXPECT_TRUE(c->getDragXform().equals(mgXform_c::rotation({0, 0, 1}, 0.3), -1.0));
        sketch()->setDragStatus(t.status);
        // The host's other step call takes the step alike and answers 0.
        mgXform_c step = mgXform_c::translation(mgVector_c(0.1, 0, 0));
        EXPECT_EQ(c->updateDragXformAlt(step), 0);
        sketch()->setDragStatus(-1);
        EXPECT_EQ(sgPointHandle(sketch(), mid).getPoint().isSame({1.1, 0, 0}, 1e-12), t.kept);
        EXPECT_EQ(step.getTranslation().isZero(), !t.kept);
        if (!t.kept) { EXPECT_EQ(digest(), before); }
        // The final transform is the one the drag ends with; the sketch
        // already has the step.
        const std::string stepped = digest();
        EXPECT_EQ(c->applyFinalXform(step), 1);
        EXPECT_TRUE(c->getDragXform().equals(step, -1.0));
        EXPECT_EQ(digest(), stepped);
        c.reset();
        TearDown();
    }
}

// At the end of a drag in the edit, the fitting's stub lines are tied to
// each other again (the run's two lines parallel); a driving fitting holds
// them itself and gets no relation.
TEST_F(fittingDragTest, InEditDragEndTiesTheFittingsLinesAgain) {
    for (int driving : {0, 1}) {
        SCOPED_TRACE(driving);
        SetUp();
        moFabRouteInLineFittingRef_c* f = valveOnRun();
        if (driving) f->makeDriving();
        auto parallels = [&] {
            int n = 0;
            for (int i = 0; i < sketch()->relationCount(); ++i) {
                const sgRelation_s* r = sketch()->getRelation(i);
                n += !r->deleted && r->kind == sgConstraintParallel;
            }
            return n;
        };
        ASSERT_EQ(parallels(), 0);
        std::unique_ptr<rouiFittingMoveCustomisation_c> c(
            createFittingTranslationCustomisationInEditRoute(route(), owner(), f->getComponent()));
        c->setDocument(top());
        unsigned id = 0;
        ASSERT_EQ(c->initForComponent(f->getComponent(), &id), 1);
        c->onDragStart();
        mgXform_c step = mgXform_c::translation(mgVector_c(0.1, 0, 0));
        c->updateDragXform(step);
        c->onDragEnd();
        EXPECT_EQ(parallels(), driving ? 0 : 1);
        c.reset();
        TearDown();
    }
}

// A valve that notes, each time the route's fittings are copied for an
// undo point of the route sketch, whether it was driving then.
class undoWatchValve_c : public moFabRouteInLineFittingRef_c {
public:
    using moFabRouteInLineFittingRef_c::moFabRouteInLineFittingRef_c;
    moFabRouteFittingRef_c* clone() const override {
        drivingWhenCopied.push_back(isDriving());
        return moFabRouteInLineFittingRef_c::clone();
    }
    mutable std::vector<int> drivingWhenCopied;
};

// The end of a slide in the edit takes one undo point of the route sketch
// per dragged fitting, with the fitting held driven while it is taken, and
// pushes none: the drag's own step is the designer's undo. A driving
// fitting is driving again afterwards.
TEST_F(fittingDragTest, InEditDragEndTakesAnUndoPointPerFittingWithItDriven) {
    for (int driving : {0, 1}) {
        SCOPED_TRACE(driving);
        SetUp();
        const int a = point(0, 0, 0), m = point(1, 0, 0), b = point(2, 0, 0);
        const int l0 = line(a, m), l1 = line(m, b);
        const CString file(L"C:\\library\\valve.qmlprt");
        auto* comp = new moComponent_c(CString(L"Valve-1"), file);
        auto* part = new moModel_c(moModel_c::kindPart);
        part->setPathName(file);
        comp->setModel(part);
        routeAssembly()->addComponent(comp);
        auto* f = new undoWatchValve_c(route(), comp);
        f->setHandle(new sgPointHandle(sketch(), m));
        f->setCompPointHandle(new sgPointHandle(sketch(), m));
        route()->addFitting(f);
        f->attachStubLine(sgLineHandle(sketch(), l0), nullptr);
        f->attachStubLine(sgLineHandle(sketch(), l1), nullptr);
        if (driving) f->makeDriving();
        std::unique_ptr<rouiFittingMoveCustomisation_c> c(
            createFittingTranslationCustomisationInEditRoute(route(), owner(), comp));
        c->setDocument(top());
        unsigned id = 0;
        ASSERT_EQ(c->initForComponent(comp, &id), 1);
        c->onDragStart();
        mgXform_c step = mgXform_c::translation(mgVector_c(0.1, 0, 0));
        c->updateDragXform(step);
        ASSERT_NEAR(sgPointHandle(sketch(), m).getPoint().x(), 1.1, 1e-12);
        f->drivingWhenCopied.clear();
        const int pushed = logCount("undo pushed");
        c->onDragEnd();
        EXPECT_EQ(f->drivingWhenCopied, std::vector<int>{0});
        EXPECT_EQ(logCount("undo pushed"), pushed);
        EXPECT_EQ(f->isDriving(), driving);
        c.reset();
        TearDown();
    }
}

// At the end of a slide in the edit, a fitting whose point has a line that
// ends at a point described as an olet's construction line (in any case)
// is brought up to the olet: its in-line updates run once in the walk and
// twice after it, and the move manipulator is put on its point. The route's
// update runs in an update engine, olet or not.
TEST_F(fittingDragTest, InEditDragEndBringsAFittingOnAnOletsLineUpToIt) {
    const struct {
        const char* what;
        const wchar_t* description;
        bool olet;
    } cases[] = {{"olet line", L"OLet_ConstructionLine", true},
                 {"any case", L"olet_constructionline", true},
                 {"other text", L"Branch", false},
                 {"none", L"", false}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        int mid = 0;
        moFabRouteInLineFittingRef_c* f = valveOnRun(&mid);
        const int olet = point(1, 1, 0);
        line(mid, olet);
        ASSERT_EQ(sgSetDescription(sgPointHandle(sketch(), olet), CString(t.description)), 1);
        auto manipulator = std::make_unique<uoAxisManipulator_c>(top());
        std::unique_ptr<rouiFittingMoveCustomisation_c> c(
            createFittingTranslationCustomisationInEditRoute(route(), owner(), f->getComponent()));
        c->setDocument(top());
        unsigned id = 0;
        ASSERT_EQ(c->initForComponent(f->getComponent(), &id), 1);
        c->onDragStart();
        mgXform_c step = mgXform_c::translation(mgVector_c(0.1, 0, 0));
        int updated = logCount("in-line fitting updated"), aligned = logCount("in-line fitting aligned"),
            placed = logCount("move manipulator at");
        // Each step brings the in-line valve up to its new place and puts
        // the manipulator on its point, olet or not.
        c->updateDragXform(step);
        EXPECT_EQ(logCount("in-line fitting updated") - updated, 1);
        EXPECT_EQ(logCount("in-line fitting aligned") - aligned, 1);
        EXPECT_EQ(logCount("move manipulator at") - placed, 1);
        EXPECT_TRUE(logged("move manipulator at 1.1 0 0"));
        updated = logCount("in-line fitting updated");
        aligned = logCount("in-line fitting aligned");
        placed = logCount("move manipulator at");
        const int engines = route()->updateEngineCallsWithEngine();
        c->onDragEnd();
        EXPECT_EQ(logCount("in-line fitting updated") - updated, t.olet ? 2 : 0);
        EXPECT_EQ(logCount("in-line fitting aligned") - aligned, t.olet ? 1 : 0);
        EXPECT_EQ(logCount("move manipulator at") - placed, t.olet ? 1 : 0);
        EXPECT_EQ(route()->updateEngineCallsWithEngine() - engines, 1);
        EXPECT_EQ(moUpdateEngine_c::openCount(), 0);
        c.reset();
        manipulator.reset();
        TearDown();
    }
}

// A bounded valve's slide across its run frees the run's split lines, but a
// line tied by a relation to a point that holds an in-line fitting staying
// where it is keeps its relations; when that fitting follows the drag, the
// relation goes with the rest.
TEST_F(fittingDragTest, InEditSlideKeepsTheRelationsOfALineTiedToAFittingThatStays) {
    for (int follows : {0, 1}) {
        SCOPED_TRACE(follows ? "follows" : "stays");
        SetUp();
        route()->setRouteSubType(2);
        int mid = 0;
        moFabRouteInLineFittingRef_c* f = valveOnRun(&mid);
        line(0, point(0, 1, 0));
        line(2, point(2, 1, 0));
        // The point at (1, 2, 0) holds another valve; each run line keeps
        // its distance to it.
        const int held = point(1, 2, 0);
        inLineFitting(held, L"C:\\library\\valve.qmlprt")->setFollowingDrag(follows);
        const sgPointHandle heldPoint(sketch(), held);
        std::vector<int> tied;
        for (sgLineHandle l = sketch()->lineBegin(); l != sketch()->lineEnd(); sketch()->nextHandle(l))
            if (l.getStartPointHandle().getIndex() == mid || l.getEndPointHandle().getIndex() == mid) {
                ASSERT_EQ(sketch()->addConstraint(sgConstraintDistance, &l, &heldPoint), 1);
                tied.push_back(sketch()->relationCount() - 1);
            }
        ASSERT_EQ(tied.size(), 2u);
        std::unique_ptr<rouiFittingMoveCustomisation_c> c(
            createFittingTranslationCustomisationInEditRoute(route(), owner(), f->getComponent()));
        ASSERT_TRUE(c->IsKindOf(RUNTIME_CLASS(rtBoundedFittingTranslationCustomisationInEditRoute_c)));
        c->setDocument(top());
        unsigned id = 0;
        ASSERT_EQ(c->initForComponent(f->getComponent(), &id), 1);
        c->onDragStart();
        mgXform_c step = mgXform_c::translation(mgVector_c(0, 0, 0.1));
        c->updateDragXform(step);
        int kept = 0;
        for (int r : tied) kept += !sketch()->getRelation(r)->deleted;
        EXPECT_FALSE(step.getTranslation().isZero());
        EXPECT_EQ(kept, follows ? 0 : 2);
        c.reset();
        TearDown();
    }
}

// Steps of an in-edit slide that change less than a slide: a turn handed to
// the slide is only kept as its transform, nothing in the route moves; and
// the lines of an in-line valve that are of neither route sub-type a slide
// carries lose their display dimensions, where those of a carried run keep
// them.
TEST_F(fittingDragTest, InEditSlideStepsThatChangeLess) {
    const struct {
        const char* what;
        int subType;
        mgXform_c step;
        bool moves, dimensionsKept;
    } cases[] = {
        {"a turn handed to the slide", 2, mgXform_c::rotation({0, 0, 1}, M_PI / 2), false, true},
        {"a run the slide carries", 2, mgXform_c::translation(mgVector_c(0.1, 0, 0)), true, true},
        {"lines of another sub-type", 5, mgXform_c::translation(mgVector_c(0.1, 0, 0)), true, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        route()->setRouteSubType(t.subType);
        int mid = 0;
        moFabRouteInLineFittingRef_c* f = valveOnRun(&mid);
        std::vector<int> dims;
        for (sgLineHandle l = sketch()->lineBegin(); l != sketch()->lineEnd(); sketch()->nextHandle(l))
            dims.push_back(sketch()->addDisplayDim(sgDimension_s::length, &l, nullptr, 1.0, 1, {0, 0.1, 0}));
        ASSERT_EQ(dims.size(), 2u);
        rtFittingTranslationCustomisationInEditRoute_c c(owner());
        c.setDocument(top());
        unsigned id = 0;
        ASSERT_EQ(c.initForComponent(f->getComponent(), &id), 1);
        const std::string before = digest();
        mgXform_c step = t.step;
        c.updateDragXform(step);
        EXPECT_TRUE(c.getDragXform().equals(t.step, -1.0));
        EXPECT_EQ(digest() != before, t.moves);
        EXPECT_EQ(c.isSketchChanged(), t.moves ? 1 : 0);
        for (int d : dims) EXPECT_EQ(sketch()->getDisplayDim(d)->deleted, t.dimensionsKept ? 0 : 1) << d;
        TearDown();
    }
}

// A drag step that turns a line off the spline it is tangent to is refused:
// the route sketch is as before the step and the component stays with its
// route point. A step along the line keeps the tangency and is kept.
TEST_F(fittingDragTest, StepBreakingATangencyIsRolledBack) {
    struct case_s {
        mgVector_c step;
        bool kept;
    };
    const case_s cases[] = {{{0, 0.1, 0}, false}, {{0, 0.05, 0.05}, false}, {{0.1, 0, 0}, true}};
    for (const case_s& t : cases) {
        SetUp();
        // A valve in the middle of a run whose first line a spline leaves
        // tangent at the run's start.
        int a = point(0, 0, 0), m = point(1, 0, 0), b = point(2, 0, 0);
        sgLineHandle first(sketch(), line(a, m));
        line(m, b);
        sgSplineHandle s(sketch(), spline(point(-1, -1, 0), point(-0.5, -0.2, 0), a));
        s.addTangencyCondition(sgPointHandle(sketch(), a), mgVector_c(1, 0, 0));
        ASSERT_EQ(sketch()->addConstraint(sgConstraintTangent, &first, &s), 1);
        moFabRouteInLineFittingRef_c* f = inLineFitting(m, L"C:\\library\\valve.qmlprt");
        rouiFittingTranslationCustomisation_c c(owner());
        c.setDocument(top());
        unsigned id = 0;
        ASSERT_EQ(c.initForComponent(f->getComponent(), &id), 1);
        const std::string before = digest();
        const mgXform_c proposal = mgXform_c::translation(t.step);
        mgXform_c handedBack = proposal;
        c.updateDragXform(handedBack);
        EXPECT_EQ(sgPointHandle(sketch(), m).getPoint().isSame(mgPoint_c(1, 0, 0) + t.step, 1e-12), t.kept);
        if (!t.kept) {
            EXPECT_EQ(digest(), before);
            EXPECT_TRUE(handedBack.equals(mgXform_c(), -1.0));
        }
        EXPECT_EQ(c.applyFinalXform(handedBack), 1);
        EXPECT_EQ(digest() == before, !t.kept);
        TearDown();
    }
}

namespace {
// Outside route editing: a valve at (1,0,0) between the lines from (0,0,0)
// and to (2,0,0), no stub attached, so a step drags its route point alone.
class fittingTranslationTest : public fittingDragTest {
protected:
    void build() {
        a = point(0, 0, 0);
        m = point(1, 0, 0);
        int b = point(2, 0, 0);
        first = sgLineHandle(sketch(), line(a, m));
        second = sgLineHandle(sketch(), line(m, b));
        valve = inLineFitting(m, L"C:\\library\\valve.qmlprt");
        valveComponent = valve->getComponent();
        c = std::make_unique<rouiFittingTranslationCustomisation_c>(owner());
        c->setDocument(top());
        unsigned id = 0;
        ASSERT_EQ(c->initForComponent(valve->getComponent(), &id), 1);
    }
    mgPoint_c at() { return sgPointHandle(sketch(), m).getPoint(); }
    int a = -1, m = -1;
    sgLineHandle first, second;
    moFabRouteInLineFittingRef_c* valve = nullptr;
    moComponent_c* valveComponent = nullptr;
    std::unique_ptr<rouiFittingTranslationCustomisation_c> c;
};
}  // namespace

// A drag that changed the route ends with the document up to date: the
// fitting's stub dimension shown again, the host's drag object finished
// and refreshed, the route's fixed lengths applied again at the moved point
// and the route updated, then its sketch brought up to date (a persistent
// solver made again), its tree built again, its configurations no longer
// waiting for a rebuild, the feature edit post-processed (the document now
// to be saved), the route sketch's graphics and the view's hidden lines
// recalculated and the views redrawn, in that order; the route's drag
// update flag is down again. A drag that changed nothing leaves all of it
// alone.
TEST_F(fittingTranslationTest, DragEndBringsTheDocumentUpToDate) {
    for (bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "moved" : "not moved");
        SetUp();
        build();
        moConfigurationMgr_c* configs = top()->getModel()->configurationMgr();
        ASSERT_NE(configs, nullptr);
        configs->setNeedsRebuildAll(top()->getModel(), 1, 0, 0);
        uiBrowserMgr_c::forget(top());
        c->onDragStart();
        if (moved) {
            mgXform_c step = mgXform_c::translation(mgVector_c(0.1, 0, 0));
            c->updateDragXform(step);
            ASSERT_EQ(c->applyFinalXform(step), 1);
            ASSERT_TRUE(at().isSame(mgPoint_c(1.1, 0, 0), 1e-12));
        }
        top()->SetModifiedFlag(0);
        top()->activeBrepView();
        uiDragObject_c drag(valveComponent);
        c->setDragObject(&drag);
        ASSERT_EQ(valve->isStubDimensionSuppressed(), 1);
        sketch()->setPersistentSolving(1);
        sketch()->invalidatePersistentSolver();
        const int solvers = sketch()->persistentSolverBuilds();
        const int from = static_cast<int>(log().lines().size());
        c->onDragEnd();
        EXPECT_EQ(valve->isStubDimensionSuppressed(), moved ? 0 : 1);
        EXPECT_EQ(sketch()->persistentSolverBuilds() - solvers, moved ? 1 : 0);
        EXPECT_EQ(route()->getDragUpdateFlag(), 0);
        int next = from;
        for (const std::string& line : std::vector<std::string>{
                 "drag object finished 1", "drag object refreshed", "route fixed lengths applied " + std::to_string(m),
                 "route updated", "route update engine", "feature tree rebuilt top", "document post-processed top",
                 "document configured top", "view hidden-line recalculation 1", "views redrawn"}) {
            next = log().find(line, next);
            EXPECT_EQ(next >= 0, moved) << line << "\n" << log().text();
            if (next < 0) next = from;
        }
        EXPECT_EQ(configs->needsRebuildAll(), moved ? 0 : 1);
        EXPECT_EQ(top()->IsModified(), moved ? 1 : 0);
        EXPECT_EQ(logCount("sketch graphics updated"), moved ? 1 : 0);
        EXPECT_EQ(logCount("view hidden-line recalculation 1"), moved ? 1 : 0);
        // The updates ran as one run of the update engine, prepared for by
        // the component that holds the route; the engine is closed again.
        EXPECT_EQ(route()->updateEngineCallsWithEngine(), moved ? 1 : 0);
        EXPECT_EQ(owner()->updatePreparations(), moved ? 1 : 0);
        EXPECT_EQ(moUpdateEngine_c::openCount(), 0);
        c.reset();
        TearDown();
    }
}

// A component with no fitting of its own whose axis a route line is tied
// to takes the line with it: once the drag ends, the line lies on the axis
// where the component now is.
TEST_F(fittingTranslationTest, ALineTiedToTheDraggedComponentsAxisEndsOnIt) {
    auto* flange = new moComponent_c(CString(L"Flange-1"), CString(L"C:\\library\\flange.qmlprt"));
    flange->setModel(new moModel_c(moModel_c::kindPart));
    routeAssembly()->addComponent(flange);
    moCompRefAxis_c axis(CString(L"Axis1"), {0, 0, 0}, {0, 0, 1}, flange);
    sgSketch* sk = sketch();
    std::unique_ptr<sgEntHandle> brought;
    {
        uoSketch editing(top(), nullptr, sk);
        uoSelectedObj_c pick(uoSelType_datumAxis, &axis);
        brought.reset(uiSketchAddConstraintCommand_c::doConvertSelection(&editing, &pick));
    }
    ASSERT_TRUE(brought);
    sgLineHandle axisLine(*brought);
    sgLineHandle run(sk, sk->addLine(sk->addNewPointH({0.5, 0, 0}), sk->addNewPointH({0.5, 0, 1})));
    ASSERT_TRUE(sk->addConstraint(sgConstraintParallel, &axisLine, &run));
    c = std::make_unique<rouiFittingTranslationCustomisation_c>(owner());
    c->setDocument(top());
    unsigned id = 0;
    ASSERT_EQ(c->initForComponent(flange, &id), 1);
    c->onDragStart();
    flange->setTransform(mgXform_c::translation(mgVector_c(0.2, 0.3, 0)));
    c->onDragEnd();
    EXPECT_TRUE(run.getStartPoint().isSame(mgPoint_c(0.2, 0.3, 0), 1e-9))
        << run.getStartPoint().x() << " " << run.getStartPoint().y() << " " << run.getStartPoint().z();
    EXPECT_TRUE(run.getEndPoint().isSame(mgPoint_c(0.2, 0.3, 1), 1e-9));
}

// A route whose sketch is edited in the context of an assembly above it
// (its skid, edited in place) lets no fitting drag through: the drag is
// refused without a message and leaves the route as it was. Once the skid
// is no longer edited in place, the same drag binds and moves the valve.
TEST_F(fittingTranslationTest, NoFittingDragThroughARouteEditedInAnAssemblysContext) {
    build();
    moComponent_c* routeComponent = owner();
    moModel_c* plant = top()->getModel();
    ASSERT_EQ(plant->removeComponent(routeComponent), 1);
    auto* skid = new moComponent_c(L"Skid-1", L"C:\\plant\\skid.qmlasm");
    skid->setModel(new moModel_c(moModel_c::kindAssembly));
    skid->getModel(0)->addComponent(routeComponent);
    plant->addComponent(skid);
    const std::string before = digest();
    for (int inPlace : {1, 0}) {
        SCOPED_TRACE(inPlace ? "skid edited in place" : "skid not edited");
        skid->getModel(0)->setEditedInPlace(inPlace);
        rouiFittingTranslationCustomisation_c drag(routeComponent);
        drag.setDocument(top());
        unsigned id = 7;
        EXPECT_EQ(drag.initForComponent(valveComponent, &id), inPlace ? 0 : 1);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(drag.getRouteSketch(), inPlace ? nullptr : sketch());
        EXPECT_EQ(digest(), before);
    }
}

// One step: kept, the route point moved and the host told to move the
// valve by as much; or refused, the sketch as before and no motion handed
// back (the valve stays with its route point). A step past the far end of
// the valve's line goes as far as the shortest pipe (1 mm) short of that
// end, as a drop there is taken, unless a display dimension on the valve's
// point holds the run's length and the step is kept whole; a stop
// relation (collinear or parallel, in force, its flag set) on that line
// refuses a step longer than what is left to its end; a relation whose
// first entity is external holds its second. A driving valve is driving
// again after its step, kept or refused.
TEST_F(fittingTranslationTest, StepIsKeptOrRefused) {
    enum stop_e {
        none,
        collinear,
        parallel,
        collinearUnflagged,
        collinearNotInForce,
        externalThenFirst,
        externalThenSecond
    };
    struct case_s {
        const char* name;
        mgVector_c step;
        stop_e stop;
        bool dimension;
        bool kept;
        bool driving = false;
        // A step shortened to the bound: where the valve's point stops.
        double stopsAtX = NAN;
    };
    // The shortest pipe before the line's far end, and the hair the
    // shortened step keeps off it.
    const double bound = 0.001 + 1e-6;
    const case_s cases[] = {
        {"along the line", {0.1, 0, 0}, none, false, true},
        {"across the line", {0, 0.1, 0.05}, none, false, true},
        {"past the far end", {-1.5, 0, 0}, none, false, true, false, bound},
        {"past the far end, dimensioned", {-1.5, 0, 0}, none, true, true},
        {"within a collinear stop", {-0.3, 0, 0}, collinear, false, true},
        {"beyond a collinear stop", {-0.6, 0, 0}, collinear, false, false},
        {"beyond a parallel stop", {-0.6, 0, 0}, parallel, false, false},
        {"beyond a relation without the stop flag", {-0.6, 0, 0}, collinearUnflagged, false, true},
        {"beyond a stop not in force", {-0.6, 0, 0}, collinearNotInForce, false, true},
        {"beyond a stop from an external line", {-0.6, 0, 0}, externalThenFirst, false, false},
        {"a stop from an external line on the other line", {-0.6, 0, 0}, externalThenSecond, false, true},
        {"along the line, driving", {0.1, 0, 0}, none, false, true, true},
        {"past the far end, driving", {-1.5, 0, 0}, none, false, true, true, bound},
        {"beyond a collinear stop, driving", {-0.6, 0, 0}, collinear, false, false, true},
    };
    for (const case_s& t : cases) {
        SCOPED_TRACE(t.name);
        SetUp();
        build();
        if (t.stop == externalThenFirst || t.stop == externalThenSecond) {
            // The clamp's axis on the run, before the run's start.
            sgLineHandle axis(sketch(), sketch()->addExternalLine(mgPoint_c(-3, 0, 0), mgPoint_c(-2, 0, 0)));
            ASSERT_EQ(
                sketch()->addConstraint(sgConstraintCollinear, &axis, t.stop == externalThenFirst ? &first : &second),
                1);
            sketch()->setRelationStopRoutingFlipping(sketch()->relationCount() - 1, true);
        } else if (t.stop != none) {
            ASSERT_EQ(sketch()->addConstraint(t.stop == parallel ? sgConstraintParallel : sgConstraintCollinear, &first,
                                              &second),
                      1);
            const int r = sketch()->relationCount() - 1;
            sketch()->setRelationStopRoutingFlipping(r, t.stop != collinearUnflagged);
            if (t.stop == collinearNotInForce) sketch()->setRelationState(r, 1);
        }
        if (t.dimension) {
            sgPointHandle pa(sketch(), a), pm(sketch(), m);
            sketch()->addDisplayDim(sgDimension_s::distance, &pa, &pm, 1.0, 0, mgPoint_c(0.5, 0.1, 0));
        }
        if (t.driving) valve->makeDriving();
        const std::string before = digest();
        const mgXform_c proposal = mgXform_c::translation(t.step);
        mgXform_c handedBack = proposal;
        c->updateDragXform(handedBack);
        // A refused step puts copies of the route's fittings back.
        moFabRouteCompFactory_c* now = route()->getFittingOfReference(valveComponent);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->isDrivingFitting(), t.driving ? 1 : 0);
        if (t.kept) {
            const mgVector_c moved = std::isnan(t.stopsAtX) ? t.step : mgVector_c(t.stopsAtX - 1, 0, 0);
            EXPECT_TRUE(at().isSame(mgPoint_c(1, 0, 0) + moved, 1e-9));
            EXPECT_TRUE(handedBack.equals(mgXform_c::translation(moved), 1e-9));
            EXPECT_EQ(c->applyFinalXform(handedBack), 1);
            EXPECT_NE(digest(), before);
        } else {
            EXPECT_EQ(digest(), before);
            EXPECT_TRUE(handedBack.equals(mgXform_c(), -1.0));
        }
        c.reset();
        TearDown();
    }
}

// Once the route is built, the runs on both sides of a valve are its lines
// as well. Dragged along them the valve slides: only its point moves, the
// runs' far ends and the flange held at one of them stay, and a step past a
// far end goes as far as the shortest pipe (1 mm) short of the flange, the
// motion handed back being that shortened step.
TEST_F(fittingTranslationTest, AValveBetweenItsBuiltRunsSlidesAndCarriesNothing) {
    struct case_s {
        const char* what;
        double dx;
        double moved;
    };
    for (const case_s& t : {case_s{"towards the flange", -0.5, -0.5}, case_s{"away from it", 0.5, 0.5},
                            case_s{"past the flange's point", -1.5, 0.001 + 1e-6 - 1}}) {
        SCOPED_TRACE(t.what);
        SetUp();
        build();
        valve->attachStubLine(first, nullptr);
        valve->attachStubLine(second, nullptr);
        // The flange is watched through its component: a refused step puts
        // the route's fittings back as copies, so a fitting held across the
        // step would be gone.
        moComponent_c* flange = inLineFitting(a, L"C:\\library\\flange.qmlprt")->getComponent();
        const mgXform_c flangeAt = flange->getTransform();
        const std::string before = digest();
        mgXform_c handedBack = mgXform_c::translation({t.dx, 0, 0});
        c->updateDragXform(handedBack);
        EXPECT_TRUE(sgPointHandle(sketch(), a).getPoint().isSame(mgPoint_c(0, 0, 0), 1e-12));
        EXPECT_TRUE(sgSegmentHandle(second).getEndPoint().isSame(mgPoint_c(2, 0, 0), 1e-12));
        EXPECT_TRUE(flange->getTransform().equals(flangeAt, 1e-12));
        EXPECT_TRUE(at().isSame(mgPoint_c(1 + t.moved, 0, 0), 1e-9));
        EXPECT_TRUE(handedBack.equals(mgXform_c::translation({t.moved, 0, 0}), 1e-9));
        EXPECT_NE(digest(), before);
        c.reset();
        TearDown();
    }
}

// A proposal without a translation, or a drag without a document, hands
// back the identity and changes nothing; a drag bound to no fitting leaves
// the proposal as it is.
TEST_F(fittingTranslationTest, TurnNoDocumentOrUnboundFittingChangeNothing) {
    build();
    const std::string before = digest();
    mgXform_c turn = mgXform_c::rotation({0, 0, 1}, 0.3);
    c->updateDragXform(turn);
    EXPECT_TRUE(turn.equals(mgXform_c(), -1.0));
    EXPECT_EQ(digest(), before);

    rouiFittingTranslationCustomisation_c noDocument(owner());
    unsigned id = 0;
    ASSERT_EQ(noDocument.initForComponent(valve->getComponent(), &id), 1);
    mgXform_c step = mgXform_c::translation({0.1, 0, 0});
    noDocument.updateDragXform(step);
    EXPECT_TRUE(step.equals(mgXform_c(), -1.0));
    EXPECT_EQ(digest(), before);

    rouiFittingTranslationCustomisation_c unbound(owner());
    step = mgXform_c::translation({0.1, 0, 0});
    unbound.updateDragXform(step);
    EXPECT_TRUE(step.equals(mgXform_c::translation({0.1, 0, 0}), -1.0));
    EXPECT_EQ(digest(), before);
    // Released unbound, there is nothing to roll back: the host's transform
    // stands.
    EXPECT_EQ(unbound.applyFinalXform(step), 1);
    EXPECT_EQ(unbound.isSketchChanged(), 0);
    EXPECT_EQ(digest(), before);

    // A valve that has lost its route point stays where it is.
    valve->setHandle(nullptr);
    step = mgXform_c::translation({0.1, 0, 0});
    c->updateDragXform(step);
    EXPECT_TRUE(step.equals(mgXform_c(), -1.0));
    EXPECT_EQ(digest(), before);
}

// The release keeps the steps when it ends on the transform last handed
// back; elsewhere it rolls back the last kept step only. A release with no
// step before runs one.
TEST_F(fittingTranslationTest, ReleaseKeepsOrRollsBackTheLastStep) {
    struct case_s {
        int steps;
        bool same;
        double endsAt;  // x of the valve's route point afterwards
    };
    for (const case_s& t : {case_s{2, true, 1.2}, case_s{2, false, 1.1}, case_s{0, true, 1.1}}) {
        SetUp();
        build();
        mgXform_c last;
        for (int i = 0; i < t.steps; ++i) {
            last = mgXform_c::translation({0.1, 0, 0});
            c->updateDragXform(last);
        }
        const mgXform_c release = t.steps == 0 ? mgXform_c::translation({0.1, 0, 0})
                                  : t.same     ? last
                                               : mgXform_c::translation({0.3, 0, 0});
        EXPECT_EQ(c->applyFinalXform(release), t.same ? 1 : 0) << t.steps << t.same;
        // Kept steps leave the route to be updated at the drag's end.
        EXPECT_EQ(c->isSketchChanged(), t.same ? 1 : 0) << t.steps << t.same;
        EXPECT_TRUE(at().isSame(mgPoint_c(t.endsAt, 0, 0), 1e-12)) << t.steps << t.same;
        c.reset();
        TearDown();
    }
}

// A kept step moves the valve's route point to where the proposal carries
// it and marks the tubes at that point for regeneration. The host is told
// to move the valve by as much as its route point moved, or, for a fitting
// that does not go with its route point, by its own proposal (here with a
// turn in it).
TEST_F(fittingTranslationTest, HostMovesTheValveByItsRoutePointOrByItsOwnProposal) {
    for (int moves : {1, 0}) {
        SCOPED_TRACE(moves);
        SetUp();
        build();
        auto* tube = new moFabRouteTubeRef_c(route(), nullptr, {first});
        route()->addTube(tube);
        valve->setMovesWithRoutePoint(moves);
        const mgXform_c proposal = mgXform_c::rotation({0, 0, 1}, 0.1) * mgXform_c::translation({0.1, 0.05, 0});
        const mgPoint_c target = mgPoint_c(1, 0, 0) * proposal;
        mgXform_c handedBack = proposal;
        c->updateDragXform(handedBack);
        EXPECT_TRUE(at().isSame(target, 1e-12));
        EXPECT_EQ(tube->getRegenerate(), 1);
        EXPECT_TRUE(handedBack.equals(moves ? mgXform_c::translation(target - mgPoint_c(1, 0, 0)) : proposal, 1e-12));
        EXPECT_EQ(c->applyFinalXform(handedBack), 1);
        EXPECT_EQ(c->isSketchChanged(), 1);
        EXPECT_TRUE(at().isSame(target, 1e-12));
        c.reset();
        TearDown();
    }
}

// A route whose route feature or sketch feature is suppressed takes no part
// in the drag: the drag binds nothing of the route and runs as an ordinary
// move, leaving the route sketch as it was. Unsuppressed, the same drag
// binds.
TEST_F(fittingTranslationTest, ASuppressedRouteSketchLetsTheDragRunWithoutTheRoute) {
    build();
    mo3DProfileFeature_c* feature = mo3DProfileFeature_c::cast(sketch());
    ASSERT_NE(feature, nullptr);
    const std::string before = digest();
    const struct {
        const char* what;
        int sketchFeature, routeFeature;
    } cases[] = {{"sketch feature suppressed", 1, 0}, {"route feature suppressed", 0, 1}, {"neither", 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const int suppressed = k.sketchFeature || k.routeFeature;
        feature->setSuppressed(k.sketchFeature);
        route()->setSuppressed(k.routeFeature);
        rouiFittingTranslationCustomisation_c drag(owner());
        drag.setDocument(top());
        unsigned id = 7;
        EXPECT_EQ(drag.initForComponent(valveComponent, &id), 1);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(drag.getRouteSketch(), suppressed ? nullptr : sketch());
        if (!suppressed) break;
        drag.onDragStart();
        mgXform_c step = mgXform_c::translation(mgVector_c(0.1, 0, 0));
        drag.updateDragXform(step);
        drag.applyFinalXform(step);
        drag.onDragEnd();
        EXPECT_EQ(digest(), before);
    }
}

// A tee slid across its run in the route's edit: the split line that stays
// at the tee goes with it, so its cut end moves by the slide; the piece the
// cut leaves with the route's rest stays where it was, for the connection
// to be made again.
TEST_F(fittingDragTest, ASlideCarriesTheSplitLineAtTheFittingAndLeavesTheCutOffPiece) {
    route()->setRouteSubType(2);
    const int a = point(0, 0, 0), m = point(1, 0, 0), b = point(2, 0, 0);
    line(a, m), line(m, b);
    moFabRouteFittingRef_c* tee = teeAt(m);
    // The run's far ends are held: each meets another line.
    line(a, point(0, 1, 0));
    line(b, point(2, 1, 0));
    unsigned id = 0;
    std::unique_ptr<rouiFittingMoveCustomisation_c> drag = boundedDrag(tee->getComponent(), false, &id);
    ASSERT_TRUE(drag);
    drag->onDragStart();
    mgXform_c step = mgXform_c::translation(mgVector_c(0, 0, 0.1));
    drag->updateDragXform(step);
    auto pointsAt = [&](const mgPoint_c& at) {
        int n = 0;
        for (sgPointHandle p = sketch()->pointBegin(); p != sketch()->pointEnd(); sketch()->nextHandle(p))
            n += p.getPoint().isSame(at, 1e-12);
        return n;
    };
    EXPECT_EQ(pointsAt({1, 0, 0.1}), 1);
    EXPECT_EQ(pointsAt({1.5, 0, 0.1}), 1);
    EXPECT_EQ(pointsAt({1.5, 0, 0}), 1);
    EXPECT_EQ(pointsAt({0.5, 0, 0.1}), 0);
    drag->onDragEnd();
}
