#include "routing/moPropertySketchMap.h"
#include "log/hostLog.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moInLineFittingsByPoint.h"
#include "routing/moJunction.h"
#include "routing/moPropertyMapSerial.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(moPropertySketchMap_c, CObject)

namespace {
// The living maps, by serial and by address, and the map holding each
// property of an entity: kept where a map takes or frees a property, so a
// holder's question "which map is this property's" is one look-up.
struct livingMaps_s {
    std::map<std::uint64_t, moPropertySketchMap_c*> bySerial;
    std::map<const moPropertySketchMap_c*, std::uint64_t> serialOf;
    std::unordered_map<const moBaseRouteProperty_c*, moPropertySketchMap_c*> holderOf;
    std::uint64_t next = 1;
};
// Never destroyed: a host ended from a static destructor frees its maps
// after this file's statics would have gone.
livingMaps_s& livingMaps() {
    static auto* maps = new livingMaps_s;
    return *maps;
}

void holds(moPropertySketchMap_c* map, const moBaseRouteProperty_c* p) {
    if (p) livingMaps().holderOf[p] = map;
}

// Frees a property the map held.
void freeHeld(moBaseRouteProperty_c* p) {
    livingMaps().holderOf.erase(p);
    delete p;
}
}  // namespace

moPropertySketchMap_c::moPropertySketchMap_c(moFabricatedRoute_c* route) : m_route(route) {
    livingMaps_s& l = livingMaps();
    l.bySerial[l.next] = this;
    l.serialOf[this] = l.next++;
}

std::uint64_t moPropertyMapSerial(const moPropertySketchMap_c* map) {
    auto it = livingMaps().serialOf.find(map);
    return it == livingMaps().serialOf.end() ? 0 : it->second;
}

moPropertySketchMap_c* moPropertyMapFromSerial(std::uint64_t serial) {
    auto it = livingMaps().bySerial.find(serial);
    return it == livingMaps().bySerial.end() ? nullptr : it->second;
}

moPropertySketchMap_c* moPropertyMapHolding(const moBaseRouteProperty_c* prop) {
    const auto& holders = livingMaps().holderOf;
    auto it = prop ? holders.find(prop) : holders.end();
    return it == holders.end() ? nullptr : it->second;
}

moPropertySketchMap_c::~moPropertySketchMap_c() {
    if (auto it = livingMaps().serialOf.find(this); it != livingMaps().serialOf.end()) {
        livingMaps().bySerial.erase(it->second);
        livingMaps().serialOf.erase(it);
    }
    for (auto& [k, p] : m_props) freeHeld(p);
    for (auto& [k, j] : m_junctions) delete j;
    delete m_default;
    for (moBaseRouteProperty_c* p : m_otherDefaults) delete p;
}

moBaseRouteProperty_c* moPropertySketchMap_c::getProperty(const sgEntHandle* ent) const {
    if (!ent || !ent->isValid()) return nullptr;
    auto it = m_props.find({ent->getType(), ent->getIndex()});
    return it == m_props.end() ? nullptr : it->second;
}

moBaseRouteProperty_c* moPropertySketchMap_c::getPropertyEx(const sgEntHandle* ent) const {
    if (auto* p = getProperty(ent)) return p;
    // A point of the route takes the property of a segment that ends there.
    if (ent && ent->isPoint()) {
        suDynamicArray<sgEntHandle> ents;
        sgPointHandle(*ent).getEntitiesUsingPoint(-1, -1, nullptr, &ents);
        for (const sgEntHandle& e : ents)
            if (auto* p = getProperty(&e)) return p;
    }
    return nullptr;
}

void moPropertySketchMap_c::setProperty(const sgEntHandle& ent, moBaseRouteProperty_c* prop) {
    setProperty(ent.getType(), ent.getIndex(), prop);
}

void moPropertySketchMap_c::setProperty(int type, int index, moBaseRouteProperty_c* prop) {
    auto& slot = m_props[{type, index}];
    if (slot == prop) return;
    if (slot) freeHeld(slot);
    slot = prop;
    noteChangedKey(type, index);
    if (!prop) m_props.erase({type, index});
    ++m_propChanges;
    if (!prop) return;
    holds(this, prop);
    place(prop, type, index);
    // Each property of the map has an id of its own: a copy of another's
    // takes a new one.
    const moBaseRouteProperty_c* holder = prop->getId() >= 0 ? getPropertyById(prop->getId()) : nullptr;
    if (prop->getId() < 0 || (holder && holder != prop)) prop->setId(m_nextPropertyId++);
    m_nextPropertyId = std::max(m_nextPropertyId, prop->getId() + 1);
    m_propKeysById[prop->getId()] = {type, index};
}

