#include "editing/rtBoundedFittingRotationCustomisationInEditRoute.h"
#include "app/uiEnvironment.h"
#include "editing/rouiFittingDrivingStateSuppressor.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_DYNAMIC(rtBoundedFittingRotationCustomisationInEditRoute_c, rtFittingRotationCustomisationInEditRoute_c)

rtBoundedFittingRotationCustomisationInEditRoute_c::rtBoundedFittingRotationCustomisationInEditRoute_c(
    moComponent_c* owner, const sgEntHandle* axis, const suObList* lines)
    : rtFittingRotationCustomisationInEditRoute_c(owner, axis) {
    rtInEditDrag::addUniqueLines(&boundedLines, lines);
}

rtBoundedFittingRotationCustomisationInEditRoute_c::~rtBoundedFittingRotationCustomisationInEditRoute_c() {
    boundedLines.deleteAll();
}

int rtBoundedFittingRotationCustomisationInEditRoute_c::restoreDetachedConstraints() {
    detacher.restoreConstraints();
    return 0;
}

void rtBoundedFittingRotationCustomisationInEditRoute_c::onDragStart() {
    std::unique_ptr<sgEntHandle> start(findFittingRoutePoint(nullptr));
    detacher.setRouteSegmentsForMultipleSelection(m_edit.pathSegmentIds);
    for (POSITION pos = boundedLines.GetHeadPosition(); pos;) {
        auto* line = static_cast<sgEntHandle*>(boundedLines.GetNext(pos));
        if (line->getType() != sgEntHandle::typeLine) continue;
        moFabRouteCompFactory_c* f = rtFittingMoveHelper_c::findFittingForEntity(&m_edit.draggedFittings, *line);
        std::unique_ptr<sgPointHandle> p(f ? f->getRoutePoint() : nullptr);
        const sgPointHandle* at =
            p ? p.get() : (start && start->isPoint() ? static_cast<sgPointHandle*>(start.get()) : nullptr);
        delete detacher.getLineToSplit(&f, route, line, at, &m_edit.splitLines, &m_edit.detachedFittings, 0);
        detacher.registerConstraints(*line);
    }
    if (!m_edit.detachedFittings.IsEmpty()) detachFittingsFromRoute();
}

void rtBoundedFittingRotationCustomisationInEditRoute_c::updateDragXform(mgXform_c& proposed) {
    rouiFittingDrivingStateSuppressor_c suppress(draggedFitting);
    detachFittingsFromRoute();
    rtFittingRotationCustomisationInEditRoute_c::updateDragXform(proposed);
}

void rtBoundedFittingRotationCustomisationInEditRoute_c::onDragEnd() {
    rtFittingRotationCustomisationInEditRoute_c::onDragEnd();
    rtInEditDrag::showDetachedConnections(route, &detacher, 1);
    if (routeSketch) routeSketch->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
}

int rtBoundedFittingRotationCustomisationInEditRoute_c::detachFittingsFromRoute() {
    if (!draggedFitting) return 0;
    std::unique_ptr<sgPointHandle> start(draggedFitting->getRoutePoint());
    detacher.setRouteSegmentsForMultipleSelection(m_edit.pathSegmentIds);
    suObList movable(10), scratchSplit(10), scratchDetached(10);
    std::vector<moFabRouteCompFactory_c*> list;
    for (POSITION pos = m_edit.detachedFittings.GetHeadPosition(); pos;)
        list.push_back(static_cast<moFabRouteCompFactory_c*>(m_edit.detachedFittings.GetNext(pos)));
    for (moFabRouteCompFactory_c* f : {draggedFitting, secondFitting})
        if (f && std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
    for (moFabRouteCompFactory_c* f : list) movable.AddTail(f);
    detacher.setMovableFittingList(list);
    int split = 0;
    for (POSITION pos = boundedLines.GetHeadPosition(); pos;) {
        auto* l = static_cast<sgEntHandle*>(boundedLines.GetNext(pos));
        if (l->getType() != sgEntHandle::typeLine) continue;
        moFabRouteCompFactory_c* f = rtFittingMoveHelper_c::findFittingForEntity(&m_edit.draggedFittings, *l);
        std::unique_ptr<sgPointHandle> own(f ? f->getRoutePoint() : nullptr);
        const sgPointHandle* p = own ? own.get() : start.get();
        std::unique_ptr<sgEntHandle> s(detacher.getLineToSplit(&f, route, l, p, &scratchSplit, &movable, 0));
        if (!s || !s->isValid()) continue;
        void* cp = nullptr;
        std::unique_ptr<sgPointHandle> other;
        if (*s != *l) {
            f = rtFittingMoveHelper_c::findFittingForEntity(&m_edit.detachedFittings, *s);
            if (f) {
                other.reset(f->getRoutePoint());
                p = other.get();
                if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)))
                    cp = static_cast<moFabRouteInLineFittingRef_c*>(f)->getCPointOnEntity(s.get(), 0);
            }
        }
        if (*s != *l && secondFitting) {
            if (f != secondFitting || !p) continue;
            suDynamicArray<sgEntHandle> at;
            p->getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &at);
            moPropertySketchMap_c* map = route->getPropertySketchMap();
            for (const sgEntHandle& e : at) {
                if (e.isConstructionGeom()) continue;
                unsigned id = map ? map->getSegmentID(&e) : 0;
                if (std::find(m_edit.pathSegmentIds.begin(), m_edit.pathSegmentIds.end(), id) !=
                        m_edit.pathSegmentIds.end() ||
                    rtInEditDrag::containsEntity(m_edit.splitLines, e) ||
                    rtFittingMoveHelper_c::isAlignedWithEntity(f, e, getDragXform()))
                    continue;
                split |= detacher.splitSegment(e, route, p, 1);
            }
            continue;
        }
        if (cp && rtFittingMoveHelper_c::isAlignedWithEntity(f, *s, getDragXform())) continue;
        if (detacher.splitSegment(*s, route, p, 1)) split = 1;
    }
    scratchSplit.deleteAll();
    return split;
}
