/*
 * Holds the parts of one route, such as its fittings, pipes, tubes, sketches and coverings, and
 * answers questions about them by sketch line, arc or point. Values come from the property map:
 * the entity's own property first, then the map's default. A part or sketch that is added belongs
 * to the route, whose destructor frees what is still listed; taking out a fitting, pipe or tube
 * unlists it without freeing it. The fitting list changes through addFitting, removeFitting and
 * replaceFittings, which mark the elbow index stale. Elbow and stock-length questions go on from
 * the property to the part library. Updates held during a suspension run once when it ends.
 */
#include "routing/moFabricatedRoute.h"
#include "afx/suObList.h"
#include "log/hostLog.h"
#include "log/qmlAssert.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routing/RTMoRouteObserverManager.h"
#include "routing/baseRouteErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFittingCovering.h"
#include "routing/moInLineFittingsByPoint.h"
#include "routing/moJunction.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteLibrary.h"
#include "routing/moRouteOptions.h"
#include "routing/moRoutePartsUndo.h"
#include "routing/moRouteUpdateHold.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiComponentMoveUndoObject.h"

#include <algorithm>
#include <cmath>
#include <map>

using Quellmarin::Routing::Errors::baseRouteErrorManager;

// No property map is made here, so until setPropertySketchMap or setRouteValues supplies one, the
// type questions answer from m_type and m_subType, and the stub length, bend radius and diameter
// read as 0.
moFabricatedRoute_c::moFabricatedRoute_c(int routeType) : m_type(routeType) {
    // A pipe route keeps its slopes from the start.
    if (m_type == moRoutePiping) m_slopes = std::make_unique<moPipeSlopeMgr_c>();
}

// A missing property, or one whose route type is negative, makes this a piping route. The options
// and the property are copied, so the caller keeps its own objects.
moFabricatedRoute_c::moFabricatedRoute_c(CObject*, moComponent_c*, moConnectionPoint_c* start,
                                         const moBaseRouteProperty_c* property, const moRouteOptions_c* options,
                                         const CString& path)
    : m_type(property && property->routeType() >= 0 ? property->routeType() : moRoutePiping), m_startPoint(start),
      m_path(path) {
    if (options) m_options = std::make_unique<moRouteOptions_c>(*options);
    auto* map = new moPropertySketchMap_c(this);
    if (property) {
        // A negative subtype means that the property leaves it unset; the route then takes 0.
        m_subType = property->subType() >= 0 ? property->subType() : 0;
        map->setDefaultProperty(new moBaseRouteProperty_c(*property));
    }
    setPropertySketchMap(map);
    if (m_type == moRoutePiping) m_slopes = std::make_unique<moPipeSlopeMgr_c>();
}

// The route takes over the handle and frees it in the destructor, so it must be a heap object that
// nobody else deletes. Its sketch, type and index are kept beside it as a key, which identifies
// the entity without the handle.
void moFabricatedRoute_c::addClipConstrainedEnt(sgEntHandle* e) {
    if (!e) return;
    m_clipConstrained.push_back(e);
    m_clipConstrainedKeys.emplace(e->getSketch(), e->getType(), e->getIndex());
}

moFabricatedRoute_c::~moFabricatedRoute_c() {
    // Observers first: they may still ask the route about itself.
    RTMoRouteObserverManager::Instance()->routeGoingAway(this);
    // The holds are keyed by the route's address. An entry left behind would be picked up by a
    // later route that happens to be allocated at the same address.
    moRouteUpdateHold_c::forget(this);
    deleteFlattenedRoute();
    for (moFlattenedRoute_c* f : m_otherFlats) delete f;
    m_otherFlats.clear();
    // The link runs both ways. A flattened route that still names this route as its owner would
    // otherwise keep a pointer to freed memory.
    if (m_flat && m_flat->m_fab == this) m_flat->m_fab = nullptr;
    // Ownership follows the lists: what is in the array now is freed here, while a fitting that
    // removeFitting took out earlier is not reached by this loop. The same goes for the pipes and
    // tubes below.
    for (int i = 0; i < m_conArray.GetSize(); ++i) delete m_conArray.GetAt(i);
    m_conArray.RemoveAll();
    for (auto* p : m_pipes) delete p;
    for (auto* t : m_tubes) delete t;
    forgetRoutePartsTakenOut(this);
    for (auto* c : m_coverings) delete c;
    for (auto* c : m_fittingCoverings) delete c;
    delete m_currentPoint;
    for (auto* pt : m_stockPoints) delete pt;
    for (auto* e : m_clipConstrained) delete e;
    for (auto* f : m_fixedLengths) delete f;
    delete m_errors;
    delete m_propMap;
    delete m_sketch;
    // The further profiles and their maps are parallel lists. A map entry is null for a profile
    // that was never made the current one, and deleting null does nothing.
    for (sgSketch* s : m_moreProfiles) delete s;
    for (moPropertySketchMap_c* m : m_moreProfileMaps) delete m;
    setWireList(nullptr, 1);
    // Last: a question while the parts went may have made the index again.
    inLineFittingsByPoint::forget(this);
}

namespace {
// The entity's own property wins; an entity without one, or a null entity, gets the map's default.
// The result is null when there is no map, and can be null when the map has no default, so callers
// must check it.
moBaseRouteProperty_c* propertyOf(const moPropertySketchMap_c* map, const sgEntHandle* ent) {
    if (!map) return nullptr;
    if (ent)
        if (auto* p = map->getPropertyEx(ent)) return p;
    return map->getDefaultProperty();
}
}  // namespace

