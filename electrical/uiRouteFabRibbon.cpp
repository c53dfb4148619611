// The route document's ribbon-cable path manipulators: one on each ribbon
// point of the route sketch while it is edited, and their upkeep; and the
// three-point spline the host lays from a route segment.
#include "electrical/uoRibbonCablePathManipulator.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moDisplayDim.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uoEntHandle.h"

#include <algorithm>
#include <string>

namespace {
constexpr double kCoincident = 1e-8;

// A live, permanent point of the sketch that is not referenced geometry.
bool isOwnPoint(const sgSketch* sk, int index) {
    sgPointHandle p(sk, index);
    return p.isValid() && !p.isNotPermanent() && !p.isExternal();
}

// How many entities at the point pass the filter. Only the number is
// wanted: the filter is asked through a counting one that keeps nothing,
// so no array of handles is filled per point.
struct userCount_s {
    sgEntFilter_f filter;
    int n;
};

int countUser(const sgEntHandle& e, void* context) {
    auto* c = static_cast<userCount_s*>(context);
    if (c->filter(e, nullptr)) ++c->n;
    return 0;
}

int usersOf(const sgPointHandle& p, sgEntFilter_f filter) {
    userCount_s count{filter, 0};
    suDynamicArray<sgEntHandle> none;
    p.getEntitiesUsingPoint(-1, 0, countUser, &none, &count);
    return count.n;
}

// The point's path users (lines and splines) and construction users, from
// one look at what uses it.
struct pathAndConstruction_s {
    int path = 0;
    int construction = 0;
};

int countPathAndConstruction(const sgEntHandle& e, void* context) {
    auto* c = static_cast<pathAndConstruction_s*>(context);
    if (uiRouteFab_c::s_isLineOrSpline(e, nullptr)) ++c->path;
    if (uiRouteFab_c::s_isConstruction(e, nullptr)) ++c->construction;
    return 0;
}

pathAndConstruction_s pathAndConstructionUsers(const sgSketch* sk, int pointIndex) {
    pathAndConstruction_s users;
    suDynamicArray<sgEntHandle> none;
    sgPointHandle(sk, pointIndex).getEntitiesUsingPoint(-1, 0, countPathAndConstruction, &none, &users);
    return users;
}

// What the prune that ends a build keeps: a manipulator whose point is
// still the sketch's own and has a path line or spline and a construction
// segment.
bool keptAfterBuild(const sgSketch* sk, int pointIndex, const pathAndConstruction_s& users) {
    return users.path > 0 && users.construction > 0 && isOwnPoint(sk, pointIndex);
}

// A ribbon point that lost its path keeps its one orientation line: the
// relation that tied it to the path went with the path, so the line is
// solved again on its own, and the host's graphics messages are flushed so
// it is drawn again without the manipulator.
void updateLoneConstructionSegment(const sgSketch* sk, int pointIndex) {
    suDynamicArray<sgEntHandle> users;
    sgPointHandle(sk, pointIndex).getEntitiesUsingPoint(-1, 0, uiRouteFab_c::s_isConstruction, &users);
    if (users.count() != 1) return;
    const sgSegmentHandle line(users[0]);
    line.update();
    hostLogLine("sketch segment " + std::to_string(line.getIndex() * 3 + line.getType() - 1) + " updated");
    hostLogLine("graphics messages flushed");
}
}  // namespace

template <class doomed_f> void uiRouteFab_c::deleteRibbonManipulatorsWhere(doomed_f doomed) {
    // The list keeps its order; each manipulator that goes is taken out of
    // it and of the table before it is deleted, so its destructor finds
    // nothing left to take out.
    std::vector<uoRibbonCablePathManipulator_c*> gone;
    auto kept = std::remove_if(m_ribbonManipulators.begin(), m_ribbonManipulators.end(),
                               [&](uoRibbonCablePathManipulator_c* m) {
                                   if (!doomed(m)) return false;
                                   gone.push_back(m);
                                   return true;
                               });
    if (gone.empty()) return;
    m_ribbonManipulators.erase(kept, m_ribbonManipulators.end());
    for (uoRibbonCablePathManipulator_c* m : gone)
        if (ribbonSlot_s* slot = ribbonSlotAt(m->pointIndex); slot && slot->manipulator == m) *slot = ribbonSlot_s();
    for (uoRibbonCablePathManipulator_c* m : gone) {
        // One without a point only leaves the list (as deleting by point
        // would have it).
        if (m->pointIndex < 0) continue;
        m->owner = nullptr;
        delete m;
    }
}

