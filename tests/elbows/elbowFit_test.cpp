// An elbow dropped at the end of the route bends the route sketch around it.
#include "elbows/elbowFixture.h"
#include "routing/moBaseRouteProperty.h"
#include "sketch/sgDimension.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoStack.h"

#include <functional>

namespace {
// In metres, 1.5 times the nominal 2 inches: 3 x 0.0254 = 0.0762.
constexpr double R2 = 0.0762;  // long-radius bend of NPS 2

// One kind of elbow and the geometry its fit must give. The component comes from a function, not a
// value, because it can only be placed once the case's own route exists.
struct fitCase_s {
    const char* what;
    // Makes the elbow component at the route's end.
    std::function<moComponent_c*()> make;
    mgPoint_c N, F;  // the arc's ends: at the route, and away from it
    // Unit direction in which the route leaves F; the stub's end is expected at F plus this times
    // the stub length.
    mgVector_c dFar;
    bool threePoint;
};

// Builds the elbows the tests drop, each placed so that one of its connection points lies at the
// route's end, the origin. The route comes in along +x in most tests, so a 90 degree elbow has its
// corner at (R, 0, 0) and leaves at (R, -R, 0).
class elbowFit : public elbowFixture {
public:
    // The distance handed over runs from the elbow's corner to its connection point. For 90
    // degrees that is R x tan 45 = R.
    moComponent_c* e90(double R = R2) { return placeFacingBack("E1", writeElbow("e90.qmlprt", R, 90), R); }
    // Ends 3.5 mm beyond the arc: N comes from the direction test.
    moComponent_c* e45(double angleDim = -1.0) {
        // Tangent length from the corner to the arc's end, R x tan(half the bend): 0.0762 x tan
        // 22.5 = 0.03156. With the 3.5 mm straight piece the corner lies 0.03506 from the route's
        // end.
        const double t = R2 * std::tan(kPi / 8);
        return placeFacingBack("E1", writeElbow("e45.qmlprt", R2, 45, 0.0035, angleDim), t + 0.0035);
    }
    moComponent_c* e180() {
        // A return has no corner, so the part is placed by its arc's centre, one radius below the
        // route's end. The half turn of its axes makes it face back along the route.
        return place("E1", libraryPart("elbows/180 degree long radius return NPS 2 BW.qmlprt"), mgVector_c(-1, 0, 0),
                     mgVector_c(0, -1, 0), mgVector_c(0, -R2, 0));
    }
    // Its second connection point at the route's end.
    moComponent_c* e90Side1() {
        // A quarter turn about the corner at (R2, 0, 0) brings the other connection point to the
        // origin, so the elbow leaves towards +y where e90 leaves towards -y.
        return place("E1", writeElbow("e90.qmlprt", R2, 90), mgVector_c(0, 1, 0), mgVector_c(-1, 0, 0),
                     mgVector_c(R2, 0, 0));
    }
    static mgPoint_c P(double x, double y, double z) { return mgPoint_c(x, y, z); }

    // The route line that ends at the point (not the one given).
    sgLineHandle otherLineAt(const mgPoint_c& at, int except) const {
        // The first line that qualifies is returned, and an invalid handle if there is none, so
        // callers check isValid. Passing -1 as the index to leave out accepts any line.
        for (const sgEntHandle& e : segmentsAt(at.x(), at.y(), at.z(), sgEntHandle::typeLine))
            if (e.getIndex() != except) return sgLineHandle(e);
        return sgLineHandle();
    }
};

// The same tangent length as in e45, needed outside the fixture for the expected points.
double t45() {
    return R2 * std::tan(3.14159265358979323846 / 8);
}
}  // namespace

