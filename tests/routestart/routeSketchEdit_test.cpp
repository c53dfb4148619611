// The route sketch edit bracket: temporary segment graphics while the route
// sketch is edited, and what the end of the edit writes back.
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "gfx/moSolidSegmentInfo.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "pagedata/routePageIds.h"
#include "pagedata/uiSelRouteClosure.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiFabRouteDisplaySwitcher.h"
#include "routedoc/rtuiFabricatedRouteSketchEditHelper.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routestart/routeStartFixture.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteUpdateHold.h"
#include "sketch/sgLineHandle.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiUndoObject.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <functional>

namespace {
mo3DProfileFeature_c* featureOf(sgSketch* sk) {
    return static_cast<mo3DProfileFeature_c*>(sk);
}
}  // namespace

class sketchEditTest : public routeStartFixture {
protected:
    // A route started at FlangeA, its edit ended: FlangeA is a fitting of
    // the route and the route sketch is out of edit.
    uiRouteFab_c* startedRoute() {
        openPair();
        std::string why;
        EXPECT_EQ(hostRouting_c::startRoute(top(), L"FlangeA", 0.1, 0.0762, kTemplate, &why), 1) << why;
        auto* doc = static_cast<uiRouteFab_c*>(top()->getActiveRoute());
        doc->CleanupRouteFabSketchHelper();
        top()->setSketchInProgress(nullptr);
        return doc;
    }
    void editRouteSketch() { top()->iDoEditSketch(comp(L"Route1"), sketch(), 0, 0); }
};

// While the sketch is edited the flange is hidden behind tubes of half the
// route's size, the route's updates are held and the view draws fast; the
// end of the edit shows the flange, removes the tubes, lets the updates go
// and, when asked to save a changed route, writes its routing stream.
TEST_F(sketchEditTest, TemporaryGraphicsWhileEditedAndTheEndWritesBack) {
    uiRouteFab_c* doc = startedRoute();
    moComponent_c* flange = comp(L"FlangeA");
    uiBaseView_c* view = top()->activeBrepView();
    ASSERT_FALSE(flange->isTemporarilyHidden());

    editRouteSketch();
    rtuiSketchEditHelper_c* helper = doc->getSketchEditHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->isEditing());
    EXPECT_TRUE(flange->isTemporarilyHidden());
    EXPECT_TRUE(doc->isComponentHiddenForSketchEdit(flange));
    EXPECT_TRUE(logged("component hidden FlangeA"));
    EXPECT_TRUE(logged("segment graphics created radius 0.03015 segments 1 colour 0xc000c0"));
    EXPECT_TRUE(logged("temporary segment graphics on 0.03015"));
    EXPECT_TRUE(featureOf(sketch())->isShowingTempSegments());
    EXPECT_TRUE(featureOf(sketch())->isInRouteEdit());
    EXPECT_EQ(featureOf(sketch())->getEditRoute(), route());
    EXPECT_DOUBLE_EQ(featureOf(sketch())->getEditRouteSize(), 0.0603);
    EXPECT_EQ(route()->updateSuspendKind(), 2);
    EXPECT_EQ(route()->getSketchEditFlag(), 1);
    EXPECT_EQ(view->getHlrDisplayQuality(), 1);
    EXPECT_TRUE(ctrl()->isAmRouting());

    route()->setModified(1);
    const int regenerated = top()->getModel()->regenerations();
    ASSERT_EQ(helper->endEdit(1, 1), 1);
    EXPECT_EQ(top()->getModel()->regenerations(), regenerated + 1);
    EXPECT_TRUE(logged("routing stream written 317"));
    EXPECT_FALSE(flange->isTemporarilyHidden());
    EXPECT_TRUE(logged("component shown FlangeA"));
    EXPECT_FALSE(featureOf(sketch())->isShowingTempSegments());
    EXPECT_TRUE(logged("temporary segment graphics off"));
    EXPECT_FALSE(featureOf(sketch())->isInRouteEdit());
    EXPECT_EQ(route()->updateSuspendKind(), 0);
    EXPECT_EQ(view->getHlrDisplayQuality(), 0);
    // An ended helper ends no more; the document's end of the edit frees it
    // and the graphics with it.
    EXPECT_EQ(helper->endEdit(1, 1), 0);
    doc->CleanupRouteFabSketchHelper();
    EXPECT_EQ(doc->getSketchEditHelper(), nullptr);
    EXPECT_EQ(moSolidSegmentInfo_c::liveCount(), 0);
    EXPECT_TRUE(logged("segment graphics removed"));
}

