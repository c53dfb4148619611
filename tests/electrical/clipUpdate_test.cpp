// The clip update: a library clamp sold in several clamping diameters, held
// by a route line on its axis, shows on its component the first size that
// holds the run; a clamp whose owner refuses keeps its size and says so in
// the status bar.
#include "app/suIncrementalTimerHelper.h"
#include "geom/mgPoint.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routedoc/uiFastenerUpdate.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteType.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {
class clipUpdateTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
    }
    void TearDown() override {
        doc.reset();
        routeFixture::TearDown();
    }
    // The several-size DIN 3016 clamp of the library, in the route assembly.
    moComponent_c* clamp() {
        std::ifstream in(std::filesystem::path(QML_SOURCE_DIR) / "library" / "electrical" / "clips" /
                             "cushioned loop clamp DIN 3016.qmlprt",
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        docData_s d;
        std::string why;
        if (!readDocument(bytes.str(), L"C:\\library\\electrical\\clips\\cushioned loop clamp DIN 3016.qmlprt", &d,
                          &why))
            return nullptr;
        auto* c =
            new moComponent_c(L"Clamp-1", L"C:\\library\\electrical\\clips\\cushioned loop clamp DIN 3016.qmlprt");
        c->setModel(d.model);
        routeAssembly()->addComponent(c);
        return c;
    }
    // A route line of the run's diameter tied to the clamp's axis (brought
    // into the sketch through the clamp) by the given relation kind: the
    // line itself (at 0), or its first (1) or second (2) end point.
    void clipLine(moComponent_c* c, double diameter, int kind, int at = 0) {
        int a = point(0, 0, 0), b = point(0.012, 0, 0);
        int l = line(a, b);
        lineProperty(l, 1, diameter, 0.03);
        sgLineHandle run(sketch(), l);
        sgPointHandle end(sketch(), at == 1 ? a : b);
        sgLineHandle axis(sketch(), sketch()->addExternalLine(mgPoint_c(0, 0, 0), mgPoint_c(0.012, 0, 0)));
        sketch()->addRefWrapper(axis, c, nullptr);
        if (at) sketch()->addConstraint(kind, &end, &axis);
        else sketch()->addConstraint(kind, &run, &axis);
    }
    std::unique_ptr<uiRouteFab_c> doc;
};
}  // namespace

TEST_F(clipUpdateTest, TheClampShowsTheFirstSizeThatHoldsTheRun) {
    struct case_s {
        const char* name;
        double run;
        int kind;
        bool ownerLocked;
        const wchar_t* shown;  // the configuration the component shows after
        int changed;
        int prompts;  // message 18622 in the status bar
        // Before the update: the size the component shows and the size
        // current in its model, set apart ("" leaves them as read).
        const wchar_t* showing = L"";
        const wchar_t* modelAt = L"";
        int switches = -1;        // "component ... configuration" lines, -1 unchecked
        int at = 0;               // what of the line the clamp is tied to (clipLine)
        bool suppressed = false;  // in the route assembly's configuration
    };
    for (const case_s& k : {
             case_s{"an 8 mm run", 0.008, sgConstraintOnAxis, false, L"D8", 1, 0},
             case_s{"a 9.5 mm run", 0.0095, sgConstraintOnAxis, false, L"D10", 1, 0},
             case_s{"the shown size is the only one that holds", 0.016, sgConstraintOnAxis, false, L"", 0, 0},
             case_s{"no size holds", 0.02, sgConstraintOnAxis, false, L"", 0, 0},
             case_s{"a clamp tied otherwise is not the update's", 0.008, sgConstraintCollinear, false, L"", 0, 0},
             case_s{"the owner refuses", 0.008, sgConstraintOnAxis, true, L"", 0, 1},
             case_s{"the model is at the size already: the component switches, no change to rebuild", 0.008,
                    sgConstraintOnAxis, false, L"D8", 0, 0, L"D10", L"D8", 1},
             case_s{"the component shows the size, its model not: the model takes it", 0.008, sgConstraintOnAxis, false,
                    L"D8", 1, 0, L"D8", L"D10", 0},
             case_s{"a clamp at the line's first end point", 0.008, sgConstraintCoincident, false, L"D8", 1, 0, L"",
                    L"", -1, 1},
             case_s{"a clamp at the line's second end point is not the update's", 0.008, sgConstraintCoincident, false,
                    L"", 0, 0, L"", L"", -1, 2},
             case_s{"a suppressed clamp holds no data: not the update's", 0.008, sgConstraintOnAxis, false, L"", 0, 0,
                    L"", L"", 0, 0, true},
         }) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        moComponent_c* c = clamp();
        ASSERT_NE(c, nullptr);
        clipLine(c, k.run, k.kind, k.at);
        if (*k.showing) c->setReferencedConfiguration(k.showing);
        if (*k.modelAt) c->getModel(0)->configurationMgr()->setCurConfig(k.modelAt);
        routeAssembly()->setLocked(k.ownerLocked);
        if (k.suppressed) {
            routeAssembly()->configurationMgr()->addConfiguration(L"Default");
            routeAssembly()->configurationMgr()->setSuppressionState(0, c->name(), 0);
        }
        // Every size of the clamp's part built and shown once.
        moConfigurationMgr_c* sizes = c->getModel(0)->configurationMgr();
        for (int i = 0; i < sizes->count(); ++i) sizes->setBuildState(i, 0);
        const int switchesBefore = logCount("component Clamp-1 configuration");
        uiFastenerUpdate_c update(doc.get());
        if (k.switches >= 0) { EXPECT_EQ(logCount("component Clamp-1 configuration") - switchesBefore, k.switches); }
        EXPECT_EQ(update.getChanged(), k.changed);
        EXPECT_EQ(c->getReferencedConfiguration(), CString(k.shown));
        EXPECT_EQ(c->getModel(0)->configurationMgr()->getActiveName(), CString(*k.shown ? k.shown : L"D16"));
        // A size made current has prepared itself to be built again.
        EXPECT_EQ(sizes->getConfiguration(sizes->getActiveIndex())->buildState, k.changed);
        EXPECT_EQ(logCount("status prompt " + toUtf8(ut_LoadString(18622).str())), k.prompts);
        routeAssembly()->setLocked(false);
    }
}

