// Route errors the rebuild finds, shown as callouts that can be hidden,
// forced and suspended.
#include "app/hostInvariants.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "editing/uiRouteFabRealignCmd.h"
#include "editing/uiRouteFabRealignMode.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moLengthUnit.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routeservices/sketchEntityId.h"
#include "routing/ABaseError.h"
#include "routing/baseRouteErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoErrorBoxCalloutManipulator.h"
#include "ui/uoSelRouteSegment.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Quellmarin::Routing::Errors;

namespace {
class routeErrorsTest : public rebuildFixture {
protected:
    rtErrorManager* errors() {
        auto* m = route()->getRouteErrorManager();
        return m && m->IsKindOf(RUNTIME_CLASS(rtErrorManager)) ? static_cast<rtErrorManager*>(m) : nullptr;
    }
    std::vector<ADisplayError*> all() {
        std::vector<ADisplayError*> v;
        errors()->getAllErrors(&v);
        return v;
    }
    void SetUp() override {
        rebuildFixture::SetUp();
        ASSERT_NE(errors(), nullptr);
        uiEnvironment_c::get()->setBOOL(prefAutoRouteErrorCallouts, 1);
        uiEnvironment_c::get()->setBOOL(prefRouteErrorCallouts, 1);
        errors()->setCalloutsHidden(0);
    }
};
}  // namespace

TEST_F(routeErrorsTest, BendsNoLibraryElbowFitsAreErrorsNotGaps) {
    struct case_s {
        const char* what;
        std::vector<mgPoint_c> corners;
        double bend;
    } cases[] = {
        {"a 60 degree bend", {{0, 0, 0}, {1, 0, 0}, {1.5, std::sqrt(0.75), 0}}, kBend},
        {"a bend radius no elbow has", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.1},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        sketch()->update();
        for (sgEntHandle h = sketch()->lineBegin(); h != sketch()->lineEnd(); sketch()->nextHandle(h)) h.doDelete();
        for (sgEntHandle h = sketch()->arcBegin(); h != sketch()->arcEnd(); sketch()->nextHandle(h)) h.doDelete();
        polyline(c.corners, c.bend);
        rebuild();
        EXPECT_TRUE(components(L"90 degree").empty() && components(L"45 degree").empty());
        ASSERT_EQ(all().size(), 1u);
        EXPECT_TRUE(all()[0]->IsKindOf(RUNTIME_CLASS(DeleteElbowError)));
        // A list handed in with items of its own gets the errors only.
        std::vector<ADisplayError*> held(3, nullptr);
        errors()->getAllErrors(&held);
        EXPECT_EQ(held, all());
        ASSERT_NE(all()[0]->getCallout(), nullptr);
        EXPECT_TRUE(logged("callout shown Route Error: " + toUtf8(all()[0]->getMainErrorText().str())));
        // Reported again by the next rebuild: still one error, one callout.
        int shown = logCount("callout shown Route Error");
        rebuild();
        EXPECT_EQ(all().size(), 1u);
        EXPECT_EQ(logCount("callout shown Route Error"), shown);
        errors()->resetErrorList();
    }
}

TEST_F(routeErrorsTest, ASegmentShorterThanItsFittingsNeedGetsNoPipe) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.2, 0}});
    route()->getPropertySketchMap()->getDefaultProperty()->setValue(moBaseRouteProperty_c::valMinLength, 0.15);
    rebuild();
    EXPECT_EQ(route()->getPipes().size(), 1u);  // the long leg only
    ASSERT_EQ(all().size(), 1u);
    EXPECT_TRUE(all()[0]->IsKindOf(RUNTIME_CLASS(DeleteElbowError)));
}

TEST_F(routeErrorsTest, AFixedLengthMismatchIsReportedWithBothLengthsAsText) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    int l = line(a, b);
    moBaseRouteProperty_c* p = lineProperty(l, 7, kOD, kBend);
    // Any route keeps the error; a re-used one (with a unique id) also warns.
    p->setFixedLength(2.0, 1);
    rebuild();
    EXPECT_EQ(logCount("message box 29560"), 0);
    EXPECT_EQ(all().size(), 1u);
    routeAssembly()->setCustomProperty(L"Uniq ID", L"R-1");
    struct case_s {
        double fixed;
        bool reported;
    } cases[] = {{1.0 - 1e-7, false}, {1.0 + 2e-7, true}, {2.0, true}};
    for (const case_s& c : cases) {
        p->setFixedLength(c.fixed, 1);
        int before = logCount("message box 29560");
        rebuild();
        EXPECT_EQ(logCount("message box 29560") - before, c.reported ? 1 : 0) << c.fixed;
    }
    ASSERT_EQ(all().size(), 1u);
    ASSERT_TRUE(all()[0]->IsKindOf(RUNTIME_CLASS(fixedLengthRouteError)));
    // Both lengths are written in the length unit of the document's model.
    struct unit_s {
        moLengthUnit_c unit;
        const char* text;
    } const units[] = {
        {moLengthUnit_c(), "The fixed length 2.00000000 of this segment differs from its length 1.00000000"},
        {moLengthUnit_c(1000.0, 1), "The fixed length 2000.0 of this segment differs from its length 1000.0"},
        {moLengthUnit_c(1.0 / 0.0254, 3), "The fixed length 78.740 of this segment differs from its length 39.370"},
    };
    for (const unit_s& u : units) {
        top()->getModel()->setDefaultLengthUnit(u.unit);
        EXPECT_EQ(toUtf8(all()[0]->getMainErrorText().str()), u.text);
    }
}

