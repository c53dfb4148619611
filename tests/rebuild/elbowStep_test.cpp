// The rebuild's elbow step as a user meets it: what it says and what it
// makes at the route's arcs.
#include "app/CAmApp.h"
#include "app/utRecorder.h"
#include "geom/mgXform.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moProfileFeature.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "rebuild/rebuildFixture.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "win/files.h"

#include <cmath>
#include <memory>
#include <string>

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
        const int zooms = view->zoomCount(), pauses = logCount("macro recorder paused"),
                  resumes = logCount("macro recorder resumed");
        doc()->zoomToElbowLines(&arc);
        EXPECT_EQ(top()->getSelectionMan()->items().size(), c.selected);
        EXPECT_EQ(view->zoomCount(), zooms + c.zooms);
        // The recorder is held around the selection and the zoom.
        EXPECT_EQ(logCount("macro recorder paused") - pauses, c.zooms);
        EXPECT_EQ(logCount("macro recorder resumed") - resumes, c.zooms);
    }
    // The lines run from (0,0,0) to (1,0.5,0): the view centres them.
    EXPECT_FALSE(view->getPanZoomXform().isIdentity());
    // Outside the sketch's edit the lines are picked from outside their
    // sketch; the macro recorder takes neither.
    top()->setSketchInProgress(nullptr);
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    const long recorded = utRecorder_c::recordedSelections();
    doc()->zoomToElbowLines(&arc);
    EXPECT_EQ(top()->getSelectionMan()->countOfType(uoSelType_extSketchSegment), 2);
    EXPECT_EQ(utRecorder_c::recordedSelections(), recorded);
    am_GetApp()->setPlayBack(true);
}

// While the route sketch is edited the route's parts are hidden: a new
// elbow made then is hidden with them (and known to the host as hidden for
// the edit) until the edit ends; made outside an edit it shows at once.
TEST_F(elbowStepTest, ANewElbowStaysHiddenWithTheRoutesPartsWhileTheSketchIsEdited) {
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        TearDown();
        SetUp();
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        if (editing) doc()->iPrepareForEditSketch(sketch(), top()->getModel()->getComponents()[0]);
        ASSERT_EQ(doc()->getSketchEditHelper() != nullptr, editing);
        moPipeSketchMap_c pipeMap(route());
        int changed = 0;
        EXPECT_EQ(doc()->updateAndCreateNewElbows(&pipeMap, &changed), 1);
        ASSERT_EQ(components(L"90 degree").size(), 1u);
        moComponent_c* elbow = components(L"90 degree").front();
        EXPECT_EQ(elbow->isTemporarilyHidden() != 0, editing);
        EXPECT_EQ(doc()->isComponentHiddenForSketchEdit(elbow), editing);
        doc()->CleanupRouteFabSketchHelper();
        EXPECT_FALSE(elbow->isTemporarilyHidden());
    }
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

// A bend of 100 mm, which no NPS 2 elbow of the library has, on a route
// that makes no elbow of its own: the arc has its error and no part, and
// no rebuild touches the model for it (no elbow inserted and deleted again,
// the top not configured anew) while nothing changes.
TEST_F(elbowStepTest, ABendNoLibraryElbowFitsLeavesTheModelAsItWasAtEveryRebuild) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.1);
    route()->setCanCreateLocalFittings(0);
    auto* errors = Quellmarin::Routing::Errors::rtErrorManager::of(route());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        moPipeSketchMap_c pipeMap(route());
        int changed = 0;
        const int added = logCount("component added"), deleted = logCount("component deleted");
        EXPECT_EQ(doc()->updateAndCreateNewElbows(&pipeMap, &changed), 1);
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(logCount("component added"), added);
        EXPECT_EQ(logCount("component deleted"), deleted);
        sgArcHandle arc = sketch()->arcBegin();
        EXPECT_TRUE(pipeMap.isUnknownBendTreatment(&arc));
        EXPECT_EQ(errors->getErrorCount(), 1);
    }
    rebuild();
    const int configured = logCount("document configured"), added = logCount("component added");
    rebuild();
    EXPECT_EQ(logCount("document configured"), configured);
    EXPECT_EQ(logCount("component added"), added);
    EXPECT_TRUE(components(L"90 degree").empty());
    EXPECT_EQ(errors->getErrorCount(), 1);
}

