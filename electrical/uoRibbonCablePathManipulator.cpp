#include "electrical/uoRibbonCablePathManipulator.h"
#include "afx/suObList.h"
#include "electrical/uoRibbonCablePathManipulatorProxy.h"
#include "geom/mgLine.h"
#include "geom/mgPlane.h"
#include "geom/mgXform.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moUpdateEngine.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "ui/CSmartMessageHelper.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSketch.h"
#include "win/suKeyState.h"

#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(uoRibbonCablePathManipulator_c, uoMoveManipulator_c)

namespace {
constexpr double kTwoPi = 6.2831853071796;
constexpr double kDegreesPerRadian = 57.295779513082195;
constexpr int kTipFullyDefined = 21576;
constexpr int kTipMilliseconds = 5000;
constexpr double kManipulatorSize = 40.0;
// The kind of change the route's profile feature is told of after one of
// its entities was dragged.
constexpr int kModifiedByDrag = 3;

// The drag start vector shared by every manipulator: one drag runs at a time.
mgVector_c g_dragStart;

int s_isNonConstructionLine(const sgEntHandle& e, void*) {
    return e.isValid() && e.getType() == sgEntHandle::typeLine && !e.isConstructionGeom() ? 1 : 0;
}
int s_isSpline(const sgEntHandle& e, void*) {
    return e.isValid() && e.getType() == sgEntHandle::typeSpline ? 1 : 0;
}

// The sketch edited in the document, or null.
sgSketch* editedSketch(const uiModelDoc_c* doc) {
    uoSketch* s = doc ? doc->getSketchInProgress() : nullptr;
    return s ? s->getSketch() : nullptr;
}

// The transform of the component edited in place (identity for the
// document's own model).
mgXform_c editXform(const uiModelDoc_c* doc) {
    moModel_c* target = doc && doc->hasValidEditTarget() ? doc->getEditTargetModel() : nullptr;
    moComponent_c* comp = target ? target->getOwnerComponent() : nullptr;
    return comp ? comp->getTransform() : mgXform_c();
}

// The active route document of the document (or of the top document).
uiRouteFab_c* activeRouteDoc(uiModelDoc_c* doc) {
    uiAssemblyDoc_c* top =
        doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    uiAssemblyDoc_c* route = top ? top->getActiveRoute() : nullptr;
    if (!route)
        if (uiAssemblyDoc_c* t = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0)) route = t->getActiveRoute();
    return route && route->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(route) : nullptr;
}

// The route's profile feature is told that the line was dragged, when the
// sketch edited in the document is the active route's own.
void notifyDragged(uiModelDoc_c* doc, const sgEntHandle& line) {
    uoSketch* s = doc ? doc->getSketchInProgress() : nullptr;
    mo3DProfileFeature_c* feature = s ? s->getProfileFeatureInterface() : nullptr;
    uiRouteFab_c* route = activeRouteDoc(doc);
    moFabricatedRoute_c* r = route ? route->getMoFabricatedRoute() : nullptr;
    if (feature && r && r->getRouteSketch() == feature) feature->doModificationPostNotification(kModifiedByDrag, &line);
}

// The ribbon-cable manager of the active route.
rtmoRibbonCableMgrBase_c* ribbonMgrOf(uiModelDoc_c* doc) {
    uiRouteFab_c* route = activeRouteDoc(doc);
    moFabricatedRoute_c* r = route ? route->getMoFabricatedRoute() : nullptr;
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    return map ? map->getRibbonCableMgr() : nullptr;
}

// Where the manipulator's view looks, into the screen: the view it was
// given to work in, else the document's active view (the model's -Z
// without one).
mgVector_c viewLine(const uoMoveManipulator_c* m) {
    uiModelDoc_c* doc = m->getDocument();
    uiBaseView_c* v = m->getView() ? m->getView() : doc ? doc->activeBrepView() : nullptr;
    mgVector_c d = v ? v->getOrientation().inverse().transform(mgVector_c(0, 0, -1)) : mgVector_c(0, 0, -1);
    return d.normalised();
}

// Signed angle turning a into b about n, in [0, 2 pi).
double angleBetween(const mgVector_c& a, const mgVector_c& b, const mgVector_c& n) {
    double ang = std::atan2(a.cross(b).dot(n.normalised()), a.dot(b));
    return ang < 0 ? ang + 2 * M_PI : ang;
}