// Only the entity's own property is asked. If it has none, or its type is negative (unset), the
// answer is the route's m_type and not the type of the map's default property, which is where
// propertyOf would look.
int moFabricatedRoute_c::getRouteTypeForSketchEntity(const sgEntHandle* ent) const {
    if (ent && m_propMap)
        if (auto* p = m_propMap->getPropertyEx(ent); p && p->routeType() >= 0) return p->routeType();
    return m_type;
}

int moFabricatedRoute_c::getRouteSubTypeForSketchEntity(const sgEntHandle* ent) const {
    if (ent && m_propMap)
        if (auto* p = m_propMap->getPropertyEx(ent); p && p->subType() >= 0) return p->subType();
    return m_subType;
}

// An m_ducting of 0 or more decides for the whole route, whatever the entity's subtype is. Only a
// negative value lets the subtype of the entity, or else of the route, decide.
int moFabricatedRoute_c::isDuctingForSketchEntity(const sgEntHandle* ent) const {
    if (m_ducting >= 0) return m_ducting;
    return getRouteSubTypeForSketchEntity(ent) == moRouteSubTypeDucting ? 1 : 0;
}

namespace {
// A route without a map or a default property gives 0.0, so a caller can't tell an unset value
// from a real zero.
double defaultValue(const moPropertySketchMap_c* map, int which) {
    const moBaseRouteProperty_c* p = map ? map->getDefaultProperty() : nullptr;
    return p ? p->value(which) : 0.0;
}
}  // namespace

double moFabricatedRoute_c::getStubLength(int) const {
    return defaultValue(m_propMap, moBaseRouteProperty_c::valStubLength);
}
double moFabricatedRoute_c::getBendRadius(int) const {
    return defaultValue(m_propMap, moBaseRouteProperty_c::valBendRadius);
}
double moFabricatedRoute_c::getPipeDiameter(int) const {
    return defaultValue(m_propMap, moBaseRouteProperty_c::valDiameter);
}

// Writes the three values into the map's default property, making the map and the property first
// where they are missing. Since getLineValue falls back to the default, this also changes the
// answer for lines without a property of their own, but not for lines that have one.
void moFabricatedRoute_c::setRouteValues(double stubLength, double bendRadius, double pipeDiameter) {
    if (!m_propMap) setPropertySketchMap(new moPropertySketchMap_c(this));
    moBaseRouteProperty_c* p = m_propMap->getDefaultProperty();
    if (!p) {
        p = new moBaseRouteProperty_c();
        // A new default carries the route's own type and subtype, so that it agrees with what the
        // route answers for entities without a property.
        p->setRouteType(m_type);
        p->setSubType(m_subType);
        m_propMap->setDefaultProperty(p);
    }
    p->setValue(moBaseRouteProperty_c::valStubLength, stubLength);
    p->setValue(moBaseRouteProperty_c::valBendRadius, bendRadius);
    p->setValue(moBaseRouteProperty_c::valDiameter, pipeDiameter);
}

// Returns 0 and leaves out untouched when no property applies or which lies outside 0 to valCount
// - 1. A null out is allowed and only tests whether there is a value.
int moFabricatedRoute_c::getLineValue(const sgEntHandle* line, int which, double* out) const {
    auto* p = propertyOf(m_propMap, line);
    if (!p || which < 0 || which >= moBaseRouteProperty_c::valCount) return 0;
    if (out) *out = p->value(which);
    return 1;
}

int moFabricatedRoute_c::getLineText(const sgEntHandle* line, int which, CString* out) const {
    auto* p = propertyOf(m_propMap, line);
    if (!p) return 0;
    if (out) *out = p->text(which);
    return 1;
}

// The result is 0 both for a line whose index is 0 and for one that no property covers.
int moFabricatedRoute_c::getLineIndex(const sgEntHandle* line) const {
    auto* p = propertyOf(m_propMap, line);
    return p ? p->index() : 0;
}

// The route owns its sketch and frees the former one. The early return matters: setting the same
// sketch again would otherwise delete the one being kept.
void moFabricatedRoute_c::setRouteSketch(sgSketch* s) {
    if (s == m_sketch) return;
    delete m_sketch;
    m_sketch = s;
    if (m_sketch) m_sketch->setOwner(this);
}

// Point indices have meaning only within their own sketch, so a valid point of another sketch,
// including one of the further profiles, is refused.
int moFabricatedRoute_c::acceptsSketchPoint(const sgPointHandle& p) const {
    return m_sketch && p.getSketch() == m_sketch && p.isValid() ? 1 : 0;
}

std::vector<sgSketch*> moFabricatedRoute_c::get3DProfileFeatures() const {
    std::vector<sgSketch*> all;
    if (m_sketch) all.push_back(m_sketch);
    all.insert(all.end(), m_moreProfiles.begin(), m_moreProfiles.end());
    return all;
}

// The route takes over the sketch. Null, the current sketch and one already listed are ignored,
// since a sketch listed twice would be freed twice.
void moFabricatedRoute_c::add3DProfileFeature(sgSketch* feature) {
    if (!feature || feature == m_sketch ||
        std::find(m_moreProfiles.begin(), m_moreProfiles.end(), feature) != m_moreProfiles.end())
        return;
    feature->setOwner(this);
    m_moreProfiles.push_back(feature);
    // One entry goes into each list, so that the same position stays valid in both. The null
    // stands for a map not made yet; useAs3DProfileFeature makes it on first use.
    m_moreProfileMaps.push_back(nullptr);
}