// A re-used route warns for each entry of the map whose fixed length its
// segment misses, until the person answers OK; the segment keeps one error.
TEST_F(routeErrorsTest, TheFixedLengthWarningWalksEveryEntryUntilOk) {
    // Lines of the route's own pipe size: their pipes are made without a box.
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0), d = point(3, 0, 0);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    for (int l : {line(a, b), line(b, c), line(c, d)}) {
        auto* p = new moBaseRouteProperty_c(*map->getDefaultProperty());
        p->setRouteSegmentId(7);
        p->setFixedLength(4.0, 1);
        map->setProperty(sgEntHandle::typeLine, l, p);
    }
    routeAssembly()->setCustomProperty(L"Uniq ID", L"R-1");
    struct case_s {
        std::vector<int> answers;
        int shown;
    } const cases[] = {{{IDOK}, 1}, {{IDCANCEL, IDOK}, 2}, {{IDCANCEL, IDCANCEL, IDCANCEL}, 3}};
    for (const case_s& k : cases) {
        SCOPED_TRACE(k.answers.size());
        for (int answer : k.answers) messageBoxResponder_c::get().queueAnswer(answer);
        const int before = logCount("message box 29560");
        rebuild();
        messageBoxResponder_c::get().clear();
        EXPECT_EQ(logCount("message box 29560") - before, k.shown);
        ASSERT_EQ(all().size(), 1u);
        EXPECT_TRUE(all()[0]->IsKindOf(RUNTIME_CLASS(fixedLengthRouteError)));
    }
}

// The segment's error follows every entry of the map on it, not only its
// first: one entry that its segment misses is enough, and the segment still
// keeps one error.
TEST_F(routeErrorsTest, AnyEntryOfASegmentThatMissesItsFixedLengthGivesTheSegmentItsError) {
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0), d = point(3, 0, 0);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    std::vector<moBaseRouteProperty_c*> props;
    for (int l : {line(a, b), line(b, c), line(c, d)}) {
        auto* p = new moBaseRouteProperty_c(*map->getDefaultProperty());
        p->setRouteSegmentId(7);
        map->setProperty(sgEntHandle::typeLine, l, p);
        props.push_back(p);
    }
    struct case_s {
        std::vector<double> fixed;
        size_t errors;
    } const cases[] = {{{3.0, 3.0, 3.0}, 0}, {{3.0, 4.0, 3.0}, 1}, {{3.0, 3.0, 4.0}, 1}, {{4.0, 4.0, 4.0}, 1}};
    for (const case_s& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.fixed));
        for (size_t i = 0; i < props.size(); ++i) props[i]->setFixedLength(k.fixed[i], 1);
        rebuild();
        ASSERT_EQ(all().size(), k.errors);
        if (k.errors) { EXPECT_TRUE(all()[0]->IsKindOf(RUNTIME_CLASS(fixedLengthRouteError))); }
    }
}

// A fixed length released (its switch off, its value kept, as a re-use
// without "fixed" leaves a segment) holds the segment to nothing: the
// segment it misses gets no error, and one held again gets its error back.
TEST_F(routeErrorsTest, AReleasedFixedLengthGivesItsSegmentNoError) {
    const int l = line(point(0, 0, 0), point(1, 0, 0));
    moBaseRouteProperty_c* p = lineProperty(l, 7, kOD, kBend);
    p->setFixedLength(0.97, 1);
    rebuild();
    ASSERT_EQ(all().size(), 1u);
    p->setFixedLength(0.97, 0);
    rebuild();
    EXPECT_TRUE(all().empty());
    p->setFixedLength(0.97, 1);
    rebuild();
    EXPECT_EQ(all().size(), 1u);
}

TEST_F(routeErrorsTest, CalloutsCanBeHiddenForcedAndSuspended) {
    errors()->addDeleteElbowError(5, mgPoint_c(1, 2, 3));
    errors()->addDeleteElbowError(5, mgPoint_c(1, 2, 3));  // the same error again
    errors()->addDeleteElbowError(8, mgPoint_c(0, 0, 0));
    ASSERT_EQ(all().size(), 2u);
    ADisplayError* first = all()[0];
    errors()->setCalloutsHidden(1);
    EXPECT_EQ(first->getCallout(), nullptr);
    // Handled while route error callouts are on: forced, shown though hidden.
    errors()->handleError(first);
    ASSERT_NE(first->getCallout(), nullptr);
    EXPECT_TRUE(first->getCallout()->isForced());
    EXPECT_EQ(all()[1]->getCallout(), nullptr);
    errors()->suspendErrorProcessing(1);
    EXPECT_EQ(first->getCallout()->isShown(), 0);
    errors()->suspendErrorProcessing(0);
    EXPECT_EQ(first->getCallout()->isShown(), 1);
    // The route's error handler switched off (the suspend command) suspends
    // its manager: a callout made meanwhile is not drawn either, until the
    // handler is on again.
    route()->suspendErrorHandler(1);
    EXPECT_EQ(errors()->isErrorSystemSuspended(), 1);
    EXPECT_EQ(first->getCallout()->isShown(), 0);
    errors()->addDeleteElbowError(9, mgPoint_c(0, 1, 0));
    ADisplayError* later = all()[2];
    errors()->handleError(later);
    ASSERT_NE(later->getCallout(), nullptr);
    EXPECT_EQ(later->getCallout()->isShown(), 0);
    route()->suspendErrorHandler(0);
    EXPECT_EQ(first->getCallout()->isShown(), 1);
    EXPECT_EQ(later->getCallout()->isShown(), 1);
    errors()->removePointErrors(9);
    // Automatic callouts off: shown again only where forced.
    uiEnvironment_c::get()->setBOOL(prefAutoRouteErrorCallouts, 0);
    errors()->setCalloutsHidden(0);
    EXPECT_NE(first->getCallout(), nullptr);
    EXPECT_EQ(all()[1]->getCallout(), nullptr);
}