int uiRouteFab_c::ribbonPointSeenAlive(int pointIndex, const void* doc) {
    auto* self = static_cast<const uiRouteFab_c*>(doc);
    const ribbonSlot_s* slot = self->ribbonSlotAt(pointIndex);
    return slot && slot->seenAliveBy == self->m_ribbonBuild ? 1 : 0;
}

void uiRouteFab_c::CreateRibbonCableManipulators(uiModelDoc_c* doc) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    rtmoRibbonCableMgrBase_c* mgr = map ? map->getRibbonCableMgr() : nullptr;
    sgSketch* sk = r ? r->getRouteSketch() : nullptr;
    if (!mgr || !sk) return;
    // The list keeps its storage from one build to the next.
    m_ribbonPointMap.clear();
    uiDvePage_c* page = doc ? doc->activeDvePage() : nullptr;
    const bool hideNew = (page && page->getTemplateId() == kPageRouteExtend) || !r->getRibbonDisplay();
    moComponent_c* routeComp = findRouteComponent(r, nullptr);
    if (m_ribbonByPoint.size() < static_cast<size_t>(sk->slotCount(0)))
        m_ribbonByPoint.resize(static_cast<size_t>(sk->slotCount(0)));
    const unsigned build = ++m_ribbonBuild;
    size_t kept = 0;     // manipulators found in place by this build
    size_t created = 0;  // new ones, at the end of the list in the order made

    // The manager's preparation is done in the same walk over the lines as
    // the build: each ribbon point without a frame takes its sketch's one as
    // its line is met (in line order, as the preparation would), and the
    // frames of points that are gone are dropped after the walk, without
    // reading again the points it met alive. Neither half changes what the
    // other or the walk finds: the walk meets only points of live lines,
    // and a frame the sketch gives goes to a live point.
    for (sgLineHandle l = sk->lineBegin(); l != sk->lineEnd(); sk->nextHandle(l)) {
        if (l.isNotPermanent() || !l.isValid() || l.isExternal() || !l.isConstructionGeom()) continue;
        const int p = l.getStartPointHandle().getIndex();
        ribbonSlot_s* slot = ribbonSlotAt(p);
        if (slot && sgPointHandle(sk, p).isValid()) slot->seenAliveBy = build;
        uoRibbonCablePathManipulator_c* m = slot ? slot->manipulator : nullptr;
        // The frame's axes are read only for a new manipulator.
        ribbonAxisFrame_s f;
        const int hasFrame = mgr->takeFrame(p, m ? nullptr : &f);
        if (map->getInlineFitting(p)) continue;
        m_ribbonPointMap.emplace_back(p, 0);
        if (!hasFrame) continue;
        // What uses the point, read once: whether it is on the path, and
        // whether the prune would keep its manipulator (the build leaves
        // the sketch as it is, so the answer holds at the prune).
        const pathAndConstruction_s users = pathAndConstructionUsers(sk, p);
        if (m) {
            // A point that lost its path keeps no manipulator (the prune
            // deletes it); its one construction segment is brought up to
            // date.
            if (users.path == 0) {
                if (users.construction == 1) updateLoneConstructionSegment(sk, p);
                continue;
            }
            placeRibbonManipulator(m, p, sk, routeComp);
        } else {
            if (users.path == 0) continue;
            sgPointHandle point(sk, p);
            m = createRibbonCablePathManipulator(doc, &point, &f.first, &f.second, &f.third, 0);
            m->owner = this;
            m->lineIndex = l.getIndex();
            m->setUseDefaultRuler(true);
            m_ribbonManipulators.push_back(m);
            if (!slot) {
                m_ribbonByPoint.resize(static_cast<size_t>(p) + 1);
                slot = ribbonSlotAt(p);
            }
            slot->manipulator = m;
            ++created;
        }
        if (slot->keptBy != build && keptAfterBuild(sk, p, users)) {
            slot->keptBy = build;
            ++kept;
        }
    }
    mgr->dropFramesOfGonePoints(ribbonPointSeenAlive, this);
    // New manipulators are hidden once the walk is over, in the order made:
    // the frames the walk took come first in the log, as after a separate
    // preparation.
    if (hideNew)
        for (size_t i = m_ribbonManipulators.size() - created; i < m_ribbonManipulators.size(); ++i)
            m_ribbonManipulators[i]->setVisibility(0);
    // Each ribbon point once, in index order (lines are met in index order,
    // so their start points usually come sorted already).
    auto byPoint = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; };
    if (!std::is_sorted(m_ribbonPointMap.begin(), m_ribbonPointMap.end(), byPoint))
        std::stable_sort(m_ribbonPointMap.begin(), m_ribbonPointMap.end(), byPoint);
    m_ribbonPointMap.erase(
        std::unique(m_ribbonPointMap.begin(), m_ribbonPointMap.end(),
                    [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first == b.first; }),
        m_ribbonPointMap.end());
    // The prune (a manipulator goes when its point left the sketch or has
    // no path line or spline or no construction segment) looks only at the
    // manipulators this build did not find in place.
    if (kept != m_ribbonManipulators.size())
        deleteRibbonManipulatorsWhere([&](const uoRibbonCablePathManipulator_c* m) {
            const ribbonSlot_s* slot = ribbonSlotAt(m->pointIndex);
            if (slot && slot->manipulator == m && slot->keptBy == build) return false;
            return !keptAfterBuild(sk, m->pointIndex, pathAndConstructionUsers(sk, m->pointIndex));
        });
    hostLogLine("ribbon manipulators " + std::to_string(m_ribbonManipulators.size()));
}

