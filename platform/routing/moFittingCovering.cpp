#include "routing/moFittingCovering.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteTubeRef.h"

IMPLEMENT_DYNAMIC(moFittingCovering_c, CObject)

namespace {
std::string nameOf(const moComponent_c* c) {
    return c ? toUtf8(c->name().str()) : std::string("(none)");
}
}  // namespace

std::vector<moFabRouteTubeRef_c*> moFittingCovering_c::removeCoveringAndCuts() {
    std::vector<moFabRouteTubeRef_c*> out;
    out.swap(m_bodies);
    if (m_cuts) hostLogLine("fitting covering cuts removed " + nameOf(m_fitting ? m_fitting->getComponent() : nullptr));
    m_cuts = 0;
    return out;
}

void moFittingCovering_c::updateFittingCovering(moFabricatedRoute_c*, moComponent_c*,
                                                std::vector<moFabRouteTubeRef_c*>* stale, double* cut,
                                                int* cutsChanged) {
    // Bodies that lost their segments are not needed any more.
    for (auto it = m_bodies.begin(); it != m_bodies.end();) {
        if ((*it)->isValidRef()) {
            ++it;
            continue;
        }
        if (stale) stale->push_back(*it);
        it = m_bodies.erase(it);
    }
    moComponent_c* c = m_fitting ? m_fitting->getComponent() : nullptr;
    double value = c ? 1.0 : 0.0;
    if (cut) *cut = value;
    if (cutsChanged) *cutsChanged = value != m_lastCut ? 1 : 0;
    m_lastCut = value;
}

int moFittingCovering_c::isValidFittingForCoveringCuts() const {
    return m_fitting && m_fitting->getComponent() ? 1 : 0;
}

void moFittingCovering_c::removeCoveringCuts() {
    m_cuts = 0;
}

void moFittingCovering_c::addCutsOnFittingCoverings(moComponent_c* comp, double) {
    ++m_cuts;
    hostLogLine("fitting covering cut by " + nameOf(comp));
}
