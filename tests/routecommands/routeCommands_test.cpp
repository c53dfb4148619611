// The piping, tubing, electrical and flattened-route handlers of the
// command map, driven by command ids as the add-in posts them.
#include "app/appRouteDocCreator.h"
#include "app/messageBox.h"
#include "commandmap/commandMapFixture.h"
#include "fabrication/uoSelRoutingSpool.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moPlaneRef.h"
#include "model/moRoutePoint.h"
#include "model/moRoutingSpoolFolder.h"
#include "pagedata/pipeSlopeClosure.h"
#include "pagedata/routePageIds.h"
#include "pagedata/uiSelRouteClosure.h"
#include "routedoc/uiRouteFab.h"
#include "routing/filteredGuideline.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moJunction.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiDvePage.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <cwchar>
#include <memory>
#include <string>

// The fixture's long-running command is defined once for the whole program.
IMPLEMENT_DYNAMIC(longRunningCmd_c, uiCommand_c)

namespace {

class routeCommands : public commandMapFixture {
protected:
    // The route of the plant is edited in place with its sketch in
    // progress; answers one line of the route sketch.
    sgLineHandle editRoute(uiAssemblyDoc_c* doc, const std::string& name) {
        editInPlace(doc, name);
        moFabricatedRoute_c* r = route(doc, name);
        sgSketch* sk = r->getRouteSketch();
        doc->setSketchInProgress(new uoSketch(doc, nullptr, sk));
        int a = sk->addNewPoint(mgPoint_c(0, 0, 0)), b = sk->addNewPoint(mgPoint_c(1, 0, 0));
        if (!r->getPropertySketchMap()) r->setPropertySketchMap(new moPropertySketchMap_c(r));
        return sgLineHandle(sk, sk->addLine(a, b));
    }
    // A route property with coverings on the line, selected.
    moBaseRouteProperty_c* coveredSegment(uiAssemblyDoc_c* doc, const std::string& name, int plain, int fixed) {
        sgLineHandle line = editRoute(doc, name);
        auto* prop = new moBaseRouteProperty_c();
        prop->setRouteSegmentId(7);
        moCoveringData_s c;
        c.count = 1;
        for (int i = 0; i < plain; ++i) prop->addCovering(c);
        c.fixedLength = 1;
        for (int i = 0; i < fixed; ++i) prop->addCovering(c);
        route(doc, name)->getPropertySketchMap()->setProperty(line, prop);
        doc->getSelectionMan()->submit(new uoSelSketchSegment_c(line), 1, 0);
        activateRouteDocument(doc, name);
        return prop;
    }
    // The route gets its route document, active in the plant's controller.
    static void activateRouteDocument(uiAssemblyDoc_c* doc, const std::string& name) {
        uiBaseDoc_c* made = CAmApp::routeDocCreator->newUiRouteFab_c(route(doc, name), doc);
        ASSERT_NE(made, nullptr);
        doc->getActiveRouteApp()->setActiveRoute(static_cast<uiAssemblyDoc_c*>(made), 1);
    }
};

// The covering page by route kind: ducting and user-defined kind 1000 get
// the ducting page, ribbon cables none, everything else 15711.
TEST_F(routeCommands, CoveringPageByRouteKind) {
    struct case_s {
        int type;
        int subType;
        int userKind;
        int page;
    } cases[] = {
        {moRoutePiping, moRouteSubTypePlain, 0, 15711},          {moRouteElectrical, moRouteSubTypeDucting, 0, 28541},
        {moRouteElectrical, moRouteSubTypeRibbonNoExtend, 0, 0}, {moRouteElectrical, moRouteSubTypePlain, 0, 15711},
        {moRouteUserDefined, moRouteSubTypePlain, 1000, 28541},  {moRouteUserDefined, moRouteSubTypePlain, 3, 15711},
    };
    uiAssemblyDoc_c* doc = openPlant({{"R", moRoutePiping}});
    editRoute(doc, "R");
    for (const auto& c : cases) {
        moFabricatedRoute_c* r = route(doc, "R");
        r->setRouteType(c.type);
        r->setRouteSubType(c.subType);
        r->setUserRouteKind(c.userKind);
        answerPage(c.page ? c.page : 15711, pageAnswer_s::ok);
        log().clear();
        post(20759);
        for (int page : {15711, 28541})
            EXPECT_EQ(logCount("page opened " + std::to_string(page)), page == c.page ? 1 : 0)
                << c.type << " " << c.subType << "\n"
                << log().text();
        pageRegistry_c::get().clearAnswers();
    }
    // Fixed-length coverings have their own page whatever the route.
    log().clear();
    post(52570);
    EXPECT_EQ(logCount("page opened 27045"), 1) << log().text();
}

// Another kind of covering on the segment is asked about first: No keeps
// them and opens nothing; Yes removes both kinds and repaints the segment.
TEST_F(routeCommands, CoveringsOfTheOtherKindAreAskedAbout) {
    struct case_s {
        unsigned id;
        int plain, fixed;
        const char* question;  // null: none asked
        int answer;
        const char* page;
    } cases[] = {
        {20759, 1, 0, nullptr, 0, "page opened 15711"},
        {20759, 0, 1, "message box 32232 style 0x04", IDNO, nullptr},
        {20759, 1, 1, "message box 32232 style 0x04", IDYES, "page opened 15711"},
        {52570, 1, 0, "message box 32231 style 0x04", IDNO, nullptr},
        {52570, 0, 1, nullptr, 0, "page opened 27045"},
    };
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    moBaseRouteProperty_c* prop = coveredSegment(doc, "P", 0, 0);
    for (const auto& c : cases) {
        prop->clearCoverings();
        moCoveringData_s cover;
        cover.count = 1;
        for (int i = 0; i < c.plain; ++i) prop->addCovering(cover);
        cover.fixedLength = 1;
        for (int i = 0; i < c.fixed; ++i) prop->addCovering(cover);
        if (c.question) messageBoxResponder_c::get().queueAnswer(c.answer);
        answerPage(15711, pageAnswer_s::ok);
        answerPage(27045, pageAnswer_s::ok);
        log().clear();
        post(c.id);
        EXPECT_EQ(logCount("message box 3223"), c.question ? 1 : 0) << log().text();
        if (c.question) { EXPECT_EQ(logCount(c.question), 1) << log().text(); }
        EXPECT_EQ(logCount("page opened"), c.page ? 1 : 0) << log().text();
        const bool removed = c.question && c.answer == IDYES;
        EXPECT_EQ(prop->getCoverings().empty() && prop->getFixedLengthCoverings().empty(), removed);
        EXPECT_EQ(logCount("segment coloured"), removed ? 1 : 0) << log().text();
        pageRegistry_c::get().clearAnswers();
    }
}

// A configuration flagged 0x20000 takes no coverings.
TEST_F(routeCommands, CoveringsRefusedInAFlaggedConfiguration) {
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    moConfigurationMgr_c* mgr = doc->getModel()->configurationMgr();
    ASSERT_NE(mgr, nullptr);
    mgr->addConfiguration(CString(L"Site"));
    mgr->setConfigFlags(mgr->getActiveName(), moConfigurationMgr_c::kFlagFlattenedRoute);
    log().clear();
    post(20759);
    EXPECT_EQ(logCount("message box 58852 style 0x30"), 1) << log().text();
    EXPECT_EQ(logCount("page opened"), 0);
}

// Without a picked point both fitting commands ask the host for one and
// have 20761 issued again, never 30524.
TEST_F(routeCommands, FittingCommandsAskForAPointAndReissue20761) {
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    editRoute(doc, "P");
    for (unsigned id : {20761u, 30524u}) {
        log().clear();
        post(id);
        EXPECT_EQ(logCount("post-selection requested 20761 1"), 1) << id << "\n" << log().text();
        EXPECT_EQ(logCount("post-selection requested 30524"), 0);
    }
}

// Questions before components are resolved: No / Cancel stops (or, after a
// diameter change, leaves them), Yes / OK resolves them.
TEST_F(routeCommands, ResolutionQuestions) {
    struct case_s {
        unsigned id;
        const char* question;
        int answer;
        bool resolved;
    } cases[] = {
        {20757, "message box 23975 style 0x04", IDNO, false},     {20757, "message box 23975 style 0x04", IDYES, true},
        {58284, "message box 58507 style 0x01", IDCANCEL, false}, {58284, "message box 58507 style 0x01", IDOK, true},
        {23026, "message box 58538 style 0x04", IDNO, false},     {23026, "message box 58538 style 0x04", IDYES, true},
    };
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    editInPlace(doc, "P");
    moRouteAssembly_c* ra = routeAssembly(doc, "P");
    auto* part = new moComponent_c(CString(L"valve"), CString(L"C:\\plant\\valve.qmlprt"));
    auto* valve = new moModel_c();
    part->setModel(valve);
    ra->addComponent(part);
    for (const auto& c : cases) {
        valve->setUnresolvedComponent(1);
        messageBoxResponder_c::get().queueAnswer(c.answer);
        log().clear();
        post(c.id);
        EXPECT_EQ(logCount(c.question), 1) << c.id << "\n" << log().text();
        EXPECT_EQ(logCount("components resolved 1"), c.resolved ? 1 : 0) << c.id << "\n" << log().text();
        EXPECT_EQ(valve->isUnresolvedComponent(), c.resolved ? 0 : 1);
        editInPlace(doc, "P");
        messageBoxResponder_c::get().clear();
    }
}

// A route whose sketch is edited in another open assembly is refused.
TEST_F(routeCommands, RouteOpenInAnotherDocumentIsRefused) {
    struct case_s {
        unsigned id;
        int type;
        const char* message;
    } cases[] = {
        {59314, moRouteElectrical, "message box 10146 style 0x10"},
        {20669, moRouteElectrical, "message box 25279 style 0x30"},
        {58284, moRoutePiping, "message box 58511 style 0x30"},
    };
    uiAssemblyDoc_c* doc = openPlant({{"H", moRouteElectrical}, {"P", moRoutePiping}});
    writeAssembly(L"C:\\other\\other.qmlasm", {});
    uiModelDoc_c* other = am_GetApp()->openDocument(CString(L"C:\\other\\other.qmlasm"));
    ASSERT_NE(other, nullptr);
    for (const auto& c : cases) {
        const std::string name = c.type == moRoutePiping ? "P" : "H";
        other->setSketchInProgress(new uoSketch(other, nullptr, route(doc, name)->getRouteSketch()));
        am_GetApp()->activateDocument(doc);
        editInPlace(doc, name);
        log().clear();
        post(c.id);
        EXPECT_EQ(logCount(c.message), 1) << c.id << "\n" << log().text();
        EXPECT_EQ(logCount("page opened"), 0) << log().text();
        EXPECT_EQ(logCount("command started"), 0) << log().text();
        other->setSketchInProgress(nullptr);
    }
}

// Taking a wire out of a discrete bundle with nothing to take out changes
// nothing and pushes no undo step.
TEST_F(routeCommands, NoWireTakenOutNoUndoStep) {
    uiAssemblyDoc_c* doc = openPlant({{"H", moRouteElectrical}});
    log().clear();
    post(48541);  // nothing selected, no route edited
    sgLineHandle line = editRoute(doc, "H");
    doc->getSelectionMan()->submit(new uoSelSketchSegment_c(line), 1, 0);
    post(48541);  // a line in no bundle
    EXPECT_EQ(logCount("undo pushed"), 0) << log().text();
    EXPECT_EQ(logCount("wire removed"), 0);
}

// The edit-connectors command ends quietly without a route document, and
// says so when the route has no component reference data.
TEST_F(routeCommands, EditConnectorsNeedsRouteAndData) {
    uiAssemblyDoc_c* doc = openPlant({{"H", moRouteElectrical}});
    editRoute(doc, "H");
    log().clear();
    post(28821);
    EXPECT_EQ(logCount("page opened"), 0) << log().text();
    EXPECT_EQ(logCount("message box"), 0) << log().text();
}

// The electrical commands that hand over to a page or a host command: the
// attributes of a picked route segment go to host command 17803, without a
// pick the select-route page offers the cable routes; editing wires opens
// the wire page of the edited route; inserting a connector hands over to
// host command 24720. Without a route sketch in edit, the last two do
// nothing.
TEST_F(routeCommands, ElectricalCommandsHandOverToTheirPageOrHostCommand) {
    uiAssemblyDoc_c* doc = openPlant({{"H", moRouteElectrical}});
    log().clear();
    answerPage(kPageSelectRoute, pageAnswer_s::stay);
    post(55477);
    uiDvePage_c* page = pageUp(doc);
    ASSERT_NE(page, nullptr) << log().text();
    ASSERT_EQ(page->getTemplateId(), kPageSelectRoute);
    auto* offered = static_cast<uiSelRouteClosure_c*>(page->getClosure());
    EXPECT_EQ(offered->m_selFlag10, 1);
    EXPECT_EQ(offered->m_routeType, moRouteElectrical);
    page->close(PAGE_IDCANCEL);
    log().clear();
    post(20574);
    post(54769);
    EXPECT_EQ(logCount("page opened 14539"), 0) << log().text();
    EXPECT_EQ(logCount("command posted 24720"), 0);

    sgLineHandle line = editRoute(doc, "H");
    activateRouteDocument(doc, "H");
    doc->getSelectionMan()->submit(new uoSelSketchSegment_c(line), 1, 0);
    log().clear();
    post(55477);
    EXPECT_TRUE(logged("command posted 17803")) << log().text();
    EXPECT_EQ(logCount("page opened"), 0);
    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    // A route point or a segment of the flattened route is a cable pick too;
    // a component's connection point is not.
    moRoutePoint_c rp(CString(L"RoutePoint1"), mgPoint_c(0, 0, 0));
    moConnectionPoint_c cp;
    std::unique_ptr<sgEntHandle> flat(line.clone());
    const struct {
        const char* what;
        int selType;
        CObject* object;
        bool hostCommand;
    } picks[] = {
        {"route point", uoSelType_routePoint, &rp, true},
        {"segment of the flattened route", uoSelType_extSketchSegment, flat.get(), true},
        {"connection point", uoSelType_connectionPoint, &cp, false},
    };
    for (const auto& p : picks) {
        SCOPED_TRACE(p.what);
        doc->getSelectionMan()->submit(new uoSelectedObj_c(p.selType, p.object, doc->activeBrepView()), 1, 0);
        log().clear();
        answerPage(kPageSelectRoute, pageAnswer_s::cancel);
        post(55477);
        EXPECT_EQ(logged("command posted 17803"), p.hostCommand) << log().text();
        doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    }
    log().clear();
    post(20574);
    EXPECT_EQ(logCount("page opened 14539"), 1) << log().text();
    log().clear();
    post(54769);
    EXPECT_TRUE(logged("command posted 24720")) << log().text();
}

// Editing a slope opens the slope page in its edit mode, only with a route
// sketch in edit; the elbow angles page opens with its own closure.
TEST_F(routeCommands, SlopeEditAndElbowAnglePages) {
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    log().clear();
    post(49041);
    EXPECT_EQ(logCount("page opened"), 0) << log().text();
    editRoute(doc, "P");
    answerPage(21696, pageAnswer_s::stay);
    post(49041);
    uiDvePage_c* page = pageUp(doc);
    ASSERT_NE(page, nullptr) << log().text();
    ASSERT_EQ(page->getTemplateId(), 21696);
    EXPECT_EQ(static_cast<pipeSlopeClosure_c*>(page->getClosure())->m_mode, 1);
    page->close(PAGE_IDCANCEL);
    log().clear();
    post(44091);
    EXPECT_EQ(logCount("page opened 55009 qmlroutingdve with closure"), 1) << log().text();
}

// Closing the filtered-guidelines dialog goes through the active route
// document; without one the dialog stays.
TEST_F(routeCommands, CloseFilteredGuidelinesDialog) {
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    suObList list;
    filteredGuideline g;
    g.fromComponent = L"FL1";
    list.AddTail(&g);
    uiRouteFab_c launcher(static_cast<moFabricatedRoute_c*>(nullptr), nullptr);
    launcher.launchFilteredGuidelinesDlg(list);
    post(54879);
    EXPECT_NE(uiRouteFab_c::getFilteredGuidelinesDlg(), nullptr) << "no route document";
    editRoute(doc, "P");
    activateRouteDocument(doc, "P");
    post(54879);
    EXPECT_EQ(uiRouteFab_c::getFilteredGuidelinesDlg(), nullptr);
    list.RemoveAll();
}

// The library pages need routing loaded; the closure is the handler's.
TEST_F(routeCommands, LibraryAndStandardPages) {
    openPlant({{"H", moRouteElectrical}});
    struct case_s {
        unsigned id;
        const char* line;
    } cases[] = {
        {38471, "page opened 9646"},  {38472, "page opened 9646"},  {20846, "page opened 9687"},
        {20845, "page opened 9687"},  {18577, "page opened 14571"}, {18578, "page opened 8221"},
        {20765, "page opened 26755"}, {20763, "page opened 26755"},
    };
    for (const auto& c : cases) {
        log().clear();
        post(c.id);
        EXPECT_EQ(logCount(c.line), 1) << c.id << "\n" << log().text();
        EXPECT_EQ(logCount("not built yet"), 0) << log().text();
    }
}

}  // namespace

