// Legs too short for a pipe: shorter than the route's minimum, or than
// what the fittings at their ends take. Such a leg gets its route error and
// no pipe part, whatever the order its lines were drawn in, whatever pipes
// it had before and whatever fixed length its segment holds.
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"

#include <string>
#include <vector>

using namespace Quellmarin::Routing::Errors;

namespace {
class shortLegsTest : public rebuildFixture {
protected:
    void SetUp() override {
        rebuildFixture::SetUp();
        errors()->setCalloutsHidden(0);
    }
    rtErrorManager* errors() { return static_cast<rtErrorManager*>(route()->getRouteErrorManager()); }
    int errorCount(CRuntimeClass* kind) {
        std::vector<ADisplayError*> all;
        errors()->getAllErrors(&all);
        int n = 0;
        for (ADisplayError* e : all) n += e->GetRuntimeClass() == kind ? 1 : 0;
        return n;
    }
    void setMinimum(double m) {
        route()->getPropertySketchMap()->getDefaultProperty()->setValue(moBaseRouteProperty_c::valMinLength, m);
    }
    // Two collinear lines along X of one route segment (their properties
    // name segment 7), the first `first` long, then `second`; drawn in that
    // order or the other way round. Answers the points' indexes, start
    // first.
    std::vector<int> run(double first, double second, bool reversed = false) {
        int a = point(0, 0, 0), b = point(first, 0, 0), c = point(first + second, 0, 0);
        if (reversed) {
            segmentLine(b, c);
            segmentLine(a, b);
        } else {
            segmentLine(a, b);
            segmentLine(b, c);
        }
        return {a, b, c};
    }
    moBaseRouteProperty_c* segmentLine(int from, int to) {
        moBaseRouteProperty_c* def = route()->getPropertySketchMap()->getDefaultProperty();
        moBaseRouteProperty_c* p = lineProperty(line(from, to), kSegment, kOD, kBend);
        p->setPartFileName(def->partFileName());
        p->setValue(moBaseRouteProperty_c::valMinLength, def->value(moBaseRouteProperty_c::valMinLength));
        return p;
    }
    static constexpr unsigned kSegment = 7;
};
}  // namespace

TEST_F(shortLegsTest, AShortLegHasItsErrorAndNoPipeWhateverTheOrderOfItsLines) {
    struct case_s {
        const char* what;
        double first, second, minimum;
        bool reversed;
        size_t pipes;
        int errors;
    } const cases[] = {
        {"short line drawn first", 0.1, 1.0, 0.15, false, 1, 1},
        {"short line drawn last", 0.1, 1.0, 0.15, true, 1, 1},
        {"both long enough", 0.2, 1.0, 0.15, false, 2, 0},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        for (sgEntHandle h = sketch()->lineBegin(); h != sketch()->lineEnd(); sketch()->nextHandle(h)) h.doDelete();
        rebuild();
        errors()->resetErrorList();
        setMinimum(c.minimum);
        run(c.first, c.second, c.reversed);
        int added = logCount("component added"), deleted = logCount("component deleted");
        rebuild();
        EXPECT_EQ(route()->getPipes().size(), c.pipes);
        EXPECT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), c.errors);
        // No part is made for a leg that gets no pipe.
        EXPECT_EQ(logCount("component added"), added + static_cast<int>(c.pipes));
        EXPECT_EQ(logCount("component deleted"), deleted);
        // Rebuilt again, the error stays: nothing clears it per line.
        rebuild();
        EXPECT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), c.errors);
    }
}

// A short leg made long enough gets its pipe and loses its error; made
// short again, it loses the pipe and has one error again (not one per
// rebuild), whether its lines carry a segment's own property or the route's.
TEST_F(shortLegsTest, ALegMadeLongEnoughLosesItsErrorAndShortAgainHasOne) {
    for (bool ownProperty : {true, false}) {
        SCOPED_TRACE(ownProperty);
        TearDown();
        SetUp();
        setMinimum(0.15);
        const int a = point(0, 0, 0), b = point(0.1, 0, 0), c = point(1.1, 0, 0);
        if (ownProperty) {
            segmentLine(a, b);
            segmentLine(b, c);
        } else {
            line(a, b);
            line(b, c);
        }
        struct step_s {
            double at;
            size_t pipes;
            int errors;
        } const steps[] = {{0.1, 1, 1}, {0.3, 2, 0}, {0.1, 1, 1}, {0.1, 1, 1}};
        for (const step_s& st : steps) {
            SCOPED_TRACE(st.at);
            sgPointHandle(sketch(), b).set(mgPoint_c(st.at, 0, 0));
            rebuild();
            EXPECT_EQ(route()->getPipes().size(), st.pipes);
            EXPECT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), st.errors);
        }
    }
}

