// Route on drop: a component dropped into the route being edited is reached
// by a spline from where the route ends, through its route points; the next
// drop goes on from its far side.
#include "app/uiEnvironment.h"
#include "model/moActiveConfigRebuild.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/skAutoRouteOnDropUndoObject.h"
#include "routedoc/uiFastenerUpdate.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSketch.h"

#include <memory>
#include <vector>

namespace {
constexpr double kGuideDistance = 0.005;
constexpr int kGuidePointType = 4;

CString undoName() {
    const std::wstring text = ut_LoadString(kStrAutoRoute).str();
    const size_t nl = text.find(L'\n');
    return CString(nl == std::wstring::npos ? text : text.substr(nl + 1));
}

bool holds(moFabricatedRoute_c* route, const moComponent_c* comp) {
    std::vector<moFabRouteFittingRef_c*> fittings;
    route->getAllFittings(&fittings);
    for (moFabRouteFittingRef_c* f : fittings)
        if (f->getComponent() == comp) return true;
    return false;
}

// Route segments (not construction, not external) of one kind at a point.
std::vector<sgEntHandle> routeSegmentsAt(const sgPointHandle& p, int type) {
    suDynamicArray<sgEntHandle> found;
    p.getEntitiesUsingPoint(type, 1, nullptr, &found);
    std::vector<sgEntHandle> out;
    for (int i = 0; i < found.count(); ++i)
        if (!found[i].isConstructionGeom() && !found[i].isExternal(1)) out.push_back(found[i]);
    return out;
}
}  // namespace

int uiRouteFab_c::autoRouteOnDrop(sgPointHandle* start, moComponent_c* comp) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !comp || moIsRibbonSubType(route->getRouteSubType()) || holds(route, comp)) return 0;
    sgSketch* sk = route->getRouteSketch();
    if (!sk || sk->isEmpty() || !uiEnvironment_c::get()->getBOOL(prefRouteOnDrop)) return 0;

    sgPointHandle P0;
    if (start && start->isValid()) P0 = *start;
    else if (const sgPointHandle* cur = route->getCurrentRoutingPoint();
             cur && cur->isValid() && cur->getSketch() == sk)
        P0 = *cur;
    else getOpenEndPoint(&P0);
    autoIgnoreCompInBOM(comp, 0);
    if (!P0.isValid() || !hasRouteSegmentAtPoint(&P0)) return 0;

    // This route's own plant, whichever plant is in front: the step must be
    // undone where the spline was drawn.
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (!top) return 0;
    auto* undo = new skAutoRouteOnDropUndoObject(top, sk, undoName(), 0, nullptr, 1);
    top->getUndoStack()->push(undo);
    auto rollBack = [&]() {
        // Undone at once and taken off the list: the user's next Undo takes
        // back their own previous step, not this one replayed on a sketch
        // that no longer matches it.
        undo->doUndo();
        if (top->getUndoStack()->top() == undo) top->getUndoStack()->discardTop();
        return 0;
    };

    std::unique_ptr<sgEntHandle> target;
    const int routePoints = iCountCompRoutePoints(comp);
    if (routePoints == 1) {
        auto p = std::make_unique<sgPointHandle>();
        drawPointAtCompRoutePoint(comp, p.get());
        if (p->isValid()) target = std::move(p);
    } else if (routePoints >= 2) {
        auto l = std::make_unique<sgLineHandle>();
        drawLineThroughCompRoutePoints(comp, l.get());
        if (l->isValid()) target = std::move(l);
    }
    if (!target) return rollBack();
    if (!routeThroughRoutePoints(&P0, target.get(), comp)) return rollBack();
    if (uiSelectionMan_c* sel = top->getSelectionMan()) sel->clear(1, 1, 1, 0, 0, 1);
    QmlGrModelRefresh(top);
    return 1;
}

