// Tube queries of the route model.
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoFabRoutePenetratingTube.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>

namespace {
// The tube's own length: what it is cut to, not the route sketch's
// length between the fittings' route points.
double chainLength(const moFabRouteTubeRef_c* t) {
    return t ? t->cutLength() : 0.0;
}
}  // namespace

moFabRouteTubeRef_c* moFabricatedRoute_c::findTube(const sgEntHandle* seg) const {
    if (!seg) return nullptr;
    // The first tube in list order wins if two run over the same segment.
    for (moFabRouteTubeRef_c* t : m_tubes)
        for (const sgEntHandle& e : t->getTubeSegments())
            if (e == *seg) return t;
    return nullptr;
}

double moFabricatedRoute_c::getTubeLength(const sgEntHandle* seg) const {
    return chainLength(findTube(seg));
}

double moFabricatedRoute_c::getTubeLength(const moFabRouteTubeRef_c* tube) const {
    return chainLength(tube);
}

double moFabricatedRoute_c::getRouteLength(const sgEntHandle* seg) const {
    // The segment only has to belong to one of the route's tubes; the sum below is then taken over
    // the whole sketch, not over that segment or tube.
    if (!seg || !findTube(seg) || !m_sketch) return 0.0;
    double sum = 0.0;
    for (int type = sgEntHandle::typeLine; type <= sgEntHandle::typeSpline; ++type)
        for (int i = 0; i < m_sketch->slotCount(type); ++i) {
            // A slot need not hold a live entity, so each handle is checked before its length is
            // added.
            sgSegmentHandle s(m_sketch, i, type);
            if (s.isValid() && !s.isConstructionGeom()) sum += s.getLength();
        }
    return sum;
}

void moFabricatedRoute_c::replaceTubeRef(moFabRouteTubeRef_c* oldRef, moFabRouteTubeRef_c* newRef) {
    if (!oldRef || !newRef || oldRef == newRef) return;
    auto it = std::find(m_tubes.begin(), m_tubes.end(), oldRef);
    // An oldRef that is not listed is left undeleted and newRef joins as a further tube. A listed
    // one gives newRef its place in the order and is destroyed, so no pointer to it may be used
    // afterwards.
    if (it == m_tubes.end()) {
        addTube(newRef);
        return;
    }
    *it = newRef;
    delete oldRef;
}

moFabRouteTubeRef_c* moFabricatedRoute_c::swapPenetratorWithTube(moPipeSketchMap_c*, moFabRouteTubeRef_c* tube,
                                                                 moFabRouteTubeRef_c*, int* second) {
    if (second) *second = 0;
    if (!tube || !tube->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c))) return nullptr;
    moFabRouteTubeRef_c* partner = static_cast<rtmoFabRoutePenetratingTube_c*>(tube)->getSwapPartner();
    // The partner is compared by pointer only and handed out only while this route lists it; one
    // that has left the list gives null.
    return partner && std::find(m_tubes.begin(), m_tubes.end(), partner) != m_tubes.end() ? partner : nullptr;
}

void moFabricatedRoute_c::setPipeSlopeMgr(moPipeSlopeMgr_c* m) {
    // The route holds the manager from here on, and the one it held before is let go.
    m_slopes.reset(m);
}

void moFabricatedRoute_c::addSmartCoveringRef(moFabRouteTubeRef_c* c) {
    if (c && std::find(m_coverings.begin(), m_coverings.end(), c) == m_coverings.end()) {
        c->setCovering(1);
        m_coverings.push_back(c);
    }
}

int moFabricatedRoute_c::removeSmartCoveringRef(moFabRouteTubeRef_c* c) {
    auto it = std::find(m_coverings.begin(), m_coverings.end(), c);
    if (it == m_coverings.end()) return 0;
    // Only the list entry goes: the reference is not deleted and keeps its covering mark.
    m_coverings.erase(it);
    return 1;
}

moFabRouteTubeRef_c* moFabricatedRoute_c::getCovering(const sgEntHandle* seg) const {
    if (!seg) return nullptr;
    for (moFabRouteTubeRef_c* c : m_coverings)
        for (const sgEntHandle& e : c->getTubeSegments())
            if (e == *seg) return c;
    return nullptr;
}

int moFabricatedRoute_c::getCoveringData(const sgEntHandle* seg, moCoveringData_s* out) const {
    // On a 0 return *out is left untouched.
    moBaseRouteProperty_c* p = m_propMap && seg ? m_propMap->getProperty(seg) : nullptr;
    if (!p || !out) return 0;
    const auto& plain = p->getCoverings();
    // Fixed-length entries take precedence. Two plain entries and one fixed give a copy of the
    // fixed one with fixedLength 1 and count 3; two plain entries alone give the first of them
    // with fixedLength 0 and count 2. With neither, *out holds defaults and count 0, yet the call
    // still returns 1.
    const auto& fixed = p->getFixedLengthCoverings();
    *out = !fixed.empty() ? fixed.front() : !plain.empty() ? plain.front() : moCoveringData_s{};
    out->fixedLength = fixed.empty() ? 0 : 1;
    out->count = static_cast<int>(plain.size() + fixed.size());
    // Covered while an entry is in force: every fixed-length one, a plain
    // one unless it is skipped. The bodies made for them stand while none
    // of the segment's coverings changed since they were built.
    const bool plainInForce =
        std::any_of(plain.begin(), plain.end(), [](const moCoveringData_s& c) { return !c.skip; });
    out->covered = !fixed.empty() || plainInForce ? 1 : 0;
    out->keep = out->covered && p->coveringsAsBuilt() ? 1 : 0;
    // The copied entry may bring its own skip mark; covered already takes the marks into account,
    // so it is cleared here.
    out->skip = 0;
    return 1;
}

void moFabricatedRoute_c::addFittingCovering(moFittingCovering_c* c) {
    if (!c) return;
    m_fittingCoverings.push_back(c);
    // This also enters the covering in the list shared by all routes, through which a temporary
    // covering finds it.
    c->setRoute(this);
}

int moFabricatedRoute_c::deleteFittingCovering(moFittingCovering_c* c) {
    auto it = std::find(m_fittingCoverings.begin(), m_fittingCoverings.end(), c);
    if (it == m_fittingCoverings.end()) return 0;
    m_fittingCoverings.erase(it);
    // Unlike removeSmartCoveringRef, this destroys the object, whose destructor also takes it off
    // the shared list.
    delete c;
    return 1;
}
