/*
 * Gets from a sketch to its route through the sketch's owner, accepted only if that route names
 * this same sketch back.
 */
#include "routing/moRouteOfSketch.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"

moFabricatedRoute_c* moRouteOfSketch(const sgSketch* sketch) {
    CObject* owner = sketch ? sketch->getOwner() : nullptr;
    if (!owner || !owner->IsKindOf(RUNTIME_CLASS(moFabricatedRoute_c))) return nullptr;
    auto* r = static_cast<moFabricatedRoute_c*>(owner);
    return r->getRouteSketch() == sketch ? r : nullptr;
}