// Makes a listed profile the route's current sketch. With current sketch A and further profiles B,
// C, asking for C finds position 1, leaves the list as B, A and makes C current. Returns 1 also
// when the sketch is already current, and 0 when the route doesn't know it; a new one must first
// go through add3DProfileFeature.
int moFabricatedRoute_c::useAs3DProfileFeature(sgSketch* feature) {
    if (feature && feature == m_sketch) return 1;
    auto it = std::find(m_moreProfiles.begin(), m_moreProfiles.end(), feature);
    if (it == m_moreProfiles.end()) return 0;
    const size_t at = static_cast<size_t>(it - m_moreProfiles.begin());
    // The property map goes with its sketch: the lines of one profile are
    // not those of another. A profile never used before starts with the
    // route's default values.
    moPropertySketchMap_c* map = m_moreProfileMaps[at];
    if (!map) {
        map = new moPropertySketchMap_c(this);
        // The default is copied while m_propMap still exists, because the branch below without a
        // current sketch deletes that map.
        if (m_propMap && m_propMap->getDefaultProperty())
            map->setDefaultProperty(new moBaseRouteProperty_c(*m_propMap->getDefaultProperty()));
    }
    // The two swap places: the former sketch stays the route's, held.
    if (m_sketch) {
        *it = m_sketch;
        // The former map is parked at the position its sketch just took, so switching back later
        // finds the same line properties again.
        m_moreProfileMaps[at] = m_propMap;
    } else {
        // With no former sketch there is nothing to put in the place, so the entry leaves both
        // lists to keep their positions in step. The old map belongs to no sketch and is freed.
        m_moreProfiles.erase(it);
        m_moreProfileMaps.erase(m_moreProfileMaps.begin() + static_cast<std::ptrdiff_t>(at));
        delete m_propMap;
    }
    m_sketch = feature;
    // Assigned directly, because setPropertySketchMap would delete the former map, which may just
    // have been parked with its sketch.
    m_propMap = map;
    hostLogLine("route profile feature changed");
    return 1;
}

// Takes over the map and frees the former one, so pointers to properties obtained from the old map
// end here.
void moFabricatedRoute_c::setPropertySketchMap(moPropertySketchMap_c* m) {
    if (m == m_propMap) return;
    delete m_propMap;
    m_propMap = m;
}

void moFabricatedRoute_c::addFitting(moFabRouteFittingRef_c* f) {
    // The route owns its fittings: one that another route lists would be
    // freed by both.
    QML_ASSERT(!f || !f->getRoute() || f->getRoute() == this, "a fitting belongs to one route");
    // A fitting already in the array isn't added again, as the destructor deletes each entry it
    // finds.
    if (f && m_conArray.find(f) < 0) m_conArray.Add(f);
    m_elbowIndexStale = true;
    inLineFittingsByPoint::changed(this);
}

moFabRouteFittingRef_c* moFabricatedRoute_c::getCurrentFitting() const {
    // Only while it is one of the route's: a fitting taken out or replaced
    // by an undo may be gone.
    return m_currentFitting && m_conArray.find(m_currentFitting) >= 0 ? m_currentFitting : nullptr;
}

// Unlists the fitting and drops the route's other uses of it: the elbow index, the in-line index,
// the suppressed olets and the coverings. The object isn't freed here. Returns 0, with nothing
// changed, when the fitting isn't listed.
int moFabricatedRoute_c::removeFitting(moFabRouteCompFactory_c* f) {
    int i = f ? m_conArray.find(f) : -1;
    if (i < 0) return 0;
    m_conArray.RemoveAt(i);
    m_elbowIndexStale = true;
    inLineFittingsByPoint::changed(this);
    removeOletFromSuppressFittings(f);
    // A covering of the fitting goes at the next covering update.
    for (moFittingCovering_c* c : m_fittingCoverings)
        if (c->getFitting() == f) c->fittingGone();
    return 1;
}

// Finds the elbow whose arc starts or ends at the point. The index is built at the first question
// after a change to the fittings and then reused, so any new code that changes m_conArray must set
// m_elbowIndexStale too; otherwise the map could return a freed fitting.
moFabRouteFittingRef_c* moFabricatedRoute_c::getElbowAtPoint(int pointIndex) const {
    // Arcs keep their end points, so the index lasts until the fittings change.
    if (m_elbowIndexStale) {
        m_elbowAtPoint.clear();
        for (int i = 0; i < m_conArray.GetSize(); ++i) {
            CObject* o = m_conArray.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
            auto* f = static_cast<moFabRouteFittingRef_c*>(o);
            // Each getArc result is held by a unique_ptr here, so this method frees the handle.
            // Fittings without an arc don't enter the index.
            std::unique_ptr<sgArcHandle> arc(f->getArc());
            if (!arc) continue;
            // An existing key is not overwritten by emplace: where two elbows share a point, the
            // one earlier in the array is returned for it.
            m_elbowAtPoint.emplace(arc->getStartPointHandle().getIndex(), f);
            m_elbowAtPoint.emplace(arc->getEndPointHandle().getIndex(), f);
        }
        m_elbowIndexStale = false;
    }
    auto it = m_elbowAtPoint.find(pointIndex);
    if (it == m_elbowAtPoint.end()) return nullptr;
    // The arc is read again and its ends compared, so that an entry whose arc no longer touches
    // the point yields null and not a wrong elbow.
    std::unique_ptr<sgArcHandle> arc(it->second->getArc());
    return arc && (arc->getStartPointHandle().getIndex() == pointIndex ||
                   arc->getEndPointHandle().getIndex() == pointIndex)
               ? it->second
               : nullptr;
}

