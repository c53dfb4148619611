/*
 * Calls the add-in's command methods through the host and checks, from the log, what a call led
 * to: a posted or sent command, an opened page, a toggled toolbar, a started program or a host
 * command. The fixture opens a document of the wanted type, and pick() makes one call on an empty
 * log and then drops the queued messages. What a method does can depend on the active document: an
 * assembly may get a command where a part or drawing gets a page or nothing. The document must
 * therefore be active before pick().
 */
#include "afx/COleException.h"
#include "app/CAmApp.h"
#include "app/hostApplication.h"
#include "app/hostServices.h"
#include "app/uiEnvironment.h"
#include "pagedata/dveRoutingClosure.h"
#include "support/hostFixture.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"
#include "win/messageQueue.h"

#include <string>
#include <vector>

namespace {
// Pairs a command method with the id it is expected to post. Ids may repeat: OnDeriveSpool and
// OnDeriveSpoolTube both post 59151, and OnAddCovering shares 20759 with OnAddFixedLengthCovering.
struct posting_s {
    const wchar_t* method;
    int id;
};
// Command methods that post their command id while an assembly is active.
const posting_s kPostings[] = {
    {L"OnPipingRouteGuide", 20620},
    {L"OnCreatePipingRtbyDragDrop", 20578},
    {L"OnCreatePipingRtOnFly", 20626},
    {L"OnAddFitting", 20761},
    {L"OnEndPipingRtOnFly", 23728},
    {L"OnAddSlope", 5100},
    {L"OnWeldGap", 58694},
    {L"OnEditExistingPipingRt", 20569},
    {L"OnPipingRtProperties", 20571},
    {L"OnDeriveSpool", 59151},
    {L"OnCreatePipingRtbyPnID", 58127},
    {L"OnFlexTubingRouteGuide", 20624},
    {L"OnCreateFlexTubingRtbyDragDrop", 20582},
    {L"OnCreateFlexTubingRtOnFly", 20628},
    {L"OnStandardTube", 20763},
    {L"OnEndFlexTubingRtOnFly", 23729},
    {L"OnEditExistingFlexTubingRt", 20570},
    {L"OnFlexTubingRtProperties", 20572},
    {L"OnElecRouteGuide", 20622},
    {L"OnCreateElecRtbyFromToImport", 20566},
    {L"OnCreateElecRtbyDragDrop", 20580},
    {L"OnCreateElecRtOnFly", 20630},
    {L"OnStandardCable", 20765},
    {L"OnReimportFromToLst", 24722},
    {L"OnInsertConnector", 54769},
    {L"OnEndElecRtOnFly", 23730},
    {L"OnAddBends", 20618},
    {L"OnAddSplice", 59314},
    {L"OnElecRtEditWire", 20574},
    {L"OnElecRtEditConnector", 28821},
    {L"OnEditExistingElecRt", 20568},
    {L"OnElecRtProperties", 20573},
    {L"OnElectricalAttributes", 55477},
    {L"OnRouteFlatten", 20669},
    {L"OnEditFlattenRoute", 23026},
    {L"OnIsoDrawElectrical", 31369},
    {L"OnReUseRoute", 49037},
    {L"OnWizardFromTo", 20586},
    {L"OnWzdComponentLibrary", 20845},
    {L"OnWzdCableWireLibrary", 20846},
    {L"OnImportElectricalCabData", 18577},
    {L"OnImportElectricalCompData", 18578},
    {L"OnOpenCableWireLibrary", 38471},
    {L"OnOpenComponentLibrary", 38472},
    {L"OnHarnessCommandsSection", 20564},
    {L"OnCreateUserdefinedRtbyDragDrop", 29775},
    {L"OnCreateUserdefinedRtOnFly", 29776},
    {L"OnAddUserdefinedFitting", 30524},
    {L"OnEndUserdefinedRtOnFly", 29777},
    {L"OnEditExistingUserdefinedRt", 29779},
    {L"OnUserdefinedRtProperties", 29770},
    {L"OnCreateSimpleRt", 25709},
    {L"OnAutoRoute", 43802},
    {L"OnAddCovering", 20759},
    {L"OnRotateClip", 37450},
    {L"OnRotateThrough", 20614},
    {L"OnUnhookFrom", 19492},
    {L"OnChngRouteDia", 20757},
    {L"OnRepairRoute", 20632},
    {L"OnSplitRoute", 19196},
    {L"OnFixedLengthRoute", 43656},
    {L"OnShowHideFixedLengthRouteManipulators", 29618},
    {L"OnDeriveSpoolTube", 59151},
    {L"OnAddFixedLengthCovering", 20759},
    {L"OnEndViewCreation", 31818},
    {L"OnViewEditCPointParams", 31870},
    {L"OnLaunchRoutingOptions", 20703},
    {L"OnShowGuidelines", 58697},
    {L"OnHilightRouteFixedDia", 18781},
};

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

class commandMethods : public hostFixture {
protected:
    uiModelDoc_c* openAssembly() {
        writeRouteAssembly(L"C:\\plant\\pipe1.qmlasm", 2);
        writeAssembly(L"C:\\plant\\plant.qmlasm", {{"pipe1-1", "pipe1.qmlasm"}});
        return open(L"C:\\plant\\plant.qmlasm");
    }
    uiModelDoc_c* openPart() {
        writePart(L"C:\\plant\\bracket.qmlprt");
        return open(L"C:\\plant\\bracket.qmlprt");
    }
    uiModelDoc_c* openDrawing() {
        writeDrawing(L"C:\\plant\\plant.qmldrw");
        return open(L"C:\\plant\\plant.qmldrw");
    }
    // Calls a command method with a fresh log and leaves what it posted in
    // the log only: the posted commands are not run.
    void pick(const wchar_t* method) {
        // Starting from an empty log lets the callers compare complete lists and counts for one
        // call. S_OK is required from each method, including those that do nothing for the active
        // document or whose command fails.
        log().clear();
        EXPECT_EQ(am_GetApp()->hostApplication()->callAddin(method, nullptr), S_OK) << narrow(method);
        messageQueue_c::get().clear();
    }
    // Keeps the order of the log, so callers can check which effect came first. A line is taken
    // once even when more than one prefix fits it.
    std::vector<std::string> linesStarting(std::initializer_list<const char*> prefixes) {
        std::vector<std::string> out;
        for (const auto& l : log().lines())
            for (const char* p : prefixes)
                if (l.rfind(p, 0) == 0) {
                    out.push_back(l);
                    break;
                }
        return out;
    }
    // Commands the add-in posted or sent.
    std::vector<std::string> commands() { return linesStarting({"command posted ", "command sent "}); }
    // Puts a command target ahead of the document's others.
    void putFirst(uiModelDoc_c* doc, CCmdTarget* t) {
        // A copy is needed because the loop below changes the document's own list. Taking the
        // others off and adding them again behind t keeps their order among themselves.
        std::vector<CCmdTarget*> others = doc->commandTargets();
        for (CCmdTarget* o : others) doc->removeCommandTarget(o);
        doc->addCommandTarget(t);
        for (CCmdTarget* o : others) doc->addCommandTarget(o);
    }
};

// Runs the sent isometric-drawing command and fails it the way the host
// reports an automation failure.
class failingCommand_c : public CCmdTarget {
public:
    int OnCmdMsg(unsigned id) override {
        if (id != 58288) return 0;
        // Counted before the throw, so the test can tell that the command really ran.
        // AfxThrowOleException does not return, which is why no return value follows.
        ++runs;
        AfxThrowOleException(E_FAIL);
    }
    int runs = 0;
};
}  // namespace

