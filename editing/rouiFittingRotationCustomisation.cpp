/*
 * Turns a dragged fitting about a line. canMoveFitting settles the axis and collects the entities
 * to turn, and setRotationAxis derives the frame in which angles are measured, with Z along the
 * line. While dragging, updateDragXform replaces each proposed transform by a pure, possibly
 * snapped, turn and leaves the sketch alone. On release applyFinalXform reads the angle back from
 * the final transform and drags the sketch once, setting sketchChanged on success for the base's
 * onDragEnd.
 */
#include "editing/rouiFittingRotationCustomisation.h"
#include "app/uiEnvironment.h"
#include "editing/rtFittingDragIds.h"
#include "model/moModel.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtmoCanMoveFitting.h"
#include "routing/rtmoSketchPointPinner.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"

#include <cmath>
#include <memory>

IMPLEMENT_DYNAMIC(rouiFittingRotationCustomisation_c, rouiFittingMoveCustomisation_c)

namespace {
constexpr double kTwoPi = 6.2831853071796;
}

// The lengths of a and b cancel out, so only reference needs unit length. The result lies between
// -pi and pi: from (1,0,0) to (0,1,0) about (0,0,1) it is pi/2, and with a and b swapped -pi/2.
double mg_AngleBetween(const mgVector_c& a, const mgVector_c& b, const mgVector_c& reference) {
    return std::atan2(a.cross(b).dot(reference), a.dot(b));
}

int isAngleSnapEnabled() {
    return uiEnvironment_c::get()->isInferenceBitSet(4);
}

rouiFittingRotationCustomisation_c::rouiFittingRotationCustomisation_c(moComponent_c* owner, const sgEntHandle* axis)
    : rouiFittingMoveCustomisation_c(owner) {
    if (axis) {
        setRotationAxis(axis);
        hasAxis = 1;
    }
}

rouiFittingRotationCustomisation_c::~rouiFittingRotationCustomisation_c() {
    delete axisLine;
}

void rouiFittingRotationCustomisation_c::setRotationAxis(const sgEntHandle* line) {
    delete axisLine;
    // Keeps a clone of its own, so the caller may delete its line afterwards, as canMoveFitting
    // does.
    axisLine = line ? line->clone() : nullptr;
    if (!axisLine) return;
    sgSegmentHandle seg(*axisLine);
    mgVector_c u = seg.getEndPoint() - seg.getStartPoint();
    if (!u.normalise()) return;
    mgVector_c v = u.anyUnitNormal(0);
    mgVector_c w = u.cross(v);
    w.normalise();
    // The rows v, w, u form a right-handed frame with the axis as Z. This matrix leads from the
    // frame to the model, so its inverse is what brings model directions into the frame.
    mgXform_c a(v, w, u, mgVector_c());
    axisFrame = a.inverse();
    mgXform_c id;
    constrainToAxisRotation(id);
    startAngle = rotationAngleAboutZ(id);
}

// The result is expressed in the axis frame, not in the model, as a turn about Z. Callers that
// need a model transform have to convert it back, as updateDragXform does.
void rouiFittingRotationCustomisation_c::constrainToAxisRotation(mgXform_c& x) const {
    mgXform_c q = axisFrame.inverse() * x * axisFrame;
    q.setTranslation(mgVector_c());
    mgVector_c xl = mgVector_c(1, 0, 0) * q;
    mgVector_c w(xl.x(), xl.y(), 0);
    // The turned X axis points along the rotation axis, as after a quarter turn about the frame's
    // Y. It then has no direction in the XY plane to measure, so no turn is taken.
    if (w.isZero()) {
        x = mgXform_c();
        return;
    }
    w.normalise();
    x = mgXform_c::rotation(mgVector_c(0, 0, 1), mg_AngleBetween(mgVector_c(1, 0, 0), w, mgVector_c(0, 0, 1)));
}

double rouiFittingRotationCustomisation_c::rotationAngleAboutZ(const mgXform_c& x) {
    return mg_AngleBetween(mgVector_c(1, 0, 0), mgVector_c(1, 0, 0) * x, mgVector_c(0, 0, 1));
}

void rouiFittingRotationCustomisation_c::makeZRotation(double angle, mgXform_c* x) {
    if (x) *x = mgXform_c::rotation(mgVector_c(0, 0, 1), angle);
}

// With a step of 0.5, an angle of 1.3 gives floor(3.1) = 3 and so 1.5.
double rouiFittingRotationCustomisation_c::snapRotationAngle(double a) const {
    uiModelDoc_c* doc = getDocument();
    moModel_c* model = doc ? doc->getModel() : nullptr;
    if (!doc || !isAngleSnapEnabled() || !model) return a;
    double s = model->getDefaultAngleUnit().getStep();
    if (!(s > 0.1)) return a;
    // The nearest multiple of the step, wrapped into one turn.
    double k = std::floor(a / s + 0.5);
    return std::fmod(k * s, kTwoPi);
}

