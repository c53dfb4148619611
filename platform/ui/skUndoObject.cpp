#include "ui/skUndoObject.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteOfSketch.h"
#include "routing/moRoutePartsUndo.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/uiModelDoc.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(skUndoObject, uiUndoObject_c)

struct skUndoObject::ribbonCopy_s {
    rtmoRibbonCableMgrBase_c::frames_t frames;
    std::set<int> marked;
};

namespace {
// Copies a step shares with the steps before it, in runs of a fixed length:
// a step whose change left a run's records alone keeps the earlier run
// itself, so what a step adds is its changed records and one pointer per
// run.
template <class T> struct sharedRuns_s {
    static constexpr size_t kRun = 32;
    using item_t = std::shared_ptr<const T>;
    std::vector<std::shared_ptr<const std::vector<item_t>>> runs;
    size_t count = 0;

    const item_t& at(size_t i) const { return (*runs[i / kRun])[i % kRun]; }
    // The items in runs, each run the earlier copy's where it holds the
    // same items.
    static sharedRuns_s of(const std::vector<item_t>& items, const sharedRuns_s* earlier) {
        sharedRuns_s out;
        out.count = items.size();
        for (size_t first = 0; first < items.size(); first += kRun) {
            const size_t n = std::min(kRun, items.size() - first), r = first / kRun;
            if (earlier && r < earlier->runs.size() && earlier->runs[r]->size() == n &&
                std::equal(items.begin() + first, items.begin() + first + n, earlier->runs[r]->begin())) {
                out.runs.push_back(earlier->runs[r]);
                continue;
            }
            out.runs.push_back(
                std::make_shared<const std::vector<item_t>>(items.begin() + first, items.begin() + first + n));
        }
        return out;
    }
};

using propertyEntry_t = std::pair<std::pair<int, int>, moBaseRouteProperty_c>;
}  // namespace

struct skUndoObject::routeCopy_s {
    sharedRuns_s<moFabRouteFittingRef_c> fittings;
    bool hasMap = false;
    std::shared_ptr<const std::map<int, moJunction_c>> junctions;
    sharedRuns_s<propertyEntry_t> properties;  // in key order

    // The copy of the route now, sharing the records `earlier` holds that
    // have not changed since.
    static std::shared_ptr<const routeCopy_s> of(moFabricatedRoute_c* route, const routeCopy_s* earlier);
    // The last copy made of each route: the next step's copy shares with it.
    // A copy lives as long as a step holds it; records are only ever shared
    // where their values are the same, so a route at the address of one gone
    // shares nothing it should not. Never destroyed: steps may outlive the
    // statics.
    static std::map<const moFabricatedRoute_c*, std::weak_ptr<const routeCopy_s>>& last() {
        static auto* copies = new std::map<const moFabricatedRoute_c*, std::weak_ptr<const routeCopy_s>>;
        return *copies;
    }
};

namespace {
struct fittingKey_s {
    const moComponent_c* comp;
    int type, index;
    bool operator==(const fittingKey_s&) const = default;
};
struct fittingKeyHash_s {
    size_t operator()(const fittingKey_s& k) const {
        return std::hash<const void*>()(k.comp) ^ (std::hash<int>()(k.type * 1000003 + k.index) << 1);
    }
};
// Whether `copy` is what clone() makes of the record now: its kind (a kind
// with state of its own is copied anew each step), route and component,
// and the fields clone() copies.
bool isCloneOf(const moFabRouteFittingRef_c& copy, const moFabRouteFittingRef_c& f) {
    if (f.GetRuntimeClass() != RUNTIME_CLASS(moFabRouteFittingRef_c) || copy.GetRuntimeClass() != f.GetRuntimeClass())
        return false;
    const sgEntHandle *h = f.getHandle(), *c = copy.getHandle();
    return (h && c ? *h == *c : !h && !c) && f.getRoute() == copy.getRoute() &&
           f.getComponent() == copy.getComponent() &&
           f.usesSpecificConnectionPoint() == copy.usesSpecificConnectionPoint() &&
           f.getCustomAngle() == copy.getCustomAngle() && f.getCustomFlag() == copy.getCustomFlag() &&
           f.getUpdateKind() == copy.getUpdateKind() && f.getLibraryFile() == copy.getLibraryFile() &&
           f.getChangedFileFlag() == copy.getChangedFileFlag();
}

fittingKey_s keyOf(const moFabRouteFittingRef_c& f) {
    const sgEntHandle* h = f.getHandle();
    return {f.getComponent(), h ? h->getType() : -1, h ? h->getIndex() : -1};
}
}  // namespace