// A bend no library elbow fits has its error only while the arc waits for
// an elbow: made a form bend, or deleted with its corner, the arc leaves
// the elbow step and its error goes with it at the next rebuild.
TEST_F(elbowStepTest, ABendsErrorGoesWhenItsArcNoLongerWaitsForAnElbow) {
    struct case_s {
        const char* name;
        bool formBend, deleted;
        int errors;
    } const cases[] = {
        {"unchanged", false, false, 1},
        {"made a form bend", true, false, 0},
        {"arc deleted", false, true, 0},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.1);
        route()->setCanCreateLocalFittings(0);
        auto* errors = Quellmarin::Routing::Errors::rtErrorManager::of(route());
        rebuild();
        ASSERT_EQ(errors->getErrorCount(), 1);
        sgArcHandle arc = sketch()->arcBegin();
        if (c.formBend) {
            auto* p = new moBaseRouteProperty_c(*route()->getPropertySketchMap()->getDefaultProperty());
            p->setBendKind(1);
            route()->getPropertySketchMap()->setProperty(sgEntHandle::typeArc, arc.getIndex(), p);
        }
        if (c.deleted) { ASSERT_EQ(sgArcHandle(arc).doDelete(), 1); }
        rebuild();
        EXPECT_EQ(errors->getErrorCount(), c.errors);
        EXPECT_TRUE(components(L"90 degree").empty());
    }
}

namespace {
moFabRouteFittingRef_c* onlyElbow(moFabricatedRoute_c* route) {
    moFabRouteFittingRef_c* found = nullptr;
    suObArray& a = route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i)
        if (a.GetAt(i)->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)) &&
            static_cast<moFabRouteFittingRef_c*>(a.GetAt(i))->isElbow())
            found = static_cast<moFabRouteFittingRef_c*>(a.GetAt(i));
    return found;
}
}  // namespace

// An elbow of the checked kind is fitted to its arc; one whose part no
// longer matches says so in play-back and regression runs only, and its
// open part document is left unmodified whatever the run.
TEST_F(elbowStepTest, ACheckedElbowThatNoLongerFitsSaysSoOnlyInPlayBackAndRegressionRuns) {
    struct case_s {
        const char* name;
        bool playBack, regression;
        bool custom;         // a custom elbow: its part follows the arc
        bool misfit;         // the part's angle no longer the arc's
        bool kept, message;  // the same elbow kept; message 12799 shown
    } const cases[] = {
        {"fits", true, false, false, false, true, false},
        {"custom, play-back", true, false, true, true, true, true},
        {"custom, regression", false, true, true, true, true, true},
        {"custom, interactive", false, false, true, true, true, false},
        {"plain, play-back", true, false, false, true, false, true},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        rebuild();
        moFabRouteFittingRef_c* elbow = onlyElbow(route());
        ASSERT_NE(elbow, nullptr);
        moComponent_c* comp = elbow->getComponent();
        elbow->setUpdateKind(1);
        if (c.custom) elbow->setCustomAngle(std::acos(-1.0) / 2);
        if (c.misfit) {
            // The part's arc feature turned to 45 degrees.
            for (moProfileFeature_c* f : comp->getModel(0)->getProfileFeatures()) {
                const auto dims = f->dimensions();
                for (const auto& [config, values] : dims)
                    for (const auto& [name, value] : values)
                        if (std::fabs(value - std::acos(-1.0) / 2) < 1e-6)
                            f->setDimension(CString(name), std::acos(-1.0) / 4, CString(config));
            }
        }
        const CString file = comp->file();
        uiModelDoc_c* partDoc = am_GetApp()->openDocument(file);
        ASSERT_NE(partDoc, nullptr);
        partDoc->SetModifiedFlag(1);
        am_GetApp()->setPlayBack(c.playBack);
        am_GetApp()->setRegressionTest(c.regression);
        moPipeSketchMap_c pipeMap(route());
        int changed = 0;
        EXPECT_EQ(doc()->updateAndCreateNewElbows(&pipeMap, &changed), 1);
        // An elbow not kept is made again from the library on its arc.
        EXPECT_EQ(onlyElbow(route()) == elbow, c.kept);
        EXPECT_EQ(logCount("message box 12799 style 0x30"), c.message ? 1 : 0) << log().text();
        EXPECT_EQ(partDoc->IsModified() != 0, !c.misfit);
        // A kept elbow's open part is at hand for the rest of the rebuild,
        // and only for it.
        if (c.kept) { EXPECT_EQ(doc()->openModelFor(file), partDoc); }
        rebuild();
        EXPECT_EQ(doc()->openModelFor(file), nullptr);
        am_GetApp()->setPlayBack(false);
        am_GetApp()->setRegressionTest(false);
    }
}