// The logical relations of the orientation line other than square ones go,
// with its display dimensions, before the line is dragged.
void clearLineRelations(sgSketch* sk, const sgLineHandle& line) {
    std::vector<int> rels;
    sk->getConstraints(line, &rels);
    for (int ri : rels) {
        const sgRelation_s* r = sk->getRelation(ri);
        if (!r || r->deleted || r->kind == sgConstraintPerpendicular) continue;
        sk->removeConstraint(r->kind, r->entCount > 0 ? &r->ents[0] : nullptr, r->entCount > 1 ? &r->ents[1] : nullptr,
                             r->entCount > 2 ? &r->ents[2] : nullptr);
    }
    std::vector<int> dims;
    sk->getDisplayDims(line, &dims);
    for (int d : dims) sk->deleteDispDim(d);
}

// Sets up, runs and cleans up one drag of the entity by the transform;
// 0 when the set-up or the drag fails.
int dragBy(sgSketch* sk, const sgEntHandle& what, const mgXform_c& x, uoRibbonCablePathManipulatorProxy_c* proxy,
           int state) {
    suObList list;
    list.AddTail(what.clone());
    if (proxy) proxy->dragState = 0;
    int ok = sk->setupDrag(&list);
    if (ok) {
        if (proxy) proxy->dragState = state;
        ok = sk->doDrag3dByXform(x) ? 1 : 0;
        sk->updateToDrag();
        sk->cleanupDrag(1, 1, 0.0);
        sk->endDrag();
    }
    list.deleteAll();
    return ok;
}
}  // namespace

uoRibbonCablePathManipulator_c::uoRibbonCablePathManipulator_c(uiModelDoc_c* doc, const mgPoint_c& origin, double size,
                                                               const mgUnitVector_c* first,
                                                               const mgUnitVector_c* second,
                                                               const mgUnitVector_c* third)
    : uoMoveManipulator_c(doc, origin, size, first, second, third) {}

uoRibbonCablePathManipulator_c::~uoRibbonCablePathManipulator_c() {
    uiRouteFab_c* active = activeRouteDoc(getDocument());
    if (owner) owner->RemoveRibbonCableManipulator(pointIndex);
    if (active && active != owner) active->RemoveRibbonCableManipulator(pointIndex);
    owner = nullptr;
}

// The cursor on the plane of the handle through the manipulator (its
// ring's plane for 7 and 8), in the edit target's frame.
mgVector_c uoRibbonCablePathManipulator_c::dragVector(int handle, const mgPoint_c& cursor) const {
    mgUnitVector_c a1, a2, a3;
    getTriad(&a1, &a2, &a3);
    const mgVector_c normal = handle == 7 ? a3 : handle == 8 ? a1 : a2;
    mgPoint_c p = cursor;
    mgPlane_c(getPosition(), normal).projectToPlaneOnViewLine(cursor, viewLine(this), &p);
    p = p * editXform(getDocument()).inverse();
    return p - getPosition();
}

void uoRibbonCablePathManipulator_c::beginDrag(int handle, const mgPoint_c& cursor) {
    uoMoveManipulator_c::beginDrag(handle, cursor);
    g_dragStart = dragVector(handle, cursor);
}

int uoRibbonCablePathManipulator_c::updateDrag(int handle, void* uoHandle, const mgPoint_c& cursor) {
    if (handle == 9) return 1;
    mgUnitVector_c a1, a2, a3;
    getTriad(&a1, &a2, &a3);
    setCursorPoint(cursor);
    moving = 1;
    const mgVector_c drag = dragVector(handle, cursor);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    sgSketch* sk = editedSketch(getDocument());
    auto pushOnce = [&](const wchar_t* name) {
        if (undoPushed || !top || !sk) return;
        top->getUndoStack()->push(new skUndoObject(top, sk, CString(name), 0, nullptr, 1));
        undoPushed = 1;
    };
    auto* proxy = static_cast<uiMoveManipulatorProxy_c*>(getProxy());
    if (!isRotationMode()) {
        g_dragStart = drag;
        // A step of an arrow's drag, whichever handle the host names for it
        // (0 while the pointer is off the arrow).
        if (getActiveAxis() >= 1 && getActiveAxis() <= 3) {
            // A point held where it is refuses the move (movePathPoint):
            // the refused drag leaves no step.
            const sgPointHandle point(sk, pointIndex);
            if (!sk || !point.isValid() || point.getConstraintStatus() != 2) pushOnce(L"Ribbon Cable Drag");
            if (proxy) proxy->onUpdateDrag(handle, cursor);
        }
    } else if (handle == 7 || handle == 8) {
        pushOnce(L"Ribbon Cable Rotation");
        const mgVector_c ring = handle == 7 ? a3 : a1;
        double angle = kTwoPi - angleBetween(drag, g_dragStart, ring * -1.0);
        setAngles(getCurrentAngle(), angle);
        double custom = getCustomSweepAngle();
        setSweepAngle(custom != 0.0 ? custom : angle * kDegreesPerRadian);
        if (proxy) proxy->onUpdateDrag(handle, cursor);
    } else {
        updateDragOrigin(handle);
        if (proxy) proxy->onUpdateDrag(handle, cursor);
    }
    moving = 0;
    return uoMoveManipulator_c::updateDrag(handle, uoHandle, cursor);
}

