// Faults of the rebuild's helpers that lost or corrupted data, each with
// the behaviour that keeps it.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "rebuild/rebuildFixture.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeFileHelpers.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "win/files.h"

#include <memory>

namespace {
class faultsTest : public rebuildFixture {
protected:
    moComponent_c* part(const std::wstring& name) {
        auto* c = new moComponent_c(CString(name), CString(L"C:\\plant\\" + name + L".qmlprt"));
        c->setModel(new moModel_c(moModel_c::kindPart));
        routeAssembly()->addComponent(c);
        return c;
    }
    moFabRouteFittingRef_c* fitting(moComponent_c* c) {
        auto* f = new moFabRouteFittingRef_c(route(), c);
        route()->addFitting(f);
        return f;
    }
};
}  // namespace

TEST_F(faultsTest, DeleteFittingsKeepsSharedComponentsFreesEveryListedReferenceAndEmptiesTheList) {
    moComponent_c* shared = part(L"Shared");
    moComponent_c* alone = part(L"Alone");
    moComponent_c* noModel = part(L"NoModel");
    noModel->setModel(nullptr);
    moFabRouteFittingRef_c* listedShared = fitting(shared);
    fitting(shared);  // stays, not listed
    moFabRouteFittingRef_c* broken = fitting(noModel);
    moFabRouteFittingRef_c* listedAlone = fitting(alone);
    suObList list;
    list.AddTail(listedShared);
    list.AddTail(broken);  // no part: freed, and the walk goes on
    list.AddTail(listedAlone);
    int pending = 1, changed = 0;
    EXPECT_EQ(doc()->deleteFittings(&list, &pending, &changed, 0), 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(route()->getSkConArray().GetSize(), 1);
    EXPECT_NE(routeAssembly()->findComponentByName(L"Shared"), nullptr);
    EXPECT_EQ(routeAssembly()->findComponentByName(L"Alone"), nullptr);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(changed, 1);
    // Nothing listed: nothing done.
    EXPECT_EQ(doc()->deleteFittings(&list, &pending, &changed, 0), 0);
}

// A deleted part leaves what named it: the items selected through it, the
// route assembly's records of it in its active configuration, and the
// property map's list of in-line fittings; the top document's active
// configuration is updated once and not left held for the deletion.
TEST_F(faultsTest, ADeletedPartLeavesTheSelectionTheConfigurationAndTheFittingList) {
    moComponent_c* gone = part(L"Gone");
    moComponent_c* kept = part(L"Kept");
    moConfigurationMgr_c* routeConfigs = routeAssembly()->configurationMgr();
    routeConfigs->addConfiguration(L"Default");
    moConfigurationMgr_c* topConfigs = top()->getModel()->configurationMgr();
    topConfigs->addConfiguration(L"Default");
    for (moComponent_c* c : {gone, kept}) {
        routeConfigs->setSuppressionState(0, c->name(), 0);
        routeConfigs->setComponentVisibility(0, c->name(), 0);
        routeConfigs->setComponentPlacement(0, c->name(), mgXform_c::translation(mgVector_c(1, 0, 0)));
        auto* item = new uoSelectedObj_c(uoSelType_component, c);
        item->setComponents(c);
        top()->getSelectionMan()->submit(item, 1, 0);
    }
    auto* inLine = new moFabRouteInLineFittingRef_c(route(), gone);
    route()->addFitting(inLine);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    map->addInlineFittingsToList();
    ASSERT_EQ(map->inlineFittingList().size(), 1u);
    const int updates = topConfigs->activeConfigurationUpdates();

    suObList list;
    list.AddTail(inLine);
    int pending = 1, changed = 0;
    ASSERT_EQ(doc()->deleteFittings(&list, &pending, &changed, 0), 1);
    EXPECT_EQ(routeAssembly()->findComponentByName(L"Gone"), nullptr);
    ASSERT_EQ(top()->getSelectionMan()->getSelectionCount(), 1);
    EXPECT_EQ(top()->getSelectionMan()->getLastSelected()->getObject(), kept);
    mgXform_c at;
    EXPECT_EQ(routeConfigs->isSuppressed(0, L"Gone"), 0);
    EXPECT_EQ(routeConfigs->isComponentHidden(0, L"Gone"), 0);
    EXPECT_EQ(routeConfigs->getComponentPlacement(0, L"Gone", &at), 0);
    EXPECT_EQ(routeConfigs->isSuppressed(0, L"Kept"), 1);
    EXPECT_EQ(routeConfigs->isComponentHidden(0, L"Kept"), 1);
    EXPECT_EQ(routeConfigs->getComponentPlacement(0, L"Kept", &at), 1);
    EXPECT_TRUE(map->inlineFittingList().empty());
    EXPECT_EQ(topConfigs->activeConfigurationUpdates(), updates + 1);
    EXPECT_EQ(topConfigs->getConfiguration(0)->flags & moConfigurationMgr_c::kFlagBulkDeletion, 0);
}

// One fitting deleted from outside: its component and its reference go.
TEST_F(faultsTest, DeletingOneFittingTakesItsComponentAndItsReference) {
    moFabRouteFittingRef_c* f = fitting(part(L"Valve"));
    EXPECT_EQ(doc()->delFitting(f), 1);
    EXPECT_EQ(routeAssembly()->findComponentByName(L"Valve"), nullptr);
    EXPECT_EQ(route()->getSkConArray().GetSize(), 0);
}

// Deleting the pipes of a rebuilt run: their components and references go,
// the lines lose their pipes in the pipe map, the list is emptied, and the
// pending configuration update is answered as cleared.
TEST_F(faultsTest, DeletingPipesTakesTheirComponentsAndFreesTheLines) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 2u);
    moPipeSketchMap_c map(route());
    std::vector<std::wstring> names;
    suObList list;
    for (moFabRoutePipeRef_c* p : route()->getPipes()) {
        names.push_back(p->getComponent()->name().str());
        map.registerPipe(p->getLineHandle());
        list.AddTail(p);
    }
    int pending = 1, changed = 0;
    EXPECT_EQ(doc()->deletePipes(&list, &map, &pending, &changed, 0), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(route()->getPipes().empty());
    for (const std::wstring& n : names) EXPECT_EQ(routeAssembly()->findComponentByName(CString(n)), nullptr);
    for (sgLineHandle l = sketch()->lineBegin(); l != sketch()->lineEnd(); sketch()->nextHandle(l))
        EXPECT_EQ(map.isPipeRegistered(&l), 0);
}