// Elbows of a custom angle are turned back onto their arcs at the end of
// the step, also one whose part is not at hand; others are left as they are.
TEST_F(elbowStepTest, ElbowsOfACustomAngleAreAlignedWithTheirArcs) {
    for (double angle : {0.0, std::acos(-1.0) / 2}) {
        SCOPED_TRACE(angle);
        TearDown();
        SetUp();
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        rebuild();
        moFabRouteFittingRef_c* elbow = onlyElbow(route());
        ASSERT_NE(elbow, nullptr);
        moComponent_c* comp = elbow->getComponent();
        const mgXform_c placed = comp->getTransform();
        // Turned about its corner; its part cannot be opened.
        mgXform_c turned =
            mgXform_c::rotationAt(mgPoint_c(0, 0, 0) + placed.getTranslation(), mgVector_c(1, 0, 0), 0.3) * placed;
        comp->setTransform(turned);
        comp->setModel(nullptr);
        elbow->setCustomAngle(angle);
        moPipeSketchMap_c pipeMap(route());
        int changed = 0;
        doc()->updateAndCreateNewElbows(&pipeMap, &changed);
        ASSERT_EQ(onlyElbow(route()), elbow);
        EXPECT_EQ(comp->getTransform().equals(placed, 1e-9) != 0, angle > 0);
        EXPECT_EQ(comp->getTransform().equals(turned, 1e-9) != 0, angle == 0.0);
        EXPECT_TRUE(pipeMap.isElbowRegistered(elbow->getHandle()));
    }
}

// A duct's elbow is named by its part file alone: it is inserted without
// the configuration the route would name for it.
TEST_F(elbowStepTest, ADuctsElbowNeedsOnlyItsPartFile) {
    for (int ducting : {0, 1}) {
        SCOPED_TRACE(ducting);
        TearDown();
        SetUp();
        route()->setDuctingValue(ducting);
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        rebuild();
        ASSERT_EQ(components(L"90 degree").size(), 1u);
        // Inserted without a configuration named: the part's active one.
        EXPECT_EQ(logCount("component added 90 degree long radius elbow NPS 2 BW-1 (Sch 40)"), ducting ? 0 : 1);
        EXPECT_EQ(logCount("component added 90 degree long radius elbow NPS 2 BW-1"), 1);
        EXPECT_EQ(components(L"90 degree").front()->getModel(0)->getCurrentConfiguration(), CString(L"Sch 40"));
    }
}

// An elbow's custom angle, its custom flag (also without an angle) and its
// update kind are kept in the route file: reopened, the elbow is aligned and
// updated as before. Bad values are refused with the reason.
TEST_F(elbowStepTest, AnElbowsCustomAngleAndUpdateKindAreSavedWithTheRoute) {
    const double quarter = std::acos(-1.0) / 2;
    struct edit_s {
        std::string from, to, reason;
    };
    struct state_s {
        double angle;
        std::vector<edit_s> edits;
    } const states[] = {
        {quarter,
         {{"", "", ""},
          {"\"updateKind\": 1", "\"updateKind\": 1.5", "has a bad update kind"},
          {"\"updateKind\": 1", "\"updateKind\": \"checked\"", "has a bad update kind"},
          {"\"customAngle\":", "\"customAngle\": \"wide\", \"was\":", "has a bad custom angle"},
          {"\"customAngle\":", "\"customAngle\": -0.5, \"was\":", "has a bad custom angle"}}},
        {0.0, {{"", "", ""}, {"\"custom\": true", "\"custom\": 1", "has a bad custom flag"}}},
    };
    for (const state_s& st : states) {
        SCOPED_TRACE(st.angle);
        TearDown();
        SetUp();
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        rebuild();
        moFabRouteFittingRef_c* elbow = onlyElbow(route());
        ASSERT_NE(elbow, nullptr);
        elbow->setCustomAngle(st.angle);
        elbow->setCustomFlag(1);
        elbow->setUpdateKind(1);
        ASSERT_EQ(top()->save(), 1);
        const std::wstring file = top()->getModel()->getComponents()[0]->file().str();
        std::string bytes;
        ASSERT_TRUE(readFileBytes(file, bytes));
        for (const edit_s& c : st.edits) {
            SCOPED_TRACE(c.to);
            std::string text = bytes;
            if (!c.from.empty()) {
                const size_t at = text.find(c.from);
                ASSERT_NE(at, std::string::npos);
                text.replace(at, c.from.size(), c.to);
            }
            docData_s d;
            std::string why;
            const bool read = readDocument(text, file, &d, &why, 0);
            std::unique_ptr<moModel_c> model(d.model);
            if (!c.reason.empty()) {
                EXPECT_FALSE(read);
                EXPECT_NE(why.find(c.reason), std::string::npos) << why;
                continue;
            }
            ASSERT_TRUE(read) << why;
            moFabRouteFittingRef_c* again = onlyElbow(static_cast<moRouteAssembly_c*>(model.get())->getRoute());
            ASSERT_NE(again, nullptr);
            EXPECT_DOUBLE_EQ(again->getCustomAngle(), st.angle);
            EXPECT_EQ(again->getCustomFlag(), 1);
            EXPECT_EQ(again->getUpdateKind(), 1);
            // Written again, the file is the same.
            EXPECT_EQ(documentBytes(d, file), bytes);
        }
    }
}

