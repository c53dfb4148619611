/*
 * Keeps the errors that a route's rebuild finds and shows them as callouts in an assembly
 * document. Errors sit in two owning maps, one keyed by point or sketch entity id and one by route
 * segment id, beside the records of the base manager. New errors pass through one add step that
 * drops duplicates, restores a forced mark and asks the display rule before a callout appears.
 * Checks take their kind away before adding it anew, so forced marks last through a rebuild only
 * if holdForcedMarks is on before the first removal and off after the last add. missingCause tells
 * whether what an error stands for still exists in the sketch.
 */
#include "routeservices/rtErrorManager.h"
#include "app/uiEnvironment.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/sketchEntityId.h"
#include "routing/ABaseError.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "routing/moRouteType.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoErrorBoxCalloutManipulator.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace Quellmarin::Routing::Errors {

IMPLEMENT_DYNAMIC(rtErrorManager, baseRouteErrorManager)

rtErrorManager* rtErrorManager::of(moFabricatedRoute_c* route) {
    // A null route leaves m null, so the caller gets null instead of a fault and needs no check of
    // its own before asking.
    baseRouteErrorManager* m = route ? route->getRouteErrorManager() : nullptr;
    return m && m->IsKindOf(RUNTIME_CLASS(rtErrorManager)) ? static_cast<rtErrorManager*>(m) : nullptr;
}

// With a null from the manager has no route, and so no property map: the add methods then record
// nothing.
rtErrorManager::rtErrorManager(baseRouteErrorManager* from, uiAssemblyDoc_c* topDoc)
    : baseRouteErrorManager(from ? from->route() : nullptr), m_top(topDoc) {
    if (!from) return;
    takeRecordsFrom(*from);
    // The base version is enough here: both maps are still empty, so no callout has to be told of
    // the suspension.
    if (from->isErrorSystemSuspended()) baseRouteErrorManager::suspendErrorProcessing(1);
    if (!from->IsKindOf(RUNTIME_CLASS(rtErrorManager))) return;
    // A manager made in place of another keeps its errors as plain copies:
    // the old manager goes with its errors and their callouts, and the
    // copies show theirs once this manager's callouts are shown. A
    // fixed-length error stays one, as its text needs the lengths.
    const auto& old = *static_cast<rtErrorManager*>(from);
    // The copies go straight into the maps and not through addTo, so no callout is made here and
    // no forced mark is looked up. The ids stay the same, so the removals by id and by kind still
    // find them.
    for (auto [mine, theirs] : {std::pair{&m_points, &old.m_points}, std::pair{&m_segments, &old.m_segments}})
        for (const auto& [id, v] : *theirs)
            for (const ADisplayError* e : v)
                (*mine)[id].push_back(
                    e->IsKindOf(RUNTIME_CLASS(fixedLengthRouteError))
                        ? new fixedLengthRouteError(e->propertyMap(), e->point(), e->id())
                        : new ADisplayError(e->mainTextId(), e->fixTextId(), e->propertyMap(), e->point(), e->id()));
}

rtErrorManager::~rtErrorManager() {
    // The maps hold raw pointers, so without this call the errors would leak. Within a destructor
    // the call runs this class's version, which empties both maps.
    resetErrorList();
}

void rtErrorManager::setCalloutsHidden(int hidden) {
    // Set before the loops, since showErrorCallout reads the flag through canShowCallout. With the
    // flag cleared, the two preferences can still keep a callout away.
    m_hidden = hidden ? 1 : 0;
    for (ABaseError* e : errors()) e->setCalloutHidden(m_hidden);
    std::vector<ADisplayError*> all;
    getAllErrors(&all);
    // Hiding removes callouts directly and does not ask the display rule, because canShowCallout
    // answers yes for a forced error whatever the hidden flag says.
    for (ADisplayError* e : all)
        if (m_hidden) e->removeCallout();
        else showErrorCallout(e);
    uiAssemblyDoc_c* doc = getErrorDocument();
    if (m_hidden && doc && doc->getSelectionMan()) doc->getSelectionMan()->clearManipulators();
}

void rtErrorManager::suspendErrorProcessing(int suspend) {
    // The base call comes first, as the loop below passes on the state read back from it, not the
    // argument.
    baseRouteErrorManager::suspendErrorProcessing(suspend);
    std::vector<ADisplayError*> all;
    getAllErrors(&all);
    for (ADisplayError* e : all)
        if (e->getCallout()) e->getCallout()->setSuspended(isErrorSystemSuspended());
}

