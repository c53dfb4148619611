// Pipe penetration: a pipe or tube that ends on another part of the route
// penetrates it, and the penetration can be removed and asked about.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/utRecorder.h"
#include "model/moChainComponent.h"
#include "routedoc/pipePenetration.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/rtPipeConfigLock.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabRepairIds.h"
#include "routeservices/pageMessageLoop.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteSlopedPipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "routing/rtmoFabRoutePenetratingTube.h"
#include "routing/rtmoPipePenetrationUpdater.h"
#include "ui/modelDocSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <memory>
#include <optional>

using namespace repairIds;

namespace {
// The host's object type of route operations in recorded macros.
constexpr int kRecordedRouteObject = 4;
// The feature-edit flag a penetration hands on (bit 10).
constexpr unsigned kPenetrationEditFlag = 1u << 10;

bool isPenetratingPipe(const CObject* o) {
    return o && o->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c));
}
// Penetrating tubes cover penetrating sloped pipes.
bool isPenetratingTube(const CObject* o) {
    return o && (o->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c)) ||
                 o->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c)));
}

// The removed flag of a penetrating reference; -1 for any other.
int removedFlagOf(const CObject* o) {
    if (isPenetratingPipe(o)) return static_cast<const rtmoFabRoutePenetratingPipe_c*>(o)->isPenetrationRemoved();
    if (o && o->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c)))
        return static_cast<const rtmoFabRoutePenetratingTube_c*>(o)->isPenetrationRemoved();
    if (o && o->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c)))
        return static_cast<const rtmoFabRoutePenetratingSlopePipeRef_c*>(o)->isPenetrationRemoved();
    return -1;
}

// The penetration point index of a penetrating reference; -1 for none.
int penetrationPointOf(const CObject* o) {
    if (isPenetratingPipe(o))
        return static_cast<const rtmoFabRoutePenetratingPipe_c*>(o)->getPenetrationPoint().getIndex();
    if (o && o->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c))) {
        const sgPointHandle& p = static_cast<const rtmoFabRoutePenetratingTube_c*>(o)->getPenetrationPoint();
        return p.isValid() ? p.getIndex() : -1;
    }
    if (o && o->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c))) {
        const sgEntHandle* p = static_cast<const rtmoFabRoutePenetratingSlopePipeRef_c*>(o)->getPenetrationPoint();
        return p ? p->getIndex() : -1;
    }
    return -1;
}

// The pipe or tube reference of the route on the segment at the point:
// its pipe on the line, else the tube over it.
moFabRouteCompFactory_c* pipeOrTubeAt(moFabricatedRoute_c* route, const sgEntHandle& seg) {
    if (moFabRoutePipeRef_c* p = route->getPipe(&seg)) return p;
    return route->findTube(&seg);
}

// The wait cursor for the life of the scope.
struct waitCursor_s {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    waitCursor_s() {
        if (app) app->waitCursor(1);
    }
    ~waitCursor_s() {
        if (app) app->waitCursor(-1);
    }
    waitCursor_s(const waitCursor_s&) = delete;
    waitCursor_s& operator=(const waitCursor_s&) = delete;
};
}  // namespace

int updatePenetrationCutsAndReport(rtmoPipePenetrationUpdater_c* updater) {
    if (!updater) return 0;
    int status = 0;
    moFabRouteCompFactory_c* ref = updater->getReference();
    bool cut = !ref;
    if (isPenetratingPipe(ref)) cut = !static_cast<rtmoFabRoutePenetratingPipe_c*>(ref)->hasValidCuts(nullptr);
    else if (ref && ref->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c)))
        cut = !static_cast<rtmoFabRoutePenetratingTube_c*>(ref)->hasValidCuts(nullptr);
    // A penetrating sloped pipe is a penetrating tube too.
    else if (ref && ref->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c)))
        cut = !static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(ref)->hasValidCuts(nullptr);
    if (cut) status = updater->updateCuts();
    if (!updater->isQuiet()) {
        if (status == 2) ui_MessageBoxId(kCutsDoNotMeet, MB_ICONEXCLAMATION);
        else if (status == 9) ui_MessageBoxId(kTubeRefused, MB_ICONEXCLAMATION);
        else if (status != 0) ui_MessageBoxId(kCutsFailed, MB_ICONEXCLAMATION);
        else
            utRecorder_c::recordMethodCall(QM_LONGSTATUS_VAR, kRecordedRouteObject, L"AddPipePenetration", CString(),
                                           0);
    }
    return status;
}