void uoRibbonCablePathManipulator_c::runManipulatorMove(int handle) {
    if (!moving) return;
    const bool left = suGetKeyState(VK_LBUTTON) & 0x8000, right = suGetKeyState(VK_RBUTTON) & 0x8000;
    setHandleActive(handle != 0, handle >= 4 && handle <= 6 && left);
    // A step handed in by another kind of proxy is not the ribbon's own drag.
    if (!editedSketch(getDocument()) || !dynamic_cast<uoRibbonCablePathManipulatorProxy_c*>(getProxy())) return;
    // A ring turns only while a button holds it.
    if (handle == 7 || handle == 8) {
        if (left || right) rotateAboutAxis(handle);
    } else if (handle >= 1 && handle <= 3) {
        movePathPoint(!isRotationMode());
    }
}

void uoRibbonCablePathManipulator_c::movePathPoint(int moveMode) {
    sgSketch* sk = editedSketch(getDocument());
    if (!sk) return;
    const mgVector_c dir = getMoveDirection();
    const mgXform_c toEdit = editXform(getDocument()).inverse();
    // The point of the arrow's line nearest the cursor's view line.
    mgPoint_c origin = getPosition();
    mgPoint_c cursor = getCursorPoint() * toEdit;
    mgVector_c view = viewLine(this);
    mgVector_c w = origin - cursor;
    double b = dir.dot(view), d = dir.dot(w), e = view.dot(w);
    double den = 1.0 - b * b;
    double s = moveMode && den > 1e-12 ? (b * e - d) / den : (cursor - origin).dot(dir);
    mgVector_c move = dir * s;
    if (move.isZero(1e-12)) return;

    sgPointHandle point(sk, pointIndex);
    sgLineHandle line(sk, lineIndex);
    if (!point.isValid()) return;
    // A point held where it is refuses the move before anything changes.
    if (point.getConstraintStatus() == 2) {
        CSmartMessageHelper::showTipMessage(kTipFullyDefined, kTipMilliseconds);
        return;
    }
    if (line.isValid()) clearLineRelations(sk, line);
    suDynamicArray<sgEntHandle> splines, lines;
    point.getEntitiesUsingPoint(-1, 0, s_isSpline, &splines);
    point.getEntitiesUsingPoint(-1, 0, s_isNonConstructionLine, &lines);
    // The orientation line is held square to the one line at its point,
    // when it is square to it: a line along the ribbon's width (a stub
    // standing up from a board under an upright ribbon) is no line to hold
    // it square to, and such a relation would be broken from the start.
    if (lines.count() == 1 && line.isValid()) {
        const sgLineHandle other(lines[0]);
        const mgVector_c a = line.getEndPoint() - line.getStartPoint(), b = other.getEndPoint() - other.getStartPoint();
        if (a.length() > 0 && b.length() > 0 && std::fabs(a.dot(b)) <= 1e-9 * a.length() * b.length())
            sk->addConstraint(sgConstraintPerpendicular, &line, &lines[0]);
    }

    const sgEntHandle& what = lines.isEmpty() && !splines.isEmpty() ? static_cast<const sgEntHandle&>(line)
                                                                    : static_cast<const sgEntHandle&>(point);
    auto* proxy = static_cast<uoRibbonCablePathManipulatorProxy_c*>(getProxy());
    if (dragBy(sk, what, mgXform_c::translation(move), proxy, 1)) {
        mgUnitVector_c a1, a2, a3;
        getTriad(&a1, &a2, &a3);
        if (splines.isEmpty() && lines.count() == 1 && line.isValid()) {
            sgLineHandle other(lines[0]);
            a1 = mgUnitVector_c(line.getOtherEndPointHandle(point).getPoint() - point.getPoint());
            a3 = mgUnitVector_c(other.getOtherEndPointHandle(point).getPoint() - point.getPoint());
            a2 = mgUnitVector_c(a3.cross(a1));
        } else if (rtmoRibbonCableMgrBase_c* mgr = ribbonMgrOf(getDocument())) {
            // The spline's tangent at the moved point turned with the move:
            // the ribbon stays square to it, its orientation line with it.
            ribbonAxisFrame_s f;
            mgr->getFrame(pointIndex, &f);
            if (mgr->frameFromSketch(pointIndex, &f, 1)) {
                a1 = f.first;
                a2 = f.second;
                a3 = f.third;
            }
        }
        updatePosition(point.getPoint(), a1, a2, a3, 1);
        owner = activeRouteDoc(getDocument());
        if (owner) owner->updateRibbonCableData(&point, a1, a2, a3);
        sk->raiseChangeCount();
    }
    refreshSketchDisplay();
}

