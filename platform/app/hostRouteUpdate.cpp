// The host's update of a route model after a drag: the route document
// being edited for that route rebuilds it.
#include "app/hostRouteHooks.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiModelDoc.h"

namespace {
int rebuildRoute(moFabricatedRoute_c* route) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiAssemblyDoc_c* doc = top ? top->getActiveRoute() : nullptr;
    moModel_c* m = doc ? doc->getModel() : nullptr;
    moModel_c* target = top ? top->getEditTargetModel() : nullptr;
    bool ours = (isRouteAssembly(m) && static_cast<moRouteAssembly_c*>(m)->getRoute() == route) ||
                (isRouteAssembly(target) && static_cast<moRouteAssembly_c*>(target)->getRoute() == route);
    return doc && ours ? hostRouteHooks_c::updateFabRoute(doc) : 1;
}

const bool installed = [] {
    moFabricatedRoute_c::setRouteUpdateHook(&rebuildRoute);
    return true;
}();
}  // namespace