// A lightweight fitting is resolved at the start of the edit only when its
// connection points cannot be read; a suppressed fitting is left alone.
TEST_F(sketchEditTest, LightweightFittingWithoutReadableConnectionPointsIsResolved) {
    struct row_s {
        bool pointsSuppressed, fittingSuppressed, resolved;
    };
    const row_s rows[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const row_s& r : rows) {
        SCOPED_TRACE(std::to_string(r.pointsSuppressed) + std::to_string(r.fittingSuppressed));
        startedRoute();
        moComponent_c* flange = comp(L"FlangeA");
        flange->setLightWeight(1);
        for (moConnectionPoint_c* cp : flange->getModel(0)->getConnectionPoints())
            cp->setSuppressed(r.pointsSuppressed);
        auto* fitting = static_cast<moFabRouteCompFactory_c*>(route()->getSkConArray().GetAt(0));
        ASSERT_EQ(fitting->getComponent(), flange);
        fitting->setSuppressed(r.fittingSuppressed);
        hostLog_c::get().clear();

        editRouteSketch();
        EXPECT_EQ(flange->isLightWeightComponent(1), r.resolved ? 0 : 1);
        EXPECT_EQ(logged("component resolved FlangeA"), r.resolved);
        for (moConnectionPoint_c* cp : flange->getModel(0)->getConnectionPoints()) cp->setSuppressed(false);
        TearDown();
        SetUp();
    }
}

// A fitting whose part is gone goes when an edit starts, and the route no
// longer holds it back among its suppressed olets; one that says it stays
// without its part is kept, still held back.
TEST_F(sketchEditTest, AFittingWhosePartIsGoneLeavesTheRouteAndItsSuppressedOlets) {
    for (const bool goes : {true, false}) {
        SCOPED_TRACE(goes ? "goes" : "stays");
        startedRoute();
        auto* fitting = static_cast<moFabRouteCompFactory_c*>(route()->getSkConArray().GetAt(0));
        ASSERT_EQ(fitting->getComponent(), comp(L"FlangeA"));
        route()->addOletToSuppressFittings(fitting);
        fitting->setDeletedWithoutModel(goes ? 1 : 0);
        comp(L"FlangeA")->setModel(nullptr);
        const int before = route()->getSkConArray().GetSize();

        editRouteSketch();
        EXPECT_EQ(route()->getSkConArray().GetSize(), goes ? before - 1 : before);
        EXPECT_EQ(route()->getSuppressedOlets().size(), goes ? 0u : 1u);
        if (!goes) { EXPECT_EQ(route()->getSuppressedOlets().front(), fitting); }
        TearDown();
        SetUp();
    }
}

// Updates of the route asked for while its sketch is edited wait for the
// end of the edit, which runs each kind once (the update is the route
// document's rebuild); outside an edit they run at once.
TEST_F(sketchEditTest, UpdatesAskedForDuringAnEditWaitForItsEnd) {
    uiRouteFab_c* doc = startedRoute();
    const moRouteUpdateHold_c& hold = moRouteUpdateHold_c::of(route());
    const int updates = hold.updatesRun, refreshes = hold.refreshesRun;
    editRouteSketch();
    ASSERT_EQ(route()->updateSuspendKind(), 2);
    hostLog_c::get().clear();
    EXPECT_EQ(route()->updateRoute(1, 1, 0), 1);
    route()->updateRoute(1, 1, 0);
    route()->refresh(1, 1, 0);
    EXPECT_EQ(hold.updatesRun, updates);
    EXPECT_EQ(hold.refreshesRun, refreshes);
    EXPECT_EQ(hold.heldUpdates, 2);
    EXPECT_EQ(hold.heldRefreshes, 1);
    EXPECT_FALSE(logged("route updated"));

    EXPECT_FALSE(logged("routing event 59460"));

    doc->CleanupRouteFabSketchHelper();
    EXPECT_EQ(hold.heldUpdates, 0);
    EXPECT_EQ(hold.heldRefreshes, 0);
    EXPECT_EQ(hold.updatesRun, updates + 1);
    EXPECT_EQ(hold.refreshesRun, refreshes + 1);
    EXPECT_TRUE(logged("route updates released 2 1"));
    // The released update rebuilt the route, once; that rebuild ended the
    // edit again and found it ended.
    EXPECT_EQ(logCount("routing event 59460"), 1);
    EXPECT_EQ(doc->getSketchEditHelper(), nullptr);

    route()->refresh(1, 1, 0);
    EXPECT_EQ(hold.refreshesRun, refreshes + 2);
    EXPECT_EQ(hold.heldRefreshes, 0);
}

