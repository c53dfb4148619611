#include "routing/moFabRouteFittingRef.h"
#include "sketch/sgEntHandle.h"

IMPLEMENT_DYNAMIC(moFabRouteFittingRef_c, moFabRouteCompFactory_c)

moFabRouteFittingRef_c::~moFabRouteFittingRef_c() { delete m_handle; }

void moFabRouteFittingRef_c::setHandle(sgEntHandle* h) {
    if (h == m_handle) return;
    delete m_handle;
    m_handle = h;
}