// The copies belong to the caller. They can be given to replaceFittings, which clones them once
// more, so the same set can be put back several times.
std::vector<moFabRouteFittingRef_c*> moFabricatedRoute_c::cloneFittings() const {
    std::vector<moFabRouteFittingRef_c*> out;
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        auto* o = m_conArray.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)))
            out.push_back(static_cast<moFabRouteFittingRef_c*>(o)->clone());
    }
    return out;
}

// Swaps the fitting records for clones of the copies. Links to the old records are first noted by
// component, since the component is what an old and a new record have in common; then the old
// records are freed, the new ones made and the links set again. The noting must come before the
// freeing.
void moFabricatedRoute_c::replaceFittings(const std::vector<moFabRouteFittingRef_c*>& copies) {
    m_elbowIndexStale = true;
    inLineFittingsByPoint::changed(this);
    // The records are freed: a suppressed olet stays suppressed as the new
    // record of its component.
    std::vector<const moComponent_c*> suppressed;
    for (moFabRouteCompFactory_c* f : m_suppressedOlets) suppressed.push_back(f->getComponent());
    m_suppressedOlets.clear();
    // So is a fitting covering: it covers the new record of its fitting's
    // component, or, with none, its fitting left the route.
    std::vector<std::pair<moFittingCovering_c*, const moComponent_c*>> covered;
    for (moFittingCovering_c* c : m_fittingCoverings)
        if (moFabRouteCompFactory_c* f = c->getFitting();
            f && f->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)) && m_conArray.find(f) >= 0)
            covered.emplace_back(c, f->getComponent());
    // Runs from the end so that RemoveAt doesn't shift entries still to be visited. Entries that
    // aren't moFabRouteFittingRef_c stay in the array.
    for (int i = m_conArray.GetSize() - 1; i >= 0; --i) {
        auto* o = m_conArray.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) {
            m_conArray.RemoveAt(i);
            delete o;
        }
    }
    // The property map's list of in-line fittings named the freed records.
    if (m_propMap) m_propMap->clearInlineFittingList();
    std::vector<moFabRouteFittingRef_c*> made;
    for (auto* c : copies)
        if (c) {
            moFabRouteFittingRef_c* m = c->clone();
            m_conArray.Add(m);
            made.push_back(m);
            // A record without a component is never matched; otherwise a null noted from one
            // suppressed record would suppress every new record that has no component.
            if (m->getComponent() &&
                std::find(suppressed.begin(), suppressed.end(), m->getComponent()) != suppressed.end())
                addOletToSuppressFittings(m);
        }
    for (auto& [covering, comp] : covered) {
        // A lambda may not capture a structured binding (clang before 16).
        const auto* held = comp;
        // A covering moves only to an in-line fitting record with the same component. If the noted
        // component was null, or the component comes back as another kind of fitting, nothing
        // matches and the covering is told that its fitting is gone.
        auto again = std::find_if(made.begin(), made.end(), [held](const moFabRouteFittingRef_c* m) {
            return held && m->getComponent() == held && m->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c));
        });
        if (again != made.end()) covering->setFitting(*again);
        else covering->fittingGone();
    }
}

void moFabricatedRoute_c::addOletToSuppressFittings(moFabRouteCompFactory_c* olet) {
    if (olet && !isOletInSuppressFittings(olet)) m_suppressedOlets.push_back(olet);
}

int moFabricatedRoute_c::removeOletFromSuppressFittings(moFabRouteCompFactory_c* olet) {
    auto it = std::find(m_suppressedOlets.begin(), m_suppressedOlets.end(), olet);
    if (it == m_suppressedOlets.end()) return 0;
    m_suppressedOlets.erase(it);
    return 1;
}

int moFabricatedRoute_c::isOletInSuppressFittings(const moFabRouteCompFactory_c* olet) const {
    return olet && std::find(m_suppressedOlets.begin(), m_suppressedOlets.end(), olet) != m_suppressedOlets.end() ? 1
                                                                                                                  : 0;
}

// Sums what the in-line fittings answer for the line's index. Other entries in the array are not
// asked, and an invalid line counts as 0.
int moFabricatedRoute_c::getLineUseCount(const sgEntHandle* line) const {
    if (!line || !line->isValid()) return 0;
    int n = 0;
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        auto* o = m_conArray.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        n += static_cast<moFabRouteInLineFittingRef_c*>(o)->usesLine(line->getIndex());
    }
    return n;
}

// Sets the working list, of which there is a second copy, the one held for the stream. Marking it
// loaded is what lets the next write carry it over to the stream copy.
void moFabricatedRoute_c::setFromToList(const std::vector<moFromToEntry_s>& list) {
    m_fromTo = std::make_unique<std::vector<moFromToEntry_s>>(list);
    m_fromToLoaded = 1;
}

// Changes only the stream copy. The working list follows when readWriteRoutingOLEStream reads kind
// 8.
void moFabricatedRoute_c::setRoutingStreamFromTo(const std::vector<moFromToEntry_s>& list) {
    m_fromToStream = std::make_unique<std::vector<moFromToEntry_s>>(list);
}

