// Penetrations, bend radii, fixed lengths and user relations of the route model.
#include "log/hostLog.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgLineHandle.h"

#include <algorithm>

// Edits the route's pipe list and its records of fixed lengths, user relations and refused tube
// lines, and works out bend radii. A penetration swap builds both new pipe references first and
// then puts them in through replacePipeRef, which deletes the ones they replace. The bend radius
// queries read the property map, which may be absent, and then fall back on the route's own radius
// or zero. User relations and refusals are stored by entity numbers, not by handle pointers, so
// short-lived handles can be used to set and query them.
IMPLEMENT_DYNAMIC(rtFixedLengthData_c, CObject)

int rtFixedLengthData_c::getAllRtSegProperties(const moPropertySketchMap_c* map,
                                               std::vector<moBaseRouteProperty_c*>* out) const {
    int n = 0;
    if (!map) return 0;
    // An id the map has no property for is passed over, so the count can be lower than the number
    // of segments in the record. A null out only counts.
    for (unsigned id : m_segments)
        if (moBaseRouteProperty_c* p = map->getPropertyFromSegID(id)) {
            if (out) out->push_back(p);
            ++n;
        }
    return n;
}

// Puts newRef into the slot of oldRef, so the order of the pipes stays, and deletes oldRef. If
// oldRef is not listed, newRef is added instead and oldRef is not deleted.
void moFabricatedRoute_c::replacePipeRef(moFabRoutePipeRef_c* oldRef, moFabRoutePipeRef_c* newRef) {
    if (!oldRef || !newRef || oldRef == newRef) return;
    auto it = std::find(m_pipes.begin(), m_pipes.end(), oldRef);
    if (it == m_pipes.end()) {
        addPipe(newRef);
        return;
    }
    *it = newRef;
    delete oldRef;
}

int moFabricatedRoute_c::isTubePenetrationRefused(const sgLineHandle* line) const {
    auto it = line ? m_refusedTubeLines.find(line->getIndex()) : m_refusedTubeLines.end();
    return it != m_refusedTubeLines.end() ? it->second : 0;
}

void moFabricatedRoute_c::setTubePenetrationRefused(int lineIndex, int refused) {
    m_refusedTubeLines[lineIndex] = refused;
}

// A property's radius counts only when it is above zero; with 0, a null entity or no map the
// route's getBendRadius(0) is used.
double moFabricatedRoute_c::getMinBendRadiusFromRouteValues(const sgEntHandle* ent) const {
    moBaseRouteProperty_c* p = m_propMap && ent ? m_propMap->getPropertyEx(ent) : nullptr;
    return p && p->bendRadius() > 0 ? p->bendRadius() : getBendRadius(0);
}

double moFabricatedRoute_c::getMinBendRadiusFromContents(const sgEntHandle* ent) const {
    moBaseRouteProperty_c* p = m_propMap && ent ? m_propMap->getPropertyEx(ent) : nullptr;
    return p ? p->minBendRadius() : 0.0;
}

// The larger value wins: a route value of 40 with a contents minimum of 25 gives 40, and with a
// minimum of 60 gives 60.
double moFabricatedRoute_c::allowedBendRadius(const sgEntHandle* ent, int) const {
    return std::max(getMinBendRadiusFromRouteValues(ent), getMinBendRadiusFromContents(ent));
}

void moFabricatedRoute_c::addFixedLengthData(rtFixedLengthData_c* data) {
    if (data && std::find(m_fixedLengths.begin(), m_fixedLengths.end(), data) == m_fixedLengths.end())
        m_fixedLengths.push_back(data);
}

// One above the highest id in use, so gaps are not filled: ids 1, 2 and 5 give 6, and an empty
// list gives 1.
int moFabricatedRoute_c::unusedFixedLengthId() const {
    int id = 0;
    for (const rtFixedLengthData_c* r : m_fixedLengths) id = std::max(id, r->getId());
    return id + 1;
}

// Repeats are not filtered: the same relation added twice is counted and listed twice by the query
// below.
void moFabricatedRoute_c::addUserGivenConstraint(const moFabRouteCompFactory_c* fitting, const sgEntHandle& ent,
                                                 int relation) {
    m_userRelations.push_back({fitting, ent.getType(), ent.getIndex(), relation});
}

int moFabricatedRoute_c::GetUserGivenConstriantAssociatedWithEntity(const sgEntHandle* ent,
                                                                    const moFabRouteCompFactory_c* fitting,
                                                                    std::vector<int>* ids) const {
    int n = 0;
    if (!ent) return 0;
    for (const userRelation_s& r : m_userRelations)
        if (r.fitting == fitting && r.type == ent->getType() && r.index == ent->getIndex()) {
            if (ids) ids->push_back(r.relation);
            ++n;
        }
    return n;
}

moFabRouteCompFactory_c* moFabricatedRoute_c::getFittingOfReference(const moComponent_c* ref) const {
    if (!ref) return nullptr;
    // The array holds objects of several classes, so the class is tested before the cast. The
    // first fitting with this component wins.
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        CObject* o = m_conArray.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c)) &&
            static_cast<moFabRouteCompFactory_c*>(o)->getComponent() == ref)
            return static_cast<moFabRouteCompFactory_c*>(o);
    }
    return nullptr;
}

// Makes the penetrating pipe plain and lets the other pipe penetrate at the same point. On 0 the
// pipe list is unchanged and both outputs are null; on 1 both pipes passed in have been deleted.
int moFabricatedRoute_c::swapPenetratorWithPipe(moPipeSketchMap_c*, moFabRoutePipeRef_c* penetrator,
                                                moFabRoutePipeRef_c* other, moFabRoutePipeRef_c** plain,
                                                moFabRoutePipeRef_c** penetrating) {
    if (plain) *plain = nullptr;
    if (penetrating) *penetrating = nullptr;
    auto has = [this](moFabRoutePipeRef_c* p) { return std::find(m_pipes.begin(), m_pipes.end(), p) != m_pipes.end(); };
    if (!penetrator || !other || penetrator == other || !has(penetrator) || !has(other) ||
        !penetrator->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)))
        return 0;
    const sgPointHandle at = static_cast<rtmoFabRoutePenetratingPipe_c*>(penetrator)->getPenetrationPoint();
    const sgLineHandle* line = other->getLineHandle();
    // The penetration can only move to a pipe whose line starts or ends at the penetration point.
    if (!at.isValid() || !line || !line->isValid() ||
        (!line->getStartPointHandle().isSame(at) && !line->getEndPointHandle().isSame(at)))
        return 0;
    // Both replacements must be built before the first replacePipeRef call, because they read
    // their component, line and part data from references that the calls delete.
    auto* newPlain = new moFabRoutePipeRef_c(this, penetrator->getComponent(), penetrator->getLineHandle());
    newPlain->setPartData(penetrator->getLibraryFileName(), penetrator->getPipeIdentifier(), penetrator->getPathName());
    auto* newPenetrating = new rtmoFabRoutePenetratingPipe_c(other, at);
    replacePipeRef(penetrator, newPlain);
    replacePipeRef(other, newPenetrating);
    hostLogLine("penetration moved to line " + std::to_string(newPenetrating->getLineHandle()->getIndex()));
    if (plain) *plain = newPlain;
    if (penetrating) *penetrating = newPenetrating;
    return 1;
}
