// The guideline object: its kinds, showing, drawing and deleting guidelines.
#include "autoroute/rtuiRouteCompRats.h"
#include "afx/suObList.h"
#include "app/messageBox.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/rtuiFromToGuidelines.h"
#include "autoroute/rtuiPnIDGuidelines.h"
#include "autoroute/rtuiRouteCompRatsData.h"
#include "autoroute/rtuiRouteCompRatsIds.h"
#include "autoroute/rtuiRouteUpdateGuard.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "log/hostLog.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"

#include <memory>

namespace {
// An empty result means nothing usable meets at the point. drawGuidelines skips such a pair and
// createGuidelineSpline returns null for it.
suDynamicArray<sgEntHandle> usableAt(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> out;
    p.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &out);
    return out;
}

// The other end of a segment from the point.
int otherEndOf(const sgEntHandle& e, const sgPointHandle& p) {
    sgSegmentHandle s(e);
    const int a = s.getStartPointHandle().getIndex(), b = s.getEndPointHandle().getIndex();
    // Compares point indices, so the segment and the point must be of one sketch. A point that is
    // neither end gets the start index back, so pass only a segment that uses the point.
    return a == p.getIndex() ? b : a;
}

// Frees both handles as well as the pair, then empties the vector. generatePnIDGuidelines relies
// on that: it hands the same vector to drawGuidelines twice.
void freePairs(std::vector<rtuiRouteCompRats_c::pair_t*>& pairs) {
    for (auto* p : pairs) {
        delete p->first;
        delete p->second;
        delete p;
    }
    pairs.clear();
}
}  // namespace

rtuiRouteCompRats_c* rtuiRouteCompRats_c::getRouteCompRats(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc,
                                                           uiDvePage_c* page, rtuiRouteCompRatsData_c* data) {
    // Null is a regular result here, so the caller has to test it before use.
    if (!routeDoc || !routeDoc->getMoFabricatedRoute()) return nullptr;
    const int type = routeDoc->getRouteTypeForSketchEntity(nullptr);
    if (type == moRouteTubing || type == moRoutePiping)
        return new rtuiPnIDGuidelines_c(assemblyDoc, routeDoc, page, data);
    return new rtuiFromToGuidelines_c(assemblyDoc, routeDoc, page, data);
}

rtuiRouteCompRats_c::rtuiRouteCompRats_c(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc, uiDvePage_c* page,
                                         rtuiRouteCompRatsData_c* options)
    : assemblyDoc(assemblyDoc), routeDoc(routeDoc), routeExtendPage(page), data(options) {
    // Model and sketch are read once, at construction. Without a route document both stay null,
    // which deleteGuidelines and drawGuidelines test for before they touch the sketch.
    routeModel = routeDoc ? routeDoc->getMoFabricatedRoute() : nullptr;
    routeSketch = routeModel ? routeModel->getRouteSketch() : nullptr;
    splineGenerator = new uiAutoRouteGenerator(assemblyDoc, routeDoc);
}

rtuiRouteCompRats_c::~rtuiRouteCompRats_c() {
    delete splineGenerator;
}

void rtuiRouteCompRats_c::showGuidelines() {
    // An active route that is a fabricated route takes precedence over the model kept since
    // construction, which is only the fallback.
    uiAssemblyDoc_c* active = assemblyDoc ? assemblyDoc->getActiveRoute() : nullptr;
    moFabricatedRoute_c* route = active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))
                                     ? static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute()
                                     : routeModel;
    if (!route || !route->getRouteSketch()) return;
    sgSketch* sk = route->getRouteSketch();
    std::vector<pair_t*> pairs;
    // The list holds point indices, which have meaning only in this sketch. The new handles pass
    // to drawGuidelines, which frees them.
    for (const auto& c : route->getConnectioListForFittingMovement())
        pairs.push_back(new pair_t(new sgPointHandle(sk, c.first), new sgPointHandle(sk, c.second)));
    drawGuidelines(pairs);
}

