// Questions about the route sketch that route building keeps asking: which
// segments use a point, where the route ends, which fitting sits where,
// which route values a line carries.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "geom/mgVector.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moReferenceChain.h"
#include "model/moRouteAssembly.h"
#include "pagedata/ImportElectricalDveClosure.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabIds.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/uiFabRoutePropertyHelperDispatcher.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moClipDiameterSpecification.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRoutingResourceTranslator.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "routing/rtmoFabRoutePenetratingTube.h"
#include "sketch/sgSketch.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoNotSupported.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <memory>
#include <vector>

// ---- entity filters -----------------------------------------------------------------

int uiRouteFab_c::s_isArc(const sgEntHandle& e, void*) {
    // The filters share one signature so that each can be handed to getEntitiesUsingPoint as a
    // callback; the second argument is not used by them.
    return e.isValid() && !e.isConstructionGeom() && e.getType() == sgEntHandle::typeArc ? 1 : 0;
}

int uiRouteFab_c::s_isConstruction(const sgEntHandle& e, void*) {
    return e.isValid() && e.isConstructionGeom() ? 1 : 0;
}

// The construction test applies to lines only: a construction line gives 0, while a construction
// arc or spline still gives 1. Callers that want route geometry alone must check that themselves.
int uiRouteFab_c::s_isCurve(const sgEntHandle& e, void*) {
    if (!e.isValid()) return 0;
    int t = e.getType();
    if (t == sgEntHandle::typeLine) return e.isConstructionGeom() ? 0 : 1;
    return t == sgEntHandle::typeArc || t == sgEntHandle::typeSpline ? 1 : 0;
}

int uiRouteFab_c::s_isGeometry(const sgEntHandle& e, void*) {
    return e.isValid() && !e.isConstructionGeom() ? 1 : 0;
}

int uiRouteFab_c::s_isLineOrSpline(const sgEntHandle& e, void*) {
    if (!e.isValid() || e.isConstructionGeom()) return 0;
    return e.getType() == sgEntHandle::typeLine || e.getType() == sgEntHandle::typeSpline ? 1 : 0;
}

namespace {
// Construction entities, valid or not.
int anyConstruction(const sgEntHandle& e, void*) {
    return e.isConstructionGeom() ? 1 : 0;
}

// Compares indices only, so both points must belong to the same sketch.
bool samePoint(const sgPointHandle& a, const sgPointHandle& b) {
    return a.getIndex() == b.getIndex();
}

}  // namespace

// Takes the text after the last slash and cuts it at the last dot, so "C:\parts\elbow.90.prt"
// gives "elbow.90". A name whose only dot comes first, such as ".prt", is kept whole. The model
// must not be null.
CString uiRouteFab_c::partNameText(const moModel_c* m) {
    std::wstring p = m->pathName().str();
    size_t slash = p.find_last_of(L"\\/");
    if (slash != std::wstring::npos) p = p.substr(slash + 1);
    size_t dot = p.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) p = p.substr(0, dot);
    return CString(p);
}

// ---- point and segment queries ----------------------------------------------------

sgEntHandle* uiRouteFab_c::getEntitiesAtPointExcept(const sgPointHandle* pt, const sgEntHandle* except,
                                                    suDynamicArray<sgEntHandle>* out,
                                                    suDynamicArray<sgEntHandle>* scratch, int withLines) {
    if (!pt || !scratch) return nullptr;
    // Entries the caller already had in scratch are left alone; only those from this index on
    // belong to the current query.
    int first = scratch->count();
    if (pt->getEntitiesUsingPoint(-1, -2, s_isGeometry, scratch) <= 0) return nullptr;

    sgEntHandle* candidate = nullptr;
    for (int i = first; i < scratch->count(); ++i) {
        sgEntHandle* e = scratch->getAt(i);
        // The excepted entity and external geometry are passed over completely, so they neither
        // reach out nor influence the returned candidate.
        if (!e->isValid() || e->isExternal(1) || (except && *e == *except)) continue;
        // Splines always qualify, lines only when withLines is set. Arcs never do.
        bool appended = e->getType() == sgEntHandle::typeSpline || (withLines && e->getType() == sgEntHandle::typeLine);
        if (appended && out) out->add(*e);
        if (candidate) candidate = nullptr;
        else if (appended) candidate = e;
    }
    // The pointer comes from scratch, so the caller must not delete it and must be done with it
    // before scratch is changed or destroyed.
    return candidate;
}

// Returns the last entity of the type at the point, so the answer is unique only when count comes
// back as 1. External entities are counted here, unlike in getLineAtSketchPoint. An invalid handle
// with count 0 means there was none.
sgEntHandle uiRouteFab_c::getEntityAtSketchPoint(const sgPointHandle* pt, int type, int* count) {
    if (count) *count = 0;
    if (!pt) return sgEntHandle();
    suDynamicArray<sgEntHandle> ents;
    pt->getEntitiesUsingPoint(-1, -2, nullptr, &ents);
    int n = 0;
    const sgEntHandle* last = nullptr;
    for (const sgEntHandle& e : ents)
        if (e.isValid() && !e.isConstructionGeom() && e.getType() == type) {
            ++n;
            last = &e;
        }
    if (count) *count = n;
    // A fresh handle is built because last points into ents, which is gone once the method
    // returns.
    return last ? sgEntHandle(last->getSketch(), last->getIndex(), last->getType()) : sgEntHandle();
}