TEST_F(commandMethods, PostTheirCommandIdInAnAssembly) {
    uiModelDoc_c* plant = openAssembly();
    ASSERT_EQ(startAddin(), 20000000);
    auto* other = static_cast<uiAssemblyDoc_c*>(am_GetApp()->newDocument(2, CString(L"other")));
    am_GetApp()->activateDocument(plant);
    for (const posting_s& p : kPostings) {
        SCOPED_TRACE(narrow(p.method));
        // Whatever was the top document, the command goes to the active one.
        uiAssemblyDoc_c::getOrSetTop(nullptr, other, 0);
        pick(p.method);
        // The top document has to be switched to plant before the command is posted. Sent commands
        // are included in the search, so a method that sends instead of posting fails here. The
        // switch to other happens before pick() clears the log and does not show up.
        std::vector<std::string> expected{"top document set plant", "command posted " + std::to_string(p.id)};
        EXPECT_EQ(linesStarting({"top document set ", "command posted ", "command sent "}), expected) << log().text();
    }
}

TEST_F(commandMethods, PostNothingOutsideAnAssembly) {
    ASSERT_EQ(startAddin(), 20000000);
    // Runs the same methods for no document, a part and a drawing; no assembly is opened in this
    // test. Pages that a part or drawing may open are not counted, since commands() looks at
    // posted and sent commands alone.
    auto sweep = [&](const char* where) {
        SCOPED_TRACE(where);
        for (const posting_s& p : kPostings) {
            pick(p.method);
            EXPECT_EQ(static_cast<int>(commands().size()), 0) << narrow(p.method) << "\n" << log().text();
            EXPECT_EQ(logCount("top document set "), 0) << narrow(p.method);
        }
        for (const wchar_t* m : {L"OnIsoDrawPipe", L"OnIsoDrawTube"}) {
            pick(m);
            EXPECT_EQ(static_cast<int>(commands().size()), 0) << narrow(m);
        }
    };
    sweep("no document");
    openPart();
    sweep("part");
    openDrawing();
    sweep("drawing");
}

