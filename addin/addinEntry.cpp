/*
 * Starts and stops the add-in DLL. Process attach sets up the extension module, InitUserDLL3
 * starts the manager, and process detach takes both down in reverse order. The link between them
 * is instance(): the manager that InitUserDLL3 leaves running is the one that DllMain later
 * deletes.
 */
#include "addin/routingLibraries.h"
#include "addin/rtuiApplicationManager.h"
#include "afx/extensionModule.h"
#include "app/hostInterfaces.h"

AFX_DEFINE_MODULE_STATE("qmlrtadd")

namespace {
AFX_EXTENSION_MODULE g_addinModule;
}

QML_EXTERN_C int InitUserDLL3(IQmlApp* app) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* mgr = new rtuiApplicationManager_c(app);
    if (rtuiApplicationManager_c::instance() == mgr) {
        rtuiApplicationManager_c::registerWithHost(mgr, app);
    } else {
        // Without a host interface, or with a manager already running, the
        // new one holds nothing and registers nothing: it has no use.
        delete mgr;
    }
    return 20000000;
}

QML_EXTERN_C int DllMain(HINSTANCE instance, unsigned reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_addinModule, instance)) return 0;
        // The object links itself into the MFC module list; AfxTermExtensionModule frees it at
        // detach.
        new CDynLinkLibrary(g_addinModule);
        return 1;
    }
    if (reason == DLL_PROCESS_DETACH) {
        if (rtuiApplicationManager_c* mgr = rtuiApplicationManager_c::instance()) {
            mgr->removeToolbars();
            shutdownRouteFunction();
            delete mgr;
        }
        AfxTermExtensionModule(g_addinModule);
    }
    return 1;
}