void moPropertySketchMap_c::place(moBaseRouteProperty_c* p, int type, int index) {
    p->m_place.map = this;
    p->m_place.type = type;
    p->m_place.index = index;
    // Noted already: the caller notes the entity.
    p->m_place.noted = m_changeTakes + 1;
}

void moPropertySketchMap_c::noteChangedKey(int type, int index) {
    if (m_changesWhole) return;
    m_changedKeys.emplace_back(type, index);
    // A record longer than the map is no cheaper to read than the map: it
    // is given up until the next take (a session without undo steps keeps
    // no record growing with its changes).
    if (m_changedKeys.size() > 64 + 2 * m_props.size()) {
        m_changesWhole = true;
        m_changedKeys.clear();
        m_changedKeys.shrink_to_fit();
    }
}

void moPropertySketchMap_c::notePropertyChanged(int type, int index, unsigned long long* noted) {
    if (*noted == m_changeTakes + 1) return;
    *noted = m_changeTakes + 1;
    noteChangedKey(type, index);
}

moPropertySketchMap_c::propertyChanges_s moPropertySketchMap_c::takePropertyChanges() {
    propertyChanges_s out;
    out.keys.swap(m_changedKeys);
    std::sort(out.keys.begin(), out.keys.end());
    out.keys.erase(std::unique(out.keys.begin(), out.keys.end()), out.keys.end());
    out.whole = m_changesWhole;
    out.since = m_changeTakes;
    out.mark = ++m_changeTakes;
    m_changesWhole = false;
    return out;
}

moBaseRouteProperty_c* moPropertySketchMap_c::getPropertyById(int id) const {
    auto lookUp = [&]() -> moBaseRouteProperty_c* {
        auto key = m_propKeysById.find(id);
        if (key == m_propKeysById.end()) return nullptr;
        auto it = m_props.find(key->second);
        return it != m_props.end() && it->second->getId() == id ? it->second : nullptr;
    };
    if (id < 0) return nullptr;
    if (moBaseRouteProperty_c* p = lookUp()) return p;
    // Entities were swapped, deleted or restored since: the index is made
    // again from the map.
    m_propKeysById.clear();
    for (const auto& [key, p] : m_props)
        if (p->getId() >= 0) m_propKeysById.emplace(p->getId(), key);
    return lookUp();
}

void moPropertySketchMap_c::setDefaultProperty(moBaseRouteProperty_c* p) {
    if (p == m_default) return;
    delete m_default;
    m_default = p;
}

moBaseRouteProperty_c* moPropertySketchMap_c::getDefaultProperty(int slot) const {
    if (slot == 0) return m_default;
    return slot >= 1 && slot <= 3 ? m_otherDefaults[slot - 1] : nullptr;
}

void moPropertySketchMap_c::setDefaultProperty(int slot, moBaseRouteProperty_c* p) {
    if (slot == 0) {
        setDefaultProperty(p);
        return;
    }
    if (slot < 1 || slot > 3) {
        delete p;
        return;
    }
    moBaseRouteProperty_c*& at = m_otherDefaults[slot - 1];
    if (at == p) return;
    delete at;
    at = p;
}

moJunction_c* moPropertySketchMap_c::getJunction(const sgPointHandle* pt) const {
    if (!pt || !pt->isValid()) return nullptr;
    return getJunction(pt->getIndex());
}

moJunction_c* moPropertySketchMap_c::getJunction(int pointIndex) const {
    auto it = m_junctions.find(pointIndex);
    return it == m_junctions.end() ? nullptr : it->second;
}

moJunction_c* moPropertySketchMap_c::insertPermanentJunction(const sgPointHandle* pt) {
    if (!pt || !pt->isValid()) return nullptr;
    moJunction_c* j = insertPermanentJunction(pt->getIndex(), CString(L"JP" + std::to_wstring(m_junctions.size() + 1)));
    if (j && j->attachedPoints().empty()) j->addAttachedPoint(pt->getPoint());
    return j;
}