TEST_F(commandMethods, IsometricDrawingsAreSentAndFailuresDropped) {
    uiModelDoc_c* doc = openAssembly();
    ASSERT_EQ(startAddin(), 20000000);
    pick(L"OnIsoDrawPipe");
    // Sent, not posted: a sent command runs before the method returns, so its failure comes back
    // into the method that sent it. A posted one would wait in the queue that pick() empties.
    EXPECT_EQ(commands(), std::vector<std::string>{"command sent 58288"});
    pick(L"OnIsoDrawTube");
    EXPECT_EQ(commands(), std::vector<std::string>{"command sent 10834"});

    // A failure raised while the sent command runs stays in the add-in.
    failingCommand_c failing;
    putFirst(doc, &failing);
    pick(L"OnIsoDrawPipe");
    // The one run proves that the exception was raised. pick() still demanded S_OK, so the method
    // must have swallowed it.
    EXPECT_EQ(failing.runs, 1);
    EXPECT_EQ(commands(), std::vector<std::string>{"command sent 58288"});
    // failing is a local object, so the document must let go of it before the test ends.
    doc->removeCommandTarget(&failing);
}

TEST_F(commandMethods, PagesOpenByDocumentType) {
    ASSERT_EQ(startAddin(), 20000000);
    struct row_s {
        const wchar_t* method;
        const char* none;  // expected line, "" for nothing at all
        const char* part;
        const char* assembly;
        const char* drawing;
    };
    // OnLaunchRoutingOptions opens its page without a closure and with the library name in lower
    // case, unlike the other pages. OnShowHideFlattenRouteItems acts in a drawing alone and does
    // nothing even in an assembly.
    const row_s rows[] = {
        {L"OnEndViewCreation", "", "page opened 9829 qmlRoutingDve with closure", "command posted 31818", ""},
        {L"OnShowHideFlattenRouteItems", "", "", "", "page opened 21763 qmlRoutingDve with closure"},
        {L"OnViewEditCPointParams", "", "page opened 27107 qmlRoutingDve with closure", "command posted 31870", ""},
        {L"OnLaunchRoutingOptions", "", "page opened 28516 qmlroutingdve", "command posted 20703",
         "page opened 28516 qmlroutingdve"},
    };
    // The assembly loads the page library.
    uiModelDoc_c* assembly = openAssembly();
    uiModelDoc_c* part = openPart();
    uiModelDoc_c* drawing = openDrawing();
    struct kind_s {
        const char* name;
        uiModelDoc_c* doc;
        // Points at the column of row_s that applies to this document kind, so one loop can read
        // the right expectation with r.*k.expected.
        const char* row_s::*expected;
    };
    const kind_s kinds[] = {{"no document", nullptr, &row_s::none},
                            {"part", part, &row_s::part},
                            {"assembly", assembly, &row_s::assembly},
                            {"drawing", drawing, &row_s::drawing}};
    for (const kind_s& k : kinds) {
        am_GetApp()->activateDocument(k.doc);
        for (const row_s& r : rows) {
            SCOPED_TRACE(std::string(k.name) + " " + narrow(r.method));
            pick(r.method);
            std::string expected = r.*k.expected;
            std::vector<std::string> effects = linesStarting({"page opened ", "page not opened ", "command posted "});
            // An empty expectation also rules out a "page not opened" line: the method must not
            // even try.
            if (expected.empty()) EXPECT_TRUE(effects.empty()) << log().text();
            else EXPECT_EQ(effects, std::vector<std::string>{expected}) << log().text();
        }
    }
}