// Shown once, the size is kept: the next update changes nothing, even with
// the name written in another case.
TEST_F(clipUpdateTest, ASizeShownIsKept) {
    moComponent_c* c = clamp();
    ASSERT_NE(c, nullptr);
    clipLine(c, 0.008, sgConstraintOnAxis);
    EXPECT_EQ(uiFastenerUpdate_c(doc.get()).getChanged(), 1);
    c->setReferencedConfiguration(L"d8");
    EXPECT_EQ(uiFastenerUpdate_c(doc.get()).getChanged(), 0);
    EXPECT_EQ(logCount("component Clamp-1 configuration"), 1);
}

// Every clip update is counted, with its time, under its name in the host's
// timer table.
TEST_F(clipUpdateTest, EveryClipUpdateIsCountedInTheHostsTimerTable) {
    const std::string name = "RT_uiFastenerUpdate_c::updateAllSegmentClips()";
    suIncrementalTimerHelper_c::reset();
    EXPECT_EQ(suIncrementalTimerHelper_c::callCount(name), 0);
    uiFastenerUpdate_c first(doc.get());
    uiFastenerUpdate_c second(doc.get());
    EXPECT_EQ(suIncrementalTimerHelper_c::callCount(name), 2);
    EXPECT_GE(suIncrementalTimerHelper_c::seconds(name), 0.0);
}

// Routing through a component's route points first brings the clips up to
// date; a clip that took another size changes the assembly, whose active
// configuration is then rebuilt before the spline is drawn. A clip already
// at its size, or an assembly without configurations, rebuilds nothing.
TEST_F(clipUpdateTest, AClipThatChangesSizeOnRoutingRebuildsTheActiveConfiguration) {
    struct case_s {
        const char* what;
        double run;
        bool configured;
        int rebuilds;
    } const cases[] = {
        {"the clamp takes another size", 0.008, true, 1},
        {"the clamp is at its size", 0.016, true, 0},
        {"the plant has no configuration", 0.008, false, 0},
    };
    for (const case_s& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        moComponent_c* c = clamp();
        ASSERT_NE(c, nullptr);
        clipLine(c, k.run, sgConstraintOnAxis);
        moConfigurationMgr_c* plant = top()->getModel()->configurationMgr();
        ASSERT_NE(plant, nullptr);
        if (k.configured) { ASSERT_TRUE(plant->addConfiguration(L"Default")); }
        top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
        sgPointHandle from(sketch(), point(0.1, 0.1, 0)), to(sketch(), point(0.2, 0.3, 0));
        const int rebuilt = logCount("active configuration rebuilt");
        EXPECT_EQ(doc->routeThroughRoutePoints(&from, &to, nullptr), 1);
        EXPECT_EQ(logCount("active configuration rebuilt") - rebuilt, k.rebuilds);
        // Rebuilt, the plant's configuration is built (made, it waits to be).
        if (k.configured) { EXPECT_EQ(plant->getConfiguration(plant->getActiveIndex())->buildState, 1 - k.rebuilds); }
        EXPECT_EQ(c->getReferencedConfiguration(), CString(k.run < 0.01 ? L"D8" : L""));
        top()->setSketchInProgress(nullptr);
    }
}
