/*
 * Supplies the flattened route's part of the display switch: tubes and coverings are hidden by
 * their temporary flag alone, so showing them only clears that flag.
 */
#include "routedoc/rtuiFlatRouteDisplaySwitcher.h"
#include "model/moComponent.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"

namespace {
constexpr unsigned long kTubeColour = 0xc0c0c0;
}

// Tube size comes from the fabricated route behind the flattened one; a null route passes
// routeGiven as false, and the base then creates no segment information.
rtuiFlatRouteDisplaySwitcher_c::rtuiFlatRouteDisplaySwitcher_c(uiBaseView_c* view, CObject* feature,
                                                               moFlattenedRoute_c* route, moComponent_c* comp,
                                                               moSolidSegmentInfo_c* info)
    : rtuiDisplaySwitcher_c(view, feature, route != nullptr, route ? route->getFabricatedRoute() : nullptr, comp, info,
                            kTubeColour),
      m_route(route) {}

void rtuiFlatRouteDisplaySwitcher_c::hideRouteComponents() {
    if (!m_route) return;
    auto hide = [&](moComponent_c* c) {
        if (!c || !c->getModel(0)) return;
        // Recorded before the flag changes, so a failed switch can restore it.
        rememberComponent(c);
        c->setTemporarilyHidden(1);
        listHidden(c);
    };
    for (moComponent_c* c : m_route->getSmartTubeList()) hide(c);
    for (moComponent_c* c : m_route->getSmartCoveringList()) hide(c);
}

void rtuiFlatRouteDisplaySwitcher_c::showHiddenComponents() {
    for (moComponent_c* c : hiddenComponents()) c->setTemporarilyHidden(0);
}