void uiRouteFab_c::DeleteUnusedRibbonCableManipulators(int mode) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    sgSketch* sk = r ? r->getRouteSketch() : nullptr;
    deleteRibbonManipulatorsWhere([&](const uoRibbonCablePathManipulator_c* m) {
        return !(sk && isOwnPoint(sk, m->pointIndex) &&
                 usersOf(sgPointHandle(sk, m->pointIndex), mode ? s_isLineOrSpline : s_isConstruction) > 0);
    });
}

void uiRouteFab_c::DeleteRibbonCableManipulator(int pointIndex) {
    auto it = std::find_if(m_ribbonManipulators.begin(), m_ribbonManipulators.end(),
                           [&](const uoRibbonCablePathManipulator_c* m) { return m->pointIndex == pointIndex; });
    if (it == m_ribbonManipulators.end()) return;
    if (pointIndex < 0) {
        m_ribbonManipulators.erase(it);
        return;
    }
    delete *it;  // its destructor takes it out of the list
}

int uiRouteFab_c::RemoveRibbonCableManipulator(int pointIndex) {
    ribbonSlot_s* slot = ribbonSlotAt(pointIndex);
    if (!slot || !slot->manipulator) return -1;
    auto it = std::find(m_ribbonManipulators.begin(), m_ribbonManipulators.end(), slot->manipulator);
    *slot = ribbonSlot_s();
    if (it == m_ribbonManipulators.end()) return -1;
    int at = static_cast<int>(it - m_ribbonManipulators.begin());
    m_ribbonManipulators.erase(it);
    return at;
}

void uiRouteFab_c::placeRibbonManipulator(uoRibbonCablePathManipulator_c* m, int pointIndex, const sgSketch* sk,
                                          moComponent_c* comp) {
    mgPoint_c at = sgPointHandle(sk, pointIndex).getPoint();
    if (comp) at = at * comp->getTransform();
    // The triad stays as it is: only a point that moved is set again.
    if (!(at == m->getPosition())) {
        mgUnitVector_c a1, a2, a3;
        m->getTriad(&a1, &a2, &a3);
        m->updatePosition(at, a1, a2, a3, 1);
    }
}