moJunction_c* moPropertySketchMap_c::insertPermanentJunction(int pointIndex, const CString& name) {
    if (pointIndex < 0) return nullptr;
    if (auto* j = getJunction(pointIndex)) return j;
    if (!m_junctionsStorable) return nullptr;
    auto* j = new moJunction_c(pointIndex, name);
    j->getPointFeature()->setFiledConcept(m_route);
    m_junctions[pointIndex] = j;
    return j;
}

moFabRouteInLineFittingRef_c* moPropertySketchMap_c::getInlineFitting(int pointIndex) const {
    if (!m_route || pointIndex < 0) return nullptr;
    suObArray& a = m_route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        if (f->getHandle() && f->getHandle()->isPoint() && f->getHandle()->getIndex() == pointIndex) return f;
    }
    return nullptr;
}

std::vector<std::pair<int, int>> moPropertySketchMap_c::getSketchEntitiesForRouteSegment(unsigned segmentId,
                                                                                         int) const {
    std::vector<std::pair<int, int>> out;
    if (segmentId == moBaseRouteProperty_c::kNoSegment) return out;
    for (auto& [k, p] : m_props)
        if (k.first >= 1 && p->routeSegmentId() == segmentId) out.push_back(k);
    // A route drawn without segment ids (an auto-route) has its segments
    // numbered by the route's segment graph, as getSegmentID answers them.
    if (out.empty()) {
        const auto graph = segmentGraph();
        if (const moRouteSegmentGraph_c::segment_s* seg = graph->find(segmentId))
            for (const auto& [type, index] : seg->entities) out.emplace_back(type, index);
    }
    return out;
}

namespace {
template <class F> void forEachInLineFitting(moFabricatedRoute_c* route, F f) {
    if (!route) return;
    suObArray& a = route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i)
        if (auto* o = a.GetAt(i); o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)))
            f(static_cast<moFabRouteInLineFittingRef_c*>(o));
}
// The in-line fittings whose stubs a component's connection point may
// have: every instance of a part shares its connection points, so the
// component tells whose stubs are meant (a chain stands for its last
// link); with no component, those of every fitting. Found through the
// route's index by component, not by a walk of the route per question.
template <class F> void forEachFittingOf(moFabricatedRoute_c* route, const moComponent_c* comp, F f) {
    if (!route) return;
    if (!comp) {
        forEachInLineFitting(route, f);
        return;
    }
    for (moFabRouteInLineFittingRef_c* fitting :
         inLineFittingsByPoint::ofComponent(route, inLineFittingsByPoint::filedComponent(comp)))
        f(fitting);
}

// Where a component places one of its points, in the frame of the route's
// sketch (the frame of the route's own assembly): false when the route's
// assembly is not found above the component nor in the model at its top.
bool inRouteFrame(const moFabricatedRoute_c* route, const moComponent_c* comp, const mgPoint_c& p, mgPoint_c* out) {
    comp = inLineFittingsByPoint::filedComponent(comp);
    if (!comp) return false;
    const auto holdsRoute = [route](const moModel_c* m) {
        return m && isRouteAssembly(m) && static_cast<const moRouteAssembly_c*>(m)->getRoute() == route;
    };
    // Up through the assemblies that hold the component: a part of the
    // route's assembly needs no more.
    mgXform_c x = comp->getTransform();
    const moModel_c* model = comp->parent();
    for (int guard = 0; model && guard < 64; ++guard) {
        if (holdsRoute(model)) {
            *out = p * x;
            return true;
        }
        const moComponent_c* owner = model->getOwnerComponent();
        if (!owner) break;
        x = x * owner->getTransform();
        model = owner->parent();
    }
    // A component outside it (equipment of the plant): the route's assembly
    // is looked for from the top down, and the point taken into its frame.
    std::vector<std::pair<const moModel_c*, int>> open{{model, 0}};
    while (!open.empty()) {
        auto [m, depth] = open.back();
        open.pop_back();
        if (!m || depth > 64) continue;
        for (const moComponent_c* c : m->getComponents()) {
            const moModel_c* sub = c ? c->getModel(0) : nullptr;
            if (holdsRoute(sub)) {
                *out = p * x * c->getTotalTransform().inverse();
                return true;
            }
            if (sub) open.emplace_back(sub, depth + 1);
        }
    }
    return false;
}
}  // namespace