TEST_F(routeErrorsTest, EachKindIsKeptInItsMapAndPipingOnlyKindsNeedAPipingRoute) {
    struct case_s {
        const char* what;
        void (rtErrorManager::*add)(unsigned, const mgPoint_c&);
        CRuntimeClass* kind;
        int mainText;
        bool segmentMap;
        bool pipingOnly;
    } const cases[] = {
        {"delete elbow", &rtErrorManager::addDeleteElbowError, RUNTIME_CLASS(DeleteElbowError), 24933, false, true},
        {"segment delete elbow", &rtErrorManager::addSegmentDeleteElbowError, RUNTIME_CLASS(DeleteElbowError), 24933,
         true, true},
        {"rotate reducer", &rtErrorManager::addRotateAReducerError, RUNTIME_CLASS(RotateAReducerError), 24935, false,
         true},
        {"spline radius", &rtErrorManager::addMinBendRadiusSplineError, RUNTIME_CLASS(MinBendRadiusSplineError), 24937,
         true, false},
        {"tube bend radius", &rtErrorManager::addMinBendRadiusArcError, RUNTIME_CLASS(MinBendRadiusArcError), 24943,
         false, false},
        {"fixed length", &rtErrorManager::addFixedLengthRouteError, RUNTIME_CLASS(fixedLengthRouteError), 21864, true,
         false},
        {"removed XYZ", &rtErrorManager::addRemovedXYZConstraintsError, RUNTIME_CLASS(RemovedXYZConstraintsError),
         24939, false, false},
        {"stub direction", &rtErrorManager::addStubsWrongDirectionError, RUNTIME_CLASS(StubsWrongDirectionError), 24941,
         false, false},
        {"penetration", &rtErrorManager::addPenetrationError, RUNTIME_CLASS(PenetrationError), 30336, false, true},
    };
    for (int type : {moRoutePiping, moRouteTubing}) {
        route()->setRouteType(type);
        for (const case_s& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (type == moRoutePiping ? " piping" : " tubing"));
            errors()->resetErrorList();
            (errors()->*c.add)(11, mgPoint_c(0.5, 0, 0));
            if (type != moRoutePiping && c.pipingOnly) {
                EXPECT_TRUE(all().empty());
                continue;
            }
            ASSERT_EQ(all().size(), 1u);
            EXPECT_EQ(all()[0]->GetRuntimeClass(), c.kind);
            EXPECT_EQ(all()[0]->mainTextId(), c.mainText);
            ASSERT_NE(all()[0]->getCallout(), nullptr);
            EXPECT_EQ(all()[0]->getCallout()->getActionFlag(), c.kind == RUNTIME_CLASS(RotateAReducerError) ? 1 : 0);
            // Each kind goes from its own map only.
            (c.segmentMap ? errors()->removePointErrors(11) : errors()->removeSegmentErrors(11));
            EXPECT_EQ(all().size(), 1u);
            (c.segmentMap ? errors()->removeSegmentErrors(11) : errors()->removePointErrors(11));
            EXPECT_TRUE(all().empty());
        }
    }
}

TEST_F(routeErrorsTest, ASplineTighterThanTheBendRadiusIsAnErrorUntilItIsEased) {
    int a = point(0, 0, 0), m = point(0.05, 0.05, 0), b = point(0.1, 0, 0);
    spline(a, m, b);
    rebuild();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_TRUE(all()[0]->IsKindOf(RUNTIME_CLASS(MinBendRadiusSplineError)));
    // The middle point pulled flat: the spline bends less than the route
    // allows, and the error goes at the next rebuild.
    sgPointHandle(sketch(), m).set(mgPoint_c(0.05, 0.001, 0));
    rebuild();
    EXPECT_TRUE(all().empty());
}

// A tube route bent at 20 mm: each bend under the tube's minimum is an
// error of its own at the bend, with its callout, until the bends are
// eased or the minimum lowered; a piping route's elbows are not judged so.
TEST_F(routeErrorsTest, EachTubeBendTighterThanTheTubesMinimumIsAnErrorAtTheBend) {
    struct case_s {
        const char* what;
        int type;
        double least;
        size_t errors;
    } const cases[] = {
        {"tube, minimum 30 mm", moRouteTubing, 0.03, 3},
        {"tube, minimum 20 mm", moRouteTubing, 0.02, 0},
        {"tube, no minimum known", moRouteTubing, 0.0, 0},
        {"pipe", moRoutePiping, 0.03, 0},
    };
    polyline({{0, 0, 0}, {0.3, 0, 0}, {0.3, 0.2, 0}, {0.3, 0.2, 0.3}, {0.5, 0.2, 0.3}}, 0.02);
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        route()->setRouteType(c.type);
        route()->getPropertySketchMap()->getDefaultProperty()->setMinBendRadius(c.least);
        rebuild();
        std::vector<ADisplayError*> bends;
        for (ADisplayError* e : all())
            if (e->IsKindOf(RUNTIME_CLASS(MinBendRadiusArcError))) bends.push_back(e);
        ASSERT_EQ(bends.size(), c.errors);
        std::vector<unsigned> ids;
        for (ADisplayError* e : bends) {
            ids.push_back(e->id());
            // The error sits on its bend's arc, half way round.
            std::unique_ptr<sgEntHandle> arc(sketchEntityFromId(e->id(), sketch()));
            ASSERT_TRUE(arc && arc->isValid() && arc->getType() == sgEntHandle::typeArc);
            const sgArcHandle a(*arc);
            const mgPoint_c& at = e->point();
            EXPECT_NEAR((at - a.getCenter()).length(), 0.02, 1e-9);
            EXPECT_NEAR((at - a.getPointAtAngle(a.getAngle() / 2)).length(), 0.0, 1e-9);
            ASSERT_NE(e->getCallout(), nullptr);
            EXPECT_EQ(toUtf8(e->getMainErrorText().str()),
                      "The bend is tighter than the tube's minimum bend radius: no bender makes it.");
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "one error per bend";
        // Found again by the next rebuild: still one error per bend.
        rebuild();
        size_t again = 0;
        for (ADisplayError* e : all()) again += e->IsKindOf(RUNTIME_CLASS(MinBendRadiusArcError)) ? 1 : 0;
        EXPECT_EQ(again, c.errors);
    }
}