void rtuiRouteCompRats_c::deleteGuidelines() {
    if (!routeSketch) return;
    int deleted = 0;
    // The conditions must hold together: the user's own construction splines lack the guideline
    // flag and stay, as do splines drawn with keepAsGeometry, which drawGuidelines does not flag.
    for (sgSplineHandle h = routeSketch->splineBegin(); h != routeSketch->splineEnd(); routeSketch->nextHandle(h))
        if (!h.isNotPermanent() && h.isConstructionGeom() && h.isTempRatsEnt()) {
            // A copy is deleted so that h itself remains the cursor that nextHandle advances from.
            sgSplineHandle gone(h);
            gone.doDelete();
            ++deleted;
        }
    hostLogLine("guidelines deleted " + std::to_string(deleted));
}

int rtuiRouteCompRats_c::convertToRoute(suObList&, int) {
    return 0;
}

int rtuiRouteCompRats_c::shouldReshowGuidelines() {
    return 0;
}

bool rtuiRouteCompRats_c::radiiMatch(const sgPointHandle* a, const sgPointHandle* b) const {
    // A route end's radius: half the diameter of the route line there.
    auto radius = [&](const sgPointHandle* p) {
        // Zero stands for an unknown radius, here and where no line at the point yields route
        // values.
        if (!p || !routeDoc) return 0.0;
        for (const sgEntHandle& e : usableAt(*p))
            if (e.getType() == sgEntHandle::typeLine) {
                sgLineHandle line(e);
                double diameter = 0.0, bend = 0.0;
                if (routeDoc->getLineRouteValues(&line, &diameter, &bend)) return diameter / 2.0;
            }
        return 0.0;
    };
    const double ra = radius(a), rb = radius(b);
    // An unknown radius matches anything, and known ones are compared exactly, without tolerance.
    // Diameters 10 and 12 give 5 and 6, a mismatch; 10 against a point without a line gives 5 and
    // 0, a match.
    return ra == 0.0 || rb == 0.0 || ra == rb;
}

void rtuiRouteCompRats_c::drawGuidelines(std::vector<pair_t*>& pairs) {
    // The pairs belong to this method from the call on, so they are freed even when nothing can be
    // drawn.
    if (!data) {
        freePairs(pairs);
        return;
    }
    double upper = 0.0, lower = 0.0;
    if (data->filterByLength && !pairs.empty()) {
        double longest = 0.0;
        // The limits are relative to the longest pair of this call, so the same pair can be
        // treated differently in another set. With a longest of 200 and fractions 0.8 and 0.25,
        // upper is 160 and lower is 50.
        for (auto* p : pairs) longest = std::max(longest, p->first->getPoint().distance(p->second->getPoint()));
        upper = longest * data->upperFraction;
        lower = longest * data->lowerFraction;
    }
    int drawn = 0;
    {
        // The guard lives only for this block, so it has ended before the sketch is updated below.
        rtuiRouteUpdateGuard_c guard(routeDoc);
        for (auto* p : pairs) {
            sgPointHandle* from = p->first;
            sgPointHandle* to = p->second;
            const double d = from->getPoint().distance(to->getPoint());
            // Drops the band between the limits, upper end included. With limits 50 and 160,
            // lengths 51 and 160 are skipped while 50 and 161 are drawn.
            if (data->filterByLength && d > lower && d <= upper) continue;
            suDynamicArray<sgEntHandle> atTo = usableAt(*to);
            if (atTo.count() == 0) continue;
            // Joined already: only told where a second entity meets the to-point.
            bool joined = false;
            if (atTo.count() >= 2)
                for (const sgEntHandle& e : atTo) joined = joined || otherEndOf(e, *to) == from->getIndex();
            if (joined) continue;
            sgLineHandle routeLine;
            // When both handles are the same point no line is looked for, and the invalid
            // routeLine makes the loop skip the pair. Construction lines do not count, so a
            // to-point with only those gets no guideline.
            if (!from->isSame(*to))
                for (const sgEntHandle& e : atTo)
                    if (e.isValid() && !e.isConstructionGeom() && e.getType() == sgEntHandle::typeLine) {
                        routeLine = sgLineHandle(e);
                        break;
                    }
            if (!routeLine.isValid()) continue;
            int index = -1;
            // The pointer owns just the handle; the spline itself stays in the sketch when the
            // handle goes.
            std::unique_ptr<sgSplineHandle> spline(
                createGuidelineSpline(&routeLine, from, to, data->creationMode, 1, &index));
            if (!spline) continue;
            // Construction geometry plus the temporary flag is what deleteGuidelines searches for.
            // Leave either out and the guideline would outlive its command's clean-up.
            if (!data->keepAsGeometry) {
                spline->setAsContour(0);
                spline->makeConstructGeom(1);
                spline->setTempRatsEnt(1);
                spline->setColor(kGuidelineColour);
            }
            uiRouteAppCtrl_c* app = assemblyDoc ? assemblyDoc->getActiveRouteApp() : nullptr;
            uiAssemblyDoc_c* active = app ? app->getActiveRoute() : nullptr;
            if (active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) {
                auto* rd = static_cast<uiRouteFab_c*>(active);
                bool odd = false;
                // Electrical routes mark a guideline that touches a splice point, other routes one
                // whose end radii differ. The odd colour replaces whatever was set before, also on
                // splines kept as geometry.
                if (rd->getRouteTypeForSketchEntity(nullptr) == moRouteElectrical)
                    odd = rd->isSplicePoint(from) || rd->isSplicePoint(to);
                else odd = !radiiMatch(from, to);
                if (odd) spline->setColor(kGuidelineOddColour);
            }
            ++drawn;
        }
    }
    // Must be read before freePairs, which empties the vector.
    const bool any = !pairs.empty();
    freePairs(pairs);
    if (any && routeSketch) routeSketch->update();
    if (any) hostLogLine("guidelines drawn " + std::to_string(drawn));
}