TEST_F(elbowFit, eachKindGetsAnArcOfItsRadiusTangentToBothLinesAndAStubBeyondIt) {
    // For the 45 degree case c = 0.03156 + 0.0035 = 0.03506 is the corner's x. The arc starts 3.5
    // mm past the route's end, at x = 0.0035, and ends at (0.03506 + 0.02232, -0.02232), since
    // 0.03156 x 0.7071 = 0.02232.
    const double c = t45() + 0.0035, k = std::sqrt(0.5);
    const fitCase_s cases[] = {
        {"90", [this] { return e90(); }, P(0, 0, 0), P(R2, -R2, 0), mgVector_c(0, -1, 0), false},
        {"45", [this] { return e45(); }, P(0.0035, 0, 0), P(c + t45() * k, -t45() * k, 0), mgVector_c(k, -k, 0), false},
        {"180", [this] { return e180(); }, P(0, 0, 0), P(0, -2 * R2, 0), mgVector_c(-1, 0, 0), true},
        {"90 side 1", [this] { return e90Side1(); }, P(0, 0, 0), P(R2, R2, 0), mgVector_c(0, 1, 0), false},
    };
    for (const fitCase_s& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a fresh document by running the fixture's own steps by hand. Otherwise
        // the arc and lines of the case before would still lie at the same points.
        TearDown();
        SetUp();
        routeToOrigin(0.05, 0.1, 0.0603);
        moComponent_c* comp = k.make();
        // Goes through the general entry for dropped components, which has to pick the elbow fit
        // by itself; the logged undo step shows that it did. Most other tests call the elbow fit
        // directly.
        ASSERT_EQ(doc->addCompCPointsToRoute(comp, 0, 0, 0), 1) << k.what;
        EXPECT_TRUE(logged("undo pushed Add Elbow"));

        sgArcHandle arc = onlyArc();
        ASSERT_TRUE(arc.isValid());
        EXPECT_NEAR(arc.getRadius(), R2, 1e-6);
        const mgPoint_c s = arc.getStartPoint(), e = arc.getEndPoint();
        // The arc may be drawn from either end, so both orders of N and F are accepted.
        const bool forward = s.isSame(k.N, 1e-6);
        EXPECT_TRUE(forward ? e.isSame(k.F, 1e-6) : (s.isSame(k.F, 1e-6) && e.isSame(k.N, 1e-6)));
        // Both lines meet the arc square to its radius.
        for (const mgPoint_c& end : {k.N, k.F}) {
            sgLineHandle l = otherLineAt(end, -1);
            ASSERT_TRUE(l.isValid());
            const mgVector_c along = (l.getEndPoint() - l.getStartPoint()).normalised();
            // A tangent line is perpendicular to the radius at the point of contact, so the dot
            // product of the two unit vectors is 0 whichever way the line was drawn.
            EXPECT_NEAR(along.dot((end - arc.getCenter()).normalised()), 0.0, 1e-6);
        }
        // The stub beyond the elbow: 0.0603 + 0.0762 = 0.1365, up to 0.137.
        sgLineHandle far = otherLineAt(k.F, nearLine);
        ASSERT_TRUE(far.isValid());
        // The stub may also be drawn either way; its far end is the one that is not F.
        const mgPoint_c farEnd = far.getStartPoint().isSame(k.F, 1e-6) ? far.getEndPoint() : far.getStartPoint();
        EXPECT_TRUE(farEnd.isSame(k.F + k.dFar * 0.137, 1e-9));
        // The elbow is the fitting of the arc.
        moFabRouteFittingRef_c* fitting = route->findFitting(&arc, 1);
        ASSERT_NE(fitting, nullptr);
        EXPECT_EQ(fitting->getComponent(), comp);
    }
}

TEST_F(elbowFit, stubBeyondTheElbowIsRaisedToBendRadiusPlusDiameterNextMillimetre) {
    // The default stub of 0.05 is too short in the first two cases. 0.0603 + 0.0381 = 0.0984 goes
    // up to 0.099, while 0.05 + 0.05 = 0.1 is already a whole millimetre and still goes to the
    // next, 0.101. In the last, 0.002 + 0.005 = 0.007 would give 0.008, but 0.01 is expected.
    struct {
        double stub, diameter, R, L;
    } const cases[] = {{0.05, 0.0603, 0.0381, 0.099}, {0.05, 0.05, 0.05, 0.101}, {0.004, 0.002, 0.005, 0.01}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.L);
        TearDown();
        SetUp();
        routeToOrigin(k.stub, 0.1, k.diameter);
        // An elbow of the route's size: one of another is refused.
        const std::wstring part = writeElbow("e90.qmlprt", k.R, 90, 0.0, -1.0, k.diameter, true, -1.0, k.diameter);
        ASSERT_EQ(doc->addElbowCompToRoute(placeFacingBack("E1", part, k.R)), 1);
        // A 90 degree elbow of radius R leaves the route's end at (R, -R, 0), where the stub
        // begins.
        sgLineHandle far = otherLineAt(P(k.R, -k.R, 0), nearLine);
        ASSERT_TRUE(far.isValid());
        EXPECT_NEAR(far.getLength(), k.L, 1e-9);
    }
}