// The rebuild that ends an edit releases the updates held during it; the
// released update finds that rebuild running and starts no second one.
TEST_F(sketchEditTest, AnUpdateReleasedInsideARebuildStartsNoSecondRebuild) {
    uiRouteFab_c* doc = startedRoute();
    const moRouteUpdateHold_c& hold = moRouteUpdateHold_c::of(route());
    editRouteSketch();
    route()->updateRoute(1, 1, 0);
    ASSERT_EQ(hold.heldUpdates, 1);
    hostLog_c::get().clear();
    EXPECT_EQ(doc->updateFabRoute(), 1);
    EXPECT_TRUE(logged("route updates released 1 0"));
    EXPECT_EQ(logCount("routing event 59460"), 1);
    EXPECT_EQ(hold.heldUpdates, 0);
    EXPECT_EQ(route()->updateSuspendKind(), 0);
    // The next rebuild is not refused: the guard went with the first.
    EXPECT_EQ(doc->updateFabRoute(), 1);
    EXPECT_EQ(logCount("routing event 59460"), 2);
}

// The routing stream an edit's end writes is the route's from-to list, kept
// in its document: saved with the plant and loaded from the reopened route.
// An end that saves nothing, or a route that reports no change, leaves the
// stream as it was.
TEST_F(sketchEditTest, TheRoutingStreamKeepsTheFromToListThroughSaveAndOpen) {
    uiRouteFab_c* doc = startedRoute();
    moFromToEntry_s e;
    e.refName[0] = L"FlangeA";
    e.cpointName[0] = L"CPoint1";
    e.refName[1] = L"FlangeB";
    e.cpointName[1] = L"CPoint1";
    route()->setFromToList({e});
    const struct {
        int save, modified;
        bool written;
    } ends[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.save * 2 + end.modified);
        editRouteSketch();
        route()->setModified(end.modified);
        ASSERT_EQ(doc->getSketchEditHelper()->endEdit(1, end.save), 1);
        EXPECT_EQ(route()->getRoutingStreamFromTo() != nullptr, end.written);
        doc->CleanupRouteFabSketchHelper();
        top()->setSketchInProgress(nullptr);
    }
    ASSERT_EQ(top()->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top()), 1);
    m_top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\pair.qmlasm"));
    ASSERT_TRUE(m_top && route()) << log().text();
    EXPECT_EQ(route()->getFromToList(), nullptr) << "loaded only when asked";
    ASSERT_TRUE(route()->getRoutingStreamFromTo());
    route()->readWriteRoutingOLEStream(0, 8);
    const std::vector<moFromToEntry_s>* back = route()->getFromToList();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ((*back)[0].refName[i], e.refName[i]);
        EXPECT_EQ((*back)[0].cpointName[i], e.cpointName[i]);
    }
}

// Finishing the route changes ends the edit with a save: the route, changed
// since its stream was last written, writes its routing stream (the from-to
// list the document saves) before the rebuild ends the edit unsaved.
TEST_F(sketchEditTest, FinishingAChangedRouteWritesItsRoutingStream) {
    uiRouteFab_c* doc = startedRoute();
    moFabricatedRoute_c* r = route();
    moFromToEntry_s e;
    e.refName[0] = L"FlangeA";
    e.refName[1] = L"FlangeB";
    r->setFromToList({e});
    editRouteSketch();
    sgSketch* sk = sketch();
    sk->addLine(sk->addNewPointH(mgPoint_c(0, 0, 0)), sk->addNewPointH(mgPoint_c(0.5, 0, 0)));
    doc->onFinishRouteChanges();
    EXPECT_EQ(logCount("routing stream written 317"), 1);
    EXPECT_EQ(r->isModified(), 0) << "written";
    EXPECT_EQ(doc->getSketchEditHelper(), nullptr);
    const std::vector<moFromToEntry_s>* stream = r->getRoutingStreamFromTo();
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->size(), 1u);
    EXPECT_EQ((*stream)[0].refName[1], e.refName[1]);
}