int moPropertySketchMap_c::isConnectionPointAlreadyUtilised(const moConnectionPoint_c* cp,
                                                            const moComponent_c* comp) const {
    // The point is used by this component only when one of its own fittings
    // has a stub there; with no component, by any.
    int used = 0;
    if (!cp) return 0;
    forEachFittingOf(m_route, comp, [&](moFabRouteInLineFittingRef_c* f) {
        if (!used && !f->getStubLines(cp).empty()) used = 1;
    });
    return used;
}

int moPropertySketchMap_c::getEntitiesForAlreadyUtilisedConnectionPoint(const moConnectionPoint_c* cp,
                                                                        const moComponent_c* comp,
                                                                        std::vector<sgEntHandle*>* out) const {
    int n = 0;
    if (!cp || !m_route) return 0;
    sgSketch* sk = m_route->getRouteSketch();
    std::vector<int> seen;
    forEachFittingOf(m_route, comp, [&](moFabRouteInLineFittingRef_c* f) {
        for (int index : f->getStubLines(cp)) {
            if (std::find(seen.begin(), seen.end(), index) != seen.end()) continue;
            seen.push_back(index);
            if (out) out->push_back(new sgLineHandle(sk, index));
            ++n;
        }
    });
    return n;
}

void moPropertySketchMap_c::getEntityForCPoint(const moConnectionPoint_c* cp, const moComponent_c* comp,
                                               std::vector<sgEntHandle*>* out) const {
    if (!cp || !m_route || !out) return;
    if (getEntitiesForAlreadyUtilisedConnectionPoint(cp, comp, out) > 0) return;
    sgSketch* sk = m_route->getRouteSketch();
    mgPoint_c at;
    if (!sk || !inRouteFrame(m_route, comp, cp->getPoint(), &at)) return;
    // The lines that end there, found through the sketch's own index of
    // points by position and of the entities that use each point.
    constexpr double kWithin = 1e-6;
    std::vector<int> points, lines;
    suDynamicArray<sgEntHandle> users;
    sk->pointsNear(at, kWithin, &points);
    for (int index : points) {
        users.removeAll();
        sgPointHandle(sk, index).getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &users);
        for (const sgEntHandle& h : users)
            if (h.isValid() && !h.isConstructionGeom()) lines.push_back(h.getIndex());
    }
    // Else a line the point lies on between its ends (a port on a line
    // not split there): the only answer that walks the sketch, for a
    // point that is no line's end.
    if (lines.empty()) {
        const sgLineHandle last = sk->lineEnd();
        for (sgLineHandle h = sk->lineBegin(); h != last; sk->nextHandle(h))
            if (!h.isConstructionGeom() && h.isPointOnEnt(at, kWithin)) lines.push_back(h.getIndex());
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (int index : lines) out->push_back(new sgLineHandle(sk, index));
}

void moPropertySketchMap_c::addInlineFittingsToList() {
    m_inlineList.clear();
    forEachInLineFitting(m_route, [&](moFabRouteInLineFittingRef_c* f) { m_inlineList.push_back(f); });
}

void moPropertySketchMap_c::update() {
    ++m_updates;
    m_changed = 0;
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (!sk) {
        m_misMatches.clear();
        return;
    }
    // A mismatch stays marked until what it was found on goes: bringing
    // the map up to date resolves nothing else of it.
    for (auto it = m_misMatches.begin(); it != m_misMatches.end();)
        it = sgEntHandle(sk, it->second, it->first).isValid() ? std::next(it) : m_misMatches.erase(it);
    for (auto it = m_props.begin(); it != m_props.end();) {
        sgEntHandle h(sk, it->first.second, it->first.first);
        if (it->first.first >= sgEntHandle::typeLine && !h.isValid()) {
            noteChangedKey(it->first.first, it->first.second);
            freeHeld(it->second);
            it = m_props.erase(it);
        } else {
            ++it;
        }
    }
}

moComponent_c* moPropertySketchMap_c::getCoupling(int pointIndex) const {
    auto it = m_couplings.find(pointIndex);
    return it == m_couplings.end() ? nullptr : it->second;
}

moBaseRouteProperty_c* moPropertySketchMap_c::getPropertyFromSegID(unsigned segmentId) const {
    for (auto& [k, p] : m_props)
        if (k.first >= 1 && p->routeSegmentId() == segmentId) return p;
    return nullptr;
}