int uiRouteFab_c::penetratePipe(sgEntHandle* ent, int quiet) {
    if (!ent || !ent->isPoint()) return 6;
    const sgPointHandle at(ent->getSketch(), ent->getIndex());
    auto tell = [quiet](int id) {
        if (!quiet) ui_MessageBoxId(id, MB_ICONEXCLAMATION);
    };

    suDynamicArray<sgEntHandle> segments;
    at.getEntitiesUsingPoint(-1, -2, s_isGeometry, &segments);
    int lines = 0;
    std::optional<sgLineHandle> line;
    for (const sgEntHandle& e : segments)
        if (e.isValid() && !e.isConstructionGeom() && e.getType() == sgEntHandle::typeLine && ++lines == 1)
            line = sgLineHandle(e);
    if (lines != 1) {
        tell(kNotOneLineAtPoint);
        return 6;
    }

    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 5;
    // The plant that holds this route is rebuilt and edited, whichever
    // plant is in front.
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (!top) return 1;
    // The edit target's component is a copy of our own: freed on every way out.
    moComponent_c* routeComp = findRouteComponent(route, nullptr);
    std::unique_ptr<moComponent_c> editComp(routeComp ? moChainComponent_c::chainOf(routeComp) : nullptr);
    uoSketch* inProgress = modelDocSketch_c::moSketchInProgr(top);
    if (!inProgress) return 6;
    sgSketch* profile = inProgress->getSketch();

    top->EditRebuild(0, 0, 0, 0, 1);
    // A page the edit's start waits on may close the document, the route
    // and this route document with it: then nothing is penetrated.
    if (!top->iDoEditSketch(editComp.get(), profile, 1, 0) && !stillOpen(top)) return 1;

    moFabRouteCompFactory_c* pipe = segments.count() ? pipeOrTubeAt(route, segments[0]) : nullptr;
    moFabRouteCompFactory_c* target = rtmoFabRoutePenetratingPipe_c::getFittingToPenetrate(at, route);
    if (!pipe || !target) {
        tell(kNothingToPenetrate);
        return 7;
    }
    if (isPenetratingPipe(pipe) || isPenetratingTube(pipe)) {
        tell(kAlreadyPenetrates);
        return 8;
    }
    if (pipe == target) {
        tell(kPenetratesItself);
        return 1;
    }

    waitCursor_s wait;
    // A plain pipe that is penetrated is cut on its own configuration, which
    // the route keeps while the penetration is made.
    std::optional<rtPipeConfigLock_c> lock;
    if (target->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c)) && !isPenetratingPipe(target)) {
        auto* penetrated = static_cast<moFabRoutePipeRef_c*>(target);
        if (!penetrated->isACustomPipe()) {
            penetrated->useCustomConfiguration(1, 0);
            lock.emplace(route, penetrated);
        }
    }

    if (pipe->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c))) {
        auto* old = static_cast<moFabRoutePipeRef_c*>(pipe);
        route->replacePipeRef(old, new rtmoFabRoutePenetratingPipe_c(old, at));
    } else if (pipe->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) {
        auto* old = static_cast<moFabRouteTubeRef_c*>(pipe);
        if (route->isTubePenetrationRefused(&*line)) {
            ui_MessageBoxId(kTubeRefused, MB_ICONEXCLAMATION);
        } else if (old->IsKindOf(RUNTIME_CLASS(moFabRouteSlopedPipeRef_c))) {
            auto* sloped =
                new rtmoFabRoutePenetratingSlopePipeRef_c(old->getRoute(), old->getComponent(), old->getTubeSegments());
            sloped->setCompPenetrationPoint(at);
            route->replaceTubeRef(old, sloped);
        } else {
            route->replaceTubeRef(old, new rtmoFabRoutePenetratingTube_c(old, at));
        }
    }

    top->EditRebuild(0, 0, 0, 0, 1);
    int status = 1;
    moFabRouteCompFactory_c* now = pipeOrTubeAt(route, segments[0]);
    if (isPenetratingPipe(now) || isPenetratingTube(now)) {
        route->suspendUpdate(4, 0);
        rtmoPipePenetrationUpdater_c updater(now, nullptr, 0.0, quiet);
        status = updatePenetrationCutsAndReport(&updater);
        route->suspendUpdate(0, 0);
        // The cut shortens the pipe: its part file takes the cut length now,
        // so its mass and what is written of it before a rebuild follow.
        if (status == 0 && isPenetratingPipe(now)) writePipeLength(static_cast<moFabRoutePipeRef_c*>(now));
        top->iConfigure(nullptr, 1, 0, 1, 0, 1, false);
    }
    if (!top->iDoEditSketch(editComp.get(), profile, 1, 0) && !stillOpen(top)) {
        if (lock) lock->forget();
        return 1;
    }
    top->postProcessFeatureEdit(top, kPenetrationEditFlag, 1, 1, 0, 0);
    return status;
}