void uoRibbonCablePathManipulator_c::rotateAboutAxis(int handle) {
    sgSketch* sk = editedSketch(getDocument());
    if (!sk) return;
    mgUnitVector_c a1, a2, a3;
    getTriad(&a1, &a2, &a3);
    const mgPoint_c centre = isTriadOn() ? getPosition() : mgPoint_c();
    const mgUnitVector_c dir = getMoveDirection();
    const mgUnitVector_c* axis = dir.isEqual(a1, 1e-12)   ? &a1
                                 : dir.isEqual(a2, 1e-12) ? &a2
                                 : dir.isEqual(a3, 1e-12) ? &a3
                                                          : nullptr;
    const mgXform_c turn =
        axis ? mg_RotateAtPoint(centre, getPreviousAngle() - getCurrentAngle(), *axis) : mgXform_c::identity();

    sgPointHandle point(sk, pointIndex);
    sgLineHandle line(sk, lineIndex);
    if (!point.isValid() || !line.isValid()) return;
    if (line.getStartPointHandle().getIndex() != point.getIndex() &&
        line.getEndPointHandle().getIndex() != point.getIndex()) {
        point = line.getStartPoint().distance(point.getPoint()) <= 1e-8 ? line.getStartPointHandle()
                                                                        : line.getEndPointHandle();
    }
    clearLineRelations(sk, line);
    suDynamicArray<sgEntHandle> splines;
    point.getEntitiesUsingPoint(-1, 0, s_isSpline, &splines);
    mgVector_c tangent;
    const sgEntHandle* what = &line;
    sgPointHandle far = line.getOtherEndPointHandle(point);
    if (splines.count() == 1) {
        sgSplineHandle spline(splines[0]);
        int atEnd = spline.getEndPointHandle().getIndex() == point.getIndex() ? 1 : 0;
        bool atAnEnd = atEnd || spline.getStartPointHandle().getIndex() == point.getIndex();
        // The path's direction away from the point.
        if (spline.isValid() && atAnEnd) tangent = spline.getDirectionAtEnd(atEnd) * (atEnd ? -1.0 : 1.0);
        if (!tangent.isZero() && handle == 8) {
            tangent = turn.transform(tangent);
            // The spline's own sense: into the point at its end.
            spline.addTangencyCondition(point, tangent * (atEnd ? -1.0 : 1.0));
            spline.reParameterise();
            spline.updateSplineCurve(1);
        } else if (tangent.isZero() && handle == 8) {
            what = &far;
        }
    } else if (handle == 8) {
        return;  // two or more splines (or none) at the point: the ring does nothing
    }
    auto* proxy = static_cast<uoRibbonCablePathManipulatorProxy_c*>(getProxy());
    if (dragBy(sk, *what, turn, proxy, 2)) {
        notifyDragged(getDocument(), line);
        mgUnitVector_c n1(far.getPoint() - point.getPoint());
        mgUnitVector_c n3 = tangent.isZero() ? mgUnitVector_c(a3) : mgUnitVector_c(tangent);
        mgUnitVector_c n2(n3.cross(n1));
        if (!tangent.isZero()) n1 = mgUnitVector_c(n2.cross(n3));
        setTriad(n1, n2, n3, 1);
        updatePosition(point.getPoint(), n1, n2, n3, 1);
        owner = activeRouteDoc(getDocument());
        if (owner) owner->updateRibbonCableData(&point, n1, n2, n3);
        sk->raiseChangeCount();
    }
    refreshSketchDisplay();
}

