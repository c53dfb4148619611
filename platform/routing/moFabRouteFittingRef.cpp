#include "routing/moFabRouteFittingRef.h"
#include "sketch/sgEntHandle.h"

IMPLEMENT_DYNAMIC(moFabRouteFittingRef_c, moFabRouteCompFactory_c)

moFabRouteFittingRef_c::~moFabRouteFittingRef_c() { delete m_handle; }

void moFabRouteFittingRef_c::setHandle(sgEntHandle* h) {
    if (h == m_handle) return;
    delete m_handle;
    m_handle = h;
}

void moFabRouteFittingRef_c::copyFittingInto(moFabRouteFittingRef_c* to) const {
    to->setUsesSpecificConnectionPoint(usesSpecificConnectionPoint());
    to->setHandle(m_handle ? m_handle->clone() : nullptr);
}

moFabRouteFittingRef_c* moFabRouteFittingRef_c::clone() const {
    auto* c = new moFabRouteFittingRef_c(getRoute(), getComponent());
    copyFittingInto(c);
    return c;
}
