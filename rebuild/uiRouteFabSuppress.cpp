// Parts the rebuild makes or keeps outside the active configuration of the
// route's assembly.
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routedoc/routeAssemblyModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"

namespace {
// The component's parent stands in when the route yields no assembly model, so comp must not be
// null here; the caller checks that first.
moConfigurationMgr_c* routeAssemblyConfigs(const moFabricatedRoute_c* route, const moComponent_c* comp) {
    moModel_c* owner = routeAssemblyModelOf(route);
    if (!owner) owner = comp->parent();
    return owner ? owner->configurationMgr() : nullptr;
}
}  // namespace

void uiRouteFab_c::suppressCompInConfigs(int state, moComponent_c* comp, moFabricatedRoute_c* route,
                                         const std::vector<CString>& configs) {
    if (configs.empty() || !comp || !comp->getModel(0)) return;
    // Any state but 1 turns off the component's visibility and leaves the configurations alone;
    // the names then matter only in that the list is not empty.
    if (state != 1) {
        comp->setVisibility(0);
        return;
    }
    moConfigurationMgr_c* mgr = routeAssemblyConfigs(route, comp);
    if (!mgr) return;
    // The configurations log what they suppress.
    for (const CString& name : configs) mgr->setSuppressionState(mgr->getConfigFromList(name), comp->name(), 0);
}

std::vector<CString> uiRouteFab_c::routeAssemblyConfigurations(int activeOnly) {
    std::vector<CString> out;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moModel_c* owner = routeAssemblyModelOf(route);
    // A missing or non-assembly owner gives an empty list, which suppressCompInConfigs takes as
    // nothing to do.
    moConfigurationMgr_c* mgr = owner && owner->kind() == moModel_c::kindAssembly ? owner->configurationMgr() : nullptr;
    if (!mgr || mgr->getActiveIndex() < 0) return out;
    const CString active = mgr->getActiveName();
    if (activeOnly) return {active};
    std::vector<CString> all;
    mgr->getConfigurationsList(3, 1, &all);
    // The active configuration is left out by name: with A active among A, B and C the result is B
    // and C, while activeOnly gives just A.
    for (const CString& c : all)
        if (!(c == active)) out.push_back(c);
    return out;
}