double moPropertySketchMap_c::getRouteSegmentLength(unsigned segmentId, double start) const {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    double len = start;
    if (!sk) return len;
    for (auto& [type, index] : getSketchEntitiesForRouteSegment(segmentId, 0)) {
        sgSegmentHandle h(sk, index, type);
        if (h.isValid()) len += h.getLength();
    }
    return len;
}

int moPropertySketchMap_c::getConnToPropMap(std::vector<moBaseRouteProperty_c*>* out) const {
    if (!out) return 0;
    size_t before = out->size();
    for (auto& [k, p] : m_props)
        if (k.first >= 1) out->push_back(p);
    return static_cast<int>(out->size() - before);
}

std::vector<moFabRouteInLineFittingRef_c*> moPropertySketchMap_c::getFittingsWhichNeedUIupdate() const {
    std::vector<moFabRouteInLineFittingRef_c*> out;
    forEachInLineFitting(m_route, [&](moFabRouteInLineFittingRef_c* f) {
        if (f->needsPropertyPass() && f->getComponent()) out.push_back(f);
    });
    return out;
}

void moPropertySketchMap_c::getEntitiesToHighlight(const sgEntHandle* ent, std::vector<sgEntHandle*>* out) const {
    if (!ent || !out || !ent->isValid() || !m_route) return;
    sgSketch* sk = m_route->getRouteSketch();
    moBaseRouteProperty_c* p = getProperty(ent);
    std::vector<std::pair<int, int>> ents;
    if (p) ents = getSketchEntitiesForRouteSegment(p->routeSegmentId(), 0);
    if (ents.empty()) ents.push_back({ent->getType(), ent->getIndex()});
    for (auto& [type, index] : ents) out->push_back(new sgEntHandle(sk, index, type));
}

void moPropertySketchMap_c::markMisMatch(const sgEntHandle& ent) {
    m_misMatches.insert({ent.getType(), ent.getIndex()});
}

int moPropertySketchMap_c::isEntAMisMatch(const sgEntHandle* ent) const {
    return ent && m_misMatches.count({ent->getType(), ent->getIndex()}) ? 1 : 0;
}

moFabRouteInLineFittingRef_c* moPropertySketchMap_c::getPointRef(const sgEntHandle* ent) const {
    if (!ent || !ent->isValid() || ent->getType() != sgEntHandle::typePoint) return nullptr;
    return getInlineFitting(ent->getIndex());
}

void moPropertySketchMap_c::updateBendRadius(const std::vector<sgEntHandle*>& ents, double from, double to) {
    for (const sgEntHandle* e : ents) {
        if (!e || e->getType() != sgEntHandle::typeArc) continue;
        moBaseRouteProperty_c* p = getProperty(e);
        if (p && std::fabs(p->bendRadius() - from) <= 1e-9) p->setValue(moBaseRouteProperty_c::valBendRadius, to);
    }
}

void moPropertySketchMap_c::clearJunctionsIfNoFittingsInRoute() {
    if (!m_route || m_route->getSkConArray().GetSize() > 0) return;
    // Only junctions left behind by a sketch change go: a split the user
    // made on a route without fittings keeps its junction.
    sgSketch* sk = m_route->getRouteSketch();
    for (auto it = m_junctions.begin(); it != m_junctions.end();) {
        if (sk && sgPointHandle(sk, it->first).isValid()) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_junctions.erase(it);
    }
}

std::map<int, moJunction_c> moPropertySketchMap_c::copyJunctions() const {
    std::map<int, moJunction_c> out;
    for (auto& [k, j] : m_junctions) out.emplace(k, *j);
    return out;
}

std::map<std::pair<int, int>, moBaseRouteProperty_c> moPropertySketchMap_c::copyProperties() const {
    std::map<std::pair<int, int>, moBaseRouteProperty_c> out;
    for (const auto& [k, p] : m_props)
        if (p) out.emplace(k, *p);
    return out;
}

namespace {
// Puts owned objects back from copies: those in both keep their objects (so
// holders of them stay valid) and take the copy's values, those made since
// go, and those gone since come back as new objects.
// `freed` and `made` are told of each object that goes and comes.
template <class Key, class T, class Freed, class Made>
void restoreOwned(std::map<Key, T*>& live, const std::map<Key, T>& copies, Freed freed, Made made) {
    for (auto it = live.begin(); it != live.end();) {
        auto c = copies.find(it->first);
        if (c == copies.end()) {
            freed(it->first, it->second);
            it = live.erase(it);
            continue;
        }
        *it->second = c->second;
        ++it;
    }
    for (const auto& [k, v] : copies)
        if (!live.count(k)) made(k, live[k] = new T(v));
}
}  // namespace