namespace {
class spliceDeletion : public routeCommands {
protected:
    // Harness H edited: points a, p, b on a line and the lines a-p and p-b,
    // a stub p-q off p; a junction at p.
    void SetUp() override {
        routeCommands::SetUp();
        doc = openPlant({{"H", moRouteElectrical}});
        editInPlace(doc, "H");
        r = route(doc, "H");
        sk = r->getRouteSketch();
        doc->setSketchInProgress(new uoSketch(doc, nullptr, sk));
        if (!r->getPropertySketchMap()) r->setPropertySketchMap(new moPropertySketchMap_c(r));
        a = sk->addNewPoint(mgPoint_c(0, 0, 0));
        p = sk->addNewPoint(mgPoint_c(1, 0, 0));
        b = sk->addNewPoint(mgPoint_c(2, 0, 0));
        q = sk->addNewPoint(mgPoint_c(1, 1, 0));
    }
    moJunction_c* junctionAt(int point) {
        sgPointHandle h(sk, point);
        moJunction_c* j = r->getPropertySketchMap()->insertPermanentJunction(&h);
        j->setSplicePoint(true);
        return j;
    }
    moComponent_c* spliceComponent(const wchar_t* name = L"Splice-1") {
        auto* c = new moComponent_c(CString(name), CString(L"C:\\plant\\splice.qmlprt"));
        // A splice part as the library has it: one connection point, its
        // kind in the part's component type property.
        auto* m = new moModel_c(moModel_c::kindPart);
        m->addConnectionPoint(new moConnectionPoint_c(CString(L"CPoint1"), mgPoint_c(), mgUnitVector_c(0, 0, 1), 0.0046,
                                                      moRouteElectrical));
        m->setCustomProperty(CString(L"ComponentType"), CString(L"Splice"));
        c->setModel(m);
        routeAssembly(doc, "H")->addComponent(c);
        return c;
    }
    uiAssemblyDoc_c* doc = nullptr;
    moFabricatedRoute_c* r = nullptr;
    sgSketch* sk = nullptr;
    int a = 0, p = 0, b = 0, q = 0;
};

// A selected splice component goes, with its route record; the stub line
// goes with it when it alone uses the point the splice sits on (the splice's
// record names that point, else its junction's point does).
TEST_F(spliceDeletion, SelectedSpliceComponentTakesItsLoneStub) {
    struct case_s {
        const wchar_t* name;
        bool through;    // the junction also joins two route lines
        int sitsOnStub;  // the splice's record: 1 at the stub's far end, 0 at the junction, -1 none
        bool stubGoes;
    } cases[] = {
        {L"Splice-1", false, -1, true},
        {L"Splice-2", true, 1, true},
        {L"Splice-3", true, 0, false},
    };
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        x += 10;
        const int jp = sk->addNewPoint(mgPoint_c(x, 0, 0)), end = sk->addNewPoint(mgPoint_c(x, 0.015, 0));
        if (c.through) {
            sk->addLine(sk->addNewPoint(mgPoint_c(x - 1, 0, 0)), jp);
            sk->addLine(jp, sk->addNewPoint(mgPoint_c(x + 1, 0, 0)));
        }
        sgLineHandle stub(sk, sk->addLine(jp, end));
        junctionAt(jp)->setSpliceComp(CString(c.name), stub.getIndex());
        moComponent_c* splice = spliceComponent(c.name);
        if (c.sitsOnStub >= 0) {
            auto* record = new moFabRouteInLineFittingRef_c(r, splice);
            record->setHandle(new sgPointHandle(sk, c.sitsOnStub ? end : jp));
            r->addFitting(record);
        }
        auto* item = new uoSelectedObj_c(uoSelType_component, splice);
        item->setComponents(splice);
        doc->getSelectionMan()->submit(item, 0, 0);
        log().clear();
        post(32190);
        EXPECT_TRUE(logged("component deleted " + std::string(c.name, c.name + wcslen(c.name)))) << log().text();
        EXPECT_EQ(r->getFittingOfReference(splice), nullptr);
        EXPECT_EQ(stub.isDeleted() != 0, c.stubGoes);
    }
    // A component that is no splice is left alone.
    auto* other = new moComponent_c(CString(L"Clip-1"), CString(L"C:\\plant\\clip.qmlprt"));
    other->setModel(new moModel_c());
    routeAssembly(doc, "H")->addComponent(other);
    auto* otherItem = new uoSelectedObj_c(uoSelType_component, other);
    otherItem->setComponents(other);
    doc->getSelectionMan()->submit(otherItem, 0, 0);
    log().clear();
    post(32190);
    EXPECT_EQ(logCount("component deleted"), 0) << log().text();
}