// Copies the from-to list between the working and the stream copy. For example, a stream copy of 3
// entries read with kind 8 gives a working list of 3; if setFromToList then sets 5, the next write
// makes the stream copy 5 as well.
int moFabricatedRoute_c::readWriteRoutingOLEStream(int write, int kind) {
    hostLogLine(std::string("routing stream ") + (write ? "written " : "read ") + std::to_string(kind));
    if (write) {
        // The stream takes the route's from-to list, which its document
        // saves; a route that never loaded one keeps what its stream held.
        if (m_fromToLoaded)
            m_fromToStream = m_fromTo ? std::make_unique<std::vector<moFromToEntry_s>>(*m_fromTo) : nullptr;
        m_modified = 0;
        return 1;
    }
    // Reads of other kinds succeed without touching the list.
    if (kind != 8) return 1;
    // With no stream copy the working list stays as it is, yet it counts as loaded from here on,
    // so the next write replaces the stream copy with it.
    if (m_fromToStream) m_fromTo = std::make_unique<std::vector<moFromToEntry_s>>(*m_fromToStream);
    m_fromToLoaded = 1;
    return 1;
}

void moFabricatedRoute_c::getRibbonRouteDetails(double* first, double* second, double* third) const {
    if (first) *first = m_ribbon[0];
    if (second) *second = m_ribbon[1];
    if (third) *third = m_ribbon[2];
}

void moFabricatedRoute_c::setRibbonRouteDetails(double first, double second, double third) {
    m_ribbon[0] = first;
    m_ribbon[1] = second;
    m_ribbon[2] = third;
}

// Matches the entity against the handle each fitting holds, and the first match in array order
// wins. The int isn't used; it only tells this overload from the one that takes a point.
moFabRouteFittingRef_c* moFabricatedRoute_c::findFitting(const sgEntHandle* ent, int) const {
    if (!ent || !ent->isValid()) return nullptr;
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        auto* o = m_conArray.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteFittingRef_c*>(o);
        if (f->getHandle() && *f->getHandle() == *ent) return f;
    }
    return nullptr;
}

moFabRouteFittingRef_c* moFabricatedRoute_c::findFitting(const sgEntHandle* ent, const sgPointHandle* pt) const {
    // A fitting of a segment at one of its points is the fitting sitting on
    // that point (an in-line fitting), else the segment's own.
    if (pt && pt->isValid() && ent && ent->isValid()) {
        sgSegmentHandle seg(*ent);
        if (seg.isValid() && (seg.getStartPointHandle().isSame(*pt) || seg.getEndPointHandle().isSame(*pt)))
            if (auto* f = findFitting(pt, 1)) return f;
    }
    return findFitting(ent, 1);
}

// The route takes over the pipe. A repeated pointer is ignored, as the destructor would free it
// twice.
void moFabricatedRoute_c::addPipe(moFabRoutePipeRef_c* p) {
    if (p && std::find(m_pipes.begin(), m_pipes.end(), p) == m_pipes.end()) m_pipes.push_back(p);
}

void moFabricatedRoute_c::addTube(moFabRouteTubeRef_c* t) {
    if (t && std::find(m_tubes.begin(), m_tubes.end(), t) == m_tubes.end()) m_tubes.push_back(t);
}

// Searches fittings, then pipes, then tubes, and returns the first whose component has this very
// model, compared by address. When several parts share the model, the others are not reported.
moFabRouteCompFactory_c* moFabricatedRoute_c::getReference(const moModel_c* model) const {
    if (!model) return nullptr;
    auto hasModel = [&](const moFabRouteCompFactory_c* r) {
        return r && r->getComponent() && r->getComponent()->getModel(0) == model;
    };
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        auto* o = m_conArray.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c)) &&
            hasModel(static_cast<moFabRouteCompFactory_c*>(o)))
            return static_cast<moFabRouteCompFactory_c*>(o);
    }
    for (auto* p : m_pipes)
        if (hasModel(p)) return p;
    for (auto* t : m_tubes)
        if (hasModel(t)) return t;
    return nullptr;
}

// Appends one new point handle for each in-line fitting of the component that sits on a point, so
// a component with several records gives several. The list isn't emptied first, and the route
// keeps no pointer to the handles.
int moFabricatedRoute_c::getAllSketchPointsForComp(moComponent_c* comp, suObList& out) const {
    int found = 0;
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        auto* o = m_conArray.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        if (f->getComponent() != comp || !f->getHandle() || !f->getHandle()->isPoint()) continue;
        out.AddTail(new sgPointHandle(*f->getHandle()));
        found = 1;
    }
    return found;
}

// A junction that exists at the point but isn't a splice point is reported as null, the same as no
// junction.
moJunction_c* moFabricatedRoute_c::getSpliceJunction(const sgEntHandle* ent) const {
    if (!m_propMap || !ent || !ent->isPoint()) return nullptr;
    sgPointHandle pt(*ent);
    moJunction_c* j = m_propMap->getJunction(&pt);
    return j && j->isSplicePoint() ? j : nullptr;
}

