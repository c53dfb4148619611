/*
 * Switches a route document's update mode and dialog suppression on at construction and off at
 * destruction; without a document it does nothing.
 */
#include "autoroute/rtuiRouteUpdateGuard.h"
#include "routedoc/uiRouteFab.h"

rtuiRouteUpdateGuard_c::rtuiRouteUpdateGuard_c(uiRouteFab_c* routeDoc) : m_routeDoc(routeDoc) {
    if (!m_routeDoc) return;
    m_routeDoc->setUpdateMode(1);
    m_routeDoc->suppressPropertyDialog(1);
}

rtuiRouteUpdateGuard_c::~rtuiRouteUpdateGuard_c() {
    if (!m_routeDoc) return;
    m_routeDoc->setUpdateMode(0);
    m_routeDoc->suppressPropertyDialog(0);
}