// A tube route drawn with sharp corners and no arcs: each corner is a bend
// of no radius, an error at the corner whatever the tube's minimum (a tube
// needs some radius to bend); a piping route's corners are its elbows'
// errors, not a tube's.
TEST_F(routeErrorsTest, EachSharpCornerOfATubeRouteIsABendErrorAtTheCorner) {
    const mgPoint_c at[] = {{0, 0, 0}, {0.3, 0, 0}, {0.3, 0.2, 0}, {0.3, 0.2, 0.3}, {0.5, 0.2, 0.3}};
    std::vector<int> corners;
    int previous = point(0, 0, 0);
    for (size_t i = 1; i < std::size(at); ++i) {
        const int p = point(at[i].x(), at[i].y(), at[i].z());
        sgLineHandle h(sketch(), line(previous, p));
        h.makeSelfPermanent();
        h.getStartPointHandle().makeSelfPermanent();
        h.getEndPointHandle().makeSelfPermanent();
        if (i + 1 < std::size(at)) corners.push_back(p);
        previous = p;
    }
    struct case_s {
        const char* what;
        int type;
        double least;
        size_t errors;
    } const cases[] = {
        {"tube, no minimum known", moRouteTubing, 0.0, 3},
        {"tube, minimum 20 mm", moRouteTubing, 0.02, 3},
        {"pipe", moRoutePiping, 0.0, 0},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        route()->setRouteType(c.type);
        route()->getPropertySketchMap()->getDefaultProperty()->setMinBendRadius(c.least);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<unsigned> found;
            rebuild();
            for (ADisplayError* e : all()) {
                if (!e->IsKindOf(RUNTIME_CLASS(MinBendRadiusArcError))) continue;
                found.push_back(e->id());
                ASSERT_LT(e->id(), static_cast<unsigned>(sketch()->count(sgEntHandle::typePoint)));
                EXPECT_TRUE(e->point().isSame(sgPointHandle(sketch(), static_cast<int>(e->id())).getPoint(), 1e-12));
                EXPECT_NE(e->getCallout(), nullptr);
            }
            std::sort(found.begin(), found.end());
            if (c.errors) EXPECT_EQ(found, std::vector<unsigned>(corners.begin(), corners.end())) << "pass " << pass;
            else EXPECT_TRUE(found.empty()) << "pass " << pass;
        }
    }
}

// A handled error that the next rebuilds find again keeps its forced
// callout; once eased it goes, and the same error found later is new, not
// forced.
TEST_F(routeErrorsTest, AHandledErrorStaysForcedWhileRebuildsFindItAgain) {
    int a = point(0, 0, 0), m = point(0.05, 0.05, 0), b = point(0.1, 0, 0);
    spline(a, m, b);
    rebuild();
    ASSERT_EQ(all().size(), 1u);
    errors()->handleError(all()[0]);
    ASSERT_TRUE(all()[0]->isForced());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        rebuild();
        ASSERT_EQ(all().size(), 1u);
        EXPECT_TRUE(all()[0]->isForced());
        ASSERT_NE(all()[0]->getCallout(), nullptr);
        EXPECT_TRUE(all()[0]->getCallout()->isForced());
    }
    sgPointHandle(sketch(), m).set(mgPoint_c(0.05, 0.001, 0));
    rebuild();
    EXPECT_TRUE(all().empty());
    sgPointHandle(sketch(), m).set(mgPoint_c(0.05, 0.05, 0));
    rebuild();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_FALSE(all()[0]->isForced());
}

TEST_F(routeErrorsTest, APickOfTheCalloutZoomsToTheErrorAndForcesItsCallout) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    errors()->addSegmentDeleteElbowError(3, mgPoint_c(0.5, 0, 0));
    ADisplayError* e = all()[0];
    uiDocDrawMan_c* view = uiDocDrawMan_c::of(top());
    const int zooms = view->zoomCount();
    const int points = sketch()->slotCount(0);
    ASSERT_NE(e->getCallout(), nullptr);
    EXPECT_EQ(e->getCallout()->getError(), e);
    EXPECT_EQ(e->getCallout()->handlePick(), 1);
    EXPECT_EQ(view->zoomCount(), zooms + 1);
    EXPECT_EQ(sketch()->slotCount(0), points + 1);  // the error's point stays in the sketch
    EXPECT_TRUE(e->isForced());
    EXPECT_TRUE(top()->getSelectionMan()->items().empty());
}

// The reducer's run is a route segment by the id its property carries, or,
// on a route drawn without segment ids (an auto-route), by the one the
// route's segments are numbered with.
TEST_F(routeErrorsTest, AHandledReducerErrorPostsTheRealignCommandUnlessTheChangeRoutePageIsUp) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    ASSERT_EQ(top()->iDoEditSketch(top()->getModel()->getComponents()[0], sketch(), 1, 0), 1);
    struct case_s {
        bool segmentProperty, pageUp;
        int posted;
    } const cases[] = {{false, false, 1}, {true, false, 1}, {true, true, 0}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(std::to_string(c.segmentProperty) + " " + std::to_string(c.pageUp));
        if (c.segmentProperty) lineProperty(0, 5, kOD, kBend);
        if (c.pageUp) {
            top()->activeBrepView();
            ASSERT_NE(top()->activeFrame(), nullptr);
            top()->activeFrame()->showPage(new uiDvePage_c(28501, CString(L"qmlroutingdve"), top(), nullptr));
        }
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        errors()->resetErrorList();
        errors()->addRotateAReducerError(1, sgPointHandle(sketch(), 1).getPoint());
        const int before = logCount("command posted 17659");
        errors()->handleError(all()[0]);
        EXPECT_EQ(logCount("command posted 17659") - before, c.posted);
        const auto& items = top()->getSelectionMan()->items();
        ASSERT_EQ(items.size(), c.posted ? 1u : 0u);
        if (!c.posted) continue;
        // The reducer's whole segment, as one item.
        ASSERT_TRUE(items.front()->IsKindOf(RUNTIME_CLASS(uoSelRouteSegment_c)));
        EXPECT_EQ(items.front()->getSelType(), uoSelType_routeSegment);
        const auto& ents = static_cast<uoSelRouteSegment_c*>(items.front())->getEntities();
        ASSERT_FALSE(ents.empty());
        EXPECT_EQ(ents.front().getIndex(), 0);
        EXPECT_EQ(ents.front().getType(), sgEntHandle::typeLine);
    }
}