// A deletion that rebuilds the top document at once: its configurations
// are rebuilt (none left waiting), its feature tree is built again without
// the deleted part's folder entry, both flags are cleared, and a route that
// was updating before is not left suspended.
TEST_F(faultsTest, DeletingWithRebuildNowRebuildsTheTopDocument) {
    moComponent_c* alone = part(L"Alone");
    moConfigurationMgr_c* configs = top()->getModel()->configurationMgr();
    ASSERT_TRUE(configs);
    configs->setNeedsRebuildAll(top()->getModel(), 1, 0, 0);
    route()->suspendUpdate(0, 0);
    suObList list;
    list.AddTail(fitting(alone));
    int pending = 1, changed = 0;
    const int trees = logCount("feature tree rebuilt");
    EXPECT_EQ(doc()->deleteFittings(&list, &pending, &changed, 1), 1);
    EXPECT_EQ(configs->needsRebuildAll(), 0);
    EXPECT_EQ(logCount("feature tree rebuilt"), trees + 1);
    EXPECT_FALSE(uiBrowserMgr_c::treeOf(top()).empty());
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(route()->updateSuspendKind(), 0);
    // Inside a rebuild (parts being added) the suspension is kept.
    route()->suspendUpdate(4, 0);
    list.AddTail(fitting(part(L"Other")));
    EXPECT_EQ(doc()->deleteFittings(&list, &pending, &changed, 1), 1);
    EXPECT_EQ(route()->updateSuspendKind(), 4);
}