sgSplineHandle* rtuiRouteCompRats_c::createGuidelineSpline(sgLineHandle* routeLine, sgPointHandle* fromIn,
                                                           sgPointHandle* toIn, int, int useGivenLine,
                                                           int* outSplineIndex) {
    if (!fromIn || !toIn || !toIn->getSketch()) return nullptr;
    sgSketch* sk = toIn->getSketch();
    // Both ends are rebuilt in the to-point's sketch by index, so fromIn has to come from that
    // same sketch.
    sgPointHandle from(sk, fromIn->getIndex()), to(sk, toIn->getIndex());
    suDynamicArray<sgEntHandle> atTo = usableAt(to);
    if (atTo.count() == 0) return nullptr;

    sgEntHandle toSeg;
    if (useGivenLine && routeLine && routeLine->isValid() && routeLine->getType() == sgEntHandle::typeLine)
        toSeg = *routeLine;
    // The first hit is kept, because a valid toSeg blocks later ones. The order is thus the given
    // line, then a line at the point, then a spline.
    for (int type : {sgEntHandle::typeLine, sgEntHandle::typeSpline})
        for (const sgEntHandle& e : atTo)
            if (!toSeg.isValid() && e.isValid() && !e.isConstructionGeom() && e.getType() == type && !e.isExternal(1))
                toSeg = e;
    if (!toSeg.isValid()) return nullptr;
    // t points along the guideline's travel, into the geometry at the to-point. A spline that
    // starts there already runs that way; one that ends there has its direction reversed.
    mgVector_c t;
    if (toSeg.getType() == sgEntHandle::typeLine) {
        sgLineHandle l(toSeg);
        t = -splineGenerator->getLineDirectionAtPoint(&l, &to);
    } else {
        sgSplineHandle s(toSeg);
        t = s.getStartPointHandle().isSame(to) ? s.getDirectionAtEnd(0) : -s.getDirectionAtEnd(1);
    }

    sgLineHandle fromLine;
    splineGenerator->findLineAtPoint(&fromLine, &from, nullptr, nullptr);
    sgSplineHandle fromSpline;
    // f points out of the from-geometry, the way the guideline leaves. A spline is looked up only
    // when no line is found, and with neither f stays zero and is refused below.
    mgVector_c f;
    if (fromLine.isValid()) {
        f = splineGenerator->getLineDirectionAtPoint(&fromLine, &from);
    } else {
        splineGenerator->findSplineAtPoint(&fromSpline, &from, nullptr, nullptr);
        if (fromSpline.isValid())
            f = fromSpline.getStartPointHandle().isSame(from) ? -fromSpline.getDirectionAtEnd(0)
                                                              : fromSpline.getDirectionAtEnd(1);
    }
    // Both ends lie on one segment, so a guideline would only join it to itself. Type and index
    // are compared together to identify the segment.
    if (fromLine.isValid() && fromLine.getType() == toSeg.getType() && fromLine.getIndex() == toSeg.getIndex()) {
        ui_MessageBoxId(kMsgNoGuidelineDirection, MB_ICONEXCLAMATION);
        return nullptr;
    }
    // Has to precede the normalising below, as a null vector has no direction.
    if (f.isZero() || t.isZero()) {
        ui_MessageBoxId(kMsgNoGuidelineDirection, MB_ICONEXCLAMATION);
        return nullptr;
    }
    const mgVector_c fu = f.normalised(), tu = t.normalised();
    const mgPoint_c pf = from.getPoint(), pt = to.getPoint();
    mgPoint_c p1, p2;
    bool placed = false;
    // Takes the first step whose inner points do not run backwards against the line between the
    // ends. For ends at 0 and 10 on an axis, both tangents along it, step 4 gives 4 and 6 and
    // passes; step 6 gives 6 and 4 and fails.
    for (double step : kGuidelineInnerSteps) {
        p1 = pf + fu * step;
        p2 = pt - tu * step;
        if ((p2 - p1).dot(pt - pf) >= 0) {
            placed = true;
            break;
        }
    }
    // Nothing has been added to the sketch yet, so there is nothing to undo.
    if (!placed) return nullptr;
    sgPointHandle h1 = sk->addNewPointH(p1, kSplinePointType), h2 = sk->addNewPointH(p2, kSplinePointType);
    const int index = sk->addSpline({from.getIndex(), h1.getIndex(), h2.getIndex(), to.getIndex()});
    // The inner points are already in the sketch and would be left behind as strays.
    if (index < 0) {
        h1.doDelete();
        h2.doDelete();
        return nullptr;
    }
    // Set before the final length check, which can still delete the spline. Callers should go by
    // the returned handle, not by this index.
    if (outSplineIndex) *outSplineIndex = index;
    sgSplineHandle spline(sk, index);
    spline.makeSelfPermanent();
    spline.updateSplineCurve(1);
    // The tangents are constrained while the spline still has its inner points. Those only gave it
    // a first shape and are taken out afterwards, leaving the ends and the constraints to hold it.
    sk->addSplineTangentConstraint(spline, to, toSeg, tu, 0);
    if (fromSpline.isValid() && !fromLine.isValid()) sk->addSplineTangentConstraint(spline, from, fromSpline, -fu, 0);
    else if (fromLine.isValid()) sk->addSplineTangentConstraint(spline, from, fromLine, fu, 1);
    sk->updateSplineTangStatus(1);
    spline.removeSplinePoint(h2);
    spline.removeSplinePoint(h1);
    uiAssemblyDoc_c* edit = assemblyDoc;
    const bool addingCable = edit && edit->getAddingStandardCable();
    if (!addingCable)
        sk->removeRoutingChainNonFlipConstraints(spline.getStartPointHandle(), spline.getEndPointHandle());
    spline.reParameterise();
    // Its shape is the routing's own: the host need not check its handles.
    spline.setNeedsManipulatorCheck(0);
    // Deleted from the sketch only now that the spline no longer runs through them.
    h1.doDelete();
    h2.doDelete();
    // A spline that became invalid, not permanent or without length is removed again, so null
    // means no guideline was left in the sketch. Otherwise the caller owns the new handle.
    if (spline.isValid() && !spline.isNotPermanent() && spline.getLength() > mgVector_c::kZeroLength)
        return new sgSplineHandle(spline);
    spline.doDelete();
    return nullptr;
}