// An edit that changes only the route's properties (its size, a segment's
// size) changes what its document records: the end with save writes the
// routing stream. An edit that changes nothing writes none.
TEST_F(sketchEditTest, AnEditOfTheRoutesPropertiesAloneWritesItsRoutingStream) {
    uiRouteFab_c* doc = startedRoute();
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    ASSERT_TRUE(map && map->getDefaultProperty());
    sgSketch* sk = sketch();
    const int line = sk->addLine(sk->addNewPointH(mgPoint_c(0, 0, 0)), sk->addNewPointH(mgPoint_c(0.5, 0, 0)));
    auto* own = new moBaseRouteProperty_c(*map->getDefaultProperty());
    map->setProperty(sgLineHandle(sk, line), own);
    const struct {
        const char* what;
        std::function<void()> change;
        int written;
    } edits[] = {
        {"nothing", [] {}, 0},
        {"a segment's size", [own] { own->setValue(moBaseRouteProperty_c::valDiameter, 0.1143); }, 1},
        {"the default size", [map] { map->getDefaultProperty()->setValue(moBaseRouteProperty_c::valDiameter, 0.0889); },
         1},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        editRouteSketch();
        route()->setModified(0);
        e.change();
        const int before = logCount("routing stream written 317");
        ASSERT_EQ(doc->getSketchEditHelper()->endEdit(1, 1), 1);
        EXPECT_EQ(logCount("routing stream written 317") - before, e.written);
        doc->CleanupRouteFabSketchHelper();
        top()->setSketchInProgress(nullptr);
    }
}