// A shared tube part stays while it keeps a body: its document stays in the
// caller's list of documents to save; the deletion that empties it takes the
// document off the list and marks it not to be saved.
TEST_F(faultsTest, ASharedTubePartsDocumentLeavesTheListWithItsLastBody) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    moComponent_c* shared = part(L"Shared");
    uiAssemblyDoc_c sharedDoc;
    sharedDoc.SetPathName(shared->file());
    std::vector<moFabRouteTubeRef_c*> bodies;
    for (int left : {2, 1}) {
        auto* t = new moFabRouteTubeRef_c(route(), shared);
        t->setMultiBody(1);
        t->setBodyCount(left);  // the part's bodies before this one goes
        t->addTubeSegment(sketch()->lineBegin());
        route()->addTube(t);
        bodies.push_back(t);
    }
    suObList docs;
    docs.AddTail(&sharedDoc);
    int pending = 1;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        suObList list;
        list.AddTail(bodies[i]);
        EXPECT_EQ(doc()->deleteTubesAndCoverings(&list, nullptr, &pending, &docs, 0), 1);
        const bool last = i == 1;
        EXPECT_EQ(routeAssembly()->findComponentByName(L"Shared") == nullptr, last);
        EXPECT_EQ(docs.GetCount(), last ? 0 : 1);
        EXPECT_EQ(sharedDoc.getSaveOption(), last ? uiBaseDoc_c::kSaveOptionDrop : 0);
    }
}

// The tube's part document is not saved again once its component went.
TEST_F(faultsTest, DeleteOldElbowSegmentsAnswersOneWhenATubeWent) {
    writeFile(L"C:\\plant\\Tube.qmlprt", R"({"type":"part"})");
    uiModelDoc_c* tubeDoc = am_GetApp()->openDocument(CString(L"C:\\plant\\Tube.qmlprt"));
    ASSERT_TRUE(tubeDoc);
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    sgArcHandle arc = sketch()->arcBegin();
    auto* tube = new moFabRouteTubeRef_c(route(), part(L"Tube"));
    tube->addTubeSegment(arc);
    route()->addTube(tube);
    moPipeSketchMap_c map(route());
    EXPECT_EQ(doc()->deleteOldElbowSegments(&map), 0);  // the arc is no elbow yet
    map.registerElbow(&arc);
    EXPECT_EQ(doc()->deleteOldElbowSegments(&map), 1);
    EXPECT_TRUE(route()->getTubes().empty());
    EXPECT_EQ(routeAssembly()->findComponentByName(L"Tube"), nullptr);
    EXPECT_EQ(tubeDoc->getSaveOption(), uiBaseDoc_c::kSaveOptionDrop);
}

