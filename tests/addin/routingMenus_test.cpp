#include "app/CAmApp.h"
#include "app/hostDocument.h"
#include "app/hostDocumentEvents.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "resources/stringTable.h"
#include "support/hostFixture.h"
#include "ui/CMainFrame.h"
#include "ui/CMenu.h"
#include "ui/uiModelDoc.h"

#include <memory>
#include <string>

namespace {
class routingMenus : public hostFixture {
protected:
    uiModelDoc_c* openPlant(const std::wstring& name = L"plant", int routeType = 2) {
        std::wstring route = L"C:\\plant\\" + name + L"route.qmlasm";
        writeRouteAssembly(route, routeType);
        writeAssembly(L"C:\\plant\\" + name + L".qmlasm", {{"route-1", std::string(route.begin(), route.end())}});
        return open(L"C:\\plant\\" + name + L".qmlasm");
    }
    CMenu* bar() { return am_GetApp()->mainFrame()->GetMenu(); }
    CMenu* routingMenu() { return bar()->findPopup(ut_LoadString(20548).str()); }
    std::string text(CMenu* m, int pos) {
        CString t;
        m->GetMenuStringW(static_cast<unsigned>(pos), t, MF_BYPOSITION);
        return toUtf8(t.str());
    }
    // Text of the entry with the command id in the command groups' menus.
    std::string textOf(unsigned id) {
        CString t;
        CMenu* m = bar()->findPopup(L"&Routing");
        CMenu* tools = m ? m->findPopup(L"&Routing Tools") : nullptr;
        if (tools) tools->GetMenuStringW(id, t, MF_BYCOMMAND);
        return toUtf8(t.str());
    }
};
}  // namespace

// The routing menu's entries are enabled at their real places: the tubing
// entry after the separator is enabled, the separator and the electrical
// entry stay as they were.
TEST_F(routingMenus, EntriesAfterASeparatorAreEnabledInPlace) {
    openPlant();
    ASSERT_EQ(startAddin(), 20000000);
    CMenu* m = routingMenu();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(text(m, 2), "");
    EXPECT_EQ(text(m, 3), "Tubing toolbar");
    EXPECT_EQ(m->stateAt(0), 0u);
    EXPECT_EQ(m->stateAt(1), MF_GRAYED);
    EXPECT_EQ(m->stateAt(2), 0u);
    EXPECT_EQ(m->stateAt(3), 0u);
    EXPECT_EQ(m->stateAt(4), 0u);
    EXPECT_EQ(am_GetApp()->mainFrame()->routingTabsShown(), 1);
}

TEST_F(routingMenus, WithoutTheRoutingMenuEntriesStayAndTabsShow) {
    openPlant();
    startHost();
    am_GetApp()->mainFrame()->renameRoutingMenu(L"Pipes and Wires");
    ASSERT_EQ(startAddin(), 20000000);
    CMenu* m = bar()->findPopup(L"Pipes and Wires");
    ASSERT_NE(m, nullptr);
    for (int pos : {0, 1, 3, 4}) EXPECT_EQ(m->stateAt(pos), MF_GRAYED) << pos;
    EXPECT_EQ(logCount("menu entry enabled"), 0);
    EXPECT_EQ(am_GetApp()->mainFrame()->routingTabsShown(), 1);
}

// The highlight command names its entry after what it is about to do:
// twice with the same setting leaves one text, a flipped setting the other.
TEST_F(routingMenus, RenamingTwiceAndFlipped) {
    openPlant();
    ASSERT_EQ(startAddin(), 20000000);
    const std::string highlight = toUtf8(ut_LoadString(18781).str()), remove = toUtf8(ut_LoadString(18783).str());
    EXPECT_EQ(textOf(43599), highlight);
    uiEnvironment_c::get()->setBOOL(prefHighlightFixedDiameter, 0);
    for (int i = 0; i < 2; ++i) {
        // The command flips the setting: it is put back for the second call.
        uiEnvironment_c::get()->setBOOL(prefHighlightFixedDiameter, 0);
        EXPECT_EQ(call(L"OnHilightRouteFixedDia"), S_OK);
        EXPECT_EQ(textOf(43599), remove);
    }
    uiEnvironment_c::get()->setBOOL(prefHighlightFixedDiameter, 1);
    EXPECT_EQ(call(L"OnHilightRouteFixedDia"), S_OK);
    EXPECT_EQ(textOf(43599), highlight);
    // A locked edit target leaves the text alone.
    am_GetApp()->activeRecipeDoc()->getModel()->setLocked(true);
    uiEnvironment_c::get()->setBOOL(prefHighlightFixedDiameter, 0);
    EXPECT_EQ(call(L"OnHilightRouteFixedDia"), S_OK);
    EXPECT_EQ(textOf(43599), highlight);
}

// Only an assembly's changes of components and configurations refresh the
// route-type cache, and it is rebuilt from the active assembly.
TEST_F(routingMenus, AssemblyEventsRebuildTheCacheFromTheActiveAssembly) {
    uiModelDoc_c* plant = openPlant();
    ASSERT_EQ(startAddin(), 20000000);
    // Documents opened afterwards get their handlers.
    uiModelDoc_c* other = openPlant(L"other", 6);
    writePart(L"C:\\plant\\bracket.qmlprt");
    uiModelDoc_c* part = open(L"C:\\plant\\bracket.qmlprt");
    am_GetApp()->activateDocument(plant);
    pump();
    ASSERT_EQ(state(L"OnAutoRouteUpdate"), 1);

    for (int event : {14, 20, 29}) {
        SCOPED_TRACE(event);
        // The piping route goes from the plant; the cache still holds it.
        moComponent_c* route = plant->getModel()->getComponents().front();
        ASSERT_EQ(plant->getModel()->removeComponent(route), 1);
        std::unique_ptr<moComponent_c> held(route);
        EXPECT_EQ(state(L"OnAutoRouteUpdate"), 1);
        std::vector<CComVariant> args =
            event == 20 ? std::vector<CComVariant>{CComVariant(int32_t{1}), CComVariant(L"x")}
            : event == 14
                ? std::vector<CComVariant>{CComVariant(static_cast<IDispatch*>(nullptr)), CComVariant(int32_t{0})}
                : std::vector<CComVariant>{CComVariant(static_cast<IDispatch*>(nullptr))};
        part->comObject()->events().fire(event, args);
        EXPECT_EQ(state(L"OnAutoRouteUpdate"), 1) << "a part's event changed the cache";
        // The other assembly sends it; the active plant is walked.
        other->comObject()->events().fire(event, args);
        EXPECT_EQ(state(L"OnAutoRouteUpdate"), 0);
        EXPECT_EQ(state(L"OnInsertConnectorUpdate"), 0);
        plant->getModel()->addComponent(held.release());
        plant->comObject()->events().fire(event, args);
        EXPECT_EQ(state(L"OnAutoRouteUpdate"), 1);
    }
    // The host's own operations send them too.
    std::string why;
    ASSERT_EQ(hostDocumentEvents_c::renameComponent(plant, CString(L"route-1"), CString(L"main line"), &why), 1) << why;
    EXPECT_TRUE(logged("component renamed route-1 to main line"));
}