// Looks at the route's own lines only, leaving out construction and external ones. At a corner of
// two lines count is 2 and the later one is returned, so callers that need a single line must
// check count.
sgLineHandle uiRouteFab_c::getLineAtSketchPoint(const sgPointHandle* pt, int* count) {
    if (count) *count = 0;
    if (!pt) return sgLineHandle();
    suDynamicArray<sgEntHandle> ents;
    pt->getEntitiesUsingPoint(-1, 1, nullptr, &ents);
    int n = 0;
    sgLineHandle line;
    for (const sgEntHandle& e : ents)
        if (e.isValid() && !e.isConstructionGeom() && e.getType() == sgEntHandle::typeLine && !e.isExternal(1)) {
            ++n;
            line = sgLineHandle(e);
        }
    if (count) *count = n;
    return line;
}

// Finds a spline that ends at the point without a tangency condition there. As with the line
// query, the last match is returned and count tells whether it was the only one.
sgSplineHandle uiRouteFab_c::getFreeSplineAtPoint(const sgPointHandle* pt, int* count) {
    if (count) *count = 0;
    if (!pt) return sgSplineHandle();
    suDynamicArray<sgEntHandle> ents;
    pt->getEntitiesUsingPoint(-1, 8, nullptr, &ents);
    int n = 0;
    sgSplineHandle found;
    for (const sgEntHandle& e : ents) {
        if (!e.isValid() || e.isConstructionGeom() || e.getType() != sgEntHandle::typeSpline || e.isExternal(1))
            continue;
        sgSplineHandle sp(e);
        // The condition is a bit set with one bit for each end. With only tanAtStart set, the
        // spline is free at its end point but not at its start point. A point in the middle of the
        // spline matches neither end and does not count.
        int tan = sp.getTanCond();
        bool freeStart = samePoint(sp.getStartPointHandle(), *pt) && !(tan & sgSplineHandle::tanAtStart);
        bool freeEnd = samePoint(sp.getEndPointHandle(), *pt) && !(tan & sgSplineHandle::tanAtEnd);
        if (freeStart || freeEnd) {
            ++n;
            found = sp;
        }
    }
    if (count) *count = n;
    return found;
}

// Returns a new handle that the caller owns; the value queries below hold it in a unique_ptr. The
// first line at the current routing point is taken, and null means there is no route, no current
// point or no line there.
sgLineHandle* uiRouteFab_c::getCurrentRoutingLine() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    const sgPointHandle* cp = r ? r->getCurrentRoutingPoint() : nullptr;
    if (!cp) return nullptr;
    suDynamicArray<sgEntHandle> ents;
    cp->getEntitiesUsingPoint(-1, -2, nullptr, &ents);
    for (const sgEntHandle& e : ents)
        if (e.isValid() && !e.isConstructionGeom() && e.getType() == sgEntHandle::typeLine)
            return new sgLineHandle(e.getSketch(), e.getIndex(), -1, 0);
    return nullptr;
}

// A valid current routing point is the answer straight away. Otherwise the sketch is walked from
// the first point with a single entity to the other end of that chain, and that far end is
// returned. For lines P1-P2 and P2-P3 with P1 found first, the result is P3. The starting end
// itself is never returned.
int uiRouteFab_c::getOpenEndPoint(sgPointHandle* out) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return 0;
    if (const sgPointHandle* cp = r->getCurrentRoutingPoint(); cp && cp->isValid()) {
        if (out) *out = *cp;
        return 1;
    }
    const sgSketch* sk = r->getRouteSketch();
    if (!sk) return 0;

    auto entitiesAt = [](const sgPointHandle& p, suDynamicArray<sgEntHandle>* ents) {
        // The array is reused for each point, so it is emptied first; otherwise ents[0] and
        // ents[1] could be left over from an earlier point.
        ents->removeAll();
        return p.getEntitiesUsingPoint(-1, -1, nullptr, ents);
    };
    suDynamicArray<sgEntHandle> ents;
    sgPointHandle start;
    for (sgPointHandle p = sk->pointBegin(); p != sk->pointEnd(); sk->nextHandle(p))
        if (!p.isNotPermanent() && entitiesAt(p, &ents) == 1) {
            start = p;
            break;
        }
    if (!start.isValid()) return 0;

    // Every step moves to another point; a walk longer than the sketch has
    // points goes round a closed loop and has no open end.
    sgPointHandle current = start, previous = start;
    for (int steps = sk->slotCount(0) + 1; steps > 0; --steps) {
        int n = entitiesAt(current, &ents);
        if (n == 1) {
            sgSegmentHandle seg(ents[0]);
            // A single entity at the start means the walk has just begun; at another point it
            // means the far end has been reached.
            if (!samePoint(current, start)) {
                if (out) *out = current;
                // An end occupied by a fitting is not open and gives 0, yet out has been written
                // by then. Callers must go by the return value.
                return r->findFitting(&current, 1) ? 0 : 1;
            }
            sgPointHandle next;
            if (samePoint(seg.getStartPointHandle(), start)) next = seg.getEndPointHandle();
            else if (samePoint(seg.getEndPointHandle(), start)) next = seg.getStartPointHandle();
            else return 0;
            previous = current;
            current = next;
        } else if (n == 2) {
            sgSegmentHandle a(ents[0]), b(ents[1]);
            sgPointHandle ends[4] = {a.getStartPointHandle(), a.getEndPointHandle(), b.getStartPointHandle(),
                                     b.getEndPointHandle()};
            const sgPointHandle* next = nullptr;
            // Leaving out the current and the previous point keeps the walk going forward. At P2,
            // coming from P1, the four ends are P1, P2, P2 and P3, so P3 is next.
            for (const sgPointHandle& e : ends)
                if (!samePoint(e, current) && !samePoint(e, previous)) {
                    next = &e;
                    break;
                }
            if (!next) return 0;
            previous = current;
            current = *next;
        } else {
            // A point with three or more entities is a branch with no single way on, so the walk
            // gives up rather than choose one.
            return 0;
        }
    }
    return 0;
}

