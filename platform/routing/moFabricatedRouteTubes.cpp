// Tube queries of the route model.
#include "afx/suObList.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

namespace {
double chainLength(const moFabRouteTubeRef_c* t) {
    double sum = 0.0;
    suObList* segs = t ? t->getTubeSegments() : nullptr;
    if (!segs) return 0.0;
    for (POSITION pos = segs->GetHeadPosition(); pos;) {
        auto* e = static_cast<sgEntHandle*>(segs->GetNext(pos));
        if (e->isSegment()) sum += sgSegmentHandle(*e).getLength();
    }
    return sum;
}
}  // namespace

moFabRouteTubeRef_c* moFabricatedRoute_c::findTube(const sgEntHandle* seg) const {
    if (!seg) return nullptr;
    for (moFabRouteTubeRef_c* t : m_tubes) {
        suObList* segs = t->getTubeSegments();
        if (!segs) continue;
        for (POSITION pos = segs->GetHeadPosition(); pos;)
            if (*static_cast<sgEntHandle*>(segs->GetNext(pos)) == *seg) return t;
    }
    return nullptr;
}

double moFabricatedRoute_c::getTubeLength(const sgEntHandle* seg) const { return chainLength(findTube(seg)); }

double moFabricatedRoute_c::getRouteLength(const sgEntHandle* seg) const {
    if (!seg || !findTube(seg) || !m_sketch) return 0.0;
    double sum = 0.0;
    for (int type = sgEntHandle::typeLine; type <= sgEntHandle::typeSpline; ++type)
        for (int i = 0; i < m_sketch->slotCount(type); ++i) {
            sgSegmentHandle s(m_sketch, i, type);
            if (s.isValid() && !s.isConstructionGeom()) sum += s.getLength();
        }
    return sum;
}
