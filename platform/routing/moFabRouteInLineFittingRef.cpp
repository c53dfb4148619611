#include "routing/moFabRouteInLineFittingRef.h"
#include "sketch/sgPointHandle.h"

IMPLEMENT_DYNAMIC(moFabRouteInLineFittingRef_c, moFabRouteFittingRef_c)

moFabRouteInLineFittingRef_c::~moFabRouteInLineFittingRef_c() { delete m_compPoint; }

void moFabRouteInLineFittingRef_c::setCompPointHandle(sgPointHandle* h) {
    if (h == m_compPoint) return;
    delete m_compPoint;
    m_compPoint = h;
}