// A picked splice point: with a splice component the component goes and
// nothing is rebuilt; a splice without component loses its sphere, the two
// pieces merge back into one line and the map is updated.
TEST_F(spliceDeletion, PickedSplicePoint) {
    sgLineHandle left(sk, sk->addLine(a, p)), right(sk, sk->addLine(p, b));
    moJunction_c* j = junctionAt(p);
    j->setSpliceComp(CString(L"Splice-1"), -1);
    spliceComponent();
    doc->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sk, p)), 1, 0);
    const int updates = r->getPropertySketchMap()->updateCount();
    log().clear();
    post(32190);
    EXPECT_TRUE(logged("component deleted Splice-1")) << log().text();
    EXPECT_EQ(r->getPropertySketchMap()->updateCount(), updates);
    EXPECT_EQ(logCount("route update engine"), 0);

    // The merge took point p; a new split point c on the merged line.
    int c = sk->addNewPoint(mgPoint_c(3, 0, 0));
    sgLineHandle third(sk, sk->addLine(b, c));
    moJunction_c* without = junctionAt(b);
    without->setIsSpliceWithoutComp(1);
    doc->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sk, b)), 0, 0);
    activateRouteDocument(doc, "H");
    doc->activeBrepView();  // the plant is shown
    log().clear();
    post(32190);
    EXPECT_EQ(r->getPropertySketchMap()->updateCount(), updates + 1) << log().text();
    // The route is brought up to date and redrawn.
    EXPECT_EQ(logCount("route update engine"), 1) << log().text();
    EXPECT_EQ(logCount("view redrawn"), 1) << log().text();
    EXPECT_TRUE(sgPointHandle(sk, b).isDeleted() || third.isDeleted()) << log().text();
}

