/*
 * Resolves components in place by clearing the unresolved flag of their models and ending their
 * lightweight state. The single-component call wraps its argument in a list of one and uses the
 * same loop.
 */
#include "ui/uoSuppressionStateSetter.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"

int uoSuppressionStateSetter_c::s_fail = 0;

int uoSuppressionStateSetter_c::doAutoResolve(moModel_c*, std::vector<moComponent_c*>& components, int, int, int, int,
                                              int, int, void*) {
    const std::string n = std::to_string(components.size());
    // Tested before the loop, so a forced failure changes no component.
    if (s_fail) {
        hostLogLine("components not resolved " + n);
        return 0;
    }
    // Null entries are skipped, though the logged count includes them.
    for (moComponent_c* c : components) {
        if (moModel_c* m = c ? c->getModel(1) : nullptr) m->setUnresolvedComponent(0);
        if (c && c->isLightWeightComponent(1)) {
            c->setLightWeight(0);
            hostLogLine("component resolved " + toUtf8(c->name().str()));
        }
    }
    hostLogLine("components resolved " + n);
    return 1;
}

int uoSuppressionStateSetter_c::autoResolveLightWeight(moModel_c* assembly, moComponent_c* component) {
    // A null component also counts as nothing to do.
    if (!component || !component->isLightWeightComponent(1)) return 0;
    std::vector<moComponent_c*> one{component};
    return doAutoResolve(assembly, one, 0, 2, 0, 1, 0, 0, nullptr);
}
