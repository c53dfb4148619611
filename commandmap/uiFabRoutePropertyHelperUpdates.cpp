/*
 * Walks the property map's listed fittings through setPropsForConnPoints, then refreshes the map
 * once at the end.
 */
#include "commandmap/uiFabRoutePropertyHelper.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"

void uiFabRoutePropertyHelper_c::updateFittingsWhichNeedUIUpdate(int a, int b) {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!map) return;
    // A copy, so the loop is not disturbed if setting properties alters the map's own list.
    const std::vector<moFabRouteInLineFittingRef_c*> listed = map->inlineFittingList();
    int changed = 0;
    for (moFabRouteInLineFittingRef_c* f : listed) setPropsForConnPoints(m_route, m_doc, f, a, &changed, b);
    if (!listed.empty() || map->needsUpdate()) map->update();
}

void uiFabRoutePropertyHelper_c::updatePropertiesAtBranchPoints(int) {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (map && map->needsUpdate()) map->update();
}
