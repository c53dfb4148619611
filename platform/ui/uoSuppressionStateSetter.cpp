#include "ui/uoSuppressionStateSetter.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"

int uoSuppressionStateSetter_c::s_fail = 0;

int uoSuppressionStateSetter_c::doAutoResolve(moModel_c*, std::vector<moComponent_c*>& components, int, int, int, int,
                                              int, int, void*) {
    const std::string n = std::to_string(components.size());
    if (s_fail) {
        hostLogLine("components not resolved " + n);
        return 0;
    }
    for (moComponent_c* c : components) {
        if (!c) continue;
        // A resolved component is loaded whole: no longer lightweight.
        c->setLightWeight(0);
        if (moModel_c* m = c->getModel(1)) m->setUnresolvedComponent(0);
    }
    hostLogLine("components resolved " + n);
    return 1;
}
