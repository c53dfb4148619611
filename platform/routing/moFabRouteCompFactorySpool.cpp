// The spool a route record's part belongs to.
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"

int moFabRouteCompFactory_c::isInSpool(CString* name) const {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!map) return 0;
    // The entity the part stands on: a pipe's line, a fitting's arc or
    // point, a tube's first segment.
    const sgEntHandle* ent = nullptr;
    if (IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c)))
        ent = static_cast<const moFabRoutePipeRef_c*>(this)->getLineHandle();
    else if (IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)))
        ent = static_cast<const moFabRouteFittingRef_c*>(this)->getHandle();
    else if (IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) {
        const auto& segs = static_cast<const moFabRouteTubeRef_c*>(this)->getTubeSegments();
        if (!segs.empty()) ent = &segs.front();
    }
    const moBaseRouteProperty_c* p = ent && ent->isValid() ? map->getPropertyEx(ent) : nullptr;
    if (!p || p->getSpoolName().IsEmpty()) return 0;
    if (name) *name = p->getSpoolName();
    return 1;
}