TEST_F(elbowFit, angleDimensionOfAnOffAxisLegIsSnappedOnlyWhenNearlyTheElbowAngle) {
    const double theta = kPi / 4;
    struct {
        // The part carries its own angle dimension. In the first case it is 5e-6 rad off 45
        // degrees, far more than the 1e-12 allowed below, so the sketch dimension must hold the
        // part's value and not the angle as drawn.
        double angleDim, expected;
    } const cases[] = {{theta + 5e-6, theta + 5e-6}, {theta, theta}};
    for (const auto& k : cases) {
        TearDown();
        SetUp();
        routeToOrigin(0.05, 0.1, 0.0603);
        ASSERT_EQ(doc->addElbowCompToRoute(e45(k.angleDim)), 1);
        int angles = 0;
        for (int i = 0; i < sketch->displayDimCount(); ++i) {
            const sgDimension_s* d = sketch->getDisplayDim(i);
            // Deleted dimensions keep their place in the sketch's list and are marked, so they are
            // skipped here and not counted.
            if (!d || d->deleted || d->kind != sgDimension_s::angle) continue;
            ++angles;
            EXPECT_NEAR(d->value, k.expected, 1e-12);
        }
        EXPECT_EQ(angles, 1);
    }
}

TEST_F(elbowFit, legAlongAnAxisGetsItsAxisRelationAndNoAngleDimension) {
    openRoute(0.05, 0.1);
    const double k = std::sqrt(0.5);
    // The route comes in along (k, k) and the elbow bends it 45 degrees towards (1, -1). The leg
    // beyond then runs along k(k, k) + k(k, -k) = (1, 0), exactly the x axis, which is the case
    // that takes a relation in place of an angle dimension.
    nearLine = line(point(-0.3 * k, -0.3 * k, 0), point(0, 0, 0));
    ASSERT_EQ(dropElbowAt("E1", libraryPart("elbows/45 degree long radius elbow NPS 2 BW.qmlprt"), P(0, 0, 0),
                          mgVector_c(1, -1, 0)),
              1)
        << lastWhy;
    int alongX = 0, angles = 0;
    for (int i = 0; i < sketch->relationCount(); ++i) {
        const sgRelation_s* r = sketch->getRelation(i);
        if (r && !r->deleted && r->kind == sgConstraintAlongX) {
            ++alongX;
            const sgLineHandle l(r->ents[0]);
            // The relation must sit on a line that really runs along x; the absolute value allows
            // for a line drawn in either direction.
            EXPECT_NEAR(std::fabs((l.getEndPoint() - l.getStartPoint()).normalised().x()), 1.0, 1e-9);
        }
    }
    for (int i = 0; i < sketch->displayDimCount(); ++i)
        if (const sgDimension_s* d = sketch->getDisplayDim(i); d && !d->deleted && d->kind == sgDimension_s::angle)
            ++angles;
    EXPECT_EQ(alongX, 1);
    EXPECT_EQ(angles, 0);
}

TEST_F(elbowFit, existingElbowReferenceMovesToTheNewArc) {
    routeToOrigin(0.05, 0.1, 0.0603);
    moComponent_c* comp = e90();
    // The route already holds a reference to this elbow, but none of the sketch has an arc for it
    // yet. The fit must take this reference over and not add a second.
    auto* ref = new moFabRouteFittingRef_c(route, comp);
    route->addFitting(ref);
    ASSERT_EQ(doc->addElbowCompToRoute(comp), 1);
    ASSERT_EQ(fittingCount(), 1);
    // Compared by pointer: with a count of 1 this shows that the old reference was reused, not
    // replaced by an equal one.
    EXPECT_EQ(route->getSkConArray().GetAt(0), ref);
    sgArcHandle arc = onlyArc();
    ASSERT_NE(ref->getHandle(), nullptr);
    EXPECT_EQ(ref->getHandle()->getType(), sgEntHandle::typeArc);
    EXPECT_EQ(ref->getHandle()->getIndex(), arc.getIndex());
}