// The end of the edit through the document (what the rebuild calls): no
// routing stream; the route's display state decides whether the tubes stay.
TEST_F(sketchEditTest, DisplayStateDecidesWhetherTubesStay) {
    uiRouteFab_c* doc = startedRoute();
    const struct {
        int state;
        bool tubesStay;
    } cases[] = {{1, true}, {2, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        route()->setDisplayState(c.state);
        route()->setModified(1);
        editRouteSketch();
        doc->CleanupRouteFabSketchHelper();
        EXPECT_EQ(doc->getSketchEditHelper(), nullptr);
        EXPECT_EQ(featureOf(sketch())->isShowingTempSegments(), c.tubesStay);
        EXPECT_FALSE(comp(L"FlangeA")->isTemporarilyHidden());
        EXPECT_EQ(route()->updateSuspendKind(), 0);
        top()->setSketchInProgress(nullptr);
    }
    EXPECT_FALSE(logged("routing stream written 317"));
    // The toggle: 0 and 1 become 2, 2 becomes 1.
    const int toggled[][2] = {{0, 2}, {1, 2}, {2, 1}};
    for (const auto& t : toggled) {
        route()->setDisplayState(t[0]);
        doc->toggleRouteDisplayMode();
        EXPECT_EQ(route()->getDisplayState(), t[1]);
    }
    // Without a helper the end does nothing.
    doc->CleanupRouteFabSketchHelper();
}

// A second start of an edit replaces the helper without showing the
// components in between; a cancelled helper neither begins nor ends.
TEST_F(sketchEditTest, OneHelperAtATimeAndCancelledHelpersStayIdle) {
    uiRouteFab_c* doc = startedRoute();
    editRouteSketch();
    const int shownBefore = log().count("component shown FlangeA");
    const int graphicsBefore = log().count("segment graphics created");
    editRouteSketch();
    EXPECT_EQ(log().count("segment graphics created"), graphicsBefore + 1);
    EXPECT_EQ(log().count("component shown FlangeA"), shownBefore);
    EXPECT_TRUE(comp(L"FlangeA")->isTemporarilyHidden());
    EXPECT_TRUE(doc->getSketchEditHelper()->isEditing());

    rtuiFabricatedRouteSketchEditHelper_c spare(top(), doc, sketch(), comp(L"Route1"));
    spare.cancelEdit();
    EXPECT_TRUE(spare.isCancelled());
    EXPECT_EQ(spare.beginEdit(), 0);
    EXPECT_EQ(spare.endEdit(1, 0), 0);
    // A helper without a component copy cannot begin.
    rtuiFabricatedRouteSketchEditHelper_c noComponent(top(), doc, sketch(), nullptr);
    EXPECT_EQ(noComponent.beginEdit(), 0);
}

// The switcher finds a hidden component by its model's name, in any case.
TEST_F(sketchEditTest, HiddenComponentFoundByModelNameInAnyCase) {
    uiRouteFab_c* doc = startedRoute();
    editRouteSketch();
    moComponent_c other(L"Other", L"c:\\LIBRARY\\piping\\flanges\\WELDING NECK FLANGE NPS 2 CLASS 150 RF.qmlprt");
    auto* m = new moModel_c();
    m->setPathName(CString(L"c:\\LIBRARY\\piping\\flanges\\WELDING NECK FLANGE NPS 2 CLASS 150 RF.qmlprt"));
    other.setModel(m);
    EXPECT_TRUE(doc->isComponentHiddenForSketchEdit(&other));
    // FlangeB is the same part: hidden by name too. Another part is not.
    EXPECT_TRUE(doc->isComponentHiddenForSketchEdit(comp(L"FlangeB")));
    moComponent_c elbow(L"Elbow", L"C:\\library\\elbow.qmlprt");
    auto* em = new moModel_c();
    em->setPathName(CString(L"C:\\library\\elbow.qmlprt"));
    elbow.setModel(em);
    EXPECT_FALSE(doc->isComponentHiddenForSketchEdit(&elbow));
    EXPECT_FALSE(doc->isComponentHiddenForSketchEdit(nullptr));
}

// A switch back that finds the feature without its owner answers 0, but the
// components are shown again, so the next edit can hide them once more.
TEST_F(sketchEditTest, SwitchBackWithoutOwnerStillLetsTheNextEditHide) {
    startedRoute();
    moComponent_c* flange = comp(L"FlangeA");
    CObject* owner = sketch()->getOwner();
    rtuiFabRouteDisplaySwitcher_c switcher(top()->activeBrepView(), sketch(), route(), comp(L"Route1"), nullptr);
    ASSERT_EQ(switcher.switchToTempGraphics(), 1);
    ASSERT_TRUE(flange->isTemporarilyHidden());

    sketch()->setOwner(nullptr);
    EXPECT_EQ(switcher.switchToComponentGraphics(), 0);
    sketch()->setOwner(owner);
    EXPECT_FALSE(flange->isTemporarilyHidden());
    EXPECT_TRUE(switcher.isShowingComponents());

    EXPECT_EQ(switcher.switchToTempGraphics(), 1);
    EXPECT_TRUE(flange->isTemporarilyHidden());
    EXPECT_EQ(switcher.switchToComponentGraphics(), 1);
    EXPECT_FALSE(flange->isTemporarilyHidden());
}

// The sketch of an electrical route's flattened copy gets the flattened
// helper and makes the document's flattened route; other routes' foreign
// sketches get nothing.
TEST_F(sketchEditTest, FlattenedRouteSketch) {
    uiRouteFab_c* doc = startedRoute();
    moFlattenedRoute_c flat(route());
    sgSketch flatSketch;
    flatSketch.setOwner(&flat);
    doc->CleanupRouteFabSketchHelper();
    doc->iPrepareForEditSketch(&flatSketch, comp(L"Route1"));
    EXPECT_EQ(doc->getSketchEditHelper(), nullptr);  // a pipe route

    route()->setRouteType(moRouteElectrical);
    doc->iPrepareForEditSketch(&flatSketch, comp(L"Route1"));
    ASSERT_NE(doc->getSketchEditHelper(), nullptr);
    EXPECT_TRUE(doc->getSketchEditHelper()->isEditing());
    EXPECT_EQ(doc->getFlattenedRoute(), &flat);
    EXPECT_TRUE(ctrl()->isAmFlattening());
    doc->CleanupRouteFabSketchHelper();
    EXPECT_EQ(doc->getSketchEditHelper(), nullptr);
}

// What the start of an edit asks for afterwards: the route-extend command
// of a ribbon cable (not for sub-type 60, nor while components are being
// deleted), the guidelines when they are shown; a route held by clips first
// gets an undo step and is rerouted without them.
TEST_F(sketchEditTest, CommandsPostedAndClipsReleasedAtTheStartOfAnEdit) {
    uiRouteFab_c* doc = startedRoute();
    const struct {
        const char* what;
        int type, subType, deleting, guidelines;
        const char* posted;  // null: nothing
    } cases[] = {
        {"pipe route", 2, 0, 0, 0, nullptr},
        {"ribbon cable", 6, 30, 0, 0, "command posted 38363"},
        {"ribbon cable of sub-type 60", 6, 60, 0, 0, nullptr},
        {"ribbon cable while components are deleted", 6, 30, 1, 0, nullptr},
        {"guidelines shown", 2, 0, 0, 1, "command posted 58697"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        route()->setRouteType(c.type);
        route()->setRouteSubType(c.subType);
        top()->setDeletingComps(c.deleting);
        uiEnvironment_c::get()->setInt(prefGuidelinesShown, c.guidelines);
        const int before = log().count("command posted");
        editRouteSketch();
        EXPECT_EQ(log().count("command posted"), before + (c.posted ? 1 : 0));
        if (c.posted) { EXPECT_EQ(log().count(c.posted), 1); }
        doc->CleanupRouteFabSketchHelper();
        pump();
    }
    top()->setDeletingComps(0);
    uiEnvironment_c::get()->setInt(prefGuidelinesShown, 0);
    route()->setRouteType(moRoutePiping);
    route()->setRouteSubType(moRouteSubTypePlain);

    route()->addClipConstrainedEnt(new sgLineHandle(sketch()->lineBegin()));
    const int steps = undo()->size();
    editRouteSketch();
    ASSERT_EQ(undo()->size(), steps + 1);
    EXPECT_EQ(undo()->top()->getName(), CString(L"Remove route clips"));
    // The re-routing asks its sketch-edit question and empties the list.
    EXPECT_EQ(logCount("message box 19842 style 0x24"), 1);
    EXPECT_TRUE(route()->getClipConstrainedEntList().empty());
}

// Hiding the route's parts again (command 25846) hides them behind
// temporary tubes. When the host cannot make the tubes the command catches
// the failure, logs it and leaves the parts and the view as they were, so
// a later try hides them.
TEST_F(sketchEditTest, ReHideHidesThePartsOrLeavesThemAsTheyWere) {
    startedRoute();
    moComponent_c* flange = comp(L"FlangeA");
    uiBaseView_c* view = top()->activeBrepView();
    ASSERT_FALSE(flange->isTemporarilyHidden());
    const int viz = flange->getVizProp(), quality = view->getHlrDisplayQuality();
    const int infos = moSolidSegmentInfo_c::liveCount();
    featureOf(sketch())->failNextTempSegments();
    log().clear();
    PostMessageW(AfxGetMainWnd(), WM_COMMAND, 25846, 0);
    pump();
    EXPECT_TRUE(logged("temporary segment graphics failed")) << log().text();
    EXPECT_TRUE(logged("parts not hidden again: temporary segment graphics failed"));
    EXPECT_FALSE(flange->isTemporarilyHidden());
    EXPECT_EQ(flange->getVizProp(), viz);
    EXPECT_EQ(view->getHlrDisplayQuality(), quality);
    EXPECT_FALSE(featureOf(sketch())->isShowingTempSegments());
    EXPECT_EQ(moSolidSegmentInfo_c::liveCount(), infos);

    PostMessageW(AfxGetMainWnd(), WM_COMMAND, 25846, 0);
    pump();
    EXPECT_TRUE(flange->isTemporarilyHidden());
    EXPECT_TRUE(featureOf(sketch())->isShowingTempSegments());
    EXPECT_EQ(view->getHlrDisplayQuality(), 1);
}

// The change-route page opens only while the route sketch is edited.
TEST_F(sketchEditTest, ChangeRoutePageOpensOnlyWhileTheSketchIsEdited) {
    uiRouteFab_c* doc = startedRoute();
    log().clear();
    EXPECT_EQ(doc->ModifyRouteDiameter(0), 0);
    EXPECT_EQ(logCount("page opened 28501"), 0);
    editRouteSketch();
    doc->ModifyRouteDiameter(0);
    EXPECT_EQ(logCount("page opened 28501 qmlroutingdve with closure"), 1) << log().text();
}

// The elbow step's colour on a route segment's tube: its data is made with
// the graphics' colour when missing, and each override answers the colour
// held before, so the step can give it back.
TEST_F(sketchEditTest, SolidSegmentColourAnswersTheColourToGiveBack) {
    uiRouteFab_c* doc = startedRoute();
    sgLineHandle first = sketch()->lineBegin();
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(doc->highlightSolidSegment(&first, 0xff), 0u);
    editRouteSketch();
    EXPECT_EQ(doc->highlightSolidSegment(&first, 0xff), 0xc000c0u);
    EXPECT_EQ(doc->highlightSolidSegment(&first, 0xc000c0), 0xffu);
    EXPECT_TRUE(
        logged("segment colour " + std::to_string(first.getType()) + ":" + std::to_string(first.getIndex()) + " 0xff"));
}

// The re-use page opens for a route only where the route controller would
// route; it names the document that holds the route.
TEST_F(sketchEditTest, ReUsePageOnlyWhereTheControllerRoutes) {
    uiRouteFab_c* doc = startedRoute();
    ctrl()->setAcceptsDocuments(0);
    log().clear();
    doc->reUseRoute();
    EXPECT_EQ(logCount("page opened 21774"), 0) << log().text();
    ctrl()->setAcceptsDocuments(1);
    doc->reUseRoute();
    EXPECT_EQ(logCount("page opened 21774 qmlroutingdve with closure"), 1) << log().text();
}

// The re-use page starts from the file of the assembly the route was made
// in, whatever document the route document names as its parent; a route
// that knows of none gives the page no file.
TEST_F(sketchEditTest, ReUsePageStartsFromTheAssemblyTheRouteWasMadeIn) {
    uiRouteFab_c* doc = startedRoute();
    ASSERT_EQ(route()->getModelContext(), top());
    const struct {
        const char* what;
        bool parent, context;
        CString file;
    } rows[] = {
        {"parent and context", true, true, top()->GetPathName()},
        {"context alone", false, true, top()->GetPathName()},
        {"parent alone", true, false, CString()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        doc->setParentDoc(r.parent ? top() : nullptr);
        route()->setModelContext(r.context ? top() : nullptr);
        log().clear();
        doc->reUseRoute();
        EXPECT_TRUE(logged("page 21774 kind 1 route file " + toUtf8(r.file.str()))) << log().text();
        EXPECT_EQ(logCount("page 21774 kind 1 route file"), 1);
    }
    doc->setParentDoc(top());
    route()->setModelContext(top());
}

// A ribbon-cable edit started while the select-route page lists five routes
// posts no route-extend command; with another count it does.
TEST_F(sketchEditTest, SelectRoutePageOfFiveRoutesKeepsTheRouteExtendPageAway) {
    uiRouteFab_c* doc = startedRoute();
    route()->setRouteType(moRouteElectrical);
    route()->setRouteSubType(30);
    for (int listed : {5, 4}) {
        SCOPED_TRACE(listed);
        suObList candidates;
        for (int i = 0; i < listed; ++i) candidates.AddTail(comp(L"Route1"));
        pageRegistry_c::get().queueAnswer(kPageSelectRoute, pageAnswer_s{pageAnswer_s::stay});
        dlgLoader_c loader(kPageSelectRoute, L"qmlroutingdve", top(), new uiSelRouteClosure_c(&candidates));
        pump();
        uiDvePage_c* page = loader.askDialog();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(top()->activeDvePage(), page);
        const int before = log().count("command posted 38363");
        editRouteSketch();
        EXPECT_EQ(log().count("command posted 38363"), before + (listed == 5 ? 0 : 1));
        doc->CleanupRouteFabSketchHelper();
        top()->setSketchInProgress(nullptr);
        page->close(PAGE_IDCANCEL);
        pump();
    }
}
