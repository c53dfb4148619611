#include "addin/routingLibraries.h"
#include "addin/conduviaInterface.h"
#include "addin/routeDocCalls.h"
#include "addin/rtuiApplicationManager.h"
#include "app/CAmApp.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/hostServices.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "ui/CMainFrame.h"
#include "ui/uiModelDoc.h"
#include "win/moduleLoader.h"

#include <set>
#include <string>
#include <vector>

namespace {
// Set the first time the route-function library's registration entry ran;
// never cleared: it registers once per process.
bool g_registered = false;
std::vector<int> g_routeTypes;
// The distinct types of the cache: polls ask many times a second, so a
// look-up must not walk every route of a large assembly.
std::set<int> g_routeTypeSet;

// The module loader opens modules from the host's module folder by absolute
// path only, never through a search path.
HMODULE loadIfMissing(const wchar_t* name) {
    HMODULE h = GetModuleHandleW(name);
    if (!h) h = LoadLibraryExW(name, nullptr, 0);
    StackTraceLoadedLib();
    return h;
}

void collectRouteTypes(moModel_c* model, bool ownOnly);

void addFromComponentModel(moModel_c* m) {
    if (!m || !m->isReady()) return;
    if (!isRouteAssembly(m)) {
        collectRouteTypes(m, false);
        return;
    }
    if (moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(m)->getRoute()) {
        g_routeTypes.push_back(r->getRouteType(0));
        g_routeTypeSet.insert(r->getRouteType(0));
    }
}

void collectRouteTypes(moModel_c* model, bool ownOnly) {
    if (ownOnly) {
        // A top model that is itself a route sub-assembly: its own component
        // is the only one.
        addFromComponentModel(model);
        return;
    }
    for (moComponent_c* c : model->getComponents()) {
        if (!c->isResolved()) continue;
        addFromComponentModel(c->getModel(1));
    }
}
}  // namespace

void rtuiApplicationManager_c::loadRoutingLibraries() {
    loadIfMissing(L"qmlrtu.dll");
    loadIfMissing(L"qmlroutingdveud.dll");

    HMODULE conduvia = GetModuleHandleW(L"conduvia.dll");
    if (!conduvia) conduvia = LoadLibraryExW(L"conduvia.dll", nullptr, 0);
    if (conduvia && !g_registered) {
        g_registered = true;
        using regFn_t = int (*)();
        if (auto reg = reinterpret_cast<regFn_t>(GetProcAddress(conduvia, "DllRegisterServer"))) reg();
    }
    StackTraceLoadedLib();

    QmlSession_c::get()->setQmlConduvia(theConduviaInterface());

    CAmApp* app = am_GetApp();
    uiModelDoc_c* active = app->activeRecipeDoc();
    if (modelDocState_c::isAssemblyDoc(active) && !uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0))
        uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(active), 0);

    if (modelDocState_c::isAssemblyDoc(active) && static_cast<uiAssemblyDoc_c*>(active)->isEditLDR())
        app->destroyPnIDTab();
    else app->createPnIDTab();

    try {
        int connect =
            (QMXFenwaldMgr_c::get()->isOn() && !uiEnvironment_c::get()->getBOOL(prefNoRouteFunctionConnect)) ? 1 : 0;
        if (QmlConduvia_c* c = QmlSession_c::get()->QmlConduvia()) c->ConnectToQM(connect);
        if (CWnd* w = AfxGetMainWnd()) w->SetFocus();
    } catch (...) {
        // A failing outside call must not stop the add-in from loading.
    }

    uiNewDocDlg_c dlg(8, 1, 1, 0, 0, 1, 0, 0);
}

void shutdownRouteFunction() {
    if (QmlConduvia_c* c = QmlSession_c::get()->QmlConduvia()) {
        c->DisConnectToQM();
        QmlSession_c::get()->setQmlConduvia(nullptr);
    }
    am_GetApp()->destroyPnIDTab();
}

namespace {
// fromCommand: a command asked, so a missing export may be told to the user
// (once per name); a state poll never shows a box, it runs many times a
// second while menus and toolbars refresh.
int callExport(const char* name, void* arg, bool fromCommand) {
    HMODULE rtu = GetModuleHandleW(L"qmlrtu");
    if (!rtu) return 0;
    using exportFn_t = int (*)(void*);
    auto fn = reinterpret_cast<exportFn_t>(GetProcAddress(rtu, name));
    if (!fn) {
        static std::set<std::string> told;
        if (fromCommand && told.insert(name).second)
            ui_MessageBox(ut_FormatString1(10820, CString(fromUtf8(name))), MB_ICONEXCLAMATION);
        return 0;
    }
    return fn(arg);
}
}  // namespace

QML_EXTERN_C int callRoutingUIExport(const char* name, void* arg) {
    return callExport(name, arg, true);
}

int askRoutingUIExport(const char* name, void* arg) {
    return callExport(name, arg, false);
}

int isDuctingRouteActive(uiModelDoc_c* doc) {
    if (!doc) doc = am_GetApp()->activeRecipeDoc();
    if (!doc) return askRoutingUIExport("isDuctingRouteSpecificItem", nullptr) != 0;
    if (modelDocState_c::isAssemblyDoc(doc))
        if (uiAssemblyDoc_c* route = static_cast<uiAssemblyDoc_c*>(doc)->getActiveRoute())
            return routeDocIsDuctingForSketchEntity(route) > 0;
    return askRoutingUIExport("isDuctingRouteSpecificItem", nullptr) != 0;
}

int isSpecialDuctingRoute(uiModelDoc_c* doc) {
    if (!doc) doc = am_GetApp()->activeRecipeDoc();
    if (!doc) return 0;
    if (modelDocState_c::isAssemblyDoc(doc))
        if (uiAssemblyDoc_c* route = static_cast<uiAssemblyDoc_c*>(doc)->getActiveRoute())
            return routeDocIsDuctingForSketchEntity(route) > 2;
    return 0;
}

int isRouteTypeCached(int type) {
    if (g_routeTypes.empty()) return 0;
    if (type == moRouteAny) return 1;
    return g_routeTypeSet.count(type) ? 1 : 0;
}

void refreshRouteTypeCache(moModel_c* model, int clear) {
    if (clear) {
        g_routeTypes.clear();
        g_routeTypeSet.clear();
    }
    if (model) {
        collectRouteTypes(model, false);
        return;
    }
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!modelDocState_c::isAssemblyDoc(doc) || !doc->getModel()) return;
    collectRouteTypes(doc->getModel(), isRouteAssembly(doc->getModel()) != 0);
}

const int* routeTypeCacheData(int* count) {
    if (count) *count = static_cast<int>(g_routeTypes.size());
    return g_routeTypes.data();
}
