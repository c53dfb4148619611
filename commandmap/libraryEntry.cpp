/*
 * Connects the library to the host at load and disconnects it at unload. Attach sets up the
 * extension module first and answers 0 if that fails, before anything is registered; then it
 * offers the route document creator, the selection classes and the spool and slope operations.
 * Detach takes back the creator and the operations only where they are still this library's own,
 * and ends the module last.
 */
#include "afx/extensionModule.h"
#include "app/CAmApp.h"
#include "fabrication/slopeScriptOps.h"
#include "fabrication/spoolScriptOps.h"
#include "fabrication/uoSelRoutingSpool.h"
#include "routedoc/uiRouteDocCreator.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uoSelRoute.h"

#include <new>

AFX_DEFINE_MODULE_STATE("qmlrtu")

namespace {
AFX_EXTENSION_MODULE g_rtuModule;
// The creator this library installed; a creator installed by somebody else
// is neither deleted nor cleared.
appRouteDocCreator_c* g_installedCreator = nullptr;
spoolScriptOps_c g_spoolOps;
slopeScriptOps_c g_slopeOps;
}  // namespace

QML_EXTERN_C int DllMain(HINSTANCE instance, unsigned reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_rtuModule, instance)) return 0;
        // The pointer is not kept: the object links itself into the module chain, and
        // AfxTermExtensionModule releases it.
        new (std::nothrow) CDynLinkLibrary(g_rtuModule, 0);
        am_GetApp();
        if (!CAmApp::routeDocCreator) {
            g_installedCreator = new (std::nothrow) uiRouteDocCreator_c;
            CAmApp::routeDocCreator = g_installedCreator;
        }
        uoSelFeature_c::registerClass(RUNTIME_CLASS(uoSelFabRoute_c), RUNTIME_CLASS(moFabricatedRoute_c));
        uoSelFeature_c::registerClass(RUNTIME_CLASS(uoSelFlatRoute_c), RUNTIME_CLASS(moFlattenedRoute_c));
        hostSpoolOps_c::install(&g_spoolOps);
        uoSelRoutingSpool_c::registerSelType();
        hostSlopeOps_c::install(&g_slopeOps);
        return 1;
    }
    if (reason == DLL_PROCESS_DETACH) {
        if (g_installedCreator && CAmApp::routeDocCreator == g_installedCreator) {
            delete g_installedCreator;
            CAmApp::routeDocCreator = nullptr;
        }
        g_installedCreator = nullptr;
        // The operations are static objects of this library, so their addresses must not stay
        // installed after unload.
        if (hostSpoolOps_c::installed() == &g_spoolOps) hostSpoolOps_c::install(nullptr);
        uoSelRoutingSpool_c::unregisterSelType();
        if (hostSlopeOps_c::installed() == &g_slopeOps) hostSlopeOps_c::install(nullptr);
        AfxTermExtensionModule(g_rtuModule, 0);
    }
    return 1;
}