// A selected connection point stands for the end of its own route segment
// (the stub the route keeps for it) while the route sketch is edited: the
// splice there goes as if the point were picked. A point the route has not
// taken deletes nothing, even where it lies on a splice point of the
// route; so does one whose segment does not end there, and one outside the
// sketch edit.
TEST_F(spliceDeletion, SelectedConnectionPointStandsForItsSketchPoint) {
    sgLineHandle left(sk, sk->addLine(a, p)), right(sk, sk->addLine(p, b));
    junctionAt(p)->setSpliceComp(CString(L"Splice-1"), -1);
    spliceComponent();
    // A connector whose pin stub runs from q to the splice point p; a
    // second pin's stub ends at q only.
    auto* connector = new moComponent_c(CString(L"J1"), CString(L"C:\\plant\\connector.qmlprt"));
    connector->setModel(new moModel_c(moModel_c::kindPart));
    routeAssembly(doc, "H")->addComponent(connector);
    moConnectionPoint_c pin1(CString(L"Pin1"), mgPoint_c(1, 0, 0), mgUnitVector_c(0, -1, 0), 0.004, moRouteElectrical);
    moConnectionPoint_c pin2(CString(L"Pin2"), mgPoint_c(1, 0, 0), mgUnitVector_c(0, -1, 0), 0.004, moRouteElectrical);
    moConnectionPoint_c loose(CString(L"Pin3"), mgPoint_c(1, 0, 0), mgUnitVector_c(0, -1, 0), 0.004, moRouteElectrical);
    const int qEnd = sk->addNewPoint(mgPoint_c(1, 2, 0));
    sgLineHandle stub1(sk, sk->addLine(q, p)), stub2(sk, sk->addLine(qEnd, q));
    auto* fitting = new moFabRouteInLineFittingRef_c(r, connector);
    fitting->setHandle(new sgPointHandle(sk, q));
    fitting->attachStubLine(stub1, &pin1);
    fitting->attachStubLine(stub2, &pin2);
    r->addFitting(fitting);
    for (moConnectionPoint_c* cp : {&pin1, &pin2}) r->setConnectionPointConsumed(cp, 1);
    uiSelectionMan_c* sel = doc->getSelectionMan();
    auto pick = [&](moConnectionPoint_c* cp) {
        auto* item = new uoSelectedObj_c(uoSelType_connectionPoint, cp);
        item->setComponents(connector);
        sel->submit(item, 0, 0);
    };
    const struct {
        const char* what;
        moConnectionPoint_c* cp;
        bool inSketch;
    } refused[] = {
        {"a point the route has not taken, on the splice point", &loose, true},
        {"a point whose segment does not end there", &pin2, true},
        {"outside the sketch edit", &pin1, false},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        doc->setSketchInProgress(c.inSketch ? new uoSketch(doc, nullptr, sk) : nullptr);
        pick(c.cp);
        log().clear();
        post(32190);
        EXPECT_EQ(logCount("component deleted"), 0) << log().text();
        sel->clear(1, 1, 1, 0, 0, 1);
    }

    doc->setSketchInProgress(new uoSketch(doc, nullptr, sk));
    pick(&pin1);
    log().clear();
    post(32190);
    EXPECT_TRUE(logged("component deleted Splice-1")) << log().text();
    sel->clear(1, 1, 1, 0, 0, 1);
}
}  // namespace