// A route point of index 0 at the vertex is the bend's corner.
TEST_F(elbowFit, vertexAtTheFirstSketchPointIsFound) {
    openRoute(0.05, 0.1);
    // Made before anything else in the sketch, so it gets index 0, which code that takes 0 for "no
    // point" would miss.
    const int corner = point(R2, 0, 0);
    ASSERT_EQ(corner, 0);
    // The line runs on to the elbow's corner at (R2, 0, 0), past the connection point at the
    // origin, unlike the routes that end at the connection point.
    nearLine = line(point(-0.5, 0, 0), corner);
    ASSERT_EQ(doc->addElbowCompToRoute(e90()), 1);
    EXPECT_TRUE(onlyArc().isValid());
}

TEST_F(elbowFit, undoTakesTheElbowAwayAndGivesTheSketchBack) {
    routeToOrigin(0.05, 0.1, 0.0603);
    // The sketch as text allows one comparison to cover all that the text holds, both after the
    // undo and after the redo.
    const std::string before = sketchText();
    moComponent_c* elbow = e90();
    // Fetched before the undo takes the elbow out of its model, since the model is searched for it
    // afterwards.
    moModel_c* owner = elbow->parent();
    ASSERT_EQ(doc->addElbowCompToRoute(elbow), 1);
    const std::string after = sketchText();
    ASSERT_TRUE(top->getUndoStack()->pop());
    EXPECT_TRUE(logged("component removed E1"));
    EXPECT_EQ(sketchText(), before);
    EXPECT_EQ(fittingCount(), 0);
    EXPECT_EQ(owner->findComponentByName(CString(L"E1")), nullptr);
    // The redo makes it again: the elbow in its model on its arc, the
    // sketch as after the drop; undone once more, it goes again.
    ASSERT_EQ(top->getRedoList()->pop(), 1);
    EXPECT_TRUE(logged("component restored E1"));
    EXPECT_EQ(sketchText(), after);
    ASSERT_EQ(fittingCount(), 1);
    // The redo must bring back the very same component object, not a new one named E1, so the
    // component has to stay alive while it is undone.
    EXPECT_EQ(static_cast<moFabRouteCompFactory_c*>(route->getSkConArray().GetAt(0))->getComponent(), elbow);
    EXPECT_EQ(owner->findComponentByName(CString(L"E1")), elbow);
    ASSERT_TRUE(top->getUndoStack()->pop());
    EXPECT_EQ(sketchText(), before);
    EXPECT_EQ(fittingCount(), 0);
}

