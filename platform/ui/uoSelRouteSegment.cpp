/*
 * Makes one selection item for a whole route segment, with its own copy of the entity list the
 * caller passes.
 */
#include "ui/uoSelRouteSegment.h"

IMPLEMENT_DYNAMIC(uoSelRouteSegment_c, uoSelectedObj_c)

uoSelRouteSegment_c* uoSelRouteSegment_c::createSelObj(uiModelDoc_c* doc, uoSketch* sketch,
                                                       const std::vector<sgEntHandle>& entities, int selType, void*) {
    if (!doc || !sketch || entities.empty()) return nullptr;
    return new uoSelRouteSegment_c(selType, sketch, entities);
}
