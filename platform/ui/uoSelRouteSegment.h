#pragma once
#include "sketch/sgEntHandle.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <vector>

class uiModelDoc_c;

// The selection type of a whole route segment picked as one item.
constexpr int uoSelType_routeSegment = 8;

// A route segment of the sketch in edit selected as one item: all its
// sketch entities, in the order the route's property map lists them.
class QMLAPI uoSelRouteSegment_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelRouteSegment_c)
public:
    // The item for the entities of the sketch in progress; null without a
    // document, a sketch in progress or an entity. The last argument is the
    // host's and not used.
    static uoSelRouteSegment_c* createSelObj(uiModelDoc_c* doc, uoSketch* sketch,
                                             const std::vector<sgEntHandle>& entities, int selType, void*);
    const std::vector<sgEntHandle>& getEntities() const { return m_entities; }

private:
    uoSelRouteSegment_c(int selType, uoSketch* sketch, const std::vector<sgEntHandle>& entities)
        : uoSelectedObj_c(selType, sketch), m_entities(entities) {}
    std::vector<sgEntHandle> m_entities;
};