// The elbows the step deletes bring the top document up to date at once
// when a kept elbow changed in the same pass (the step's change flag is its
// rebuild-now): the top is configured there and the rebuild's changed flag
// cleared; without a change the deletion leaves that to the rebuild.
TEST_F(elbowStepTest, ADeletionConfiguresTheTopAtOnceWhenAKeptElbowChanged) {
    struct case_s {
        bool moved;
        int configured, changed;
    } const cases[] = {{false, 0, 1}, {true, 1, 0}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.moved);
        TearDown();
        SetUp();
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
        rebuild();
        ASSERT_EQ(components(L"90 degree").size(), 2u);
        sgEntHandle first = sketch()->arcBegin(), second = first;
        sketch()->nextHandle(second);
        ASSERT_TRUE(second.isValid());
        moComponent_c* kept = nullptr;
        suObArray& a = route()->getSkConArray();
        for (int i = 0; i < a.GetSize(); ++i) {
            if (!a.GetAt(i)->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
            auto* f = static_cast<moFabRouteFittingRef_c*>(a.GetAt(i));
            if (f->isElbow() && f->getHandle()->getIndex() == first.getIndex()) kept = f->getComponent();
        }
        ASSERT_NE(kept, nullptr);
        // The second bend's arc goes: its elbow is deleted.
        second.doDelete();
        // The first elbow pushed off its arc: its update puts it back.
        if (c.moved) kept->setTransform(mgXform_c::translation(mgVector_c(0, 0, 0.1)) * kept->getTransform());
        moPipeSketchMap_c pipeMap(route());
        int changed = 0;
        const int before = logCount("document configured");
        doc()->updateAndCreateNewElbows(&pipeMap, &changed);
        EXPECT_EQ(components(L"90 degree").size(), 1u);
        EXPECT_EQ(logCount("document configured") - before, c.configured);
        EXPECT_EQ(changed, c.changed);
    }
}

// What the step does with an elbow the route already has, by what changed
// since it was made: kept as it is; taken away with its arc, or when its
// bend became a form bend (and none made again there); replaced when its
// arc's property asks for replacement; left alone outside a full rebuild.
TEST_F(elbowStepTest, AnElbowTheRouteHasIsKeptRemovedOrReplacedByWhatItsArcAsks) {
    struct case_s {
        const char* name;
        int bendKind, replace, mode;
        int elbows, added, deleted, changed, formBend;
        bool arcDeleted = false;
    } const cases[] = {
        {"unchanged", 0, 0, 0, 1, 0, 0, 0, 0},
        {"arc deleted", 0, 0, 0, 0, 0, 1, 1, 0, true},
        {"form bend", 1, 0, 0, 0, 0, 1, 1, 1},
        {"replaced", 0, 1, 0, 1, 1, 1, 1, 0},
        {"fitting dropped (mode 1)", 1, 0, 1, 1, 0, 0, 0, 0},
        {"custom pipe (mode 2)", 1, 0, 2, 1, 0, 0, 0, 0},
        {"no fittings (mode 3)", 0, 1, 3, 1, 0, 0, 0, 0},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        {
            moPipeSketchMap_c first(route());
            int changed = 0;
            ASSERT_EQ(doc()->updateAndCreateNewElbows(&first, &changed), 1);
            ASSERT_EQ(components(L"90 degree").size(), 1u);
        }
        sgArcHandle arc = sketch()->arcBegin();
        auto* p = new moBaseRouteProperty_c(*route()->getPropertySketchMap()->getDefaultProperty());
        p->setBendKind(c.bendKind);
        p->setReplaceFlag(c.replace);
        route()->getPropertySketchMap()->setProperty(sgEntHandle::typeArc, arc.getIndex(), p);
        if (c.arcDeleted) { ASSERT_EQ(sgArcHandle(arc).doDelete(), 1); }
        doc()->setUpdateModeOfRebuild(c.mode);
        const int added = logCount("component added 90 degree"), deleted = logCount("component deleted 90 degree");
        moPipeSketchMap_c pipeMap(route());
        int changed = 0;
        EXPECT_EQ(doc()->updateAndCreateNewElbows(&pipeMap, &changed), 1);
        EXPECT_EQ(components(L"90 degree").size(), static_cast<size_t>(c.elbows));
        EXPECT_EQ(logCount("component added 90 degree") - added, c.added);
        EXPECT_EQ(logCount("component deleted 90 degree") - deleted, c.deleted);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(pipeMap.isFormBendSegment(&arc), c.formBend);
        doc()->setUpdateModeOfRebuild(0);
    }
}