// A route document registered without a top document puts a new manager in
// place of the route's: the errors found so far go over as copies, hidden
// until the callouts are shown, then each with its callout; a fixed-length
// error keeps its lengths in its text, and a suspended manager's copy stays
// suspended.
TEST_F(routeErrorsTest, ErrorsCopiedToANewManagerShowTheirCallouts) {
    int l = line(point(0, 0, 0), point(1, 0, 0));
    lineProperty(l, 7, kOD, kBend)->setFixedLength(2.0, 1);
    errors()->addDeleteElbowError(5, mgPoint_c(1, 2, 3));
    errors()->addRotateAReducerError(6, mgPoint_c(1, 0, 0));
    errors()->addFixedLengthRouteError(7, mgPoint_c(0.5, 0, 0));
    ASSERT_EQ(all().size(), 3u);
    errors()->suspendErrorProcessing(1);
    rtErrorManager* old = errors();
    const int shown = logCount("callout shown Route Error");

    doc()->RegisterRouteErrorManagerAndObserver(route(), nullptr);
    ASSERT_NE(errors(), nullptr);
    ASSERT_NE(errors(), old);
    ASSERT_EQ(all().size(), 3u);
    EXPECT_EQ(errors()->isErrorSystemSuspended(), 1);
    for (ADisplayError* e : all()) EXPECT_EQ(e->getCallout(), nullptr);

    errors()->suspendErrorProcessing(0);
    errors()->setCalloutsHidden(0);
    struct case_s {
        unsigned id;
        int mainText;
    } const cases[] = {{5, 24933}, {6, 24935}, {7, 21864}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(all()[i]->id(), cases[i].id);
        EXPECT_EQ(all()[i]->mainTextId(), cases[i].mainText);
        EXPECT_NE(all()[i]->getCallout(), nullptr);
    }
    EXPECT_EQ(logCount("callout shown Route Error") - shown, 3);
    EXPECT_EQ(toUtf8(all()[2]->getMainErrorText().str()),
              "The fixed length 2.00000000 of this segment differs from its length 1.00000000");
}

// The manager shows its callouts in the top document of the plant the route
// was made in, not in a document it was handed: a manager made while another
// plant is in front still shows them where the route is. Its reset takes the
// host's records with its own errors.
TEST_F(routeErrorsTest, CalloutsShowInThePlantOfTheRouteAndAResetTakesTheRecords) {
    uiAssemblyDoc_c* other = openAnotherPlant(false);
    ASSERT_NE(other, nullptr);
    route()->setModelContext(top());
    baseRouteErrorManager records(route());
    records.addError(new ABaseError(24933, CString(L"record")));
    auto* mgr = new rtErrorManager(&records, other);
    route()->Register(mgr);
    ASSERT_EQ(errors(), mgr);
    EXPECT_EQ(mgr->getErrorDocument(), top());
    mgr->setCalloutsHidden(0);
    mgr->addDeleteElbowError(5, mgPoint_c(1, 2, 3));
    ASSERT_EQ(all().size(), 1u);
    ASSERT_NE(all()[0]->getCallout(), nullptr);
    EXPECT_EQ(all()[0]->getCallout()->getDocument(), top());
    // A route made in no document keeps the one it was handed.
    route()->setModelContext(nullptr);
    EXPECT_EQ(mgr->getErrorDocument(), other);
    route()->setModelContext(top());

    ASSERT_EQ(mgr->errors().size(), 1u);
    mgr->resetErrorList();
    EXPECT_TRUE(mgr->errors().empty());
    EXPECT_EQ(mgr->getErrorCount(), 0);
}

// The callout stands at the error's point as the document shows it: moved
// with the route's component while the route is edited in place.
TEST_F(routeErrorsTest, TheCalloutStandsWhereTheEditedRouteShowsTheError) {
    moComponent_c* routeComp = top()->getModel()->getComponents()[0];
    routeComp->setTransform(mgXform_c::translation(mgVector_c(1, 2, 3)));
    struct case_s {
        bool editedInPlace;
        mgPoint_c at;
    } const cases[] = {{false, {0.5, 0, 0}}, {true, {1.5, 2, 3}}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.editedInPlace);
        top()->setEditTarget(c.editedInPlace ? routeComp : nullptr);
        errors()->resetErrorList();
        errors()->addStubsWrongDirectionError(4, mgPoint_c(0.5, 0, 0));
        ASSERT_EQ(all().size(), 1u);
        ASSERT_NE(all()[0]->getCallout(), nullptr);
        EXPECT_LE((all()[0]->getCallout()->getPoint() - c.at).length(), 1e-12);
        EXPECT_LE((all()[0]->point() - mgPoint_c(0.5, 0, 0)).length(), 1e-12);
    }
    top()->setEditTarget(nullptr);
}