// A tube over arcs of a piping segment whose arcs are neither elbows nor
// formed bends: each arc is recorded once in the segment's property to be
// given elbows and the tube stays; with formed bends, or a bend setting
// that means its arcs as bends, nothing is recorded;
// once an arc is an elbow the tube goes.
TEST_F(faultsTest, ArcsOfATubeThatAreNoElbowsYetAreRecordedForElbows) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    std::vector<sgArcHandle> arcs;
    for (sgArcHandle a = sketch()->arcBegin(); a != sketch()->arcEnd(); sketch()->nextHandle(a)) arcs.push_back(a);
    ASSERT_EQ(arcs.size(), 2u);
    auto* fab = new moFabRouteProperty_c();
    fab->setBendKind(1);  // formed bends
    route()->getPropertySketchMap()->setProperty(arcs[0], fab);
    auto* tube = new moFabRouteTubeRef_c(route(), part(L"Tube"));
    for (const sgArcHandle& a : arcs) tube->addTubeSegment(a);
    route()->addTube(tube);
    moPipeSketchMap_c map(route());
    EXPECT_EQ(doc()->deleteOldElbowSegments(&map), 0);
    EXPECT_TRUE(fab->getArcToElbows().empty());
    fab->setBendKind(0);
    fab->setBendSetting(0.5);  // its arcs meant as bends all the same
    EXPECT_EQ(doc()->deleteOldElbowSegments(&map), 0);
    EXPECT_TRUE(fab->getArcToElbows().empty());
    fab->setBendSetting(0.0);
    for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(doc()->deleteOldElbowSegments(&map), 0);
    ASSERT_EQ(fab->getArcToElbows().size(), 2u);
    EXPECT_EQ(fab->getArcToElbows()[0].arc.getIndex(), arcs[0].getIndex());
    EXPECT_EQ(fab->getArcToElbows()[1].arc.getIndex(), arcs[1].getIndex());
    EXPECT_EQ(route()->getTubes().size(), 1u);
    map.registerElbow(&arcs[1]);
    EXPECT_EQ(doc()->deleteOldElbowSegments(&map), 1);
    EXPECT_TRUE(route()->getTubes().empty());
}

// Which fittings a rebuild updates in each update mode: all (0), only in-line
// ones while one is dropped (1), neither in-line ones nor those of the second
// kind while a custom pipe configuration is applied (2), none (3).
TEST_F(faultsTest, TheUpdateModeFilterPicksFittingsByKind) {
    moFabRouteFittingRef_c plain(route(), nullptr);
    moFabRouteInLineFittingRef_c inLine(route(), nullptr);
    // The host's second kind of fitting record.
    struct secondKind_s : moFabRouteFittingRef_c {
        using moFabRouteFittingRef_c::moFabRouteFittingRef_c;
        int isSecondKind() const override { return 1; }
    } second(route(), nullptr);
    struct case_s {
        int mode, plain, inLine, second;
    };
    for (const case_s& k :
         {case_s{0, 1, 1, 1}, case_s{1, 0, 1, 0}, case_s{2, 1, 0, 0}, case_s{3, 0, 0, 0}, case_s{7, 1, 1, 1}}) {
        doc()->setUpdateModeOfRebuild(k.mode);
        EXPECT_EQ(doc()->iFilterFittingForUpdate(&plain), k.plain) << k.mode;
        EXPECT_EQ(doc()->iFilterFittingForUpdate(&inLine), k.inLine) << k.mode;
        EXPECT_EQ(doc()->iFilterFittingForUpdate(&second), k.second) << k.mode;
    }
    EXPECT_EQ(doc()->iFilterFittingForUpdate(nullptr), 0);
    doc()->setUpdateModeOfRebuild(0);
}

// A tube part that goes leaves the caller's list of documents to save, and
// its open document is not saved (save option 2); a document of a part that
// stays is left as it was.
TEST_F(faultsTest, DeletedTubePartsLeaveTheDocumentListUnsaved) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    sgLineHandle line = sketch()->lineBegin();
    moComponent_c* gone = part(L"Gone");
    moComponent_c* kept = part(L"Kept");
    auto* tube = new moFabRouteTubeRef_c(route(), gone);
    tube->addTubeSegment(line);
    route()->addTube(tube);
    uiAssemblyDoc_c goneDoc, keptDoc;
    goneDoc.SetPathName(gone->file());
    keptDoc.SetPathName(kept->file());
    suObList docs;
    docs.AddTail(&keptDoc);
    docs.AddTail(&goneDoc);
    suObList list;
    list.AddTail(tube);
    EXPECT_EQ(doc()->deleteTubes2(&list, nullptr, &docs), 1);
    EXPECT_EQ(routeAssembly()->findComponentByName(L"Gone"), nullptr);
    ASSERT_EQ(docs.GetCount(), 1);
    EXPECT_EQ(docs.GetHead(), &keptDoc);
    EXPECT_EQ(goneDoc.getSaveOption(), 2);
    EXPECT_EQ(keptDoc.getSaveOption(), 0);
}