// The route edited again between the rebuilds (its error manager replaced,
// the errors copied): a leg made long enough loses the error the earlier
// rebuild gave it.
TEST_F(shortLegsTest, ALegMadeLongEnoughLosesItsErrorAfterTheRouteIsEditedAgain) {
    setMinimum(0.15);
    std::vector<int> p = run(0.1, 1.0);
    rebuild();
    ASSERT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), 1);
    doc()->RegisterRouteErrorManagerAndObserver(route(), nullptr);
    errors()->setCalloutsHidden(0);
    ASSERT_EQ(errors()->getErrorCount(), 1);
    sgPointHandle(sketch(), p[1]).set(mgPoint_c(0.3, 0, 0));
    rebuild();
    EXPECT_EQ(route()->getPipes().size(), 2u);
    EXPECT_EQ(errors()->getErrorCount(), 0);
}

TEST_F(shortLegsTest, AFlangeTakesItsNeckFromTheLegBeforeAnyPartIsMade) {
    // A weld-neck flange (62 mm face to weld end) on the first line. A line
    // its neck overruns, or covers exactly, leaves no run for a pipe: a
    // too-short leg either way (only the stub a slope keeps through its
    // flange is exempt; the sloped drain's script shows that one).
    struct case_s {
        const char* what;
        double first;
        int errors;
    } const cases[] = {
        {"the neck overruns the line", 0.04, 1},
        {"the neck covers the line exactly", 0.062, 1},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<int> p = run(c.first, 1.0);
        flangeAt(p[0], mgPoint_c(0, 0, 0), 1);
        int added = logCount("component added");
        rebuild();
        ASSERT_EQ(route()->getPipes().size(), 1u);
        EXPECT_GT(route()->getPipes()[0]->getLineHandle()->getLength(), 0.5);
        EXPECT_EQ(logCount("component added"), added + 1);  // the long leg's pipe only
        EXPECT_EQ(logCount("component deleted"), 0);
        EXPECT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), c.errors);
    }
}

TEST_F(shortLegsTest, APipeWhoseLegBecameTooShortGoesWhileTheSketchIsEditedAndIsNotShownAgain) {
    // Pipes on both lines, then the first leg shortened to 40 mm under the
    // flange's 62 mm neck while the route sketch is edited (its pipes hidden).
    std::vector<int> p = run(0.3, 1.0);
    flangeAt(p[0], mgPoint_c(0, 0, 0), 1);
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 2u);
    moComponent_c* routeComp = top()->getModel()->getComponents()[0];
    doc()->iPrepareForEditSketch(sketch(), routeComp);
    ASSERT_NE(doc()->getSketchEditHelper(), nullptr);
    sgPointHandle(sketch(), p[1]).set(mgPoint_c(0.04, 0, 0));
    EXPECT_EQ(rebuild(), 1);  // ends the sketch edit: the hidden parts are shown again
    EXPECT_EQ(route()->getPipes().size(), 1u);
    EXPECT_EQ(logCount("component deleted"), 1);
    EXPECT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), 1);
    for (moComponent_c* c : routeAssembly()->getComponents()) EXPECT_FALSE(c->isTemporarilyHidden());
}

TEST_F(shortLegsTest, TheFixedLengthCheckKeepsTheErrorsOfOtherChecks) {
    setMinimum(0.15);
    run(0.1, 1.0);
    // The segment holds a fixed length that it meets.
    moBaseRouteProperty_c* fixed = route()->getPropertySketchMap()->getPropertyFromSegID(kSegment);
    ASSERT_NE(fixed, nullptr);
    fixed->setFixedLength(1.1, 1);
    rebuild();
    EXPECT_EQ(route()->getPipes().size(), 1u);
    EXPECT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), 1);
    EXPECT_EQ(errorCount(RUNTIME_CLASS(fixedLengthRouteError)), 0);
    // Missed by 0.2 m: its own error joins, the short leg's stays.
    fixed->setFixedLength(1.3, 1);
    rebuild();
    EXPECT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), 1);
    EXPECT_EQ(errorCount(RUNTIME_CLASS(fixedLengthRouteError)), 1);
    // Met again: only the fixed-length error goes.
    fixed->setFixedLength(1.1, 1);
    rebuild();
    EXPECT_EQ(errorCount(RUNTIME_CLASS(DeleteElbowError)), 1);
    EXPECT_EQ(errorCount(RUNTIME_CLASS(fixedLengthRouteError)), 0);
}