TEST_F(routeErrorsTest, ALineThatLostItsAxisRelationIsAnErrorUntilOneHoldsItAgain) {
    // The relation comes back as a new one, or the deletion is undone: the
    // sketch then holds no trace of it.
    for (bool undone : {false, true}) {
        SCOPED_TRACE(undone ? "deletion undone" : "relation added again");
        sketch()->update();
        for (sgEntHandle h = sketch()->lineBegin(); h != sketch()->lineEnd(); sketch()->nextHandle(h)) h.doDelete();
        for (sgEntHandle h = sketch()->arcBegin(); h != sketch()->arcEnd(); sketch()->nextHandle(h)) h.doDelete();
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        sgLineHandle first, second;
        for (sgLineHandle h = sketch()->lineBegin(); h != sketch()->lineEnd(); sketch()->nextHandle(h))
            if (h.isValid()) (h.getStartPoint().asVector().length() < 1e-12 ? first : second) = h;
        ASSERT_TRUE(first.isValid() && second.isValid());
        ASSERT_TRUE(sketch()->addConstraint(sgConstraintAlongX, &first));
        ASSERT_TRUE(sketch()->addConstraint(sgConstraintAlongY, &second));
        rebuild();
        EXPECT_TRUE(all().empty());
        // The person takes the along-X relation off: the line is no longer held.
        skUndoObject step(top(), sketch(), CString(L"Delete Relation"), 0, nullptr, 0);
        ASSERT_TRUE(sketch()->removeConstraint(sgConstraintAlongX, &first));
        rebuild();
        ASSERT_EQ(all().size(), 1u);
        EXPECT_TRUE(all()[0]->IsKindOf(RUNTIME_CLASS(RemovedXYZConstraintsError)));
        EXPECT_NEAR((all()[0]->point() - first.evaluate(0.5)).length(), 0, 1e-12);
        ASSERT_NE(all()[0]->getCallout(), nullptr);
        // The same state rebuilt again: still one error.
        rebuild();
        EXPECT_EQ(all().size(), 1u);
        // Held along X again: the error goes.
        if (undone) ASSERT_EQ(step.undo(), 1);
        else ASSERT_TRUE(sketch()->addConstraint(sgConstraintAlongX, &first));
        ASSERT_GE(sketch()->findConstraint(sgConstraintAlongX, &first), 0);
        rebuild();
        EXPECT_TRUE(all().empty());
    }
}

TEST_F(routeErrorsTest, AStubRunningBackIntoItsFittingIsAnErrorAtTheFittingsPoint) {
    struct case_s {
        double facing;
        size_t errors;
    } const cases[] = {{1, 0}, {-1, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.facing);
        int a = polyline({{0, 0, 0}, {1, 0, 0}});
        flangeAt(a, mgPoint_c(0, 0, 0), c.facing);
        rebuild();
        std::vector<ADisplayError*> stubs;
        for (ADisplayError* e : all())
            if (e->IsKindOf(RUNTIME_CLASS(StubsWrongDirectionError))) stubs.push_back(e);
        ASSERT_EQ(stubs.size(), c.errors);
        if (c.errors) { EXPECT_NEAR((stubs[0]->point() - mgPoint_c(0, 0, 0)).length(), 0, 1e-12); }
        // The flange turned round: the error goes at the next rebuild.
        if (c.errors) {
            suObArray& fittings = route()->getSkConArray();
            auto* flange = static_cast<moFabRouteInLineFittingRef_c*>(fittings.GetAt(fittings.GetSize() - 1));
            flange->getComponent()->setTransform(
                mgXform_c::frame(mgPoint_c(0, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(1, 0, 0)));
            rebuild();
            for (ADisplayError* e : all()) EXPECT_FALSE(e->IsKindOf(RUNTIME_CLASS(StubsWrongDirectionError)));
        }
    }
}

// Each kind of route error comes from a state of the route a person can
// make; whichever kind it is, the error is listed, its callout hides and
// shows with the others and stops showing while error processing is
// suspended, a pick zooms to it and forces its callout, and a manager
// that takes the route's errors over shows it again.
namespace {
struct errorState_s {
    const char* name;
    CRuntimeClass* kind;
    // Puts the route in the state that has the error.
    void (*make)(class errorStatesTest* t);
};

void PrintTo(const errorState_s& s, std::ostream* os) {
    *os << s.name;
}

class errorStatesTest : public routeErrorsTest, public ::testing::WithParamInterface<errorState_s> {
public:
    void TearDown() override {
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
        routeErrorsTest::TearDown();
    }
    using routeErrorsTest::all;
    using routeErrorsTest::doc;
    using routeErrorsTest::flangeAt;
    using routeErrorsTest::inLineFitting;
    using routeErrorsTest::kBend;
    using routeErrorsTest::kOD;
    using routeErrorsTest::line;
    using routeErrorsTest::lineProperty;
    using routeErrorsTest::point;
    using routeErrorsTest::polyline;
    using routeErrorsTest::rebuild;
    using routeErrorsTest::route;
    using routeErrorsTest::sketch;
    using routeErrorsTest::spline;
    using routeErrorsTest::top;
};

const errorState_s kErrorStates[] = {
    {"BendNoElbowFits", RUNTIME_CLASS(DeleteElbowError),
     [](errorStatesTest* t) {
         t->polyline({{0, 0, 0}, {1, 0, 0}, {1.5, std::sqrt(0.75), 0}});
         t->rebuild();
     }},
    {"ReducerKeptTurnedRound", RUNTIME_CLASS(RotateAReducerError),
     [](errorStatesTest* t) {
         // A reducer at a junction, kept in its second (odd) orientation.
         const int j = t->point(0, 0, 0);
         t->line(j, t->point(1, 0, 0));
         t->line(t->point(-1, 0, 0), j);
         moFabRouteInLineFittingRef_c* f = t->inLineFitting(j, L"C:\\plant\\reducer.qmlprt");
         moModel_c* part = f->getComponent()->getModel(0);
         part->addConnectionPoint(
             new moConnectionPoint_c(L"C1", mgPoint_c(0.05, 0, 0), mgUnitVector_c(1, 0, 0), 0.0889, 2));
         part->addConnectionPoint(
             new moConnectionPoint_c(L"C2", mgPoint_c(-0.05, 0, 0), mgUnitVector_c(-1, 0, 0), 0.0603, 2));
         part->addRoutePoint(new moRoutePoint_c(L"RP1", mgPoint_c()));
         t->top()->activeBrepView();
         auto* cmd = new uiRouteFabRealignCmd_c(t->top(), f, t->route());
         cmd->run();
         cmd->getMode()->onRButtonDown(nullptr, 0, 0);
         cmd->getMode()->onLButtonDown(nullptr, 0, 0);
     }},
    {"SplineTighterThanTheBendRadius", RUNTIME_CLASS(MinBendRadiusSplineError),
     [](errorStatesTest* t) {
         t->spline(t->point(0, 0, 0), t->point(0.05, 0.05, 0), t->point(0.1, 0, 0));
         t->rebuild();
     }},
    {"TubeBendUnderItsMinimum", RUNTIME_CLASS(MinBendRadiusArcError),
     [](errorStatesTest* t) {
         t->route()->setRouteType(moRouteTubing);
         t->route()->getPropertySketchMap()->getDefaultProperty()->setMinBendRadius(0.03);
         t->polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.02);
         t->rebuild();
     }},
    {"FixedLengthNotMet", RUNTIME_CLASS(fixedLengthRouteError),
     [](errorStatesTest* t) {
         const int l = t->line(t->point(0, 0, 0), t->point(1, 0, 0));
         t->lineProperty(l, 7, errorStatesTest::kOD, errorStatesTest::kBend)->setFixedLength(2.0, 1);
         t->rebuild();
     }},
    {"AxisRelationRemoved", RUNTIME_CLASS(RemovedXYZConstraintsError),
     [](errorStatesTest* t) {
         t->polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
         sgLineHandle first(t->sketch(), 0);
         t->sketch()->addConstraint(sgConstraintAlongX, &first);
         t->rebuild();
         t->sketch()->removeConstraint(sgConstraintAlongX, &first);
         t->rebuild();
     }},
    {"StubIntoItsFlange", RUNTIME_CLASS(StubsWrongDirectionError),
     [](errorStatesTest* t) {
         t->flangeAt(t->polyline({{0, 0, 0}, {1, 0, 0}}), mgPoint_c(0, 0, 0), -1);
         t->rebuild();
     }},
    {"BranchMovedOffTheRunItPenetrated", RUNTIME_CLASS(PenetrationError),
     [](errorStatesTest* t) {
         // A set-on branch penetrating its run, in the route sketch being
         // edited; then its end is dragged off the run.
         const int p = t->point(0.5, 0, 0);
         t->line(t->point(0, 0, 0), t->point(1, 0, 0));
         t->line(p, t->point(0.5, 0.5, 0));
         t->rebuild();
         t->top()->setSketchInProgress(new uoSketch(t->top(), t->top()->getModel()->getComponents()[0], t->sketch()));
         sgPointHandle at(t->sketch(), p);
         ASSERT_EQ(t->doc()->penetratePipe(&at, 1), 0);
         t->rebuild();
         ASSERT_TRUE(t->all().empty());
         at.set(mgPoint_c(0.5, 0.1, 0));
         t->rebuild();
     }},
};
}  // namespace

