/*
 * Keeps the state of a pipe that ends inside another part of its route, and finds that part. A cut
 * is stored together with the line ends it was made for, so a later move of the line shows up as a
 * mismatch instead of having to be reported. The search for the penetrated part looks at the route
 * afresh on each call and stores nothing in the pipe.
 */
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSegmentHandle.h"

IMPLEMENT_DYNAMIC(rtmoFabRoutePenetratingPipe_c, moFabRoutePipeRef_c)

rtmoFabRoutePenetratingPipe_c::rtmoFabRoutePenetratingPipe_c(const moFabRoutePipeRef_c* old, const sgPointHandle& at)
    : moFabRoutePipeRef_c(old->getRoute(), old->getComponent(), old->getLineHandle()), m_point(at) {
    setPartData(old->getLibraryFileName(), old->getPipeIdentifier(), old->getPathName());
    setPenetrationPointIndex(at.getIndex());
    // Until a cut is made it is as long as the pipe it replaces, so a cut
    // that fails leaves the route's pipe its length.
    int changed = 0;
    // This runs in mode 0, so the base update is reached only if the point is an end of the line;
    // m_point is already set by then.
    update(nullptr, &changed, 0, 0, 0, 0);
}

// The stored cut is kept while removed, so clearing the flag brings its take back without a new
// setCut.
void rtmoFabRoutePenetratingPipe_c::setPenetrationRemoved(int removed) {
    m_removed = removed ? 1 : 0;
    // A removed penetration is a plain pipe end again for the outputs.
    setPenetrationPointIndex(m_removed ? -1 : m_point.getIndex());
}

// Start x, y, z and then end x, y, z: a line from (0,0,0) to (1,0,0) gives 0,0,0,1,0,0. Without a
// valid line it is empty.
std::vector<double> rtmoFabRoutePenetratingPipe_c::cutSignature() const {
    std::vector<double> v;
    if (const sgLineHandle* l = getLineHandle(); l && l->isValid())
        for (const mgPoint_c& p : {l->getLineStartPoint(), l->getLineEndPoint()})
            v.insert(v.end(), {p.x(), p.y(), p.z()});
    return v;
}

// The comparison is exact, so the smallest shift of either line end makes the cut invalid.
int rtmoFabRoutePenetratingPipe_c::hasValidCuts(const void*) const {
    return m_cutMade && cutSignature() == m_signature ? 1 : 0;
}

// The signature is taken here, so the line must already be in its final place when the cut is set.
void rtmoFabRoutePenetratingPipe_c::setCut(double take) {
    m_cut = take;
    m_cutMade = 1;
    m_signature = cutSignature();
}

double rtmoFabRoutePenetratingPipe_c::getPenetrationTakeAt(const sgPointHandle& end) const {
    return !m_removed && m_cutMade && end.getIndex() == m_point.getIndex() ? m_cut : 0.0;
}

namespace {
// The segment passes through the point's position without ending at it.
bool passesThrough(const sgEntHandle& seg, const sgPointHandle& at) {
    if (!seg.isValid() || seg.isConstructionGeom()) return false;
    sgSegmentHandle s(seg.getSketch(), seg.getIndex(), seg.getType());
    // Ends are compared by index, which keeps a pipe that ends at the point from being found as
    // its own target.
    if (s.getStartPointHandle().getIndex() == at.getIndex() || s.getEndPointHandle().getIndex() == at.getIndex())
        return false;
    return s.isPointOnEnt(at.getPoint(), 1e-7) != 0;
}

// A part with two ports spans the straight stretch between them as placed;
// the point lies inside it, not at either port.
bool spans(const moFabRouteCompFactory_c* f, const mgPoint_c& p) {
    moComponent_c* c = f ? f->getComponent() : nullptr;
    moModel_c* m = c ? c->getModel(0) : nullptr;
    if (!m || m->getConnectionPoints().size() != 2) return false;
    const mgXform_c x = c->getTotalTransform();
    const mgPoint_c a = m->getConnectionPoints()[0]->getPoint() * x, b = m->getConnectionPoints()[1]->getPoint() * x;
    constexpr double tol = 1e-7;
    if (p.distance(a) <= tol || p.distance(b) <= tol) return false;
    // The two distances add up to the port distance only on the stretch itself. With ports at x =
    // 0 and x = 10, the point (4,0,0) gives 4 + 6 - 10 = 0 and lies inside, while (4,3,0) gives
    // about 1.71 and does not.
    return p.distance(a) + p.distance(b) - a.distance(b) <= tol;
}
}  // namespace

// The first match wins: pipes, then tubes by their segments, then tubes without segments, then
// other parts.
moFabRouteCompFactory_c* rtmoFabRoutePenetratingPipe_c::getFittingToPenetrate(const sgPointHandle& at,
                                                                              moFabricatedRoute_c* route) {
    if (!route || !at.isValid()) return nullptr;
    for (moFabRoutePipeRef_c* p : route->getPipes())
        if (p->isPenetrable() && p->getLineHandle() && passesThrough(*p->getLineHandle(), at)) return p;
    for (moFabRouteTubeRef_c* t : route->getTubes()) {
        if (!t->isPenetrable()) continue;
        for (const sgEntHandle& s : t->getTubeSegments())
            if (passesThrough(s, at)) return t;
    }
    // A tube whose record lost its segments, and a part of another kind, are
    // found by the stretch between their ports.
    const mgPoint_c p = at.getPoint();
    for (moFabRouteTubeRef_c* t : route->getTubes())
        if (t->isPenetrable() && t->getTubeSegments().empty() && spans(t, p)) return t;
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        // Pipes and tubes were already decided above by their centre lines and must not get a
        // second chance through their ports.
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c)) ||
            o->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c)) || o->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c)))
            continue;
        auto* f = static_cast<moFabRouteCompFactory_c*>(o);
        if (f->isPenetrable() && spans(f, p)) return f;
    }
    return nullptr;
}

int rtmoFabRoutePenetratingPipe_c::isValidPenetration(moFabricatedRoute_c* route) const {
    return m_point.isValid() && getFittingToPenetrate(m_point, route) ? 1 : 0;
}

// Until the next setCut, hasValidCuts answers 0 and the take is 0; the penetration point and the
// removed flag stay.
void rtmoFabRoutePenetratingPipe_c::cleanPenetrationCuts() {
    m_cut = 0.0;
    m_cutMade = 0;
    m_signature.clear();
}

int rtmoFabRoutePenetratingPipe_c::update(moPipeSketchMap_c* map, int* changed, int a, int mode, int b, int c) {
    const sgLineHandle* l = getLineHandle();
    // Returning 0 here leaves the base update undone. A removed penetration skips this test and
    // updates like a plain pipe.
    if (mode == 0 && !m_removed && l && l->isValid() && m_point.isValid() &&
        !l->getStartPointHandle().isSame(m_point) && !l->getEndPointHandle().isSame(m_point))
        return 0;
    return moFabRoutePipeRef_c::update(map, changed, a, mode, b, c);
}