TEST_F(commandMethods, PagesGetARoutingClosureWithDefaults) {
    // The order matters: the assembly is opened for the page library, then the part is opened to
    // become the active document, because in an assembly OnEndViewCreation would post 31818
    // instead of opening page 9829.
    openAssembly();
    ASSERT_EQ(startAddin(), 20000000);
    openPart();
    int pages = 0;
    pageRegistry_c::get().registerPage(9829, [&](const pageRequest_s& r) {
        ++pages;
        ASSERT_NE(r.closure, nullptr);
        auto* c = static_cast<dveRoutingClosure_c*>(r.closure);
        EXPECT_EQ(c->getClosureKind(), 1);
        EXPECT_EQ(c->getEditedProperty(), nullptr);
        EXPECT_EQ(c->m_refCount, 1);  // the page's own hold; the builder keeps none
        EXPECT_EQ(c->m_firstObject, nullptr);
        EXPECT_EQ(c->m_choiceCount, 0);
        EXPECT_EQ(c->m_choiceList, nullptr);
        EXPECT_EQ(c->m_pageMode1, 1);
        EXPECT_EQ(c->m_pageMode2, 2);
        EXPECT_EQ(c->m_routeType, moRouteAny);
        EXPECT_TRUE(c->m_documentName.IsEmpty());
        EXPECT_EQ(r.doc, am_GetApp()->activeRecipeDoc());
    });
    pick(L"OnEndViewCreation");
    // Without this count the test would pass when the page never opened, since the checks above
    // run inside the handler.
    EXPECT_EQ(pages, 1);
}

TEST(dveRoutingClosure, KeepsItsOwnCopyOfTheChoiceList) {
    int choices[] = {1, 2, 4, 8};
    auto* c = new dveRoutingClosure_c;
    c->setChoiceList(choices, 4);
    choices[0] = 99;  // the builder's list goes away after the loader returns
    ASSERT_EQ(c->m_choiceCount, 4);
    EXPECT_EQ(c->m_choiceList[0], 1);
    EXPECT_EQ(c->m_choiceList[3], 8);
    c->setChoiceList(nullptr, 0);
    EXPECT_EQ(c->m_choiceCount, 0);
    EXPECT_EQ(c->m_choiceList, nullptr);
    // Sets a list again so that the delete below has one to free. Deleting through dlgClosure_c
    // needs a virtual destructor there, or the derived class would not get to release its copy.
    c->setChoiceList(choices, 2);
    dlgClosure_c* asPage = c;
    delete asPage;  // the page frees it through the base
}

TEST_F(commandMethods, ShowGuidelinesTwiceRestoresTheFlag) {
    openAssembly();
    ASSERT_EQ(startAddin(), 20000000);
    uiEnvironment_c* env = uiEnvironment_c::get();
    for (int start : {0, 5}) {
        SCOPED_TRACE(start);
        env->m_guidelinesShown = start;
        pick(L"OnShowGuidelines");
        // Any non-zero value counts as shown. From 0 the flag goes to 1 and back to 0; from 5 it
        // goes to 0 and back to a non-zero value, not necessarily 5.
        EXPECT_EQ(env->m_guidelinesShown, start ? 0 : 1);
        EXPECT_TRUE(logged("command posted 58697"));
        pick(L"OnShowGuidelines");
        EXPECT_EQ(env->m_guidelinesShown != 0, start != 0);
        EXPECT_TRUE(logged("command posted 58697"));
    }
}

