#include "app/appRouteDocCreator.h"
#include "commandmap/commandMapFixture.h"
#include "pagedata/dveWireDataInterface.h"
#include "routedoc/uiRouteFab.h"
#include "ui/uoSketch.h"

// The route document comes from the host's creator of the loaded routing
// library; this program does not link that library.

namespace {

class pageClosures : public commandMapFixture {};

// Reading wires from a from-to list: the modeless wire page keeps using its
// closure long after the route document's call returned.
TEST_F(pageClosures, TheWireDataPageOwnsItsItemList) {
    uiAssemblyDoc_c* doc = openPlant({{"Cable_1", moRouteElectrical}});
    ASSERT_NE(CAmApp::routeDocCreator, nullptr);
    uiBaseDoc_c* made = CAmApp::routeDocCreator->newUiRouteFab_c(route(doc, "Cable_1"), doc);
    ASSERT_NE(made, nullptr) << log().text();
    ASSERT_TRUE(made->IsKindOf(AfxFindRuntimeClass("uiRouteFab_c")));
    auto* routeDoc = static_cast<uiRouteFab_c*>(made);
    auto* running = new longRunningCmd_c(doc);
    running->run();
    answerPage(14539, pageAnswer_s::stay);
    log().clear();

    routeDoc->OnRouteReadWireFromTo();

    EXPECT_TRUE(inOrder({"running commands aborted", "command aborted longRunningCmd_c",
                         "page opened 14539 qmlroutingdve with closure"}));
    // Let the call's stack be reused before the page reads its list.
    pump();
    log().clear();
    uiDvePage_c* page = pageUp(doc);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getTemplateId(), 14539);
    auto* c = static_cast<dveWireDataInterface_c*>(page->getClosure());
    EXPECT_EQ(c->m_mode, 3);
    EXPECT_EQ(c->m_route, route(doc, "Cable_1"));
    ASSERT_NE(c->m_items, nullptr);
    EXPECT_EQ(c->m_items[0], 0);
    EXPECT_EQ(c->m_items[1], 1);
    EXPECT_EQ(c->m_items[2], 2);
    page->close(PAGE_IDOK);
    EXPECT_TRUE(logged("page closed 14539 ok"));
    delete routeDoc;
}

// Editing the route's wires: running commands end and the wire page opens
// on all four lists, its wires read-only while the route sketch is edited.
TEST_F(pageClosures, TheWirePageShowsWiresReadOnlyWhileTheSketchIsEdited) {
    uiAssemblyDoc_c* doc = openPlant({{"Cable_1", moRouteElectrical}});
    uiBaseDoc_c* made = CAmApp::routeDocCreator->newUiRouteFab_c(route(doc, "Cable_1"), doc);
    ASSERT_NE(made, nullptr) << log().text();
    auto* routeDoc = static_cast<uiRouteFab_c*>(made);
    for (int editing : {0, 1}) {
        SCOPED_TRACE(editing ? "sketch edited" : "no sketch edited");
        if (editing) doc->setSketchInProgress(new uoSketch(doc, nullptr, route(doc, "Cable_1")->getRouteSketch()));
        auto* running = new longRunningCmd_c(doc);
        running->run();
        answerPage(14539, pageAnswer_s::stay);
        log().clear();
        routeDoc->EditWiresOfRoute();
        EXPECT_TRUE(inOrder({"running commands aborted", "command aborted longRunningCmd_c",
                             "page opened 14539 qmlroutingdve with closure"}));
        pump();
        uiDvePage_c* page = pageUp(doc);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->getTemplateId(), 14539);
        auto* c = static_cast<dveWireDataInterface_c*>(page->getClosure());
        EXPECT_EQ(c->m_mode, 4);
        EXPECT_EQ(c->m_route, route(doc, "Cable_1"));
        EXPECT_EQ(c->m_editable, editing ? 0 : 1);
        page->close(PAGE_IDOK);
    }
    delete routeDoc;
}

}  // namespace
