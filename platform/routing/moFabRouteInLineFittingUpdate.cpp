// What the rebuild asks of an in-line fitting: whether its component still
// sits on its point, finding a lost point again, and moving the component
// back onto its point.
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRoutePoint.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moRoutingResourceTranslator.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Distance within which two points count as the same, both when isPlaced compares the anchor with
// the sketch point and when repairInvalidPointCompRef looks for a lost point.
constexpr double kTol = 1e-8;

// The first route line at the point, its direction away from the point.
mgVector_c runAt(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> ents;
    p.getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &ents);
    for (int i = 0; i < ents.count(); ++i) {
        // Construction lines are passed over, so a centre line through the point is not taken for
        // the run.
        if (ents[i].isConstructionGeom()) continue;
        sgLineHandle l(ents[i]);
        // The line may be drawn either way, so the end at the point decides the sign: a line from
        // (0,0,0) to (5,0,0) gives (5,0,0) at its start and (-5,0,0) at its end. The length is
        // left in, so callers normalise where they need a unit vector.
        return l.getStartPointHandle().isSame(p) ? l.getEndPoint() - l.getStartPoint()
                                                 : l.getStartPoint() - l.getEndPoint();
    }
    // A zero vector means that no route line uses the point; callers test it with isZero.
    return mgVector_c();
}
}  // namespace

// The anchor is picked in the part's own space and carried through the component's current
// transform at the end, so its answer changes with each setTransform. For a part that is no olet,
// a constraining route point wins over the part's first route point, and a constraining connection
// point counts only when the part has no route points.
mgPoint_c moFabRouteInLineFittingRef_c::getCompAnchor() const {
    moComponent_c* c = getComponent();
    moModel_c* m = c ? c->getModel(0) : nullptr;
    if (!m) return mgPoint_c();
    mgPoint_c local;
    // An olet's sketch point is the foot of its branch, where its
    // connection point sits; its route point is on the header below.
    if (IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c)) && !m->getConnectionPoints().empty())
        local = m->getConnectionPoints().front()->getPoint();
    else if (getSketchConstrainingRoutePoint()) local = getSketchConstrainingRoutePoint()->getPoint();
    else if (!m->getRoutePoints().empty()) local = m->getRoutePoints().front()->getPoint();
    else if (getSketchConstrainingPoint()) local = getSketchConstrainingPoint()->getPoint();
    return c->getTransform().transform(local);
}

int moFabRouteInLineFittingRef_c::isPlaced() const {
    std::unique_ptr<sgPointHandle> p(getSketchPoint());
    // A fitting whose point has lost its last route line is not placed, even if the component
    // still lies exactly on the point.
    if (!p || !p->isValid() || !getComponent() || runAt(*p).isZero()) return 0;
    return p->getPoint().distance(getCompAnchor()) <= kTol ? 1 : 0;
}

void moFabRouteInLineFittingRef_c::reRegister(moPipeSketchMap_c*) {}

int moFabRouteInLineFittingRef_c::repairInvalidPointCompRef() {
    std::unique_ptr<sgPointHandle> p(getSketchPoint());
    // A point that is still valid needs no repair and counts as success.
    if (p && p->isValid()) return 1;
    sgSketch* sk = getRoute() ? getRoute()->getRouteSketch() : nullptr;
    int index = -1;
    // The search goes by position, so it works only while the component still lies where the lost
    // point was.
    if (!sk || !getComponent() || !sk->pointExists(getCompAnchor(), &index, kTol)) return 0;
    // The fitting's handle and the component point handle are both set to the found point; the
    // second is a separate object because the fitting takes ownership of it. The edit target is
    // passed back in so that it stays as it was.
    setHandle(sgPointHandle(sk, index), getEditTargetComponent());
    setCompPointHandle(new sgPointHandle(sk, index));
    return 1;
}

// A weaker test than isPlaced: it does not ask whether the component sits on the point, so it can
// hold before updateFitting has moved the component.
int moFabRouteInLineFittingRef_c::verifyFittingAlignmentPoints(moFabricatedRoute_c*) const {
    std::unique_ptr<sgPointHandle> p(getSketchPoint());
    return p && p->isValid() && !runAt(*p).isZero() ? 1 : 0;
}