void uoRibbonCablePathManipulator_c::refreshSketchDisplay() {
    uiModelDoc_c* doc = getDocument();
    if (!editedSketch(doc)) return;
    if (uiBaseView_c* v = doc->activeBrepView()) v->refreshGraphics();
}

void uoRibbonCablePathManipulator_c::resetTriadFromRibbonMgr() {
    rtmoRibbonCableMgrBase_c* mgr = ribbonMgrOf(getDocument());
    ribbonAxisFrame_s f;
    if (mgr && mgr->getFrame(pointIndex, &f)) updatePosition(getPosition(), f.first, f.second, f.third, 1);
}

void uoRibbonCablePathManipulator_c::onEndDrag(int n) {
    if (editedSketch(getDocument())) {
        owner = activeRouteDoc(getDocument());
        notifyDragged(getDocument(), sgLineHandle(editedSketch(getDocument()), lineIndex));
        if (moFabricatedRoute_c* r = owner ? owner->getMoFabricatedRoute() : nullptr) {
            moUpdateEngine_c engine;
            r->onUpdateEngine(&engine);
        }
    }
    undoPushed = 0;
    uoMoveManipulator_c::onEndDrag(n);
}

void uoRibbonCablePathManipulatorProxy_c::onUpdateDrag(int handle, const mgPoint_c& cursor) {
    uoMoveManipulator_c* m = getManipulator();
    if (!m || !m->isRibbonCablePathManipulator()) return;
    auto* ribbon = static_cast<uoRibbonCablePathManipulator_c*>(m);
    // With Alt held the person is looking round, not placing the point.
    if (handle == 0 && !(suGetKeyState(VK_MENU) & 0x8000)) {
        ribbon->storedPoint = cursor;
        // The page moving with the manipulator keeps the step it has and
        // starts another; the manipulator takes the moved component's place.
        uiDvePage_c* page = m->getProxyDialog();
        if (page && page->getIsMoveStepPending()) {
            page->doStepApply();
            page->doStepNew();
            if (moComponent_c* comp = m->getComponent()) m->setTransform(comp->getTransform());
            m->updateDragPoints();
        }
    }
    ribbon->runManipulatorMove(handle);
    m->setPreviousDragPoint(m->getLastDragPoint());
    m->setLastDragPoint(m->getCursorPoint());
}

void uoRibbonCablePathManipulatorProxy_c::onEndNoDrag() {
    uoMoveManipulator_c* m = getManipulator();
    // A ribbon manipulator is worked in the document's active view.
    if (m && m->isRibbonCablePathManipulator() && m->getDocument()) m->setView(m->getDocument()->activeBrepView());
    uiMoveManipulatorProxy_c::onEndNoDrag();
    if (!m || !m->isRibbonCablePathManipulator()) return;
    auto* ribbon = static_cast<uoRibbonCablePathManipulator_c*>(m);
    if (ribbon->owner)
        for (uoRibbonCablePathManipulator_c* other : ribbon->owner->ribbonCableManipulators()) other->removeTriad();
    ribbon->resetTriadFromRibbonMgr();
    // Let go of the left button on a handle: the triad comes back, unless
    // the press was the right button's or the view does not let a clicked
    // manipulator stay.
    uiBaseView_c* view = m->getDocument() ? m->getDocument()->activeBrepView() : nullptr;
    if (!(suGetKeyState(VK_RBUTTON) & 0x8000) && view && view->getManipulatorPickFlag() == 1) {
        m->animateTriadOn();
        // The document's move manipulator from now on; the route document
        // that made it still frees it.
        m->getDocument()->setMoveManipulator(m, 0);
    }
}

uoRibbonCablePathManipulator_c* createRibbonCablePathManipulator(uiModelDoc_c* doc, const sgPointHandle* point,
                                                                 const mgUnitVector_c* first,
                                                                 const mgUnitVector_c* second,
                                                                 const mgUnitVector_c* third, long proxyValue) {
    const mgPoint_c origin = point ? point->getPoint() * editXform(doc) : mgPoint_c();
    auto* m = new uoRibbonCablePathManipulator_c(doc, origin, kManipulatorSize, first, second, third);
    auto* proxy = new uoRibbonCablePathManipulatorProxy_c(m, proxyValue);
    m->setProxy(proxy);
    if (point) m->pointIndex = point->getIndex();
    return m;
}