bool rtErrorManager::canShowCallout(const ADisplayError* e) const {
    // Tested before all else: a forced error shows even while callouts are hidden or a preference
    // is off. An unforced one needs all three conditions below.
    if (e->isForced()) return true;
    uiEnvironment_c* env = uiEnvironment_c::get();
    return !m_hidden && env->getBOOL(prefAutoRouteErrorCallouts) && env->getBOOL(prefRouteErrorCallouts);
}

// Takes ownership of e. If an equal error is already kept under this id, e is deleted and the kept
// one returned, so a caller must go on with the result and not with the pointer it passed in.
ADisplayError* rtErrorManager::addTo(std::map<unsigned, std::vector<ADisplayError*>>& m, unsigned id,
                                     ADisplayError* e) {
    std::vector<ADisplayError*>& v = m[id];
    for (ADisplayError* kept : v)
        if (*kept == *e) {
            delete e;
            return kept;
        }
    v.push_back(e);
    // Here m is an iterator over the marks and hides the map parameter. A mark fits when main text
    // and id agree and the points lie within 1e-9: a bend found again 1e-10 away stays forced, one
    // that moved by 1e-6 does not. The mark is used up, so it forces one error only.
    for (auto m = m_forcedGone.begin(); m != m_forcedGone.end(); ++m)
        if (m->mainText == e->mainTextId() && m->id == e->id() && (m->at - e->point()).length() <= 1e-9) {
            e->setForced(1);
            m_forcedGone.erase(m);
            break;
        }
    // Has to follow the mark lookup, since a forced mark decides whether a hidden callout may
    // show.
    showErrorCallout(e);
    return e;
}

void rtErrorManager::noteRemoved(const ADisplayError* e) {
    // Copies the values because the callers delete the error right after. Outside a hold nothing
    // is noted, so a removal then loses the mark for good.
    if (m_holdForced && e->isForced()) m_forcedGone.push_back({e->mainTextId(), e->id(), e->point()});
}

void rtErrorManager::holdForcedMarks(int hold) {
    m_holdForced = hold ? 1 : 0;
    if (!m_holdForced) m_forcedGone.clear();
}

void rtErrorManager::removeFrom(std::map<unsigned, std::vector<ADisplayError*>>& m, unsigned id) {
    auto it = m.find(id);
    if (it == m.end()) return;
    for (ADisplayError* e : it->second) {
        // The mark must be noted before the delete, as it is read from the error.
        noteRemoved(e);
        delete e;
    }
    m.erase(it);
}

void rtErrorManager::addDeleteElbowError(unsigned id, const mgPoint_c& at) {
    moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr;
    // No error is recorded on a route that is not piping. The same holds for the segment form
    // below and for the reducer and penetration errors.
    if (!map || !route() || route()->getRouteType(0) != moRoutePiping) return;
    addTo(m_points, id, new DeleteElbowError(map, at, id));
}

void rtErrorManager::addSegmentDeleteElbowError(unsigned segmentId, const mgPoint_c& at) {
    moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr;
    if (!map || !route() || route()->getRouteType(0) != moRoutePiping) return;
    addTo(m_segments, segmentId, new DeleteElbowError(map, at, segmentId));
}

void rtErrorManager::addFixedLengthRouteError(unsigned segmentId, const mgPoint_c& at) {
    moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr;
    if (!map) return;
    // Unlike the elbow errors this one is kept for any route type that has a property map.
    addTo(m_segments, segmentId, new fixedLengthRouteError(map, at, segmentId));
}

void rtErrorManager::addRotateAReducerError(unsigned id, const mgPoint_c& at) {
    moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr;
    // A map was found only if there is a route, so route() can be used here without a test of its
    // own.
    if (!map || route()->getRouteType(0) != moRoutePiping) return;
    addTo(m_points, id, new RotateAReducerError(map, at, id));
}

void rtErrorManager::addMinBendRadiusSplineError(unsigned segmentId, const mgPoint_c& at) {
    if (moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr)
        addTo(m_segments, segmentId, new MinBendRadiusSplineError(map, at, segmentId));
}

