#pragma once
#include "app/CAmApp.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "support/hostFixture.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommand.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "win/messageQueue.h"
#include "win/moduleLoader.h"

#include <string>
#include <utility>
#include <vector>

// A command that runs until something ends it, as a sketch or drag command
// would while the user picks another routing command.
class longRunningCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(longRunningCmd_c)
public:
    explicit longRunningCmd_c(uiModelDoc_c* doc) : uiCommand_c(doc) {}
};

// A plant assembly holding route sub-assemblies, with the add-in started.
class commandMapFixture : public hostFixture {
protected:
    struct route_s {
        std::string name;
        int type;
        int subType = moRouteSubTypePlain;
    };

    // Writes C:\plant\plant.qmlasm with one route sub-assembly per entry
    // (component "<name>-plant" of routes\<name>.qmlasm), starts the add-in
    // and opens the plant.
    uiAssemblyDoc_c* openPlant(const std::vector<route_s>& routes) {
        std::vector<std::pair<std::string, std::string>> comps;
        for (const auto& r : routes) {
            std::wstring file = L"C:\\plant\\routes\\" + std::wstring(r.name.begin(), r.name.end()) + L".qmlasm";
            writeRouteAssembly(file, r.type);
            comps.emplace_back(r.name + "-plant", "routes\\" + r.name + ".qmlasm");
        }
        writeAssembly(L"C:\\plant\\plant.qmlasm", comps);
        EXPECT_EQ(startAddin(), 20000000);
        auto* doc = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\plant.qmlasm"));
        for (const auto& r : routes)
            if (r.subType) route(doc, r.name)->setRouteSubType(r.subType);
        return doc;
    }

    static moComponent_c* component(uiModelDoc_c* doc, const std::string& routeName) {
        for (moComponent_c* c : doc->getModel()->getComponents())
            if (toUtf8(c->name().str()) == routeName + "-plant") return c;
        return nullptr;
    }
    static moRouteAssembly_c* routeAssembly(uiModelDoc_c* doc, const std::string& routeName) {
        moComponent_c* c = component(doc, routeName);
        return c ? static_cast<moRouteAssembly_c*>(c->getModel(1)) : nullptr;
    }
    static moFabricatedRoute_c* route(uiModelDoc_c* doc, const std::string& routeName) {
        moRouteAssembly_c* ra = routeAssembly(doc, routeName);
        return ra ? ra->getRoute() : nullptr;
    }
    // The route sub-assembly is edited in place, as after the select-route page.
    static void editInPlace(uiModelDoc_c* doc, const std::string& routeName) {
        moRouteAssembly_c* ra = routeAssembly(doc, routeName);
        doc->setEditTargetModel(ra);
        ra->setEditedInPlace(1);
    }

    static uiModelFrame_c* frame(uiModelDoc_c* doc) { return doc->activeBrepView()->GetParentFrame(); }
    static uiDvePage_c* pageUp(uiModelDoc_c* doc) { return frame(doc)->getActiveDVEDialog(); }

    static void answerPage(int templateId, pageAnswer_s::kind_e kind, int value = 0) {
        pageRegistry_c::get().queueAnswer(templateId, pageAnswer_s{kind, value});
    }

    // Posts a command id to the main window as the add-in does and runs the
    // host's main loop.
    void post(unsigned id) {
        PostMessageW(AfxGetMainWnd(), WM_COMMAND, id, 0);
        pump();
    }

    // An export of the routing library, found by name.
    template <class Fn> Fn rtuExport(const char* name) {
        return reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleW(L"qmlrtu"), name));
    }

    // The lines appear in the log in this order (others may come between).
    ::testing::AssertionResult inOrder(const std::vector<std::string>& lines) {
        int from = 0;
        for (const auto& l : lines) {
            int at = log().find(l, from);
            if (at < 0)
                return ::testing::AssertionFailure() << "missing (in order) \"" << l << "\" in\n" << log().text();
            from = at + 1;
        }
        return ::testing::AssertionSuccess();
    }
};