namespace {
// Keeps the vector free of duplicates: switching on twice adds one entry, and one switch off
// removes it. The points are listed by address and not owned.
void setListed(std::vector<const moConnectionPoint_c*>& v, const moConnectionPoint_c* cp, int on) {
    auto it = std::find(v.begin(), v.end(), cp);
    if (on && it == v.end()) v.push_back(cp);
    if (!on && it != v.end()) v.erase(it);
}
}  // namespace

int moFabricatedRoute_c::isConnectionPointConsumed(const moConnectionPoint_c* cp, const moComponent_c*) const {
    return cp && std::find(m_consumed.begin(), m_consumed.end(), cp) != m_consumed.end() ? 1 : 0;
}
void moFabricatedRoute_c::setConnectionPointConsumed(const moConnectionPoint_c* cp, int consumed) {
    if (cp) setListed(m_consumed, cp, consumed);
}
int moFabricatedRoute_c::isMismatchedProperty(const moConnectionPoint_c* cp) const {
    return cp && std::find(m_mismatched.begin(), m_mismatched.end(), cp) != m_mismatched.end() ? 1 : 0;
}
void moFabricatedRoute_c::setMismatchedProperty(const moConnectionPoint_c* cp, int mismatched) {
    if (cp) setListed(m_mismatched, cp, mismatched);
}

void moFabricatedRoute_c::setCurrentRoutingPointEnt(const sgPointHandle* pt) {
    // Only the current point is the route's to replace here: the
    // stock-length points stay with their couplings.
    delete m_currentPoint;
    // The route keeps its own copy of the point, and a null pt leaves it with no current point.
    m_currentPoint = pt ? new sgPointHandle(*pt) : nullptr;
}

namespace {
std::map<const moFabricatedRoute_c*, moRouteUpdateHold_c>& routeUpdateHolds() {
    // As the map is never destroyed, a route whose destructor runs during program exit can still
    // call forget.
    static auto* holds = new std::map<const moFabricatedRoute_c*, moRouteUpdateHold_c>;  // never destroyed
    return *holds;
}
}  // namespace

// The first question for a route makes its entry with default values. Adding or erasing other
// routes' entries doesn't move it, so the reference holds until forget is called for this route.
moRouteUpdateHold_c& moRouteUpdateHold_c::of(const moFabricatedRoute_c* route) {
    return routeUpdateHolds()[route];
}

void moRouteUpdateHold_c::forget(const moFabricatedRoute_c* route) {
    routeUpdateHolds().erase(route);
}

// A kind other than 0 starts or changes the suspension and only records the kind; 0 ends it and
// runs what was held.
void moFabricatedRoute_c::suspendUpdate(int kind, int) {
    m_suspendKind = kind;
    if (kind) return;
    // What was asked for while suspended runs now, once: the route is
    // brought up to date with the state the suspension ended in, by the
    // same update a call outside the suspension runs (the route document's
    // rebuild, when the host installed one). A suspension that ends inside
    // that rebuild finds it running, and the rebuild refuses to start again.
    moRouteUpdateHold_c& hold = moRouteUpdateHold_c::of(this);
    // The counts are copied and reset before anything runs, so that a call back into this method
    // during the update doesn't release the same requests again. With 3 updates and 2 refreshes
    // held, one update and then one refresh run.
    const int updates = hold.heldUpdates, refreshes = hold.heldRefreshes;
    hold.heldUpdates = hold.heldRefreshes = 0;
    if (!updates && !refreshes) return;
    hostLogLine("route updates released " + std::to_string(updates) + " " + std::to_string(refreshes));
    if (updates) runUpdate();
    if (refreshes) refresh(1, 1, 0);
}

// The route takes over the error manager and frees the former one. Registering the same one again
// must do nothing, or it would be deleted while still in use.
void moFabricatedRoute_c::Register(baseRouteErrorManager* mgr) {
    if (mgr == m_errors) return;
    delete m_errors;
    m_errors = mgr;
}

void moFabricatedRoute_c::clearErrorList() {
    if (m_errors) m_errors->clearErrorList();
}

// Keeps both ends of the link in step. The former flattened route is released only if it still
// names this route, as it may have been linked to another since; it isn't deleted here.
void moFabricatedRoute_c::setFlattenedRoute(moFlattenedRoute_c* f) {
    if (m_flat && m_flat->m_fab == this) m_flat->m_fab = nullptr;
    m_flat = f;
    if (f) f->m_fab = this;
}

const CObject* moFabricatedRoute_c::getProfileFeature() const {
    return m_sketch;
}

void moFabricatedRoute_c::addConnectionForFittingRotation(int first, int second) {
    m_fittingPairs.emplace_back(first, second);
}

// The order of the two points doesn't matter: a pair stored as 4, 9 is also removed by 9, 4. One
// call removes one pair, so a pair added twice needs two calls.
int moFabricatedRoute_c::removeConnectionForFittingRotation(const sgPointHandle& first, const sgPointHandle& second) {
    int a = first.getIndex(), b = second.getIndex();
    auto it = std::find_if(m_fittingPairs.begin(), m_fittingPairs.end(), [&](const std::pair<int, int>& p) {
        return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    });
    if (it == m_fittingPairs.end()) return 0;
    m_fittingPairs.erase(it);
    return 1;
}