void rtErrorManager::addMinBendRadiusArcError(unsigned arcId, const mgPoint_c& at) {
    if (moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr)
        addTo(m_points, arcId, new MinBendRadiusArcError(map, at, arcId));
}

void rtErrorManager::addRemovedXYZConstraintsError(unsigned id, const mgPoint_c& at) {
    if (moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr)
        addTo(m_points, id, new RemovedXYZConstraintsError(map, at, id));
}

void rtErrorManager::addStubsWrongDirectionError(unsigned id, const mgPoint_c& at) {
    if (moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr)
        addTo(m_points, id, new StubsWrongDirectionError(map, at, id));
}

void rtErrorManager::addPenetrationError(unsigned id, const mgPoint_c& at) {
    moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr;
    if (!map || route()->getRouteType(0) != moRoutePiping) return;
    addTo(m_points, id, new PenetrationError(map, at, id));
}

namespace {
// An error copied from the manager this one replaced is a plain error; its
// main text still says which kind it was, so the check that finds that kind
// can take it away.
bool isOfKind(const ADisplayError* e, CRuntimeClass* kind) {
    // Compares the exact class, not IsKindOf: the specific errors must not count as one another,
    // nor as plain ones when the plain class is asked for.
    if (e->GetRuntimeClass() == kind) return true;
    // Only plain errors go on to the comparison by main text; an error with a class of its own has
    // already been judged by it.
    if (e->GetRuntimeClass() != RUNTIME_CLASS(ADisplayError)) return false;
    struct kind_s {
        CRuntimeClass* kind;
        int mainText;
    } const kinds[] = {
        {RUNTIME_CLASS(DeleteElbowError), DeleteElbowError::kMainText},
        {RUNTIME_CLASS(RotateAReducerError), RotateAReducerError::kMainText},
        {RUNTIME_CLASS(MinBendRadiusSplineError), MinBendRadiusSplineError::kMainText},
        {RUNTIME_CLASS(MinBendRadiusArcError), MinBendRadiusArcError::kMainText},
        {RUNTIME_CLASS(fixedLengthRouteError), fixedLengthRouteError::kMainText},
        {RUNTIME_CLASS(RemovedXYZConstraintsError), RemovedXYZConstraintsError::kMainText},
        {RUNTIME_CLASS(StubsWrongDirectionError), StubsWrongDirectionError::kMainText},
        {RUNTIME_CLASS(PenetrationError), PenetrationError::kMainText},
    };
    // The row of the wanted kind alone decides. A kind without a row matches no copied error.
    for (const kind_s& k : kinds)
        if (k.kind == kind) return e->mainTextId() == k.mainText;
    return false;
}
}  // namespace

void rtErrorManager::removeKindFrom(std::map<unsigned, std::vector<ADisplayError*>>& m, unsigned id,
                                    CRuntimeClass* kind) {
    auto it = m.find(id);
    if (it == m.end()) return;
    std::vector<ADisplayError*>& v = it->second;
    for (auto e = v.begin(); e != v.end();)
        if (isOfKind(*e, kind)) {
            noteRemoved(*e);
            delete *e;
            // erase returns the iterator after the removed element, so the loop steps forward
            // itself only when it keeps one.
            e = v.erase(e);
        } else {
            ++e;
        }
    // An id without errors leaves the map, so the maps hold no empty lists.
    if (v.empty()) m.erase(it);
}

void rtErrorManager::removeKindFromAll(std::map<unsigned, std::vector<ADisplayError*>>& m, CRuntimeClass* kind) {
    // The ids are gathered first because removeKindFrom may erase the entry of the id it is given,
    // which would invalidate the iterator of a loop running over the map itself.
    std::vector<unsigned> ids;
    for (const auto& [id, v] : m) ids.push_back(id);
    for (unsigned id : ids) removeKindFrom(m, id, kind);
}

void rtErrorManager::removeAllSegmentErrorsOfKind(CRuntimeClass* kind) {
    removeKindFromAll(m_segments, kind);
}

void rtErrorManager::removeAllPointErrorsOfKind(CRuntimeClass* kind) {
    removeKindFromAll(m_points, kind);
}

void rtErrorManager::removeSegmentErrorsOfKind(unsigned segmentId, CRuntimeClass* kind) {
    removeKindFrom(m_segments, segmentId, kind);
}

