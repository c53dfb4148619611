// The flatten page (15185): on OK it flattens the route of its closure with
// the host's flattener and has the host update the new flattened route
// (tube bodies and length notes).
#include "app/hostRouteHooks.h"
#include "app/hostVerbUndo.h"
#include "electrical/flattenedFeatures.h"
#include "log/hostLog.h"
#include "pagedata/flattenRouteClosure.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "ui/dlgLoader.h"
#include "ui/uiDvePage.h"
#include "ui/uiUndoObject.h"

#include <memory>
#include <string>

namespace {
void flattenPage(uiDvePage_c& page) {
    // The closure is the command's and lives only while the page is being
    // opened: the route is taken from it now.
    auto* closure = static_cast<flattenRouteClosure_c*>(page.getClosure());
    moFabricatedRoute_c* route = closure ? closure->m_route : nullptr;
    page.onClose = [route](uiDvePage_c&, int result) {
        if (result != PAGE_IDOK || !route) return;
        moFlattenedRoute_c* earlier = route->getFlattenedRoute();
        // One undo step takes the flattening back, the flattened route it
        // replaced with it.
        std::unique_ptr<uiUndoObject_c> step(hostVerbUndo_c::flattenStep(route));
        utStatus_c status = rtmoSimplifiedFlattenRoute_c(route, nullptr, nullptr, 0, 0).flatten(nullptr, 0, 0, 0, 0);
        moFlattenedRoute_c* flat = route->getFlattenedRoute();
        if (!status.isOk() || !flat || flat == earlier) {
            hostLogLine("page 15185 route not flattened");
            return;
        }
        // The page's flattened route belongs to no configuration: the one
        // the page made before is replaced, a configuration's is kept.
        if (earlier && earlier->getConfigurationName().IsEmpty()) route->deleteOtherFlattenedRoute(earlier);
        // The flattened route's feature in the tree takes the next name of
        // its kind in the route's model.
        const CString base = ut_LoadString(kStrFlattenedRouteName);
        flat->setFeatureName(base + CString(std::to_wstring(route->assignNextAutoNameId(base))));
        flat->m_fullUpdateRequest = 1;
        hostRouteHooks_c::updateFlatRoute(flat, 0);
        hostVerbUndo_c::keepFlattenStep(step.release());
    };
    pageRegistry_c::get().answerOrClose(page);
}
}  // namespace

void registerFlattenPage(pageRegistry_c& reg) {
    reg.registerBehaviour(15185, flattenPage);
}