// Out is written only when pt is one of the two ends, matched by index. Any other point gives 0
// and leaves out as it was.
int uiRouteFab_c::getOtherEndPoint(const sgSegmentHandle* seg, const sgPointHandle* pt, sgPointHandle* out) {
    if (!seg || !pt) return 0;
    sgPointHandle s = seg->getStartPointHandle(), e = seg->getEndPointHandle();
    if (pt->getIndex() == s.getIndex()) {
        if (out) *out = e;
        return 1;
    }
    if (pt->getIndex() == e.getIndex()) {
        if (out) *out = s;
        return 1;
    }
    return 0;
}

// The vector points out of the line through pt and keeps the line's length. For a line from
// (0,0,0) to (0.1,0,0), asking at the start gives (-0.1,0,0) and at the end (0.1,0,0). A point
// that is no end of the line gives the zero vector. The returned reference is out itself.
mgVector_c& uiRouteFab_c::getLineDirectionAtEndPoint(mgVector_c& out, const sgLineHandle* line,
                                                     const sgPointHandle* pt) {
    out = mgVector_c();
    if (!line || !line->getSketch() || !pt) return out;
    if (pt->getIndex() == line->getStartPointHandle().getIndex())
        out = line->getLineStartPoint() - line->getLineEndPoint();
    else if (pt->getIndex() == line->getEndPointHandle().getIndex())
        out = line->getLineEndPoint() - line->getLineStartPoint();
    return out;
}

// Returns the index of the first permanent point closer than 1e-8 to the position, or -1. Where
// several points coincide, the order of the sketch decides which is reported.
int uiRouteFab_c::findSketchPointIndexAt(const mgPoint_c& position, const sgSketch* sketch) {
    if (!sketch) return -1;
    for (sgPointHandle p = sketch->pointBegin(); p != sketch->pointEnd(); sketch->nextHandle(p))
        if (!p.isNotPermanent() && p.getPoint().distance(position) < 1e-8) return p.getIndex();
    return -1;
}

// Geometry alone is not enough: an entity counts only if the route's property map holds an active
// property for it. A plain sketch line at the point therefore gives 0.
int uiRouteFab_c::hasRouteSegmentAtPoint(const sgPointHandle* pt) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    if (!pt || !map) return 0;
    suDynamicArray<sgEntHandle> ents;
    pt->getAttachedEnts(0, 0, &ents);
    for (const sgEntHandle& e : ents) {
        if (!e.isValid() || e.isConstructionGeom() || e.isExternal(1)) continue;
        if (moBaseRouteProperty_c* p = map->getProperty(&e); p && p->isActive()) return 1;
    }
    return 0;
}

int uiRouteFab_c::isStubFarEndFree(const sgSegmentHandle* seg, const sgPointHandle* pt) {
    // Without a route there is no stub to ask about.
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r || !seg || !pt) return 0;
    // The point is compared with the end point only, so a pt that is not on the segment is treated
    // like the start and the end point is taken as the far one. Callers must pass one of the
    // segment's own ends.
    sgPointHandle far =
        pt->getIndex() == seg->getEndPointHandle().getIndex() ? seg->getStartPointHandle() : seg->getEndPointHandle();
    // A far end held by referenced geometry is not free; a ribbon cable's always is.
    bool freeEnd = moIsRibbonSubType(r->getRouteSubType()) || (far.isValid() && !far.isExternal(1));
    if (!freeEnd) return 0;
    suDynamicArray<sgEntHandle> constr;
    far.getEntitiesUsingPoint(-1, -2, anyConstruction, &constr);
    // One construction entity at the far end still leaves it free; a second one makes it taken.
    return constr.count() < 2 ? 1 : 0;
}