int uiRouteFab_c::isManipulatorAtPoint(int pointIndex, int move, int* outIndex) {
    ribbonSlot_s* slot = ribbonSlotAt(pointIndex);
    uoRibbonCablePathManipulator_c* m = slot ? slot->manipulator : nullptr;
    if (!m) return 0;
    if (outIndex) {
        auto it = std::find(m_ribbonManipulators.begin(), m_ribbonManipulators.end(), m);
        *outIndex = static_cast<int>(it - m_ribbonManipulators.begin());
    }
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    sgSketch* sk = r ? r->getRouteSketch() : nullptr;
    if (move && sk) placeRibbonManipulator(m, pointIndex, sk, findRouteComponent(r, nullptr));
    return 1;
}

void uiRouteFab_c::ClearRibbonCableManipulators(int all) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    sgSketch* sk = r ? r->getRouteSketch() : nullptr;
    // Every manipulator leaves the list first, so none is left pointing at
    // this document; with all set each one is deleted, whether or not its
    // point is still there (a manipulator whose point went would otherwise
    // outlive the document it names).
    // The list and the table keep their storage for the next build.
    std::vector<uoRibbonCablePathManipulator_c*> list(m_ribbonManipulators);
    m_ribbonManipulators.clear();
    m_ribbonByPoint.clear();
    for (uoRibbonCablePathManipulator_c* m : list) {
        m->owner = nullptr;
        if (all) delete m;
        else if (sk && isOwnPoint(sk, m->pointIndex)) hostLogLine("ribbon manipulator unlinked");
    }
}

void uiRouteFab_c::ShowRibbonCableManipulators(int show) {
    for (uoRibbonCablePathManipulator_c* m : m_ribbonManipulators) m->setVisibility(show);
    if (moFabricatedRoute_c* r = getMoFabricatedRoute()) r->setRibbonDisplay(show);
}

void uiRouteFab_c::visibilityOfRibbonCableManipulators(int show) {
    ShowRibbonCableManipulators(show);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (top && top->hasActiveBrepView()) top->activeBrepView()->refreshGraphics();
}

void uiRouteFab_c::updateRibbonCableData(sgPointHandle* point, const mgUnitVector_c& first,
                                         const mgUnitVector_c& second, const mgUnitVector_c& third) {
    if (moFabricatedRoute_c* r = getMoFabricatedRoute()) r->updateRibbonCableData(point, first, second, third);
}

int uiRouteFab_c::CreateThreePointSpline(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                                         double y3, double z3, sgSegmentHandle* segment) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    sgSketch* sk = segment ? segment->getSketch() : nullptr;
    if (!segment || !getParentDoc() || !top || !sk) return 0;
    const mgPoint_c at[3] = {{x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}};
    std::vector<int> points;
    for (const mgPoint_c& p : at) {
        int index = -1;
        if (!sk->pointExists(p, &index, kCoincident)) index = sk->addNewPoint(p, 1);
        if (index < 0) return 0;
        points.push_back(index);
    }
    sgPointHandle(sk, points[1]).setType(4);
    int s = sk->addSpline(points, 0);
    if (s < 0) return 0;
    sgSplineHandle spline(sk, s);
    // The new spline is parameterised on its three points before its curve
    // is made, as after any change of its defining points.
    spline.reParameterise();
    spline.updateSplineCurve(1);
    sk->addSplineTangentConstraint(spline, segment, mgVector_c(-1, 0, 0), nullptr, 1);
    uoEntHandle ent(spline);
    uiSketchDimensionCreator_c dims(top, spline.evaluate(0.5), &ent, nullptr, nullptr);
    if (moDisplayDim_c* d = dims.createDimension(1)) d->setValue(spline.getLength() * 1.25, 1, 0);
    return 1;
}