namespace {
// Editing a spool: the picked spool folder stays selected once (a clone the
// selection already holds is freed, a dropped one selected again) and the
// spool page opens for it.
TEST_F(routeCommands, EditSpoolKeepsTheFolderSelectedOnce) {
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    editRoute(doc, "P");
    auto* folder = new moRoutingSpoolFolder_c(CString(L"Spool-1"));
    doc->getModel()->addFeatureFolder(folder);
    doc->getSelectionMan()->submit(new uoSelRoutingSpool_c(doc, folder), 1, 0);
    answerPage(kPageSpool, pageAnswer_s::ok);
    log().clear();
    post(59220);
    EXPECT_EQ(logCount("page opened 55007 qmlroutingdve with closure"), 1) << log().text();
    EXPECT_EQ(doc->getSelectionMan()->getSelectedObjects(uoSelRoutingSpool_c::kSelType).size(), 1u);
    // The derive command edits a selected spool too.
    answerPage(kPageSpool, pageAnswer_s::ok);
    log().clear();
    post(59151);
    EXPECT_EQ(logCount("page opened 55007 qmlroutingdve with closure"), 1) << log().text();
    EXPECT_EQ(doc->getSelectionMan()->getSelectedObjects(uoSelRoutingSpool_c::kSelType).size(), 1u);
}
// The spool page edits the one selected spool folder, and derives a spool
// when none or several are selected; the selected parts stay selected for
// the page to take.
TEST_F(routeCommands, SpoolPageEditsTheOneSelectedFolder) {
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    editRoute(doc, "P");
    uiRouteFab_c routeDoc(route(doc, "P"), doc);
    moComponent_c* part = component(doc, "P");
    ASSERT_TRUE(part && part->getModel(0));
    const struct {
        int folders;
        bool closure;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folders);
        uiSelectionMan_c* sel = doc->getSelectionMan();
        sel->clear(1, 1, 1, 0, 0, 1);
        auto* item = new uoSelectedObj_c(uoSelType_component, part);
        item->setComponents(part);
        sel->submit(item, 1, 0);
        for (int i = 0; i < c.folders; ++i) {
            auto* folder = new moRoutingSpoolFolder_c(CString(L"Spool-" + std::to_wstring(c.folders * 10 + i)));
            doc->getModel()->addFeatureFolder(folder);
            sel->submit(new uoSelRoutingSpool_c(doc, folder), 1, 0);
        }
        answerPage(kPageSpool, pageAnswer_s::ok);
        log().clear();
        routeDoc.editOrDeriveSpool();
        EXPECT_EQ(logCount("page opened 55007 qmlroutingdve"), 1) << log().text();
        EXPECT_EQ(logCount("page opened 55007 qmlroutingdve with closure"), c.closure ? 1 : 0);
        // A part picked beside the one folder the page edits leaves the
        // selection; deriving a spool keeps it.
        EXPECT_EQ(sel->countOfType(uoSelType_component), c.closure ? 0 : 1);
        EXPECT_EQ(sel->countOfType(uoSelRoutingSpool_c::kSelType), c.folders);
    }
}
// Removing slopes: lines whose slopes share a fixed point go in one
// command; otherwise one command per selected segment.
TEST_F(routeCommands, SlopeRemovalByFixedPoint) {
    struct case_s {
        int fixedOfSecond;  // fixed point of the second line's slope: 0 the shared one, 1 its own
        int commands;
    } cases[] = {{0, 1}, {1, 2}};
    uiAssemblyDoc_c* doc = openPlant({{"P", moRoutePiping}});
    for (const auto& c : cases) {
        sgLineHandle first = editRoute(doc, "P");
        moFabricatedRoute_c* r = route(doc, "P");
        sgSketch* sk = r->getRouteSketch();
        sgLineHandle second(sk, sk->addLine(first.getEndPointHandle().getIndex(), sk->addNewPoint(mgPoint_c(2, 0, 0))));
        auto* slopes = new moPipeSlopeMgr_c();
        r->setPipeSlopeMgr(slopes);
        auto plane = std::make_shared<moPlaneRef_w>(CString(L"Top"), mgPlane_c());
        auto slope = [&](const sgLineHandle& line, const sgPointHandle& fixed) {
            slopes->createEntryInMap(line, line, plane, fixed, line.getEndPointHandle(), fixed,
                                     line.getEndPointHandle(), line, line, line, line, 1, 50, CString(L"1:50"),
                                     mgXform_c());
        };
        slope(first, first.getStartPointHandle());
        slope(second, c.fixedOfSecond ? second.getEndPointHandle() : first.getStartPointHandle());
        uiSelectionMan_c* sel = doc->getSelectionMan();
        sel->clear(1, 1, 1, 0, 0, 1);
        sel->submit(new uoSelSketchSegment_c(first), 1, 0);
        sel->submit(new uoSelSketchSegment_c(second), 1, 0);
        log().clear();
        post(49062);
        EXPECT_EQ(logCount("command started rtuiPipeSlopeCmd_c"), c.commands) << c.fixedOfSecond << "\n"
                                                                              << log().text();
        EXPECT_EQ(sel->getSelectionCount(), 0);
    }
}

}  // namespace