void rtErrorManager::removePointErrorsOfKind(unsigned id, CRuntimeClass* kind) {
    removeKindFrom(m_points, id, kind);
}

void rtErrorManager::removePointErrors(unsigned id) {
    removeFrom(m_points, id);
}
void rtErrorManager::removeSegmentErrors(unsigned segmentId) {
    removeFrom(m_segments, segmentId);
}

uiAssemblyDoc_c* rtErrorManager::getErrorDocument() const {
    CObject* context = route() ? route()->getModelContext() : nullptr;
    if (!context) return m_top;
    if (!context->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) return nullptr;
    return static_cast<uiAssemblyDoc_c*>(context)->getOrSetTop();
}

// Does not go through noteRemoved, so an error forced before a reset is not forced when it is
// found again, even during a hold.
void rtErrorManager::resetErrorList() {
    baseRouteErrorManager::resetErrorList();
    for (auto& [id, v] : m_points)
        for (ADisplayError* e : v) delete e;
    for (auto& [id, v] : m_segments)
        for (ADisplayError* e : v) delete e;
    m_points.clear();
    m_segments.clear();
}

// The pointers handed out stay owned by the manager and are good only until the error is removed.
// Earlier contents of out are dropped.
void rtErrorManager::getAllErrors(std::vector<ADisplayError*>* out) const {
    if (!out) return;
    out->clear();
    for (const auto* m : {&m_points, &m_segments})
        for (const auto& [id, v] : *m) out->insert(out->end(), v.begin(), v.end());
}

void rtErrorManager::getPointErrors(std::vector<ADisplayError*>* out) const {
    if (!out) return;
    out->clear();
    for (const auto& [id, v] : m_points) out->insert(out->end(), v.begin(), v.end());
}

// Counts the errors of the two maps, not the base manager's records, so the number can be smaller
// than the list from listedErrors.
int rtErrorManager::getErrorCount() const {
    std::vector<ADisplayError*> all;
    getAllErrors(&all);
    return static_cast<int>(all.size());
}

void rtErrorManager::listedErrors(std::vector<const ABaseError*>* out) const {
    if (!out) return;
    baseRouteErrorManager::listedErrors(out);
    for (const auto* m : {&m_points, &m_segments})
        for (const auto& [id, v] : *m) out->insert(out->end(), v.begin(), v.end());
}

namespace {
bool pointLive(const sgSketch* sk, unsigned id) {
    return sgPointHandle(sk, static_cast<int>(id)).isValid() != 0;
}

bool entityLive(const sgSketch* sk, unsigned id) {
    // The handle from sketchEntityFromId is owned here and freed on return; a null one counts as
    // not live.
    const std::unique_ptr<sgEntHandle> h(sketchEntityFromId(id, sk));
    return h && h->isValid();
}

CString entityName(unsigned id) {
    static const wchar_t* const kinds[] = {L"line ", L"arc ", L"spline "};
    // An entity id holds the kind in its remainder by three and the index in its quotient. Id 7
    // gives 7 % 3 = 1 and 7 / 3 = 2, so "arc 2"; id 8 gives "spline 2".
    return CString(std::wstring(kinds[id % 3u]) + std::to_wstring(id / 3u));
}

// A route segment is known by its id in the segment graph, by the id its
// entities' route property gives it, or, a segment of one entity without
// such an id, by that entity.
bool segmentLive(moFabricatedRoute_c* route, const sgSketch* sk, unsigned id) {
    if (entityLive(sk, id)) return true;
    if (moRouteSegmentGraph_c::ofRoute(route).find(id)) return true;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (!map) return false;
    // Looks for one entity that still exists among those carrying the segment's id. A property
    // whose entity is gone does not keep the segment live, hence the handle test.
    for (const auto& [key, p] : map->propertiesByEntity()) {
        if (!p || p->routeSegmentId() != id) continue;
        const std::unique_ptr<sgEntHandle> h(sketchEntityFromIndex(key.second, key.first, sk));
        if (h && h->isValid()) return true;
    }
    return false;
}

// A fixed-length error stands for a length the segment is held to: one of
// its entries still holds it, switched on.
bool segmentFixed(moFabricatedRoute_c* route, unsigned id) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (!map) return false;
    // The entry must be switched on and hold a length above zero; a switched-on entry with length
    // 0 holds the segment to nothing.
    for (const auto& [key, p] : map->propertiesByEntity())
        if (p && p->routeSegmentId() == id && p->isFixedLengthOn() && p->fixedLength() > 0) return true;
    return false;
}

