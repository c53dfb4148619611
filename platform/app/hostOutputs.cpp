#include "app/hostOutputs.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/hostRouteHooks.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "ui/uiModelDoc.h"

#include <memory>

int hostOutputs_c::writeBendTables(uiAssemblyDoc_c* top, const CString& routeName, int rowKind, const CString& path,
                                   std::string* why) {
    moComponent_c* comp = top ? top->findComponentByName(routeName) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    moFabricatedRoute_c* route = isRouteAssembly(m) ? static_cast<moRouteAssembly_c*>(m)->getRoute() : nullptr;
    if (!route) {
        *why = "no route " + toUtf8(routeName.str());
        return 0;
    }
    // A route document over the route for this call, as automation gets one.
    if (!CAmApp::routeDocCreator) {
        *why = "routing is not loaded";
        return 0;
    }
    std::unique_ptr<uiBaseDoc_c> made(CAmApp::routeDocCreator->newUiRouteFab_c(route, top));
    uiAssemblyDoc_c* routeDoc =
        made && made->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(made.get()) : nullptr;
    long status = -1;
    if (!hostRouteHooks_c::createBendTables(routeDoc, path, rowKind, &status)) {
        *why = "no route document for " + toUtf8(routeName.str());
        return 0;
    }
    hostLogLine("bend tables of " + toUtf8(routeName.str()) + " status " + std::to_string(status));
    if (status != 0) *why = "bend tables of " + toUtf8(routeName.str()) + " gave status " + std::to_string(status);
    return status == 0 ? 1 : 0;
}