// Gives null instead of reading out of bounds: with three elements, index 2 is accepted and index
// 3 is not. The element still belongs to the array.
sgEntHandle* uiRouteFab_c::getHandleArrayElement(suDynamicArray<sgEntHandle>* array, int index) {
    if (!array || index < 0 || index + 1 > array->count() || !array->getData()) return nullptr;
    return array->getAt(index);
}

// ---- fitting queries ---------------------------------------------------------------

int uiRouteFab_c::checkPointForInLineFitting(const sgPointHandle* pt, CString* name) {
    // Without a route no fitting can sit anywhere.
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return 1;
    // The sweep for stale fittings runs on every call that has a route, before pt is looked at.
    // Asking about a point can therefore change the route, and fitting pointers held from before
    // the call may no longer be good.
    suObArray& con = r->getSkConArray();

    // Fittings whose point or component is gone are stale. Only those: a
    // split, middle, olet or at-point fitting has no connection-point handle,
    // and a mated one no point at all, and each is as live as any other.
    auto gone = [](moFabRouteInLineFittingRef_c* f) {
        moComponent_c* comp = f->getComponent();
        const sgEntHandle* h = f->getHandle();
        const sgPointHandle* cp = f->getCompPointHandle();
        if (!comp->getModel(0) || (h && !h->isValid()) || (cp && !cp->isValid())) return true;
        return !h && !f->IsKindOf(RUNTIME_CLASS(moFabRouteMatedInlineFittingRef));
    };
    bool removed = false;
    for (int i = 0; i < con.GetSize();) {
        CObject* o = con.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) {
            auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
            if (f->isInLineFitting() && f->getComponent() && gone(f)) {
                // Taken out of the array before it is released, so the array never holds a
                // released fitting. The index stays put because the next element moves into this
                // place: after element 1 is removed, the old element 2 is examined at 1.
                con.remove(o, 0);
                moFabRouteCompFactory_c::Release(f);
                removed = true;
                continue;
            }
        }
        ++i;
    }
    if (removed)
        if (moPropertySketchMap_c* map = r->getPropertySketchMap()) map->update();

    // A null point asks for the sweep only and is answered as if no fitting were there.
    if (!pt) return 1;
    for (int i = 0; i < con.GetSize(); ++i) {
        CObject* o = con.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        sgEntHandle* h = f->getHandle();
        // From here 0 means a fitting sits at the point and 1 means the point is clear, the
        // reverse of what pointHasInLineFitting returns.
        if (!f->isInLineFitting() || !h || !h->IsKindOf(RUNTIME_CLASS(sgPointHandle)) ||
            h->getIndex() != pt->getIndex())
            continue;
        // The name is written only when a fitting is found, and is emptied if that fitting has no
        // loaded model. With a clear point the caller's text stays unchanged.
        if (name) {
            moModel_c* m = f->getComponent() ? f->getComponent()->getModel(0) : nullptr;
            *name = m ? partNameText(m) : CString();
        }
        return 0;
    }
    return 1;
}

// Turns the answer round so that 1 means a fitting is there. The removal of stale fittings happens
// through this call as well.
int uiRouteFab_c::pointHasInLineFitting(const sgPointHandle* pt, CString* name) {
    return checkPointForInLineFitting(pt, name) == 0 ? 1 : 0;
}

// The sign tells the end: 1 for the start, -1 for the end, 0 for neither. The start is asked
// first, so a segment with fittings at both ends gives 1.
int uiRouteFab_c::getInlineFittingAtSegmentEnd(const sgSegmentHandle* seg) {
    // Without a route no fitting is found.
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r || !seg) return 0;
    sgPointHandle s = seg->getStartPointHandle(), e = seg->getEndPointHandle();
    if (r->findFitting(&s, 1)) return 1;
    if (r->findFitting(&e, 1)) return -1;
    return 0;
}

// Answers 1 when a fitting, or a penetrating pipe or tube, belongs to the point, and hands it back
// through out. A fitting takes precedence, as the pipes and tubes are searched only when none is
// found.
int uiRouteFab_c::findPenetrationAtPoint(const sgPointHandle* pt, moFabRouteCompFactory_c** out) {
    if (!pt) return 0;
    suDynamicArray<sgEntHandle> ents;
    pt->getEntitiesUsingPoint(-1, -2, s_isGeometry, &ents);
    int lines = 0;
    for (const sgEntHandle& e : ents)
        if (e.isValid() && !e.isConstructionGeom() && e.getType() == sgEntHandle::typeLine && ++lines == 2) break;
    // Only a point with exactly one line is considered. The count stops at two, since more lines
    // would not change the answer.
    if (lines != 1) return 0;
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return 0;
    if (moFabRouteFittingRef_c* f = r->findFitting(&ents[0], pt)) {
        if (out) *out = f;
        return 1;
    }
    // Penetrating pipes and tubes carry their own penetration point; the
    // last one at the point wins.
    moFabRouteCompFactory_c* found = nullptr;
    for (moFabRoutePipeRef_c* p : r->getPipes())
        if (p->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)) &&
            static_cast<rtmoFabRoutePenetratingPipe_c*>(p)->getPenetrationPoint().getIndex() == pt->getIndex())
            found = p;
    // The tubes write to the same variable after the pipes, so a tube at the point replaces a pipe
    // found there.
    for (moFabRouteTubeRef_c* t : r->getTubes()) {
        const sgEntHandle* at = nullptr;
        if (t->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c)))
            at = &static_cast<rtmoFabRoutePenetratingTube_c*>(t)->getPenetrationPoint();
        else if (t->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c)))
            at = static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(t)->getPenetrationPoint();
        if (at && at->isValid() && at->getIndex() == pt->getIndex()) found = t;
    }
    if (found && out) *out = found;
    return found ? 1 : 0;
}