// Stub and reducer errors are about the fitting at their point: the point
// outlives a fitting taken off it.
bool fittingAt(moFabricatedRoute_c* route, const sgSketch* sk, unsigned id) {
    const sgPointHandle at(sk, static_cast<int>(id));
    return at.isValid() && route->findFitting(&at, 0) != nullptr;
}
}  // namespace

// Returns the name of what has gone, or an empty string when the cause is still there or cannot be
// looked up for want of a sketch or an error.
CString rtErrorManager::missingCause(const ABaseError* e) const {
    const sgSketch* sk = route() ? route()->getRouteSketch() : nullptr;
    if (!sk || !e) return CString();
    // Finds the error by address, not by equality, so the id is that of the very entry asked
    // about.
    auto holds = [e](const std::vector<ADisplayError*>& v) { return std::find(v.begin(), v.end(), e) != v.end(); };
    const int kind = static_cast<const ADisplayError*>(e)->mainTextId();
    for (const auto& [id, v] : m_segments) {
        if (!holds(v)) continue;
        // The segment is tested before its fixed length: if the segment itself is gone, that is
        // the cause named.
        if (!segmentLive(route(), sk, id)) return CString(L"route segment " + std::to_wstring(id));
        if (kind == fixedLengthRouteError::kMainText && !segmentFixed(route(), id))
            return CString(L"fixed length of route segment " + std::to_wstring(id));
        return CString();
    }
    for (const auto& [id, v] : m_points) {
        if (!holds(v)) continue;
        // Kinds are told by main text, so copies from a replaced manager are judged like the
        // originals. A fitting kind is also a point kind. For a stub error at point 12, a lost
        // point gives "point 12", a live point without its fitting gives "fitting at point 12",
        // and with both present the result is empty.
        const bool byFitting = kind == StubsWrongDirectionError::kMainText || kind == RotateAReducerError::kMainText;
        const bool byPoint = byFitting || kind == PenetrationError::kMainText;
        const bool byEntity = kind == RemovedXYZConstraintsError::kMainText;
        // A bend that waits for its elbow, or a tube's bend too tight for it,
        // stands at its arc, or at a sharp corner's point.
        if (byPoint && !pointLive(sk, id)) return CString(L"point " + std::to_wstring(id));
        if (byFitting && !fittingAt(route(), sk, id)) return CString(L"fitting at point " + std::to_wstring(id));
        if (byPoint) return CString();
        if (byEntity) return entityLive(sk, id) ? CString() : entityName(id);
        // The id may be either sort here, so the error loses its cause only when neither is live.
        // For id 7 the text is "point or " followed by "arc 2", where 2 is the arc's index and not
        // the id.
        return pointLive(sk, id) || entityLive(sk, id) ? CString() : CString(L"point or " + entityName(id).str());
    }
    return CString();
}

void rtErrorManager::handleError(ADisplayError* e) {
    if (e) e->doHandleError();
}

void rtErrorManager::showErrorCallout(ADisplayError* e) {
    if (!e || !canShowCallout(e)) return;
    e->showCallout(getErrorDocument());
    // A callout made during a suspension has missed the call that set the others, so it gets the
    // current state here. There may be none even after showCallout.
    if (e->getCallout()) e->getCallout()->setSuspended(isErrorSystemSuspended());
}

void rtErrorManager::refreshErrorDisplay() {
    // The graph is updated before the redraw so that the views draw its new state. Without an
    // error document only the graph is updated.
    updateErrorGraph();
    if (uiAssemblyDoc_c* doc = getErrorDocument()) uiDocDrawMan_c::of(doc)->EfficientUpdateAllViews(nullptr, 0, 0, 1);
}

void rtErrorManager::updateErrorGraphAfterMapUpdate() {
    // A route without a property map skips this step, but its error graph is still updated.
    if (moPropertySketchMap_c* map = route() ? route()->getPropertySketchMap() : nullptr) map->update();
    updateErrorGraph();
}

}  // namespace Quellmarin::Routing::Errors