int moFabRouteInLineFittingRef_c::updateFitting(moPipeSketchMap_c*, int* changed, int, int, int, int) {
    if (changed) *changed = 0;
    std::unique_ptr<sgPointHandle> p(getSketchPoint());
    moComponent_c* c = getComponent();
    moModel_c* m = c ? c->getModel(0) : nullptr;
    // Only a missing point or part gives 0. A fitting that already lies right returns 1 with
    // *changed left at 0.
    if (!p || !p->isValid() || !m) return 0;
    const mgXform_c before = c->getTransform();
    mgXform_c x = before;
    // Turn the first connection point onto the run, keeping its sense,
    // about the component's origin.
    const mgVector_c run = runAt(*p);
    if (!m->getConnectionPoints().empty() && !run.isZero()) {
        const mgVector_c a = x.transform(mgVector_c(m->getConnectionPoints().front()->getDirection())).normalised();
        // Of the two senses of the run, the one nearer the present direction is the target, so the
        // turn is at most 90 degrees. With a direction of (1,0,0) and a run of (-4,0,0) the target
        // is (1,0,0) and the fitting stays as it is instead of flipping over.
        const mgVector_c e = a.dot(run) >= 0 ? run.normalised() : run.normalised() * -1.0;
        const mgVector_c axis = a.cross(e);
        // When the directions are already parallel the cross product vanishes and gives no axis to
        // turn about.
        if (axis.length() > 1e-12) {
            // The translation is taken out during the turn and put back after it, so that the
            // rotation does not swing the component's position as well.
            const mgVector_c t = x.getTranslation();
            x.setTranslation(mgVector_c());
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // no number; hence the clamp.
            x = x * mgXform_c::rotation(axis, std::acos(std::max(-1.0, std::min(1.0, a.dot(e)))));
            x.setTranslation(t);
        }
    }
    // The turned transform must be stored before the shift is worked out, because getCompAnchor
    // reads the component's own transform. With the anchor then at (2,0,0) and the point at
    // (5,0,0), the shift is (3,0,0).
    c->setTransform(x);
    // Then move it so that its anchor sits on the point.
    x.setTranslation(x.getTranslation() + (p->getPoint() - getCompAnchor()));
    c->setTransform(x);
    if (!x.equals(before)) {
        if (changed) *changed = 1;
        hostLogLine("fitting moved " + toUtf8(c->name().str()));
    }
    return 1;
}

double moFabRouteInLineFittingRef_c::getTakeOut(const sgLineHandle& line) const {
    std::unique_ptr<sgPointHandle> p(getSketchPoint());
    moComponent_c* c = getComponent();
    moModel_c* m = c ? c->getModel(0) : nullptr;
    if (!p || !p->isValid() || !m || !line.isValid()) return 0.0;
    mgPoint_c other;
    if (line.getStartPointHandle().isSame(*p)) other = line.getEndPoint();
    else if (line.getEndPointHandle().isSame(*p)) other = line.getStartPoint();
    else return 0.0;
    // Unit vector from the fitting's point towards the far end, whichever way the line was drawn.
    const mgVector_c along = (other - p->getPoint()).normalised();
    for (moConnectionPoint_c* cp : m->getConnectionPoints()) {
        const mgVector_c d = c->getTransform().transform(mgVector_c(cp->getDirection())).normalised();
        // The first connection point facing within about 0.003 degrees of the line decides. The
        // distance is signed: it is negative when that connection point lies behind the fitting's
        // point.
        if (d.dot(along) > 1.0 - 1e-9) return (c->getTransform().transform(cp->getPoint()) - p->getPoint()).dot(along);
    }
    return 0.0;
}

namespace {
// The routing string that names a part's alignment axis ("Alignment1").
constexpr int kStrAlignmentAxis = 14;
}  // namespace

void moFabRouteInLineFittingRef_c::updateAlignmentInfo() {
    // Cleared first, so that each early return below leaves the fitting without an alignment line.
    m_alignmentLine = sgLineHandle();
    moComponent_c* comp = getComponent();
    moModel_c* part = comp ? comp->getModel(0) : nullptr;
    if (!part) return;
    const moRefAxis_c* axis = nullptr;
    for (const moRefAxis_c* a : part->getRefAxes())
        if (a && moRoutingResourceTranslator_c::matchString(a->getName(), kStrAlignmentAxis)) {
            axis = a;
            break;
        }
    if (!axis) return;
    const mgVector_c along = comp->getTransform().transform(axis->getEnd().asVector() - axis->getStart().asVector());
    std::unique_ptr<sgPointHandle> at(getSketchPoint());
    if (!at || along.length() == 0.0) return;
    suDynamicArray<sgEntHandle> lines;
    at->getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &lines);
    const sgEntHandle* routeLine = nullptr;
    for (int i = 0; i < lines.count(); ++i) {
        const sgLineHandle l(lines[i]);
        if (!l.isValid() || l.isExternal(1)) continue;
        if (!(l.getEndPoint() - l.getStartPoint()).isParallelTo(along)) continue;
        // A parallel centre line ends the search at once, while the first parallel route line is
        // only remembered, since a centre line may still follow it in the list.
        if (l.isConstructionGeom()) {
            m_alignmentLine = l;
            return;
        }
        if (!routeLine) routeLine = &lines[i];
    }
    if (routeLine) m_alignmentLine = sgLineHandle(*routeLine);
}
