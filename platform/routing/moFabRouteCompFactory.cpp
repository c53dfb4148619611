/*
 * Keeps a record's component pointer in step with the route's in-line fitting index, and answers
 * realignment queries for that component alone.
 */
#include "routing/moFabRouteCompFactory.h"
#include "model/moChainComponent.h"
#include "routing/moInLineFittingsByPoint.h"

IMPLEMENT_DYNAMIC(moFabRouteCompFactory_c, CObject)

void moFabRouteCompFactory_c::setComponent(moComponent_c* c) {
    if (c == m_comp) return;
    m_comp = c;
    // Told only after m_comp is replaced, and not at all when the same component is set again.
    if (isInLineFitting()) inLineFittingsByPoint::changed(m_route);
}

void moFabRouteCompFactory_c::Release(moFabRouteCompFactory_c* ref) {
    delete ref;
}

void moFabRouteCompFactory_c::getRealignInfo(const moComponent_c* comp, int* doneAtOnce, int* second, suObList*) const {
    // A chain stands for its last link.
    if (comp && comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        comp = static_cast<const moChainComponent_c*>(comp)->getReference();
    // Tested after the chain is resolved, since its reference may be null; on a mismatch the
    // caller's values stay untouched.
    if (!comp || comp != m_comp) return;
    if (doneAtOnce) *doneAtOnce = m_realignDoneAtOnce;
    if (second) *second = 0;
}