TEST_F(elbowFit, refusalsChangeNothingAndLeaveNoUndoStep) {
    const struct {
        const char* what;
        std::function<moComponent_c*()> make;
        // Whether the elbow has a connection point on the route. It is checked apart from the
        // refusal: an elbow without an arc or with radius 0 still counts as connected, though it
        // cannot be fitted.
        bool touches;
    } cases[] = {
        {"no component", [] { return static_cast<moComponent_c*>(nullptr); }, false},
        {"no elbow arc",
         [this] { return placeFacingBack("E1", writeElbow("a.qmlprt", R2, 90, 0, -1, 0.0603, false), R2); }, true},
        {"radius 0",
         [this] { return placeFacingBack("E1", writeElbow("a.qmlprt", R2, 90, 0, -1, 0.0603, true, 0.0), R2); }, true},
        {"off the route",
         [this] {
             // Placed at (2, 2, 2), far from the route's end at the origin, so neither connection
             // point meets the route.
             return place("E1", writeElbow("a.qmlprt", R2, 90), {1, 0, 0}, {0, 1, 0}, {2, 2, 2});
         },
         false},
        {"one connection point",
         [this] {
             writeFlange();
             return place("F1", L"C:\\plant\\flange.qmlprt", {-1, 0, 0}, {0, -1, 0}, {0.05, 0, 0});
         },
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        routeToOrigin(0.05, 0.1, 0.0603);
        const std::string before = sketchText();
        const int steps = undoSteps();
        moComponent_c* comp = k.make();
        EXPECT_EQ(doc->addElbowCompToRoute(comp), 0);
        EXPECT_EQ(sketchText(), before);
        EXPECT_EQ(undoSteps(), steps);
        // These cases are refused before an undo step is opened. The unchanged step count alone
        // would not tell that from a step opened and then discarded.
        EXPECT_FALSE(logged("undo pushed Add Elbow"));
        // The first case has no component to ask about.
        if (comp) { EXPECT_EQ(doc->isCompConnectedToRoute(comp), k.touches ? 1 : 0); }
    }
}

// A failure after the undo step was opened rolls the sketch back at once.
TEST_F(elbowFit, routeEndWithoutALineAlongTheElbowIsRolledBack) {
    openRoute(0.05, 0.1);
    nearLine = line(point(0, -0.5, 0), point(0, 0, 0));  // crosswise to the elbow's near end
    const std::string before = sketchText();
    const int steps = undoSteps();
    EXPECT_EQ(doc->addElbowCompToRoute(e90()), 0);
    EXPECT_TRUE(logged("undo pushed Add Elbow"));
    // The step count is the same as before, so only the log shows that the step was opened and
    // then thrown away, with the sketch put back by it.
    EXPECT_TRUE(logged("undo discarded Add Elbow"));
    EXPECT_EQ(sketchText(), before);
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(elbowFit, reducingElbowIsNotFittedAsAnElbow) {
    routeToOrigin(0.05, 0.1, 0.0603);
    moComponent_c* comp =
        placeFacingBack("E1", libraryPart("elbows/90 degree long radius reducing elbow NPS 2 x 1.5 BW.qmlprt"), R2);
    int reducing = 0;
    // The part counts as an elbow and also reports that it is reducing. With the connection check
    // below, this rules out a wrong kind of part or a missed route as the reason why no arc is
    // made.
    EXPECT_EQ(uiRouteFab_c::isElbowModel(comp->getModel(0), &reducing), 1);
    EXPECT_EQ(reducing, 1);
    EXPECT_EQ(doc->isCompConnectedToRoute(comp), 1);
    doc->addCompCPointsToRoute(comp, 0, 0, 0);
    EXPECT_FALSE(logged("undo pushed Add Elbow"));
    EXPECT_EQ(liveCount(sgEntHandle::typeArc), 0);
}

// The route ends at the elbow's connection point: the near line's length
// dimension measures to the corner plus what the near segment's pipe
// reaches beyond its line (a return, whose arc trims no line).
TEST_F(elbowFit, nearLineDimensionReachesTheCornerWithTheSegmentsExtraLength) {
    // The near line is 0.5 long up to the return. An extra length of 0.02 gives 0.5 + 0.02 = 0.52,
    // while a negative one is ignored and the dimension stays at 0.5.
    const struct {
        const char* what;
        bool property;
        double extra, expected;
    } cases[] = {
        {"no route property", false, 0.0, 0.5},
        {"extra length", true, 0.02, 0.52},
        {"negative extra length", true, -0.02, 0.5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        routeToOrigin(0.05, 0.1, 0.0603);
        sgLineHandle l(sketch, nearLine);
        sgPointHandle S = l.getStartPointHandle(), E = l.getEndPointHandle();
        // The dimension starts at 0.4, which is not the line's length, so reading 0.5 afterwards
        // shows that the fit set it.
        const int dim = sketch->addDisplayDim(sgDimension_s::distance, &S, &E, 0.4, 1, mgPoint_c(-0.25, 0, 0));
        ASSERT_GE(dim, 0);
        if (k.property) {
            auto* prop = new moBaseRouteProperty_c();
            prop->setExtraLength(k.extra);
            // The property is stored under the near line itself, so it has to be there before the
            // fit looks up that line's extra length.
            route->getPropertySketchMap()->setProperty(l, prop);
        }
        ASSERT_EQ(doc->addElbowCompToRoute(e180()), 1);
        EXPECT_NEAR(sketch->getDisplayDim(dim)->value, k.expected, 1e-12);
    }
}

// An "Add Elbow" step whose fitting is gone still gives the sketch back.
TEST_F(elbowFit, undoWithoutItsFittingStillGivesTheSketchBack) {
    routeToOrigin(0.05, 0.1, 0.0603);
    const std::string before = sketchText();
    ASSERT_EQ(doc->addElbowCompToRoute(e90()), 1);
    ASSERT_EQ(fittingCount(), 1);
    auto* fitting = static_cast<moFabRouteCompFactory_c*>(route->getSkConArray().GetAt(0));
    // The fitting leaves the route's list before it is released; the other way round the list
    // would hold a pointer to a released object.
    ASSERT_EQ(route->removeFitting(fitting), 1);
    moFabRouteCompFactory_c::Release(fitting);
    // The undo step must cope with no longer finding its fitting: it still succeeds, logs no
    // deletion of E1 and restores the sketch text.
    ASSERT_TRUE(top->getUndoStack()->pop());
    EXPECT_FALSE(logged("component deleted E1"));
    EXPECT_EQ(sketchText(), before);
    EXPECT_EQ(fittingCount(), 0);
}