int uiRouteFab_c::routeThroughRoutePoints(sgPointHandle* start, sgEntHandle* target, moComponent_c* ref) {
    uiAssemblyDoc_c* top = ownTopDocument(this);
    {
        // A clip that took another size changed the plant's geometry: its
        // active configuration is rebuilt before the spline is drawn to it.
        uiFastenerUpdate_c clips(this);
        moConfigurationMgr_c* configs = top && top->getModel() ? top->getModel()->configurationMgr() : nullptr;
        if (clips.getChanged() && configs && configs->getActiveIndex() >= 0)
            moRebuildActiveConfiguration(configs, 0, 1, 0, 0, 0, 0, 0, 1, 0);
    }
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // The spline goes into the sketch being edited. With none nothing was
    // routed, and the caller must roll back what it drew for the target.
    uoSketch* editing = top ? modelDocSketch_c::moSketchInProgr(top) : nullptr;
    if (!editing) return 0;
    sgSketch* sk = editing->getSketch();
    if (!route || !sk || !start || !start->isValid() || !target || !target->isValid()) return 0;
    const sgPointHandle& P0 = *start;

    sgPointHandle nearEnd, farEnd;
    mgVector_c t;
    if (target->getType() == sgEntHandle::typeLine) {
        sgLineHandle line(*target);
        sgPointHandle a = line.getStartPointHandle(), b = line.getEndPointHandle();
        const bool startNearer = a.getPoint().distance(P0.getPoint()) <= b.getPoint().distance(P0.getPoint());
        nearEnd = startNearer ? a : b;
        farEnd = startNearer ? b : a;
        t = (farEnd.getPoint() - nearEnd.getPoint()).normalised();
    } else if (target->isPoint()) {
        nearEnd = farEnd = sgPointHandle(*target);
    } else {
        return 0;
    }

    mgVector_c s;
    sgEntHandle startEnt;
    bool startIsSpline = false;
    std::vector<sgEntHandle> lines = routeSegmentsAt(P0, sgEntHandle::typeLine);
    if (lines.empty()) {
        std::vector<sgEntHandle> splines = routeSegmentsAt(P0, sgEntHandle::typeSpline);
        if (!splines.empty()) {
            sgSplineHandle sp(splines.front());
            const bool first = sp.getStartPointHandle().isSame(P0);
            s = sp.getDirectionAtEnd(first ? 0 : 1);
            if (first) s = s * -1.0;
            startEnt = splines.front();
            startIsSpline = true;
        }
    } else if (lines.size() == 1) {
        sgLineHandle l(lines.front());
        s = (P0.getPoint() - l.getOtherEndPointHandle(P0).getPoint()).normalised();
        startEnt = lines.front();
    }

    sgPointHandle A, B;
    if (!s.isZero()) {
        A = sk->addNewPointH(P0.getPoint() + s.normalised() * kGuideDistance, 1);
        A.setType(kGuidePointType);
    }
    if (!t.isZero()) {
        B = sk->addNewPointH(nearEnd.getPoint() - t * kGuideDistance, 1);
        B.setType(kGuidePointType);
    }
    std::vector<int> through{P0.getIndex()};
    if (A.isValid()) through.push_back(A.getIndex());
    if (B.isValid()) through.push_back(B.getIndex());
    through.push_back(nearEnd.getIndex());
    sgSplineHandle spline(sk, sk->addSpline(through));
    if (!spline.isValid()) {
        if (A.isValid()) A.doDelete();
        if (B.isValid()) B.doDelete();
        return 0;
    }
    spline.makeSelfPermanent();
    spline.updateSplineCurve(1);
    // A lightweight routing spline keeps its own end conditions and points.
    if (!spline.getIsLWSRoutingSpline()) {
        if (!t.isZero()) sk->addSplineTangentConstraint(spline, target, t, &nearEnd, 1);
        if (!s.isZero()) sk->addSplineTangentConstraint(spline, &startEnt, s.normalised(), &P0, startIsSpline ? 0 : 1);
        // The guide points only shaped the ends.
        if (B.isValid()) spline.removeSplinePoint(B);
        if (A.isValid()) spline.removeSplinePoint(A);
    }
    spline.reParameterise();
    // Its shape is the routing's own: the host need not check its handles.
    spline.setNeedsManipulatorCheck(0);
    if (A.isValid()) A.doDelete();
    if (B.isValid()) B.doDelete();

    if (target->isPoint() && ref && ref->getModel(0) && !ref->getModel(0)->getRoutePoints().empty()) {
        moRoutePoint_c* rp = ref->getModel(0)->getRoutePoints().front();
        const int ext = sk->addExternalPoint(nearEnd.getPoint(), rp);
        if (ext >= 0) {
            sgPointHandle extPoint(sk, ext);
            sk->addConstraint(sgConstraintCoincident, &nearEnd, &extPoint);
        }
    }
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    if (!spline.isValid()) return 0;
    route->setCurrentRoutingPointEnt(&farEnd);
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) {
        // What was drawn carries on the route where it started, so the next
        // drop finds a route segment at the far end.
        if (moBaseRouteProperty_c* from = map->getPropertyEx(&P0)) {
            const moBaseRouteProperty_c copy(*from);
            const sgEntHandle* drawn[] = {&spline, target};
            for (const sgEntHandle* e : drawn)
                if (e->isSegment() && !map->getProperty(e)) map->setProperty(*e, new moBaseRouteProperty_c(copy));
        }
        map->update();
    }
    route->updateWires(0, 38);
    editing->checkSplineForFlexibleRoute(&spline);
    return 1;
}