TEST_F(commandMethods, RouteTypeToolbarTogglesPostTheGuideThenTheGeneralGuide) {
    openAssembly();
    ASSERT_EQ(startAddin(), 20000000);
    const posting_s toggles[] = {
        {L"OnPipingToolbar", 20620},
        {L"OnTubingToolbar", 20624},
        {L"OnElectricalToolbar", 20622},
        {L"OnUserDefinedRouteToolbar", 20620},
    };
    for (const posting_s& t : toggles) {
        SCOPED_TRACE(narrow(t.method));
        pick(t.method);  // shown
        EXPECT_EQ(commands(), std::vector<std::string>{"command posted " + std::to_string(t.id)});
        EXPECT_EQ(logCount("toolbar shown "), 1) << log().text();
        pick(t.method);  // hidden again
        EXPECT_EQ(logCount("toolbar hidden "), 1) << log().text();
        // Hiding posts the general guide, 20551, whichever of these toolbars it was. The third
        // call shows the toolbar again, so each round ends with it shown and the next toggle
        // starts from there.
        EXPECT_EQ(commands(), std::vector<std::string>{"command posted 20551"});
        pick(t.method);
        EXPECT_EQ(commands(), std::vector<std::string>{"command posted " + std::to_string(t.id)});
    }
    // The tools toolbar is shown and hidden alone and posts nothing.
    for (int i = 0; i < 2; ++i) {
        pick(L"OnRoutingToolsToolbar");
        EXPECT_EQ(static_cast<int>(commands().size()), 0);
        EXPECT_EQ(logCount(i == 0 ? "toolbar shown Routing Tools at " : "toolbar hidden Routing Tools at "), 1)
            << log().text();
        // Counts shown and hidden lines of whatever toolbar, so the route-type toolbar left shown
        // by the last round must not change either.
        EXPECT_EQ(logCount("toolbar "), 1);
    }
}

TEST_F(commandMethods, LaunchCompWizStartsTheLibraryManagerFromTheHostFolder) {
    ASSERT_EQ(startAddin(), 20000000);
    pick(L"OnLaunchCompWiz");
    EXPECT_TRUE(logged("shell execute open C:\\Program Files\\qmlhost\\qmlrtlibmgr.EXE show 1 (not found)"))
        << log().text();
    setQmlhostDir(L"C:\\host");
    writeFile(L"C:\\host\\qmlrtlibmgr.exe", "program");
    pick(L"OnLaunchCompWiz");
    EXPECT_TRUE(logged("shell execute open C:\\host\\qmlrtlibmgr.EXE show 1")) << log().text();
}

TEST_F(commandMethods, ConnectionAndRoutePointsAskTheHostUnlessTheWizardIsOpen) {
    ASSERT_EQ(startAddin(), 20000000);
    pick(L"OnConnectionPoint");
    pick(L"OnRoutePoint");
    EXPECT_EQ(logCount("host command "), 0);  // no document
    for (int kind = 1; kind <= 2; ++kind) {
        uiModelDoc_c* doc = kind == 1 ? openPart() : openAssembly();
        ASSERT_NE(doc, nullptr);
        for (int wizard : {0, 1}) {
            // With 1 set, neither method asks the host for anything; with 0 each issues its insert
            // command. The flag belongs to the document, so it is set on each newly opened one.
            doc->setRouteCompWizDlgActive(wizard);
            pick(L"OnConnectionPoint");
            EXPECT_EQ(logged("host command insert connection point"), wizard == 0);
            pick(L"OnRoutePoint");
            EXPECT_EQ(logged("host command insert route point"), wizard == 0);
            EXPECT_EQ(static_cast<int>(commands().size()), 0);
        }
    }
}
