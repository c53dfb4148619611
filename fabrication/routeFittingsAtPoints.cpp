/*
 * Walks the route's array once and maps sketch point indices to fittings, leaving out fittings
 * whose handle is missing, invalid or not a point.
 */
#include "fabrication/routeFittingsAtPoints.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"

routeFittingsAtPoints_t routeFittingsAtPoints(moFabricatedRoute_c* route) {
    routeFittingsAtPoints_t out;
    if (!route) return out;
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteFittingRef_c*>(o);
        const sgEntHandle* h = f->getHandle();
        // emplace keeps an existing key, so a later fitting on the same point is ignored.
        if (h && h->isValid() && h->isPoint()) out.emplace(h->getIndex(), f);
    }
    return out;
}
