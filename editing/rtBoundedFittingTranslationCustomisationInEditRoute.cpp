#include "editing/rtBoundedFittingTranslationCustomisationInEditRoute.h"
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

IMPLEMENT_DYNAMIC(rtBoundedFittingTranslationCustomisationInEditRoute_c, rtFittingTranslationCustomisationInEditRoute_c)

rtBoundedFittingTranslationCustomisationInEditRoute_c::rtBoundedFittingTranslationCustomisationInEditRoute_c(
    moComponent_c* owner, const suObList* lines)
    : rtFittingTranslationCustomisationInEditRoute_c(owner) {
    rtInEditDrag::addUniqueLines(&boundedLines, lines);
}

rtBoundedFittingTranslationCustomisationInEditRoute_c::~rtBoundedFittingTranslationCustomisationInEditRoute_c() {
    boundedLines.deleteAll();
}

int rtBoundedFittingTranslationCustomisationInEditRoute_c::restoreDetachedConstraints() {
    detacher.restoreConstraints();
    return 0;
}

void rtBoundedFittingTranslationCustomisationInEditRoute_c::onDragStart() {
    rtFittingTranslationCustomisationInEditRoute_c::onDragStart();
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
}

void rtBoundedFittingTranslationCustomisationInEditRoute_c::updateDragXform(mgXform_c& proposed) {
    if (proposed.getTranslation().isZero()) return;
    m_edit.dragXform = proposed;
    detachFittingsFromRoute();
    rtFittingTranslationCustomisationInEditRoute_c::updateDragXform(proposed);
}

void rtBoundedFittingTranslationCustomisationInEditRoute_c::onDragEnd() {
    rtInEditDrag::showDetachedConnections(route, &detacher, 0);
    rtFittingTranslationCustomisationInEditRoute_c::onDragEnd();
}

int rtBoundedFittingTranslationCustomisationInEditRoute_c::detachFittingsFromRoute() {
    if (!draggedFitting) return 0;
    std::unique_ptr<sgPointHandle> start(draggedFitting->getRoutePoint());
    detacher.setRouteSegmentsForMultipleSelection(m_edit.pathSegmentIds);
    suObList movable(10), scratchSplit(10), scratchDetached(10);
    int split = 0;
    for (POSITION pos = boundedLines.GetHeadPosition(); pos;) {
        auto* l = static_cast<sgEntHandle*>(boundedLines.GetNext(pos));
        if (l->getType() != sgEntHandle::typeLine) continue;
        moFabRouteCompFactory_c* f = rtFittingMoveHelper_c::findFittingForEntity(&m_edit.draggedFittings, *l);
        std::unique_ptr<sgPointHandle> own(f ? f->getRoutePoint() : nullptr);
        const sgPointHandle* p = own ? own.get() : start.get();
        std::unique_ptr<sgEntHandle> s(detacher.getLineToSplit(&f, route, l, p, &scratchSplit, &scratchDetached, 0));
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
        {
            sgSegmentHandle seg(*l);
            mgVector_c m = (seg.getStartPoint() * getDragXform()) - seg.getStartPoint();
            mgVector_c along = seg.getEndPoint() - seg.getStartPoint();
            double a = m.isZero() || along.isZero() ? 0.0 : m.angleTo(along);
            // A drag along the line leaves it alone.
            if (a == 0 || std::fabs(a - 3.1415926535898) <= 1e-06) continue;
        }
        if (cp && rtFittingMoveHelper_c::isAlignedWithEntity(f, *s, getDragXform())) continue;
        if (detacher.splitSegment(*s, route, p, 1)) split = 1;
        delete detacher.getLineToSplit(&f, route, l, p, &m_edit.splitLines, &scratchDetached, 0);
    }
    if (scratchDetached.IsEmpty()) boundedLines.deleteAll();
    scratchSplit.deleteAll();
    return split;
}
