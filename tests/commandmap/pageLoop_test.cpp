#include "app/hostRouting.h"
#include "commandmap/commandMapFixture.h"
#include "pagedata/routePageIds.h"
#include "sketch/sgSketch.h"
#include "ui/uiCommandManager.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"

#include <functional>

namespace {

// While the select-route page is up the auto-route handler waits in a
// nested loop on the host's messages. Here the person's next action comes
// only when the loop has run out of messages and waits.
class pageLoop : public commandMapFixture {
protected:
    void SetUp() override {
        commandMapFixture::SetUp();
        m_doc = openPlant({{"Pipe_1", moRoutePiping}});
        answerPage(kPageSelectRoute, pageAnswer_s::stay);
    }
    void TearDown() override {
        messageQueue_c::get().setIdleSupplier(nullptr);
        commandMapFixture::TearDown();
    }
    // The next thing the person does, once, when the loop waits.
    void whenIdle(std::function<void()> f) {
        auto once = std::make_shared<bool>(false);
        messageQueue_c::get().setIdleSupplier([f, once] {
            if (*once) return false;
            *once = true;
            f();
            return true;
        });
    }
    // Picks auto route; its posted id runs in the host's main loop.
    void pickAutoRoute() {
        log().clear();
        ASSERT_EQ(call(L"OnAutoRoute"), S_OK);
    }
    int messagesPosted(UINT msg) { return logCount("message posted " + std::to_string(msg)); }
    // What a person sees of an assembly editing its first route: the route's
    // sketch and properties, its components, its edit target, its selection,
    // its undo list and its shown page.
    static std::string otherState(uiAssemblyDoc_c* doc) {
        auto* ra = static_cast<moRouteAssembly_c*>(doc->getModel()->getComponents()[0]->getModel(1));
        moFabricatedRoute_c* route = ra->getRoute();
        std::string s =
            hostRouting_c::describeSketch(*route->getRouteSketch()) + hostRouting_c::describeRouteProperties(*route);
        s += "\ncomponents " + std::to_string(doc->getModel()->getComponents().size()) + " of route " +
             std::to_string(ra->getComponents().size());
        s += "\nedit target " + std::string(doc->getEditTargetModel() == ra ? "route" : "other");
        s += "\nselected " + std::to_string(doc->getSelectionMan()->getSelectionCount());
        s += "\nundo " + std::to_string(doc->getUndoStack()->size());
        s += "\npage " + std::string(doc->activeDvePage() ? "up" : "none");
        return s;
    }
    uiAssemblyDoc_c* m_doc = nullptr;
};

// The loop waits for the person instead of giving up on an empty queue.
TEST_F(pageLoop, WaitsForThePersonWhenNoMessageIsQueued) {
    whenIdle([this] { pageRegistry_c::postAnswer(*pageUp(m_doc), pageAnswer_s{pageAnswer_s::choose, 1}); });
    pickAutoRoute();
    EXPECT_TRUE(inOrder({"page opened 9683 qmlroutingdve with closure", "page 9683 route chosen Pipe_1-plant",
                         "page closed 9683 ok", "page opened 7263 qmlroutingdve with closure"}));
}

// A quit message that arrives while the page is up is not lost: the page
// goes as by Escape and the quit message stays for the host's own loop.
TEST_F(pageLoop, AQuitMessageEndsTheLoopAndIsPostedAgain) {
    whenIdle([] { PostQuitMessage(0); });
    pickAutoRoute();
    EXPECT_TRUE(
        inOrder({"page opened 9683 qmlroutingdve with closure", "page escaped 9683", "page closed 9683 cancel"}));
    EXPECT_EQ(messagesPosted(WM_QUIT), 2) << log().text();
    MSG m{};
    ASSERT_TRUE(messageQueue_c::get().peek(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    messageQueue_c::get().clear();
}

// Closing the main window (its close command or its close box) while the
// page is up dismisses the page and lets the close go on to the window.
TEST_F(pageLoop, ACloseOfTheMainWindowDismissesThePageAndGoesOn) {
    struct case_s {
        UINT msg;
        WPARAM wp;
    } cases[] = {{WM_SYSCOMMAND, SC_CLOSE}, {WM_COMMAND, SC_CLOSE}, {WM_NCLBUTTONDOWN, HTCLOSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        answerPage(kPageSelectRoute, pageAnswer_s::stay);
        whenIdle([c] { PostMessageW(AfxGetMainWnd(), c.msg, c.wp, 0); });
        log().clear();
        // The posted close is still queued when the handler returns.
        PostMessageW(AfxGetMainWnd(), WM_COMMAND, 43802, 0);
        MSG m{};
        ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
        DispatchMessageW(&m);
        EXPECT_TRUE(inOrder({"page escaped 9683", "page closed 9683 cancel"}));
        ASSERT_TRUE(messageQueue_c::get().peek(&m)) << log().text();
        EXPECT_EQ(m.message, c.msg);
        EXPECT_EQ(m.wParam, c.wp);
        EXPECT_EQ(m.hwnd, AfxGetMainWnd());
        messageQueue_c::get().clear();
    }
}

// Nothing more will come: the page goes as by Escape instead of the loop
// spinning on an empty queue.
TEST_F(pageLoop, AStarvedLoopEndsAsEscapeDoes) {
    pickAutoRoute();
    EXPECT_TRUE(inOrder({"page opened 9683 qmlroutingdve with closure", "message loop starved", "page escaped 9683",
                         "page closed 9683 cancel"}));
}

TEST_F(pageLoop, ALoopThatNeverSeesThePageCloseStopsAtItsBound) {
    messageQueue_c::get().setLoopBound(25);
    int supplied = 0;
    messageQueue_c::get().setIdleSupplier([&] {
        PostMessageW(AfxGetMainWnd(), WM_NULL, 0, 0);
        return ++supplied < 1000;
    });
    pickAutoRoute();
    EXPECT_TRUE(inOrder({"nested loop bound reached 9683", "page escaped 9683", "page closed 9683 cancel"}));
    EXPECT_LE(supplied, 26);
}

// The page's own keys go to the page before anything is dispatched.
TEST_F(pageLoop, EscapeOnThePageEndsTheLoop) {
    whenIdle([this] { pageRegistry_c::postAnswer(*pageUp(m_doc), pageAnswer_s{pageAnswer_s::escape, 0}); });
    pickAutoRoute();
    EXPECT_TRUE(inOrder({"page escaped 9683", "page closed 9683 cancel"}));
    EXPECT_FALSE(logged("message loop starved"));
}

// A message of the loop may close the document the page belongs to; the
// loop ends without touching what went with it.
TEST_F(pageLoop, ClosingTheDocumentDuringTheLoopEndsIt) {
    whenIdle([] { am_GetApp()->closeDocument(am_GetApp()->activeRecipeDoc()); });
    pickAutoRoute();
    EXPECT_TRUE(logged("document closed plant")) << log().text();
    EXPECT_FALSE(logged("page opened 7263 qmlroutingdve with closure"));
    m_doc = nullptr;
}

// Handlers that go on after the select-route page touch nothing of a
// document the loop closed (its command map and its models went with it):
// nothing is asked, no page opens and no command is posted or started after
// the close. Most are tried with a second assembly open that is editing a
// route: it becomes active when the first one closes, and a handler that
// went on with whichever document is active would act on it. It is left as
// it was. Split route, which works on the active document's selection, also
// stops when the other one only became active while the page waited.
TEST_F(pageLoop, HandlersGoingOnAfterThePageStopWhenTheLoopClosedTheirDocument) {
    const struct {
        unsigned id;
        int routeType;
        bool otherEditing;
        // The person, while the page waits, closes the assembly, or edits
        // its route, makes the other one active and picks on the page.
        bool closes = true;
    } cases[] = {{58694, moRoutePiping, false},        // route extend
                 {20618, moRouteElectrical, false},    // add bends
                 {24722, moRouteElectrical, false},    // re-import from-to list
                 {19196, moRoutePiping, true},         // split route
                 {20632, moRoutePiping, true},         // repair route
                 {59314, moRouteElectrical, true},     // add splice
                 {43656, moRouteTubing, true},         // fixed-length route
                 {54769, moRouteElectrical, true},     // insert connector
                 {5100, moRoutePiping, true},          // add slope
                 {23728, moRoutePiping, true},         // end piping route on the fly
                 {23730, moRouteElectrical, true},     // end electrical route on the fly
                 {19492, moRouteTubing, true},         // unhook from clip
                 {37450, moRouteTubing, true},         // rotate clip
                 {19196, moRoutePiping, true, false},  // split route, the other one made active
                 {20759, moRoutePiping, true},         // add covering
                 {52570, moRoutePiping, true},         // add fixed-length covering
                 {20761, moRoutePiping, true},         // add fitting
                 {59151, moRoutePiping, true},         // derive spool
                 {59220, moRoutePiping, true},         // edit spool
                 {20614, moRouteTubing, true}};        // rotate through
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (m_doc) am_GetApp()->closeDocument(m_doc);
        uiAssemblyDoc_c* other = nullptr;
        std::string otherBefore;
        if (c.otherEditing) {
            writeRouteAssembly(L"C:\\yard\\routes\\Line_1.qmlasm", moRoutePiping);
            writeAssembly(L"C:\\yard\\yard.qmlasm", {{"Line_1-yard", "routes\\Line_1.qmlasm"}});
            other = static_cast<uiAssemblyDoc_c*>(open(L"C:\\yard\\yard.qmlasm"));
            ASSERT_NE(other, nullptr);
            // A line to split, so split route would make its command.
            auto* line = static_cast<moRouteAssembly_c*>(other->getModel()->getComponents()[0]->getModel(1));
            sgSketch* sk = line->getRoute()->getRouteSketch();
            sk->addLine(sk->addNewPoint(mgPoint_c(0, 0, 0)), sk->addNewPoint(mgPoint_c(1, 0, 0)));
            std::string why;
            ASSERT_EQ(hostRouting_c::editRoute(other, L"Line_1-yard", &why), 1) << why;
            ASSERT_NE(other->getSketchInProgress(), nullptr);
            otherBefore = otherState(other);
        }
        writeRouteAssembly(L"C:\\plant\\routes\\Run_1.qmlasm", c.routeType);
        writeAssembly(L"C:\\plant\\plant.qmlasm", {{"Run_1-plant", "routes\\Run_1.qmlasm"}});
        m_doc = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\plant.qmlasm"));
        ASSERT_NE(m_doc, nullptr);
        ASSERT_EQ(am_GetApp()->activeRecipeDoc(), m_doc);
        answerPage(kPageSelectRoute, pageAnswer_s::stay);
        uiAssemblyDoc_c* plant = m_doc;
        if (c.closes) whenIdle([] { am_GetApp()->closeDocument(am_GetApp()->activeRecipeDoc()); });
        else
            whenIdle([plant, other] {
                // The plant's route is edited, so the split would go on.
                std::string why;
                hostRouting_c::editRoute(plant, L"Run_1-plant", &why);
                am_GetApp()->activateDocument(other);
                pageRegistry_c::postAnswer(*pageUp(plant), pageAnswer_s{pageAnswer_s::ok, 0});
            });
        const size_t runningBefore = uiCommandManager_c::get().runningCommands().size();
        log().clear();
        post(c.id);
        const std::string anchor = c.closes ? "document closed plant" : "page closed 9683 ok";
        m_doc = c.closes ? nullptr : plant;
        EXPECT_TRUE(inOrder({"page opened 9683 qmlroutingdve with closure", anchor})) << log().text();
        const std::string after = log().text().substr(log().text().find(anchor));
        EXPECT_EQ(after.find("message box"), std::string::npos) << after;
        EXPECT_EQ(after.find("page opened"), std::string::npos) << after;
        EXPECT_EQ(after.find("command posted"), std::string::npos) << after;
        EXPECT_EQ(after.find("command started"), std::string::npos) << after;
        EXPECT_EQ(after.find("message posted"), std::string::npos) << after;
        EXPECT_EQ(after.find("post-selection requested"), std::string::npos) << after;
        if (other) {
            // The other assembly is left as it was: still editing its route,
            // with no command of the closed one running in it.
            EXPECT_EQ(am_GetApp()->activeRecipeDoc(), other);
            EXPECT_NE(other->getSketchInProgress(), nullptr);
            EXPECT_LE(uiCommandManager_c::get().runningCommands().size(), runningBefore) << after;
            EXPECT_EQ(otherState(other), otherBefore);
            am_GetApp()->closeDocument(other);
        }
    }
}

}  // namespace