void uiRouteFab_c::removePenetration() {
    // The point picked in the route's own plant, as the penetration was made
    // there; another plant may be in front.
    uiAssemblyDoc_c* top = ownTopDocument(this);
    uiSelectionMan_c* selection = top ? top->getSelectionMan() : nullptr;
    std::vector<uoSelectedObj_c*> points =
        selection ? selection->getSelectedObjects(uoSelType_sketchPoint) : std::vector<uoSelectedObj_c*>();
    const sgEntHandle* item = points.empty() ? nullptr : points.front()->getSketchEntity();
    if (!item || !item->isPoint()) return;
    const sgPointHandle at(item->getSketch(), item->getIndex());
    moFabRouteCompFactory_c* found = nullptr;
    if (!findPenetrationAtPoint(&at, &found) || !found) return;

    moFabricatedRoute_c* route = getMoFabricatedRoute();
    suDynamicArray<sgEntHandle> segments;
    at.getEntitiesUsingPoint(-1, -2, s_isGeometry, &segments);
    for (const sgEntHandle& e : segments) {
        if (!e.isValid() || e.isConstructionGeom() || e.getType() != sgEntHandle::typeLine) continue;
        sgLineHandle line(e);
        moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
        if (slopes && (slopes->hasSlope(&line) || slopes->isSlopeSplitLine(&line)))
            if (moPipeSlopeDetails_s* d = slopes->getPipeSlopeDetails(&line, 0)) d->deletePenetrationPoint();
        break;
    }
    if (isPenetratingPipe(found)) static_cast<rtmoFabRoutePenetratingPipe_c*>(found)->setPenetrationRemoved(1);
    else if (found->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c)))
        static_cast<rtmoFabRoutePenetratingTube_c*>(found)->setPenetrationRemoved(1);
    else if (found->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c)))
        static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(found)->setPenetrationRemoved(1);
}

int uiRouteFab_c::isPenetrationPresent(sgEntHandle* ent, sgPointHandle* pt) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!ent || !route) return 0;
    if (moFabRouteFittingRef_c* f = pt ? route->findFitting(ent, pt) : nullptr) return removedFlagOf(f) == 0 ? 1 : 0;
    if (!pt) return 0;
    int answer = 0;
    auto look = [&](const CObject* ref) {
        if (removedFlagOf(ref) < 0 || penetrationPointOf(ref) != pt->getIndex()) return;
        answer = removedFlagOf(ref) == 0 ? 1 : 0;
    };
    for (moFabRoutePipeRef_c* p : route->getPipes()) look(p);
    for (moFabRouteTubeRef_c* t : route->getTubes()) look(t);
    return answer;
}