void moPropertySketchMap_c::restoreProperties(const std::map<std::pair<int, int>, moBaseRouteProperty_c>& copies) {
    // A property kept takes the copy's values by assignment, which notes it.
    restoreOwned(
        m_props, copies,
        [this](const std::pair<int, int>& key, moBaseRouteProperty_c* p) {
            noteChangedKey(key.first, key.second);
            freeHeld(p);
        },
        [this](const std::pair<int, int>& key, moBaseRouteProperty_c* p) {
            holds(this, p);
            place(p, key.first, key.second);
            noteChangedKey(key.first, key.second);
        });
}

void moPropertySketchMap_c::restoreJunctions(const std::map<int, moJunction_c>& copies) {
    restoreOwned(
        m_junctions, copies, [](int, moJunction_c* j) { delete j; }, [](int, const moJunction_c*) {});
}

double moPropertySketchMap_c::getDoubleProperty(const sgEntHandle* ent, int which) const {
    moBaseRouteProperty_c* p = getPropertyEx(ent);
    if (!p) return 0.0;
    return which == 1 ? p->diameter() : 0.0;
}

void moPropertySketchMap_c::updatePropAfterRealignment(moFabRouteInLineFittingRef_c* fitting) {
    moComponent_c* comp = fitting ? fitting->getComponent() : nullptr;
    if (!comp) return;
    hostLogLine("route properties realigned " + toUtf8(comp->name().str()));
    // Turned round, the fitting's two ends face each other's line: the two
    // lines it joins swap their properties, so each line keeps the size of
    // the end it meets.
    const sgEntHandle* at = fitting->getHandle();
    if (!at || !at->isPoint()) return;
    const sgPointHandle point(*at);
    const mgPoint_c here = point.getPoint();
    suDynamicArray<sgEntHandle> ents;
    point.getEntitiesUsingPoint(-1, -1, nullptr, &ents);
    std::vector<std::pair<sgEntHandle, mgVector_c>> lines;
    for (const sgEntHandle& e : ents) {
        if (!e.isValid() || e.isConstructionGeom() || e.getType() != sgEntHandle::typeLine) continue;
        const sgSegmentHandle seg(e);
        const sgPointHandle far = seg.getStartPointHandle().getIndex() == point.getIndex() ? seg.getEndPointHandle()
                                                                                           : seg.getStartPointHandle();
        mgVector_c d = far.getPoint() - here;
        if (d.lengthSquared() <= 0.0) continue;
        lines.emplace_back(e, d * (1.0 / std::sqrt(d.lengthSquared())));
    }
    // The fitting's own axis picks the pair when the part gives one.
    moModel_c* part = comp->getModel(0);
    const bool hasAxis = part && !part->getConnectionPoints().empty();
    const mgVector_c axis =
        hasAxis ? mgVector_c(comp->getTransform().transform(part->getConnectionPoints().front()->getDirection()))
                : mgVector_c();
    const std::pair<sgEntHandle, mgVector_c>*a = nullptr, *b = nullptr;
    for (size_t i = 0; i < lines.size() && !a; ++i)
        for (size_t j = i + 1; j < lines.size() && !a; ++j) {
            if (lines[i].second.dot(lines[j].second) > -1.0 + 1e-6) continue;
            if (hasAxis && std::fabs(std::fabs(lines[i].second.dot(axis)) - 1.0) > 1e-6) continue;
            a = &lines[i];
            b = &lines[j];
        }
    if (!a) return;
    auto take = [this](const sgEntHandle& e) -> moBaseRouteProperty_c* {
        auto it = m_props.find({e.getType(), e.getIndex()});
        if (it == m_props.end()) return nullptr;
        moBaseRouteProperty_c* p = it->second;
        m_props.erase(it);
        return p;
    };
    moBaseRouteProperty_c* pa = take(a->first);
    moBaseRouteProperty_c* pb = take(b->first);
    for (const auto& [p, e] : {std::pair{pb, &a->first}, std::pair{pa, &b->first}}) {
        noteChangedKey(e->getType(), e->getIndex());
        if (!p) continue;
        m_props[{e->getType(), e->getIndex()}] = p;
        place(p, e->getType(), e->getIndex());
    }
    ++m_propChanges;
}