// Asking for the entities at the first point is enough, because a segment joining the two points
// must use both. Construction segments don't count, and a point has no common segment with itself.
int moFabricatedRoute_c::isCommonSegmentExists(const sgPointHandle& first, const sgPointHandle& second) const {
    if (!first.isValid() || !second.isValid() || first.isSame(second)) return 0;
    suDynamicArray<sgEntHandle> at;
    first.getEntitiesUsingPoint(-1, 0, nullptr, &at);
    for (int i = 0; i < at.count(); ++i) {
        sgSegmentHandle seg(at[i]);
        if (!seg.isValid() || seg.isConstructionGeom()) continue;
        if (seg.getStartPointHandle().isSame(second) || seg.getEndPointHandle().isSame(second)) return 1;
    }
    return 0;
}

// Returns how many segments meet at the point, leaving out construction geometry. The list is
// replaced and not appended to, so an invalid point gives 0 and an empty list. A null list just
// asks for the count.
int moFabricatedRoute_c::getSketchPointData(const sgPointHandle& point, suDynamicArray<sgEntHandle>* segments) const {
    suDynamicArray<sgEntHandle> at, kept;
    if (point.isValid()) point.getEntitiesUsingPoint(-1, 1, nullptr, &at);
    for (int i = 0; i < at.count(); ++i)
        if (at[i].isSegment() && !at[i].isConstructionGeom()) kept.add(at[i]);
    const int count = kept.count();
    if (segments) *segments = kept;
    return count;
}

int moFabricatedRoute_c::removeSmartPipeRef(moFabRoutePipeRef_c* p) {
    auto it = std::find(m_pipes.begin(), m_pipes.end(), p);
    if (it == m_pipes.end()) return 0;
    // The component-move undo is told about the pipe leaving the route. The pipe itself isn't
    // freed here, and once erased it is out of the destructor's reach.
    uiComponentMoveUndoObject_c::notePipeRemoved(this, p);
    m_pipes.erase(it);
    return 1;
}

moFabRoutePipeRef_c* moFabricatedRoute_c::getPipe(const sgEntHandle* line) const {
    if (!line || !line->isValid()) return nullptr;
    for (auto* p : m_pipes)
        if (p->getLineHandle() && *p->getLineHandle() == *line) return p;
    return nullptr;
}

// Puts the library path before a relative name, adding a separator if needed: with library path
// D:\lib, the name elbows\long becomes D:\lib\elbows\long. A name with a colon as its second
// character or a leading slash counts as absolute and comes back unchanged, as does an empty name.
CString moFabricatedRoute_c::changeFittingFileNameToFullPath(const CString& name) const {
    const std::wstring& s = name.str();
    bool absolute = (s.size() > 1 && s[1] == L':') || (!s.empty() && (s[0] == L'\\' || s[0] == L'/'));
    // Leaving here on an empty library path also matters for the next step, since back() on an
    // empty string is undefined.
    if (absolute || m_libraryPath.IsEmpty() || s.empty()) return name;
    std::wstring base = m_libraryPath.str();
    if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
    return CString(base + s);
}

namespace {
const double kPi = std::acos(-1.0);

// The schedule digits of a pipe identifier ("2in Sch40" gives "40").
std::wstring scheduleOf(const CString& id) {
    // Lowered in a copy so that Sch, SCH and sch are all found. An identifier without it gives an
    // empty string, which callers take as no schedule.
    CString low = id;
    low.MakeLower();
    int at = low.Find(L"sch");
    if (at < 0) return std::wstring();
    std::wstring out;
    for (size_t i = static_cast<size_t>(at) + 3; i < low.str().size(); ++i) {
        wchar_t c = low.str()[i];
        // Spaces are skipped only before the first digit; after that, anything but a digit ends
        // the number. So "Sch 40 S" gives "40".
        if (c == L' ' && out.empty()) continue;
        if (c < L'0' || c > L'9') break;
        out += c;
    }
    return out;
}
}  // namespace

int moFabricatedRoute_c::getElbowFile(const sgArcHandle* arc, int, CString* out) const {
    moBaseRouteProperty_c* p = propertyOf(m_propMap, arc);
    if (!arc || !arc->isValid() || !p) return 0;
    CString folder = changeFittingFileNameToFullPath(p->elbowFolder());
    // The arc's angle is in radians and the library is asked in degrees: pi / 2 becomes 90.
    CString file = moRouteLibrary_c::findPart(folder, p->diameter(), arc->getAngle() * 180.0 / kPi);
    // A route that makes custom elbows (or an arc that asks for one) can cut
    // an elbow of a larger angle down to the arc's: the nearest such part.
    if (file.IsEmpty() && (m_localFittings || p->bendKind() == 2))
        file = moRouteLibrary_c::findPartAtLeast(folder, p->diameter(), arc->getAngle() * 180.0 / kPi);
    if (file.IsEmpty()) return 0;
    if (out) *out = file;
    return 1;
}

// Picks a configuration of the file that getElbowFile finds. The part's active configuration is
// the starting choice, and the first one whose Schedule text equals the schedule digits in the
// pipe identifier replaces it: "2in Sch40" looks for "40". Without a schedule, or without a match,
// the active one stays.
int moFabricatedRoute_c::getElbowConfigName(const sgArcHandle* arc, CString* out) const {
    CString file;
    if (!getElbowFile(arc, 0, &file)) return 0;
    const moRouteLibrary_c::part_s* part = moRouteLibrary_c::part(file);
    if (!part) return 0;
    moBaseRouteProperty_c* p = propertyOf(m_propMap, arc);
    std::wstring sch = p ? scheduleOf(p->componentId()) : std::wstring();
    CString chosen = part->active;
    for (const auto& c : part->configs)
        if (!sch.empty() && moRouteLibrary_c::text(c.props, L"Schedule") == sch.c_str()) {
            chosen = c.name;
            break;
        }
    if (chosen.IsEmpty()) return 0;
    if (out) *out = chosen;
    return 1;
}