void rouiFittingRotationCustomisation_c::updateDragXform(mgXform_c& proposed) {
    if (!draggedFitting || !route || !routeSketch) return;
    mgXform_c x = proposed;
    constrainToAxisRotation(x);
    double a = snapRotationAngle(rotationAngleAboutZ(x) - startAngle);
    makeZRotation(a, &x);
    mgPoint_c p = axisLine ? sgSegmentHandle(*axisLine).getStartPoint() : mgPoint_c();
    mgXform_c t = mgXform_c::translation(p - mgPoint_c());
    // Moves the line's start to the origin before turning into the axis frame. Without the shift,
    // the turn would be about a parallel through the model's origin instead of the line itself.
    mgXform_c f = t.inverse() * axisFrame;
    proposed = f * x * f.inverse();
    flagTubesAtFittingPoint();
}

int rouiFittingRotationCustomisation_c::canMoveFitting(moFabRouteCompFactory_c* fitting, moFabricatedRoute_c* r,
                                                       sgSketch* sketch, unsigned int* messageId) {
    if (!fitting) return 0;
    sgLineHandle* own = nullptr;
    int code;
    if (hasAxis) {
        // A customisation made with a given axis takes one fitting only; further calls are refused
        // once it is bound.
        if (draggedFitting) return 0;
        code = fitting->canBeRotatedAbout(axisLine, r, sketch);
    } else code = fitting->canBeRotated(&own, r, sketch);
    unsigned msg = code == rtmoCanMoveFitting    ? 0
                   : code == rtmoFittingIsDriven ? msgFittingIsDriven
                   : code == rtmoFittingIsMated  ? msgFittingIsMated
                   : code == rtmoFittingIsFixed  ? msgFittingIsFixed
                                                 : msgFittingCannotRotate;
    if (messageId) *messageId = msg;
    bool allowed = code == rtmoCanMoveFitting;
    if (allowed) {
        if (!hasAxis) setRotationAxis(own);
        // Handles from an earlier call are deleted first, so that the list holds only what turns
        // with this fitting.
        emptyDragPointList();
        if (axisLine) fitting->getEntitiesToRotate(axisLine, &dragPointList);
    }
    delete own;
    return allowed ? 1 : 0;
}

int rouiFittingRotationCustomisation_c::applyFinalXform(const mgXform_c& final) {
    if (!draggedFitting || !route || !routeSketch) return 1;
    // When no entities were collected, whatever meets at the route point is dragged instead. If
    // that finds nothing either, there is nothing to turn, which counts as success.
    if (dragPointList.IsEmpty()) {
        std::unique_ptr<sgEntHandle> p(findFittingRoutePoint(nullptr));
        if (p && p->isPoint()) {
            suDynamicArray<sgEntHandle> at;
            sgPointHandle(*p).getEntitiesUsingPoint(-1, 0, nullptr, &at);
            for (const sgEntHandle& e : at)
                if (e.isValid()) dragPointList.AddTail(e.clone());
        }
        if (dragPointList.IsEmpty()) return 1;
    }
    sgPointHandle* held = nullptr;
    if (!axisLine || !axisLine->getSketch() || !axisLine->getSketch()->getOwner() ||
        draggedFitting->getPointToHold(axisLine, &held) != 1) {
        delete held;
        return 0;
    }
    std::unique_ptr<sgPointHandle> hold(held);
    // The turn as the proposed transforms were made: in the axis frame.
    mgXform_c x = final;
    constrainToAxisRotation(x);
    double a = rotationAngleAboutZ(x) - startAngle;
    // A drag that ends where it began turns nothing: the route, its sketch
    // and the document stay as they are.
    if (std::fabs(std::remainder(a, kTwoPi)) <= 1e-12) return 1;
    sgSegmentHandle axis(*axisLine);
    mgPoint_c s = axis.getStartPoint();
    mgVector_c d = axis.getEndPoint() - s;
    d.normalise();
    mgXform_c r = mgXform_c::rotationAt(s, d, a);
    auto* first = static_cast<sgEntHandle*>(dragPointList.GetHead());
    mgPoint_c from = first->getType() == sgEntHandle::typePoint ? sgPointHandle(*first).getPoint()
                                                                : sgSegmentHandle(*first).getStartPoint();
    // The sketch drag needs one target, so the first entity's point is turned by the full angle.
    // For a half turn about the Z axis, (2,0,5) goes to (-2,0,5).
    mgPoint_c target = from * r;
    if (!getDocument()) return 0;
    auto* guard = new skUndoObject(getDocument(), routeSketch, kRoutingInternalDrag, 0, nullptr, 1);
    int ok = 0;
    {
        // Holds the fitting's fixed point while the rest is dragged. The block ends the pin before
        // the guard is closed or undone.
        std::unique_ptr<rtmoSketchPointPinner_c> pin(hold ? new rtmoSketchPointPinner_c(hold.get()) : nullptr);
        if (routeSketch->setupDrag(&dragPointList, 0, 1) && routeSketch->doDrag3dByRay(target, d)) {
            routeSketch->updateToDrag();
            int status = routeSketch->cleanupDrag(1, 1, 0.0);
            ok = status == 0 || status == 1;
        }
        routeSketch->endDrag();
    }
    if (ok) {
        delete guard;
        sketchChanged = 1;
        return 1;
    }
    // The undo replaces the fitting records, so the pointers are found again before anything else
    // uses them. On success the guard is deleted without an undo, which keeps the turn.
    guard->undo();
    delete guard;
    rebindFittings();
    return 0;
}