// A return of 0 covers two cases: the alignment line is in out, or the part needs none and out is
// untouched. Callers have to check out to tell them apart. A return of -1 means the user has been
// shown a message and no line could be settled on.
int uiRouteFab_c::getSelectedAlignmentLine(uiModelDoc_c* doc, moModel_c* model, const sgPointHandle* pt,
                                           sgLineHandle* out) {
    // Only a part with an alignment axis is lined up with a construction
    // line of the route at the point.
    if (!model || model->getRefAxes().empty()) return 0;
    bool alignment = false;
    for (const moRefAxis_c* a : model->getRefAxes())
        alignment = alignment || (a && moRoutingResourceTranslator_c::matchString(a->getName(), 14));
    if (!alignment || !pt) return 0;
    suDynamicArray<sgEntHandle> construction;
    pt->getEntitiesUsingPoint(-1, 1, s_isConstruction, &construction);
    if (construction.count() == 0) return 0;
    // The centre lines the person selected through the point decide; one
    // of them, not several.
    int selected = 0;
    uiSelectionMan_c* selection = doc ? doc->getSelectionMan() : nullptr;
    for (uoSelectedObj_c* item :
         selection ? selection->getSelectedObjects(uoSelType_sketchSegment) : std::vector<uoSelectedObj_c*>()) {
        const sgEntHandle* e = item->getSketchEntity();
        if (!e || !e->isValid() || e->getType() != sgEntHandle::typeLine || !e->isConstructionGeom()) continue;
        // Selected centre lines elsewhere in the sketch are ignored, so they neither decide the
        // alignment nor make the choice ambiguous.
        if (!sgSegmentHandle(*e).isPointOnEnt(pt->getPoint())) continue;
        // Each match overwrites out, so when several were selected it holds the last one although
        // -1 is returned. It is not to be used then.
        if (out) out->assign(*e);
        ++selected;
    }
    if (selected == 1) return 0;
    if (selected > 1) {
        ui_MessageBoxId(kNoAlignmentLine, MB_ICONEXCLAMATION);
        return -1;
    }
    // Without one, the one construction line at the point is the alignment
    // line.
    if (construction.count() == 1 && construction[0].getType() == sgEntHandle::typeLine) {
        if (out) out->assign(construction[0]);
        return 0;
    }
    ui_MessageBoxId(kNoAlignmentLine, MB_ICONEXCLAMATION);
    return -1;
}

// Gives 0 only if a pipe on this line has a loaded model with an empty path name. A missing route,
// line or model is no objection and gives 1, as does a line without a pipe.
int uiRouteFab_c::isPipeOnLineValid(const sgLineHandle* line) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r || !line) return 1;
    for (moFabRoutePipeRef_c* p : r->getPipes()) {
        if (!p->getLineHandle() || p->getLineHandle()->getIndex() != line->getIndex()) continue;
        moModel_c* m = p->getComponent() ? p->getComponent()->getModel(0) : nullptr;
        if (m && m->pathName().IsEmpty()) return 0;
    }
    return 1;
}

// ---- route value queries -----------------------------------------------------------

int uiRouteFab_c::getRoutePropertiesForLine(sgLineHandle* line, double* v1, double* v2, double* v3, double* v4,
                                            double* v5, double* v6, double* v7, int* index, CString* spec,
                                            CString* routeString, double* v10) {
    // Without a line, the one at the current routing point stands in. The unique_ptr owns it,
    // because getCurrentRoutingLine returns a new handle, and it must outlive each use of line
    // below.
    std::unique_ptr<sgLineHandle> current;
    if (!line) {
        current.reset(getCurrentRoutingLine());
        if (current && current->isValid()) line = current.get();
    }
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return 0;
    using P = moBaseRouteProperty_c;
    int found = 0;
    double* values[] = {v1, v2, v3, v4, v5, v6, v7};
    // The loop index is also the number of the value asked for, so v1 receives value 0 and v7
    // value 6. Reordering the array would silently swap the callers' results.
    for (int i = 0; i < 7; ++i) {
        double v = 0.0;
        // The bitwise form makes the lookup run on every pass. A logical or would stop reading
        // values once the first had been found.
        found |= r->getLineValue(line, i, &v);
        // Each output is optional. Because v starts at zero on every pass, a value the lookup
        // leaves untouched is reported as 0 and not as the one before it.
        if (values[i]) *values[i] = v;
    }
    CString s;
    found |= r->getLineText(line, P::txtSpecName, &s);
    if (spec) *spec = s;
    double last = 0.0;
    found |= r->getLineValue(line, P::valWeight, &last);
    if (v10) *v10 = last;
    // The route string is read on its own; it does not decide the answer.
    CString rs;
    r->getLineText(line, P::txtRouteString, &rs);
    if (routeString) *routeString = rs;
    // The index is written only when there is a line, so callers should set it beforehand.
    if (line && index) *index = r->getLineIndex(line);
    return found;
}