// Reads both numbers from the properties of the part as a whole, not from the configuration that
// getElbowConfigName chooses. The outputs are to be used only when the result is 1, which needs
// both values.
int moFabricatedRoute_c::getElbowValues(const sgArcHandle* arc, double* radius, double* angle) const {
    CString file;
    if (!getElbowFile(arc, 0, &file)) return 0;
    const moRouteLibrary_c::part_s* part = moRouteLibrary_c::part(file);
    return part && moRouteLibrary_c::number(part->props, L"Bend Radius", radius) &&
                   moRouteLibrary_c::number(part->props, L"Elbow Angle", angle)
               ? 1
               : 0;
}

namespace {
// The stock length the line's route property buys its pipe in: that of the
// library pipe part's configuration of the property's size (and pipe
// identifier, when the property names one); a line that has no pipe part
// of its own, a sloped line's, is bought like any other.
int libraryStockLength(const moFabricatedRoute_c* route, const sgEntHandle* line, double* out) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    const moBaseRouteProperty_c* p = map ? map->getProperty(line) : nullptr;
    // A line without a property of its own is bought by the route's default property.
    if (!p && map) p = map->getDefaultProperty();
    const moRouteLibrary_c::part_s* part =
        p && !p->partFileName().IsEmpty()
            ? moRouteLibrary_c::part(route->changeFittingFileNameToFullPath(p->partFileName()))
            : nullptr;
    if (!part) return 0;
    for (const moRouteLibrary_c::config_s& c : part->configs) {
        // Diameters are computed numbers, so they count as equal within 1e-6. A configuration that
        // states no outside diameter can't be matched and is passed over.
        double od = 0.0;
        if (!moRouteLibrary_c::number(c.props, L"Outside Diameter", &od) || std::fabs(od - p->diameter()) > 1e-6)
            continue;
        if (!p->componentId().IsEmpty() && moRouteLibrary_c::text(c.props, L"Pipe Identifier") != p->componentId())
            continue;
        // A matching configuration with no stock length, or one of 0 or less, doesn't end the
        // search; a later match may have one. If none does, the part's own properties are the last
        // resort.
        if (moRouteLibrary_c::number(c.props, L"Stock Length", out) && *out > 0) return 1;
    }
    return moRouteLibrary_c::number(part->props, L"Stock Length", out) && *out > 0 ? 1 : 0;
}
}  // namespace

// The pipe's part gives the stock length; a line without a pipe part (a
// sloped line's pipe is made over its chain) has its property's.
int moFabricatedRoute_c::getStockLength(const sgEntHandle* line, double* out) const {
    // Set at once, so every failing return below leaves 0.0 in out.
    if (out) *out = 0.0;
    moFabRoutePipeRef_c* pipe = getPipe(line);
    moModel_c* m = pipe && pipe->getComponent() ? pipe->getComponent()->getModel(0) : nullptr;
    double d = 0.0;
    if (!m) {
        if (!line || !line->isValid() || !libraryStockLength(this, line, &d)) return 0;
        if (out) *out = d;
        return 1;
    }
    CString v;
    // The configuration's property is asked before the model's custom property. If the pipe has a
    // model but neither gives a value, the method fails; it doesn't turn to the library, which
    // serves only lines whose pipe has no model.
    if (!m->configurationMgr()->getConfigProperty(CString(), L"Stock Length", &v) &&
        !m->getCustomProperty(L"Stock Length", &v))
        return 0;
    // The text is wrapped in a one-entry map so that the library's own number reader parses it, by
    // the same rules as for library parts.
    std::map<std::wstring, std::wstring> one{{L"Stock Length", v.str()}};
    if (!moRouteLibrary_c::number(one, L"Stock Length", &d) || d <= 0) return 0;
    if (out) *out = d;
    return 1;
}

// Takes over the handle. If another handle with the same index is already listed, the new one is
// deleted, so the caller must not use pt after the call.
void moFabricatedRoute_c::addStockLengthPoint(sgPointHandle* pt) {
    if (!pt) return;
    for (auto* q : m_stockPoints)
        if (q == pt || q->getIndex() == pt->getIndex()) {
            if (q != pt) delete pt;
            return;
        }
    m_stockPoints.push_back(pt);
}

void moFabricatedRoute_c::removeStockLengthPoint(const sgPointHandle* pt) {
    if (!pt) return;
    // The index is read before the loop because pt may be the very handle that gets deleted.
    int index = pt->getIndex();
    for (auto it = m_stockPoints.begin(); it != m_stockPoints.end(); ++it)
        if ((*it)->getIndex() == index) {
            // Leaving right after the erase avoids using the iterator it invalidated. One match is
            // enough, as addStockLengthPoint admits each index once.
            delete *it;
            m_stockPoints.erase(it);
            return;
        }
}

// Unlists the tube without freeing it, so the destructor no longer reaches it. Returns 0 if the
// route doesn't list it.
int moFabricatedRoute_c::removeSmartTubeRef(moFabRouteTubeRef_c* t) {
    auto it = std::find(m_tubes.begin(), m_tubes.end(), t);
    if (it == m_tubes.end()) return 0;
    m_tubes.erase(it);
    return 1;
}
