// Route errors the rebuild finds, shown as callouts that can be hidden,
// forced and suspended.
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uoErrorBoxCalloutManipulator.h"

#include <cmath>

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
    EXPECT_EQ(toUtf8(all()[0]->getMainErrorText().str()),
              "The fixed length 2.000000m of this segment differs from its length 1.000000m");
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
    // Automatic callouts off: shown again only where forced.
    uiEnvironment_c::get()->setBOOL(prefAutoRouteErrorCallouts, 0);
    errors()->setCalloutsHidden(0);
    EXPECT_NE(first->getCallout(), nullptr);
    EXPECT_EQ(all()[1]->getCallout(), nullptr);
}