// The two-value form of the query above, with the same fallback to the current routing line. The
// answer is non-zero if either value is found, so one of the outputs may still be 0. Without a
// route the outputs are left alone.
int uiRouteFab_c::getLineRouteValues(sgLineHandle* line, double* diameter, double* bendRadius) {
    std::unique_ptr<sgLineHandle> current;
    if (!line) {
        current.reset(getCurrentRoutingLine());
        if (current && current->isValid()) line = current.get();
    }
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return 0;
    double d = 0.0, b = 0.0;
    int found = r->getLineValue(line, moBaseRouteProperty_c::valDiameter, &d);
    found |= r->getLineValue(line, moBaseRouteProperty_c::valBendRadius, &b);
    if (diameter) *diameter = d;
    if (bendRadius) *bendRadius = b;
    return found;
}

// Adds all sketch entities that share the entity's route segment to out, without emptying it
// first. The return of 1 says only that there was a route and an array; an entity in no segment
// also gives 1, with out and segmentId unchanged.
int uiRouteFab_c::getRouteSegmentEntities(const sgEntHandle* ent, suDynamicArray<sgEntHandle>* out,
                                          unsigned* segmentId) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!out || !r) return 0;
    moPropertySketchMap_c* map = r->getPropertySketchMap();
    moBaseRouteProperty_c* p = map ? map->getPropertyEx(ent) : nullptr;
    if (p && p->routeSegmentId() != moBaseRouteProperty_c::kNoSegment) {
        // The map yields pairs of type and index, which need a sketch to become handles: the
        // entity's own if it has one, otherwise the route sketch.
        const sgSketch* sk = ent && ent->getSketch() ? ent->getSketch() : r->getRouteSketch();
        for (auto [type, index] : map->getSketchEntitiesForRouteSegment(p->routeSegmentId(), 0))
            out->add(sgEntHandle(sk, index, type));
        if (segmentId) *segmentId = p->routeSegmentId();
    }
    return 1;
}

int uiRouteFab_c::getRouteSubTypeForSketchEntity(const sgEntHandle* ent) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r ? r->getRouteSubTypeForSketchEntity(ent) : 0;
}

// A diameter below 1e-8, which includes zero and negative values, matches nothing and leaves
// configs untouched.
int uiRouteFab_c::getSpecForClipDiameter(double diameter, moModel_c* model, std::vector<CString>* configs) {
    if (diameter < 1e-8 || !model) return 0;
    return moClipDiameterSpecification_c(diameter).getMatchingConfigs(model, model->configurationMgr(), configs);
}

// ---- component queries -------------------------------------------------------------

CString uiRouteFab_c::getFileName(moComponent_c* comp) {
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    return m ? m->pathName() : CString();
}

// Drops the last link of the component's chain and returns what remains as a new object. The
// caller owns it and must delete it.
moChainComponent_c* uiRouteFab_c::getParentComp(moComponent_c* comp) {
    // A component of the top model itself has no chain above it.
    const moReferenceChain_c chain = moReferenceChain_c::of(comp);
    std::unique_ptr<moReferenceChain_c> parent(chain.removeTailFromChain(0));
    return parent ? new moChainComponent_c(parent->links()) : nullptr;
}

moComponent_c* uiRouteFab_c::getSelectionAssembly(uoSelectedObj_c* sel) {
    moComponent_c* comp = sel ? sel->getLocaleComponent() : nullptr;
    // Without a component in the selection there is nothing to climb from, so null is returned.
    if (!comp) return nullptr;
    // A route sub-assembly picked itself; otherwise the one that holds the pick.
    if (isRouteAssembly(comp->getModel(0))) return comp;
    uiAssemblyDoc_c* top = topDocument();
    return top ? top->getParentAssy(comp) : nullptr;
}

int uiRouteFab_c::openSelectedComponentFile(moFabRouteCompFactory_c* ref, uiModelDoc_c* doc) {
    // Opening a part in its own window is no step of the document to undo.
    uiUndoNotSupported_c notUndoable(doc, CString());
    moComponent_c* comp = ref ? ref->getComponent() : nullptr;
    if (!comp || comp->file().IsEmpty() || !am_HasApp()) return 0;
    // The component's part in a window of its own.
    uiModelDoc_c* opened = am_GetApp()->openDocument(comp->file());
    // The window shows the part as the assembly has it, changes not yet saved included.
    moModel_c* inAssembly = comp->getModel(0);
    // The assembly's centre line is copied over only when the opened part has none, so an existing
    // one is never overwritten.
    if (opened && opened->getModel() && inAssembly && opened->getModel()->getCentreLine().empty())
        opened->getModel()->setCentreLine(inAssembly->getCentreLine());
    // Success requires that the opened document is also the active one; a part that was opened but
    // did not come to the front gives 0.
    return opened && opened == am_GetApp()->activeRecipeDoc() ? 1 : 0;
}