TEST_F(faultsTest, TraceSplitSegmentFollowsALineDrawnTowardsTheSplitPointAndStopsAtACycle) {
    int p0 = point(0, 0, 0), p1 = point(1, 0, 0), p2 = point(2, 0, 0);
    int a = line(p0, p1), b = line(p2, p1);  // b drawn towards the split point
    sgLineHandle la(sketch(), a);
    sgPointHandle split(sketch(), p1), target(sketch(), p2);
    std::unique_ptr<sgLineHandle> got(uiRouteFab_c::s_traceSplitSegment(&la, &split, &target));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getIndex(), b);
    // A closed loop of split points never reaches a point off it.
    int q = point(5, 5, 5);
    line(p2, p0);
    sgPointHandle away(sketch(), q);
    EXPECT_EQ(uiRouteFab_c::s_traceSplitSegment(&la, &split, &away), nullptr);
}

TEST_F(faultsTest, NumberedLocalPartNamesNeverTakeAnExistingName) {
    struct case_s {
        std::vector<std::wstring> existing;
        std::wstring made;
    } cases[] = {
        {{}, L"P-route1.qmlprt"},
        {{L"P-route1.qmlprt", L"P_3-route1.qmlprt"}, L"P_4-route1.qmlprt"},
        {{L"P-route1.qmlprt", L"P_x-route1.qmlprt"}, L"P_1-route1.qmlprt"},
        {{L"P-route1.qmlprt", L"P_1-route1.qmlprt", L"P_2-route1.qmlprt"}, L"P_3-route1.qmlprt"},
    };
    const CString lib = L"C:\\library\\piping\\pipes\\pipe ASME B36.10M.qmlprt";
    for (const case_s& c : cases) {
        std::wstring folder = L"C:\\plant\\case" + std::to_wstring(&c - cases);
        CreateDirectoryW(folder.c_str());
        for (const std::wstring& n : c.existing) writeFile(folder + L"\\" + n, "keep");
        CString out;
        EXPECT_EQ(doc()->iSpawnLocalPipeFile(lib, CString(folder + L"\\"), L"NPS 2 Sch 40", L"P", &out, 0), 1);
        EXPECT_EQ(out, CString(folder + L"\\" + c.made));
        for (const std::wstring& n : c.existing) EXPECT_EQ(fileBytes(folder + L"\\" + n), "keep");
    }
}

