#include "routing/moFlattenedRoute.h"
#include "routing/moFabricatedRoute.h"

moFlattenedRoute_c::moFlattenedRoute_c(moFabricatedRoute_c* fab) { setFabricatedRoute(fab); }

moFlattenedRoute_c::~moFlattenedRoute_c() {
    if (m_fab && m_fab->m_flat == this) m_fab->m_flat = nullptr;
}

void moFlattenedRoute_c::setFabricatedRoute(moFabricatedRoute_c* fab) {
    if (fab == m_fab) return;
    if (m_fab && m_fab->m_flat == this) m_fab->m_flat = nullptr;
    m_fab = fab;
    if (fab) fab->m_flat = this;
}

int moFlattenedRoute_c::getRouteTypeForSketchEntity(const sgEntHandle* ent) const {
    return m_fab ? m_fab->getRouteTypeForSketchEntity(ent) : moRouteElectrical;
}