// Recolours the sketch entities of one route segment. The id kNoSegment is refused because it
// stands for entities in no segment. The view is refreshed last, so that it shows the new colour.
void uiRouteFab_c::updateColorOfRouteSegment(unsigned segmentId, unsigned long colour) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (segmentId == moBaseRouteProperty_c::kNoSegment || !r || !r->getPropertySketchMap()) return;
    r->colourSketchEntities(r->getPropertySketchMap()->getSketchEntitiesForRouteSegment(segmentId, 0), colour, 0);
    if (uiAssemblyDoc_c* top = topDocument())
        if (uiBaseView_c* view = top->activeBrepView()) view->refreshGraphics();
}

void uiRouteFab_c::removeSpliceSphereData(sgPointHandle* point) {
    if (!point) return;
    hostLogLine("splice sphere removed " + std::to_string(point->getIndex()));
}

// ---- selection and document hooks --------------------------------------------------

namespace {
// The route lines that meet the connection points of the selected
// component's fitting in the sketch being edited, at each point in the order
// they were attached.
std::vector<sgEntHandle> linesAtFittingPorts(moFabricatedRoute_c* route, uiAssemblyDoc_c* top, uoSelectedObj_c* o) {
    std::vector<sgEntHandle> out;
    // A pick may name its component directly or be the component object itself; the second form is
    // tried when the first gives nothing.
    moComponent_c* comp = o->getLocaleComponent();
    if (!comp && o->getObject() && o->getObject()->IsKindOf(RUNTIME_CLASS(moComponent_c)))
        comp = static_cast<moComponent_c*>(o->getObject());
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    moFabRouteCompFactory_c* fitting = route && model ? route->getReference(model) : nullptr;
    uoSketch* editing = modelDocSketch_c::moSketchInProgr(top);
    sgSketch* sk = editing ? editing->getSketch() : nullptr;
    if (!fitting || !sk) return out;
    moComponent_c* placed = fitting->getComponent();
    // Connection points are given in the part's own coordinates and must go through the placement
    // before they are looked up in the sketch. A fitting without a component uses the default
    // transform.
    const mgXform_c placement = placed ? placed->getTransform() : mgXform_c();
    std::vector<moConnectionPoint_c*> ports;
    moFabRouteCompFactory_c::getValidConnPoints(placed && placed->getModel(0) ? placed->getModel(0) : model, &ports);
    for (const moConnectionPoint_c* cp : ports) {
        int index = -1;
        // A connection point with no sketch point within 1e-8 has nothing attached in this sketch
        // and is skipped.
        if (!sk->pointExists(placement.transform(cp->getPoint()), &index, 1e-8, 0, -1)) continue;
        suDynamicArray<sgEntHandle> ents;
        sgPointHandle(sk, index).getEntitiesUsingPoint(-1, -2, uiRouteFab_c::s_isCurve, &ents);
        // The filter also lets arcs and splines through, so lines are picked out here.
        for (int i = 0; i < ents.count(); ++i)
            if (ents[i].getType() == sgEntHandle::typeLine) out.push_back(ents[i]);
    }
    return out;
}
}  // namespace

// Collects the route segment ids for the current selection. Status becomes 1 for three or more
// components and 2 for components mixed with sketch picks, and both refuse the request. It is not
// written on success, so the caller must preset it.
void uiRouteFab_c::iGetSegmentsAtSelectedComps(std::vector<unsigned>* ids, int* status) {
    uiAssemblyDoc_c* top = topDocument();
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!sel) return;
    int comps = sel->countOfType(uoSelType_component);
    int segs = sel->countOfType(uoSelType_sketchSegment) + sel->countOfType(uoSelType_sketchContour);
    if (comps >= 3) {
        if (status) *status = 1;
        return;
    }
    if (comps > 0 && segs > 0) {
        if (status) *status = 2;
        return;
    }
    std::vector<unsigned> found;
    // The route segment of an entity, kNoSegment when it is in none.
    auto segmentOf = [this](const sgEntHandle* h) {
        suDynamicArray<sgEntHandle> ents;
        // Preset because getRouteSegmentEntities leaves the id alone for an entity in no segment.
        // Such entities therefore add kNoSegment to the list.
        unsigned id = moBaseRouteProperty_c::kNoSegment;
        getRouteSegmentEntities(h, &ents, &id);
        return id;
    };
    for (uoSelectedObj_c* o : sel->getSelectedObjects(-1)) {
        int type = o->getSelType();
        if (type == uoSelType_component && comps > 0) {
            for (const sgEntHandle& line : linesAtFittingPorts(getMoFabricatedRoute(), top, o))
                found.push_back(segmentOf(&line));
        } else if ((type == uoSelType_sketchSegment || type == 120) && o->getObject() &&
                   o->getObject()->IsKindOf(RUNTIME_CLASS(sgEntHandle))) {
            auto* h = static_cast<sgEntHandle*>(o->getObject());
            // For selection type 120 the handle's index is itself the segment id, so it is used
            // without a lookup in the property map.
            found.push_back(type == 120 ? static_cast<unsigned>(h->getIndex()) : segmentOf(h));
        }
    }
    // The caller's list is replaced as a whole, and only if something was found. Ids are not made
    // unique: two lines of one segment list it twice.
    if (!found.empty() && ids) *ids = found;
}

