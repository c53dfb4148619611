#include "app/appRouteDocCreator.h"
#include "commandmap/commandMapFixture.h"
#include "pagedata/dveWireDataInterface.h"
#include "routedoc/uiRouteFab.h"
#include "ui/uoSketch.h"

#include <functional>

// The route document comes from the host's creator of the loaded routing
// library; this program does not link that library.

namespace {

class pageClosures : public commandMapFixture {
protected:
    // The plant's cable route and its route document, made by the host's
    // creator; null when none is made.
    uiRouteFab_c* openCableRoute() {
        plant = openPlant({{"Cable_1", moRouteElectrical}});
        if (!CAmApp::routeDocCreator) return nullptr;
        uiBaseDoc_c* made = CAmApp::routeDocCreator->newUiRouteFab_c(route(plant, "Cable_1"), plant);
        if (!made || !made->IsKindOf(AfxFindRuntimeClass("uiRouteFab_c"))) return nullptr;
        return static_cast<uiRouteFab_c*>(made);
    }
    // The wire page the call opens while a command runs, left open: the
    // command ends first. Null when no wire page is up.
    uiDvePage_c* wirePageOpenedBy(const std::function<void()>& call) {
        auto* running = new longRunningCmd_c(plant);
        running->run();
        answerPage(14539, pageAnswer_s::stay);
        log().clear();
        call();
        EXPECT_TRUE(inOrder({"running commands aborted", "command aborted longRunningCmd_c",
                             "page opened 14539 qmlroutingdve with closure"}));
        // Let the call's stack be reused before the page reads its closure.
        pump();
        uiDvePage_c* page = pageUp(plant);
        return page && page->getTemplateId() == 14539 ? page : nullptr;
    }
    uiAssemblyDoc_c* plant = nullptr;
};

// Reading wires from a from-to list: the modeless wire page keeps using its
// closure long after the route document's call returned.
TEST_F(pageClosures, TheWireDataPageOwnsItsItemList) {
    uiRouteFab_c* routeDoc = openCableRoute();
    ASSERT_NE(routeDoc, nullptr) << log().text();
    uiDvePage_c* page = wirePageOpenedBy([&] { routeDoc->OnRouteReadWireFromTo(); });
    ASSERT_NE(page, nullptr);
    log().clear();
    auto* c = static_cast<dveWireDataInterface_c*>(page->getClosure());
    EXPECT_EQ(c->m_mode, 3);
    EXPECT_EQ(c->m_route, route(plant, "Cable_1"));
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
    uiRouteFab_c* routeDoc = openCableRoute();
    ASSERT_NE(routeDoc, nullptr) << log().text();
    for (int editing : {0, 1}) {
        SCOPED_TRACE(editing ? "sketch edited" : "no sketch edited");
        if (editing)
            plant->setSketchInProgress(new uoSketch(plant, nullptr, route(plant, "Cable_1")->getRouteSketch()));
        uiDvePage_c* page = wirePageOpenedBy([&] { routeDoc->EditWiresOfRoute(); });
        ASSERT_NE(page, nullptr);
        auto* c = static_cast<dveWireDataInterface_c*>(page->getClosure());
        EXPECT_EQ(c->m_mode, 4);
        EXPECT_EQ(c->m_route, route(plant, "Cable_1"));
        EXPECT_EQ(c->m_editable, editing ? 0 : 1);
        page->close(PAGE_IDOK);
    }
    delete routeDoc;
}

}  // namespace
