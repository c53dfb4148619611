/*
 * Writes the bend tables of one named route, either through the route document's automation hook
 * or through the output page with given settings. Both ways first have a route document made over
 * the route, which lives for that one call and is freed at the return.
 */
#include "app/hostOutputs.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/hostRouteHooks.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteOutputDlg.h"

#include <memory>

namespace {
// A route document over the named route for one call, as automation and
// the output page get one; null with *why when there is none.
std::unique_ptr<uiBaseDoc_c> routeDocument(uiAssemblyDoc_c* top, const CString& routeName, std::string* why) {
    moComponent_c* comp = top ? top->findComponentByName(routeName) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    moFabricatedRoute_c* route = routeOfModel(m);
    if (!route) {
        *why = "no route " + toUtf8(routeName.str());
        return nullptr;
    }
    if (!CAmApp::routeDocCreator) {
        *why = "routing is not loaded";
        return nullptr;
    }
    // Held at once, so a document of the wrong kind is freed by the refusal below. The kind test
    // is what lets both callers cast the result to uiAssemblyDoc_c.
    std::unique_ptr<uiBaseDoc_c> made(CAmApp::routeDocCreator->newUiRouteFab_c(route, top));
    if (!made || !made->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
        *why = "no route document for " + toUtf8(routeName.str());
        return nullptr;
    }
    return made;
}
}  // namespace

int hostOutputs_c::writeBendTablesFromPage(uiAssemblyDoc_c* top, const CString& routeName, int format, int rowKind,
                                           int relative, int index, int pictures, std::string* why) {
    std::unique_ptr<uiBaseDoc_c> made = routeDocument(top, routeName, why);
    if (!made) return 0;
    uiRouteOutputDlg_c page(top);
    page.setSettings(relative, index, pictures, format, rowKind, CString());
    hostRouteHooks_c::createBendTablesFromPage(static_cast<uiAssemblyDoc_c*>(made.get()), &page);
    // This way reads no status back: 1 means that the page's call was made.
    return 1;
}

int hostOutputs_c::writeBendTables(uiAssemblyDoc_c* top, const CString& routeName, int rowKind, const CString& path,
                                   std::string* why) {
    std::unique_ptr<uiBaseDoc_c> made = routeDocument(top, routeName, why);
    if (!made) return 0;
    auto* routeDoc = static_cast<uiAssemblyDoc_c*>(made.get());
    // Starts as a failure, so that only a 0 written by the hook counts as success.
    long status = -1;
    if (!hostRouteHooks_c::createBendTables(routeDoc, path, rowKind, &status)) {
        *why = "no route document for " + toUtf8(routeName.str());
        return 0;
    }
    // Logged before the status is judged, so a failing status stands in the log too.
    hostLogLine("bend tables of " + toUtf8(routeName.str()) + " status " + std::to_string(status));
    if (status != 0) *why = "bend tables of " + toUtf8(routeName.str()) + " gave status " + std::to_string(status);
    return status == 0 ? 1 : 0;
}