// Adds the geometry that meets the dragged segment at either end to the selection. It acts only on
// a sketch segment, while a sketch is being edited and the route allows dragging.
void uiRouteFab_c::onEntityDragStarted(uoSelectedObj_c* sel) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!sel || sel->getSelType() != uoSelType_sketchSegment || !r || !r->isDragAllowed()) return;
    uiAssemblyDoc_c* top = topDocument();
    uiSelectionMan_c* man = top ? top->getSelectionMan() : nullptr;
    if (!man || !modelDocSketch_c::moSketchInProgr(top)) return;
    CObject* o = sel->getObject();
    if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) return;
    auto* h = static_cast<sgEntHandle*>(o);
    // Construction geometry and splines are dragged without pulling their neighbours into the
    // selection.
    if (!h->isValid() || h->isConstructionGeom() || h->getType() == sgEntHandle::typeSpline) return;
    sgSegmentHandle seg(*h);
    sgPointHandle points[2] = {seg.getStartPointHandle(), seg.getEndPointHandle()};
    suDynamicArray<sgEntHandle> attached;
    for (const sgPointHandle& p : points) p.getEntitiesUsingPoint(-1, 1, s_isGeometry, &attached);
    // Each segment is selected once: the dragged one meets itself at both
    // ends, and a segment picked already stays as it is.
    std::vector<sgEntHandle> chosen;
    for (uoSelectedObj_c* item : man->getSelectedObjects(uoSelType_sketchSegment))
        if (const sgEntHandle* e = item->getSketchEntity()) chosen.push_back(*e);
    for (int i = 0; i < attached.count(); ++i) {
        const sgEntHandle& e = attached[i];
        // For L2 dragged between L1 and L3, the attached list is L1, L2, L2, L3. With L2 already
        // selected, only L1 and L3 are submitted.
        if (std::find(chosen.begin(), chosen.end(), e) != chosen.end()) continue;
        chosen.push_back(e);
        man->submit(new uoSelSketchSegment_c(e, top->activeBrepView()), 1, 0);
    }
}

// Only pipes react: the pipe is told that its configuration is now a custom one. Components that
// are no pipe of this route are ignored.
void uiRouteFab_c::onComponentConfigChanged(moComponent_c* comp) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!comp || !r) return;
    moFabRouteCompFactory_c* ref = r->getReference(comp->getModel(0));
    if (ref && ref->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c)))
        static_cast<moFabRoutePipeRef_c*>(ref)->useCustomConfiguration(1, 0);
}

void uiRouteFab_c::reUseRoute() {
    uiAssemblyDoc_c* top = topDocument();
    if (!top) return;
    // A document without a route controller of its own borrows the one of the assembly document
    // above it.
    uiRouteAppCtrl_c* ctrl = top->getActiveRouteApp();
    if (!ctrl)
        if (uiAssemblyDoc_c* above = uiAssemblyDoc_c::getOrSetTop(nullptr, top, 0)) ctrl = above->getActiveRouteApp();
    // A document the route controller will not route in gets no re-use page.
    if (!ctrl || !ctrl->acceptsDocument(top, 0)) return;
    // The page starts from the file of the assembly the route was made in.
    CString name;
    // The name stays empty when the route has no model context or its context is not an assembly
    // document.
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    CObject* context = r ? r->getModelContext() : nullptr;
    if (context && context->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) &&
        modelDocState_c::isAssemblyDoc(static_cast<uiModelDoc_c*>(context)))
        name = static_cast<uiModelDoc_c*>(context)->GetPathName();
    dlgLoader_c(21774, L"qmlroutingdve", top, new ImportElectricalDveClosure_c(1, name));
}

// Shows the route properties for an entity after closing whatever other page is open. The
// wire-data and split-route pages are spared. A return of 1 means the document is still open
// afterwards, not that values were found.
int uiRouteFab_c::getRouteProperty(const sgEntHandle* ent) {
    uiAssemblyDoc_c* top = topDocument();
    if (top) {
        uiBaseView_c* view = top->activeBrepView();
        uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
        if (uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr)
            if (page->getTemplateId() != kPageWireData && page->getTemplateId() != kPageSplitRoute)
                page->close(PAGE_IDCANCEL);
    }
    // The watch must be set up before the dispatcher, since the document can close while the
    // dispatcher's page is waiting, and top must not be used after that.
    const docCloseWatch_c watch(top);
    uiFabRoutePropertyHelperDispatcher_c show(getMoFabricatedRoute(), top, ent, nullptr, 0);
    // The page's wait closed the document: nothing was shown of its route.
    return watch.closedSince() ? 0 : 1;
}