TEST_F(faultsTest, AFailedLocalPartLeavesNoCopyAndNoPath) {
    writeFile(L"C:\\library\\broken.qmlprt", "not a part");
    CString out = L"unchanged";
    EXPECT_EQ(doc()->iSpawnLocalPipeFile(L"C:\\library\\broken.qmlprt", L"C:\\plant", L"Any", L"P", &out, 0), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(findFiles(L"C:\\plant", L"*_tmp*").empty());
    EXPECT_TRUE(findFiles(L"C:\\plant", L"P-*").empty());
}

TEST_F(faultsTest, LibraryRelativePathsNeedASeparatorAfterTheFolder) {
    struct case_s {
        const wchar_t* lib;
        const wchar_t* path;
        int relative;
        const wchar_t* after;
    } cases[] = {
        {L"C:\\lib", L"C:\\lib\\pipes\\a.qmlprt", 1, L"pipes\\a.qmlprt"},
        {L"C:\\lib\\", L"C:\\lib\\pipes\\a.qmlprt", 1, L"pipes\\a.qmlprt"},
        {L"C:\\lib", L"C:\\library\\a.qmlprt", 0, L"C:\\library\\a.qmlprt"},
        {L"C:\\lib", L"pipes\\a.qmlprt", 1, L"pipes\\a.qmlprt"},
        {L"C:\\LIB", L"c:\\lib\\a.qmlprt", 1, L"a.qmlprt"},
    };
    for (const case_s& c : cases) {
        CString p = c.path;
        EXPECT_EQ(routeFileDialogInfo_s::convertToLibraryRelative(c.lib, &p), c.relative) << toUtf8(c.path);
        EXPECT_EQ(p, CString(c.after));
    }
}

TEST_F(faultsTest, ValuePairFormatTakesResourceTextsLiterally) {
    // A translated text may hold "%" of its own.
    setStringText(23391, L"Length (%s)");
    setStringText(58878, L"100%");
    CString f = formatValuePair();
    setStringText(23391, CString());
    setStringText(58878, CString());
    // Exactly two conversions, whatever the texts hold.
    CString s;
    s.Format(f.GetString(), 1.5, 2.25);
    EXPECT_NE(s.Find(L"1.50"), -1);
    EXPECT_NE(s.Find(L"2.25"), -1);
    EXPECT_NE(s.Find(L"Length (%s)"), -1);
    EXPECT_NE(s.Find(L"100%"), -1);
    int conversions = 0;
    for (int i = 0; i + 1 < f.GetLength(); ++i)
        if (f.GetAt(i) == L'%') {
            if (f.GetAt(i + 1) != L'%') ++conversions;
            ++i;
        }
    EXPECT_EQ(conversions, 2);
}

TEST_F(faultsTest, BendConfigurationKeepsTheIdentifiersCaseAfterAScheduleCandidate) {
    using cfg = uiFabRoutePropertyHelper_c::bendConfig_s;
    CString chosen;
    // The first is a schedule candidate; the second holds the identifier as written.
    EXPECT_EQ(uiFabRoutePropertyHelper_c::chooseBendConfiguration(
                  {cfg{L"Schedule", L"Schedule 40"}, cfg{L"Long", L"SCH40-LR"}}, L"SCH40", L"", 0, &chosen),
              1);
    EXPECT_EQ(chosen, CString(L"Long"));
    // Only candidates: the one named as the identifier in lower case.
    chosen = L"";
    EXPECT_EQ(uiFabRoutePropertyHelper_c::chooseBendConfiguration(
                  {cfg{L"other", L"Schedule 40"}, cfg{L"sch 40", L"sch 40 bends"}}, L"Sch 40", L"", 0, &chosen),
              1);
    EXPECT_EQ(chosen, CString(L"sch 40"));
    EXPECT_EQ(
        uiFabRoutePropertyHelper_c::chooseBendConfiguration({cfg{L"a", L"Schedule 80"}}, L"sch40", L"", 0, &chosen), 0);
}

TEST_F(faultsTest, CoveringsAndTubesGetLocalPartsOfTheirOwn) {
    moComponent_c* covering = doc()->getNewCoveringComp();
    ASSERT_NE(covering, nullptr);
    CString kind;
    EXPECT_TRUE(covering->getModel(0)->getCustomProperty(ut_LoadString(12739), &kind));
    EXPECT_EQ(kind, ut_LoadString(19454));
    EXPECT_TRUE(fileBytes(covering->file().str()).find("\"type\": \"part\"") != std::string::npos);
    // A tube part chosen by its identifier, or by the diameter without one.
    writeFile(L"C:\\library\\tube.qmlprt",
              R"({"type":"part","configurations":[)"
              R"({"name":"T10","customProperties":{"Tube Identifier":"T10","Outside Diameter":"0.01"}},)"
              R"({"name":"T12","customProperties":{"Tube Identifier":"T12","Outside Diameter":"0.012"}}]})");
    CString path, config;
    EXPECT_EQ(doc()->getLocalTubeFile(L"C:\\library\\tube.qmlprt", L"C:\\plant", L"", L"", &path, &config, nullptr,
                                      0.012, 1, 0),
              1);
    EXPECT_EQ(config, CString(L"T12"));
    EXPECT_EQ(path, CString(L"C:\\plant\\T12-route1.qmlprt"));
    EXPECT_EQ(fileBytes(path.str()).find("T10"), std::string::npos);
}

// A covering part whose file was not found when the document was opened
// (made in an earlier session's temporary folder): made again, it resolves
// that component; no second covering component joins the route.
TEST_F(faultsTest, AnUnreadCoveringPartIsMadeAgainInPlace) {
    moComponent_c* covering = doc()->getNewCoveringComp();
    ASSERT_NE(covering, nullptr);
    const CString name = covering->name(), file = covering->file();
    covering->setModel(nullptr);
    ASSERT_TRUE(DeleteFileW(file.GetString()));
    const size_t before = routeAssembly()->getComponents().size();
    moComponent_c* again = doc()->getNewCoveringComp();
    ASSERT_EQ(again, covering);
    EXPECT_EQ(routeAssembly()->getComponents().size(), before);
    EXPECT_EQ(again->name(), name);
    EXPECT_EQ(again->file(), file);
    ASSERT_NE(again->getModel(0), nullptr);
    CString kind;
    EXPECT_TRUE(again->getModel(0)->getCustomProperty(ut_LoadString(12739), &kind));
    EXPECT_EQ(logCount("component resolved " + toUtf8(name.str())), 1);
}

// The route's covering part is known after a reopen by the mark its file
// carries: read again from its file, it is the part the next covering takes,
// and no second covering part joins the route.
TEST_F(faultsTest, AReopenedRoutesCoveringPartIsFoundByTheMarkInItsFile) {
    moComponent_c* covering = doc()->getNewCoveringComp();
    ASSERT_NE(covering, nullptr);
    docData_s d;
    std::string why;
    ASSERT_TRUE(loadDocumentFile(covering->file().str(), &d, &why)) << why;
    covering->setModel(d.model);
    const size_t before = routeAssembly()->getComponents().size();
    const int added = logCount("component added");
    EXPECT_EQ(doc()->getNewCoveringComp(), covering);
    EXPECT_EQ(routeAssembly()->getComponents().size(), before);
    EXPECT_EQ(logCount("component added"), added);
}

// A pipe whose library part is missing: message 13769 names the full path,
// once for the line, and the line gets no pipe.
TEST_F(faultsTest, AMissingPipePartIsNamedWithItsFullPath) {
    route()->getPropertySketchMap()->getDefaultProperty()->setPartFileName(L"piping\\pipes\\no such pipe.qmlprt");
    polyline({{0, 0, 0}, {1, 0, 0}});
    rebuild();
    EXPECT_TRUE(route()->getPipes().empty());
    EXPECT_EQ(logCount("message box 13769 style 0x30 answered 1: " +
                       toUtf8(ut_FormatString1(13769, L"C:\\library\\piping\\pipes\\no such pipe.qmlprt").str())),
              1);
    EXPECT_EQ(logCount("message box 0 "), 0);
}

// The document's own model offered as a part of its route: refused with
// message 10027, nothing added.
TEST_F(faultsTest, TheParentModelIsNotInsertedIntoItsOwnRoute) {
    const size_t before = routeAssembly()->getComponents().size();
    EXPECT_EQ(doc()->addPartFileAsComponent(top()->GetPathName(), 0, CString(), 0, 0), nullptr);
    EXPECT_EQ(logCount("message box 10027 style 0x30"), 1);
    EXPECT_EQ(routeAssembly()->getComponents().size(), before);
}

// A part inserted for the route marks the top's active configuration to be
// built; a deletion later in the same rebuild takes in the deleted parts
// without clearing that mark. Only the top configured (a rebuild-now
// deletion) builds it.
TEST_F(faultsTest, AnInsertedPartStaysToBeBuiltThroughALaterDeletion) {
    moConfigurationMgr_c* configs = top()->getModel()->configurationMgr();
    if (configs->count() == 0) configs->addConfiguration(L"Default");
    configs->setBuildState(configs->getActiveIndex(), 0);
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    ASSERT_NE(doc()->addPartFileAsComponent(elbow, 0, CString(), 1, 0), nullptr);
    ASSERT_EQ(configs->getConfiguration(configs->getActiveIndex())->buildState, 1);
    for (int rebuildNow : {0, 1}) {
        SCOPED_TRACE(rebuildNow);
        suObList list;
        list.AddTail(fitting(part(rebuildNow ? L"Second" : L"First")));
        int pending = 1, changed = 0;
        const int regenerated = route()->regenerations();
        ASSERT_EQ(doc()->deleteFittings(&list, &pending, &changed, rebuildNow), 1);
        EXPECT_EQ(configs->getConfiguration(configs->getActiveIndex())->buildState, rebuildNow ? 0 : 1);
        // Rebuilt now, the route feature is regenerated with the top.
        EXPECT_EQ(route()->regenerations(), regenerated + rebuildNow);
    }
}

// A part inserted with a refresh asked for, outside a rebuild, has the top
// configured by the next rebuild even when that rebuild changes nothing.
TEST_F(faultsTest, ARefreshAskedForByAnInsertionIsDoneByTheNextRebuild) {
    moConfigurationMgr_c* configs = top()->getModel()->configurationMgr();
    if (configs->count() == 0) configs->addConfiguration(L"Default");
    polyline({{0, 0, 0}, {1, 0, 0}});
    rebuild();
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    ASSERT_NE(doc()->addPartFileAsComponent(elbow, 0, CString(), 1, 0), nullptr);
    ASSERT_EQ(configs->getConfiguration(configs->getActiveIndex())->buildState, 1);
    const int configured = logCount("document configured");
    rebuild();
    EXPECT_EQ(logCount("document configured"), configured + 1);
    EXPECT_EQ(configs->getConfiguration(configs->getActiveIndex())->buildState, 0);
}

// Parts deleted leave every configuration of the route assembly, not only
// its active one. Deleted in bulk (a list of stale parts), the route
// assembly's active configuration takes them in once, when the deletion
// ends; one part deleted alone is taken in at once.
TEST_F(faultsTest, DeletedPartsLeaveEveryConfigurationTakenInOncePerDeletion) {
    moConfigurationMgr_c* topConfigs = top()->getModel()->configurationMgr();
    if (topConfigs->count() == 0) topConfigs->addConfiguration(L"Default");
    moConfigurationMgr_c* routeConfigs = routeAssembly()->configurationMgr();
    for (const wchar_t* config : {L"Default", L"Painted"}) routeConfigs->addConfiguration(config);
    const std::vector<std::wstring> names = {L"A", L"B", L"C", L"Alone"};
    std::vector<moFabRouteFittingRef_c*> refs;
    for (const std::wstring& n : names) {
        refs.push_back(fitting(part(n)));
        for (int i = 0; i < 2; ++i) routeConfigs->setSuppressionState(i, CString(n), 0);
    }
    int updates = routeConfigs->activeConfigurationUpdates();
    suObList list;
    for (size_t i = 0; i < 3; ++i) list.AddTail(refs[i]);
    int pending = 1, changed = 0;
    ASSERT_EQ(doc()->deleteFittings(&list, &pending, &changed, 0), 1);
    EXPECT_EQ(routeConfigs->activeConfigurationUpdates(), updates + 1);
    updates = routeConfigs->activeConfigurationUpdates();
    ASSERT_EQ(doc()->delFitting(refs[3]), 1);
    EXPECT_EQ(routeConfigs->activeConfigurationUpdates(), updates + 1);
    for (int i = 0; i < 2; ++i)
        for (const std::wstring& n : names) EXPECT_EQ(routeConfigs->isSuppressed(i, CString(n)), 0) << i;
}