TEST_P(errorStatesTest, IsListedShownHiddenSuspendedHandledAndCopied) {
    GetParam().make(this);
    if (HasFatalFailure()) return;
    std::vector<ADisplayError*> found;
    for (ADisplayError* e : all())
        if (e->GetRuntimeClass() == GetParam().kind) found.push_back(e);
    ASSERT_EQ(found.size(), 1u);
    ADisplayError* e = found[0];
    ASSERT_NE(e->getCallout(), nullptr);

    errors()->setCalloutsHidden(1);
    EXPECT_EQ(e->getCallout(), nullptr);
    errors()->setCalloutsHidden(0);
    ASSERT_NE(e->getCallout(), nullptr);
    errors()->suspendErrorProcessing(1);
    EXPECT_EQ(e->getCallout()->isShown(), 0);
    errors()->suspendErrorProcessing(0);
    EXPECT_EQ(e->getCallout()->isShown(), 1);

    // Handled with the callouts hidden: the view zooms to it and its
    // callout is forced on.
    errors()->setCalloutsHidden(1);
    const int zooms = uiDocDrawMan_c::of(top())->zoomCount();
    const int redraws = uiDocDrawMan_c::of(top())->viewRedraws();
    errors()->handleError(e);
    EXPECT_EQ(uiDocDrawMan_c::of(top())->zoomCount(), zooms + 1);
    EXPECT_GT(uiDocDrawMan_c::of(top())->viewRedraws(), redraws);
    EXPECT_TRUE(e->isForced());
    ASSERT_NE(e->getCallout(), nullptr);
    EXPECT_TRUE(e->getCallout()->isForced());

    // A new manager takes the error over and shows its callout.
    const size_t count = all().size();
    const unsigned id = e->id();
    const int mainText = e->mainTextId();
    doc()->RegisterRouteErrorManagerAndObserver(route(), nullptr);
    errors()->setCalloutsHidden(0);
    ASSERT_EQ(all().size(), count);
    bool copied = false;
    for (ADisplayError* c : all())
        if (c->id() == id && c->mainTextId() == mainText) copied = c->getCallout() != nullptr;
    EXPECT_TRUE(copied);
    // The copy is still known as of its kind to the check that finds it.
    errors()->removePointErrorsOfKind(id, GetParam().kind);
    errors()->removeSegmentErrorsOfKind(id, GetParam().kind);
    EXPECT_EQ(all().size(), count - 1);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, errorStatesTest, ::testing::ValuesIn(kErrorStates),
                         [](const ::testing::TestParamInfo<errorState_s>& i) { return std::string(i.param.name); });

// The host asks the route's manager, through its own base class, for the
// error display after the sketch changed under the property map: the
// manager has the map brought up to date first, so no error is drawn from
// a stale map.
TEST_F(routeErrorsTest, TheManagerUpdatesTheMapBeforeTheErrorDisplayWhenTheHostAsks) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    line(point(1, 0, 0), point(1, 1, 0));
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    const int mapUpdates = map->updateCount(), graphUpdates = errors()->graphUpdates();
    baseRouteErrorManager* host = route()->getRouteErrorManager();
    host->updateErrorGraphAfterMapUpdate();
    EXPECT_EQ(map->updateCount(), mapUpdates + 1);
    EXPECT_EQ(errors()->graphUpdates(), graphUpdates + 1);
}