std::shared_ptr<const skUndoObject::routeCopy_s> skUndoObject::routeCopy_s::of(moFabricatedRoute_c* route,
                                                                               const routeCopy_s* earlier) {
    auto copy = std::make_shared<routeCopy_s>();
    // Fittings: the earlier copy at the same place, else the earlier copy of
    // the same component at the same entity, when it is what a clone would
    // be now.
    std::vector<sharedRuns_s<moFabRouteFittingRef_c>::item_t> fittings;
    // The earlier copies by component and entity, made at the first record
    // not found at its place.
    std::unordered_multimap<fittingKey_s, size_t, fittingKeyHash_s> earlierAt;
    bool indexed = false;
    const suObArray& con = route->getSkConArray();
    for (int i = 0; i < con.GetSize(); ++i) {
        auto* o = con.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        const auto* f = static_cast<const moFabRouteFittingRef_c*>(o);
        const size_t at = fittings.size();
        sharedRuns_s<moFabRouteFittingRef_c>::item_t kept;
        if (earlier && at < earlier->fittings.count && isCloneOf(*earlier->fittings.at(at), *f))
            kept = earlier->fittings.at(at);
        else if (earlier) {
            if (!indexed)
                for (size_t k = 0; k < earlier->fittings.count; ++k)
                    earlierAt.emplace(keyOf(*earlier->fittings.at(k)), k);
            indexed = true;
            auto [from, to] = earlierAt.equal_range(keyOf(*f));
            for (; from != to && !kept; ++from)
                if (isCloneOf(*earlier->fittings.at(from->second), *f)) kept = earlier->fittings.at(from->second);
        }
        fittings.push_back(kept ? kept : sharedRuns_s<moFabRouteFittingRef_c>::item_t(f->clone()));
    }
    copy->fittings = sharedRuns_s<moFabRouteFittingRef_c>::of(fittings, earlier ? &earlier->fittings : nullptr);

    if (const moPropertySketchMap_c* map = route->getPropertySketchMap()) {
        copy->hasMap = true;
        // Junctions are few (branch and splice points): copied whole, the
        // earlier copy kept while the route has none.
        if (map->junctionCount() == 0 && earlier && earlier->junctions && earlier->junctions->empty())
            copy->junctions = earlier->junctions;
        else copy->junctions = std::make_shared<const std::map<int, moJunction_c>>(map->copyJunctions());
        // Properties: both in key order, walked side by side.
        std::vector<sharedRuns_s<propertyEntry_t>::item_t> properties;
        size_t e = 0;
        const size_t earlierCount = earlier ? earlier->properties.count : 0;
        for (const auto& [key, p] : map->propertiesByEntity()) {
            if (!p) continue;
            while (e < earlierCount && earlier->properties.at(e)->first < key) ++e;
            if (e < earlierCount && earlier->properties.at(e)->first == key && earlier->properties.at(e)->second == *p)
                properties.push_back(earlier->properties.at(e));
            else properties.push_back(std::make_shared<const propertyEntry_t>(key, *p));
        }
        copy->properties = sharedRuns_s<propertyEntry_t>::of(properties, earlier ? &earlier->properties : nullptr);
    }
    return copy;
}

struct skUndoObject::routeParts_s {
    routePartNotes_t notes;
};

skUndoObject::skUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int, void*, int)
    : uiUndoObject_c(name), m_doc(doc), m_snapshot(sketch ? sketch->takeSnapshot() : nullptr) {
    if (moFabricatedRoute_c* r = moRouteOfSketch(sketch)) {
        m_routeSketch = true;
        std::weak_ptr<const routeCopy_s>& last = routeCopy_s::last()[r];
        const std::shared_ptr<const routeCopy_s> earlier = last.lock();
        m_copy = routeCopy_s::of(r, earlier.get());
        last = m_copy;
        if (const sgPointHandle* cur = r->getCurrentRoutingPoint(); cur && cur->getSketch() == sketch)
            m_routingPoint = cur->getIndex();
        if (rtmoRibbonCableMgrBase_c* mgr =
                r->getPropertySketchMap() ? r->getPropertySketchMap()->getRibbonCableMgr() : nullptr)
            m_ribbon = new ribbonCopy_s{mgr->frames(), mgr->marked()};
        m_parts = new routeParts_s{noteRouteParts(*r)};
    }
}

skUndoObject::~skUndoObject() {
    delete m_snapshot;
    delete m_ribbon;
    delete m_parts;
}

void skUndoObject::holdCopyOfSketch() {
    sgSketch* sketch = getSketch();
    delete m_snapshot;
    m_snapshot = sketch ? sgSketchSnapshot_c::holdingCopy(sketch) : nullptr;
}

uiUndoObject_c* skUndoObject::makeCounterpart() {
    auto* c = new skUndoObject(m_doc, getSketch(), getName(), 0, nullptr, 1);
    c->holdCopyOfSketch();
    return c;
}

sgSketch* skUndoObject::getSketch() const {
    return m_snapshot ? m_snapshot->sketch() : nullptr;
}

int skUndoObject::undo() {
    if (!m_snapshot || !m_snapshot->restore()) return 0;
    if (m_routeSketch)
        if (moFabricatedRoute_c* r = moRouteOfSketch(m_snapshot->sketch())) {
            // The route takes clones of the copies; they stay shared here.
            std::vector<moFabRouteFittingRef_c*> fittings;
            for (size_t i = 0; i < m_copy->fittings.count; ++i)
                fittings.push_back(const_cast<moFabRouteFittingRef_c*>(m_copy->fittings.at(i).get()));
            r->replaceFittings(fittings);
            if (m_parts) putRoutePartsBack(*r, m_parts->notes, m_doc ? m_doc->getModel() : nullptr);
            const sgPointHandle was(m_snapshot->sketch(), m_routingPoint);
            r->setCurrentRoutingPointEnt(m_routingPoint >= 0 ? &was : nullptr);
            if (moPropertySketchMap_c* map = m_copy->hasMap ? r->getPropertySketchMap() : nullptr) {
                map->restoreJunctions(*m_copy->junctions);
                std::map<std::pair<int, int>, moBaseRouteProperty_c> properties;
                for (size_t i = 0; i < m_copy->properties.count; ++i)
                    properties.emplace_hint(properties.end(), m_copy->properties.at(i)->first,
                                            m_copy->properties.at(i)->second);
                map->restoreProperties(properties);
            }
            if (rtmoRibbonCableMgrBase_c* mgr =
                    m_ribbon && r->getPropertySketchMap() ? r->getPropertySketchMap()->getRibbonCableMgr() : nullptr)
                mgr->replaceFrames(m_ribbon->frames, m_ribbon->marked);
        }
    return 1;
}