// The host asks for it when it regenerates the route feature: a rebuild of
// a route that asked for a regeneration brings the map up to date once more
// and draws the errors again; one that did not ask does neither.
TEST_F(routeErrorsTest, ARegeneratedRouteHasItsMapUpdatedBeforeTheErrorDisplay) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    line(point(1, 0, 0), point(1, 1, 0));
    rebuild();
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    int plainMaps = 0, plainGraphs = 0;
    for (bool requested : {false, true}) {
        SCOPED_TRACE(requested);
        if (requested) route()->requestRebuild(1, 1);
        const int mapUpdates = map->updateCount(), graphUpdates = errors()->graphUpdates();
        rebuild();
        EXPECT_EQ(route()->needsRegeneration(1), 0);
        const int maps = map->updateCount() - mapUpdates, graphs = errors()->graphUpdates() - graphUpdates;
        if (!requested) {
            plainMaps = maps;
            plainGraphs = graphs;
            continue;
        }
        EXPECT_EQ(maps, plainMaps + 1);
        EXPECT_EQ(graphs, plainGraphs + 1);
    }
}

// A sketch point and an arc can have the same id: the elbow step clears only
// its own errors at its arc's id, so an error of another kind recorded at
// that id (a realigned reducer's, which no rebuild judges) stays, both when
// the elbow is made and when it is kept. Stub and penetration errors with
// no fitting or penetration there have no cause: the rebuild takes them.
TEST_F(routeErrorsTest, AnElbowClearsOnlyElbowErrorsAtItsId) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    sgEntHandle arc = sketch()->arcBegin();
    ASSERT_TRUE(arc.isValid());
    const unsigned id = sketchEntityId(arc);
    const mgPoint_c at = sgPointHandle(sketch(), static_cast<int>(id)).getPoint();
    errors()->addRotateAReducerError(id, at);
    errors()->addStubsWrongDirectionError(id, at);
    errors()->addPenetrationError(id, at);
    for (const char* pass : {"elbow made", "elbow kept"}) {
        SCOPED_TRACE(pass);
        rebuild();
        EXPECT_EQ(components(L"90 degree").size(), 1u);
        ASSERT_EQ(all().size(), 1u);
        EXPECT_TRUE(all()[0]->IsKindOf(RUNTIME_CLASS(RotateAReducerError)));
    }
}

// The check mode's error check asks the manager what each error names: an
// error whose point, line or segment the route no longer has is a breach,
// whatever kind of id its map keeps it by; so is a stub or reducer error
// whose fitting went while its point stayed, and a fixed-length error on a
// segment no longer held to a length.
TEST_F(routeErrorsTest, TheErrorCheckFindsAnErrorWhoseCauseTheRouteNoLongerHas) {
    enum names_e { aPoint, aLine, aSegment };
    enum loses_e { theFarLine, theFitting, theFixedLength };
    struct case_s {
        const char* what;
        void (rtErrorManager::*add)(unsigned, const mgPoint_c&);
        names_e names;
        loses_e loses;
        const char* gone;
    } const cases[] = {
        {"a stub's point", &rtErrorManager::addStubsWrongDirectionError, aPoint, theFarLine, "names its point "},
        {"a reducer's point", &rtErrorManager::addRotateAReducerError, aPoint, theFarLine, "names its point "},
        {"a sharp corner", &rtErrorManager::addDeleteElbowError, aPoint, theFarLine, "names its point or "},
        {"a tube's sharp corner", &rtErrorManager::addMinBendRadiusArcError, aPoint, theFarLine, "names its point or "},
        {"a line without its axis relation", &rtErrorManager::addRemovedXYZConstraintsError, aLine, theFarLine,
         "names its line "},
        {"a fixed length", &rtErrorManager::addFixedLengthRouteError, aSegment, theFarLine, "names its route segment "},
        {"a too-short leg", &rtErrorManager::addSegmentDeleteElbowError, aSegment, theFarLine,
         "names its route segment "},
        {"a stub's fitting removed, its point kept", &rtErrorManager::addStubsWrongDirectionError, aPoint, theFitting,
         "names its fitting at point "},
        {"a reducer's fitting removed, its point kept", &rtErrorManager::addRotateAReducerError, aPoint, theFitting,
         "names its fitting at point "},
        {"a fixed length cleared, its segment kept", &rtErrorManager::addFixedLengthRouteError, aSegment,
         theFixedLength, "names its fixed length of route segment "},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        errors()->resetErrorList();
        for (sgEntHandle h = sketch()->lineBegin(); h != sketch()->lineEnd(); sketch()->nextHandle(h)) h.doDelete();
        for (sgEntHandle h = sketch()->arcBegin(); h != sketch()->arcEnd(); sketch()->nextHandle(h)) h.doDelete();
        const int a = point(0, 0, 0), b = point(1, 0, 0), c2 = point(1, 1, 0);
        const sgLineHandle kept(sketch(), line(a, b)), lost(sketch(), line(b, c2));
        const unsigned id = c.names == aPoint ? static_cast<unsigned>(c2) : sketchEntityId(lost);
        // The far line is a segment of its own, held to a fixed length, and
        // its free end holds a fitting.
        moBaseRouteProperty_c* far = lineProperty(lost.getIndex(), sketchEntityId(lost), 0.0603, kBend);
        far->setFixedLength(1.0, 1);
        moFabRouteInLineFittingRef_c* fitting = inLineFitting(c2, L"C:\\plant\\flange.qmlprt");
        (errors()->*c.add)(id, mgPoint_c(1, 0.5, 0));
        ASSERT_EQ(all().size(), 1u);
        EXPECT_EQ(checkRouteErrors(top()), "");
        // The error stays whatever its cause loses.
        if (c.loses == theFarLine) {
            ASSERT_TRUE(sketch()->deleteEntity(lost));
            ASSERT_TRUE(sketch()->deleteEntity(sgPointHandle(sketch(), c2)));
        }
        if (c.loses == theFixedLength) far->setFixedLength(0.0, 0);
        ASSERT_TRUE(route()->removeFitting(fitting));
        moFabRouteCompFactory_c::Release(fitting);
        const std::string got = checkRouteErrors(top());
        EXPECT_NE(got.find(c.gone), std::string::npos) << got;
        EXPECT_NE(got.find("which the route no longer has"), std::string::npos) << got;
        EXPECT_TRUE(kept.isValid());
    }
}
