#include "ui/skUndoObject.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertyMapSerial.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteOfSketch.h"
#include "routing/moRoutePartsUndo.h"
#include "routing/rtFixedLengthData.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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
// a step whose change left a run's items alone keeps the earlier run
// itself, so what a step adds is its changed items and one pointer per
// run. `Same` tells items that are the same.
template <class Item, class Same = std::equal_to<Item>> struct sharedRuns_s {
    static constexpr size_t kRun = 32;
    using item_t = Item;
    std::vector<std::shared_ptr<const std::vector<Item>>> runs;
    size_t count = 0;

    const Item& at(size_t i) const { return (*runs[i / kRun])[i % kRun]; }
    std::vector<Item> all() const {
        std::vector<Item> out;
        out.reserve(count);
        for (const auto& run : runs) out.insert(out.end(), run->begin(), run->end());
        return out;
    }
    // The items in runs, each run the earlier copy's where it holds the
    // same items.
    static sharedRuns_s of(const std::vector<Item>& items, const sharedRuns_s* earlier) {
        sharedRuns_s out;
        out.count = items.size();
        for (size_t first = 0; first < items.size(); first += kRun) {
            const size_t n = std::min(kRun, items.size() - first), r = first / kRun;
            if (earlier && r < earlier->runs.size() && earlier->runs[r]->size() == n &&
                std::equal(items.begin() + first, items.begin() + first + n, earlier->runs[r]->begin(), Same())) {
                out.runs.push_back(earlier->runs[r]);
                continue;
            }
            out.runs.push_back(
                std::make_shared<const std::vector<Item>>(items.begin() + first, items.begin() + first + n));
        }
        return out;
    }
};

using fittingCopies_t = sharedRuns_s<std::shared_ptr<const moFabRouteFittingRef_c>>;
struct sameNote_s {
    bool operator()(const routePartNote_s& a, const routePartNote_s& b) const {
        return a.key == b.key && a.serial == b.serial;
    }
};
using partNotes_t = sharedRuns_s<routePartNote_s, sameNote_s>;
// The junctions by point index.
using junctionCopies_t = sharedRuns_s<std::pair<int, std::shared_ptr<const moJunction_c>>>;

using propertyKey_t = std::pair<int, int>;
using propertyItem_t = std::shared_ptr<const moBaseRouteProperty_c>;

// The entities' properties as a step keeps them, by entity kind and index:
// for each kind a tree of nodes of 16 over the bits of the index, whose
// leaves hold the copies. A step's copy is the copy of the step before with
// the paths to the entities whose property changed made anew and every
// other node shared, so a step costs and keeps what it changed, not the
// size of the route.
class propertyCopies_c {
public:
    using change_t = std::pair<propertyKey_t, propertyItem_t>;  // null: none

    // The copy of the entity's property, or null.
    propertyItem_t find(const propertyKey_t& key) const {
        if (key.second < 0) {
            if (!m_odd) return nullptr;
            auto it = m_odd->find(key);
            return it != m_odd->end() ? it->second : nullptr;
        }
        auto kind = m_kinds.find(key.first);
        if (kind == m_kinds.end() || !kind->second.reaches(key.second)) return nullptr;
        const node_s* n = kind->second.root.get();
        for (int h = kind->second.height; n; --h) {
            const std::shared_ptr<const void>& next = n->slots[slotOf(key.second, h)];
            if (h == 0) return std::static_pointer_cast<const moBaseRouteProperty_c>(next);
            n = static_cast<const node_s*>(next.get());
        }
        return nullptr;
    }
    // These copies with the changes made (in key order, each key once).
    propertyCopies_c with(const std::vector<change_t>& changes) const {
        propertyCopies_c out = *this;
        std::map<propertyKey_t, propertyItem_t> odd;
        bool oddChanged = false;
        for (auto from = changes.begin(); from != changes.end();) {
            const int type = from->first.first;
            auto to = from;
            while (to != changes.end() && to->first.first == type) ++to;
            // Negative indices (no sketch entity has one) are kept aside.
            auto at = from;
            for (; at != to && at->first.second < 0; ++at) {
                if (!oddChanged && m_odd) odd = *m_odd;
                oddChanged = true;
                if (at->second) odd[at->first] = at->second;
                else odd.erase(at->first);
            }
            if (at != to) {
                tree_s& tree = out.m_kinds[type];
                while (!tree.reaches((to - 1)->first.second)) {
                    if (tree.root) {
                        auto up = std::make_shared<node_s>();
                        up->slots[0] = tree.root;
                        tree.root = std::move(up);
                    }
                    ++tree.height;
                }
                tree.root = apply(tree.root, tree.height, &*at, &*at + (to - at));
                if (!tree.root) out.m_kinds.erase(type);
            }
            from = to;
        }
        if (oddChanged)
            out.m_odd = odd.empty() ? nullptr : std::make_shared<const std::map<propertyKey_t, propertyItem_t>>(odd);
        return out;
    }
    // Every copy in key order: f(key, property).
    template <class F> void forEach(F f) const {
        using odd_t = std::map<propertyKey_t, propertyItem_t>;
        odd_t::const_iterator odd, oddEnd;
        if (m_odd) odd = m_odd->begin(), oddEnd = m_odd->end();
        auto kind = m_kinds.begin();
        // Kinds in order, a kind's negative indices before its tree.
        while (kind != m_kinds.end() || odd != oddEnd) {
            if (odd != oddEnd && (kind == m_kinds.end() || odd->first.first <= kind->first)) {
                f(odd->first, *odd->second);
                ++odd;
                continue;
            }
            visit(kind->second.root.get(), kind->second.height, 0, kind->first, f);
            ++kind;
        }
    }

private:
    static constexpr int kBits = 4, kFan = 1 << kBits;
    struct node_s {
        // An inner node's slots hold nodes, a leaf's the copies.
        std::array<std::shared_ptr<const void>, kFan> slots;
    };
    struct tree_s {
        std::shared_ptr<const node_s> root;
        int height = 0;  // levels below the root
        bool reaches(int index) const { return kBits * (height + 1) >= 31 || (index >> (kBits * (height + 1))) == 0; }
    };
    static int slotOf(int index, int height) { return (index >> (kBits * height)) & (kFan - 1); }

    // The node `was` with the changes under it (in index order) made; null
    // when nothing is left under it.
    static std::shared_ptr<const node_s> apply(const std::shared_ptr<const node_s>& was, int height,
                                               const change_t* from, const change_t* to) {
        auto n = was ? std::make_shared<node_s>(*was) : std::make_shared<node_s>();
        while (from != to) {
            const int slot = slotOf(from->first.second, height);
            const change_t* end = from;
            while (end != to && slotOf(end->first.second, height) == slot) ++end;
            if (height == 0) n->slots[slot] = (end - 1)->second;
            else n->slots[slot] = apply(std::static_pointer_cast<const node_s>(n->slots[slot]), height - 1, from, end);
            from = end;
        }
        for (const auto& slot : n->slots)
            if (slot) return n;
        return nullptr;
    }
    template <class F> static void visit(const node_s* n, int height, int base, int type, F& f) {
        if (!n) return;
        for (int i = 0; i < kFan; ++i) {
            const void* slot = n->slots[i].get();
            if (!slot) continue;
            const int index = base | (i << (kBits * height));
            if (height == 0) f(propertyKey_t(type, index), *static_cast<const moBaseRouteProperty_c*>(slot));
            else visit(static_cast<const node_s*>(slot), height - 1, index, type, f);
        }
    }

    std::map<int, tree_s> m_kinds;
    std::shared_ptr<const std::map<propertyKey_t, propertyItem_t>> m_odd;
};
}  // namespace

struct skUndoObject::routeCopy_s {
    fittingCopies_t fittings;
    bool hasMap = false;
    junctionCopies_t junctions;
    propertyCopies_c properties;
    // The route's pipe and tube parts as they were: a rebuild since may
    // have made parts for lines the undo takes away.
    partNotes_t parts;
    // The route's fixed-length records as they were: a step that splits a
    // held segment may take its record away.
    std::shared_ptr<const std::vector<rtFixedLengthData_c>> fixedLengths;

    // The copy of the route now, sharing the records `earlier` holds that
    // have not changed since. `changes`: the map's record of the entities
    // whose property changed since `earlier` was made (null when unknown:
    // every property is looked at).
    static std::shared_ptr<const routeCopy_s> of(moFabricatedRoute_c* route, const routeCopy_s* earlier,
                                                 const moPropertySketchMap_c::propertyChanges_s* changes);
    // The last copy made of each route, with the map and the take of the
    // map's record of changes it stands for: the next step's copy shares
    // with it, and copies again what the record says changed. A copy lives
    // as long as a step holds it; records are only ever shared where their
    // values are the same, so a route at the address of one gone shares
    // nothing it should not. Never destroyed: steps may outlive the statics.
    struct last_s {
        std::weak_ptr<const routeCopy_s> copy;
        std::uint64_t map = 0, mark = 0;
    };
    static std::map<const moFabricatedRoute_c*, last_s>& last() {
        static auto* copies = new std::map<const moFabricatedRoute_c*, last_s>;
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
fittingKey_s keyOf(const moFabRouteFittingRef_c& f) {
    const sgEntHandle* h = f.getHandle();
    return {f.getComponent(), h ? h->getType() : -1, h ? h->getIndex() : -1};
}

// The route's records are those kept: putting them back would only make
// new records of the same (and callouts hold the ones there are).
bool sameFixedLengths(const moFabricatedRoute_c& route, const std::vector<rtFixedLengthData_c>& kept) {
    const std::vector<rtFixedLengthData_c*>& now = route.getFixedLengthData();
    if (now.size() != kept.size()) return false;
    for (size_t i = 0; i < kept.size(); ++i)
        if (now[i]->getId() != kept[i].getId() || now[i]->getLength() != kept[i].getLength() ||
            now[i]->getKind() != kept[i].getKind() || now[i]->getSegmentIds() != kept[i].getSegmentIds())
            return false;
    return true;
}
}  // namespace

std::shared_ptr<const skUndoObject::routeCopy_s> skUndoObject::routeCopy_s::of(
    moFabricatedRoute_c* route, const routeCopy_s* earlier, const moPropertySketchMap_c::propertyChanges_s* changes) {
    auto copy = std::make_shared<routeCopy_s>();
    // Fittings: the earlier copy at the same place, else the earlier copy of
    // the same component at the same entity, when it is what a clone would
    // be now.
    std::vector<fittingCopies_t::item_t> fittings;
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
        fittingCopies_t::item_t kept;
        if (earlier && at < earlier->fittings.count && f->isCloneNow(*earlier->fittings.at(at)))
            kept = earlier->fittings.at(at);
        else if (earlier) {
            if (!indexed)
                for (size_t k = 0; k < earlier->fittings.count; ++k)
                    earlierAt.emplace(keyOf(*earlier->fittings.at(k)), k);
            indexed = true;
            auto [from, to] = earlierAt.equal_range(keyOf(*f));
            for (; from != to && !kept; ++from)
                if (f->isCloneNow(*earlier->fittings.at(from->second))) kept = earlier->fittings.at(from->second);
        }
        fittings.push_back(kept ? kept : fittingCopies_t::item_t(f->clone()));
    }
    copy->fittings = fittingCopies_t::of(fittings, earlier ? &earlier->fittings : nullptr);

    if (const moPropertySketchMap_c* map = route->getPropertySketchMap()) {
        copy->hasMap = true;
        // Junctions: the earlier copy of the junction at the same point when
        // it is what a copy would be now.
        std::vector<junctionCopies_t::item_t> junctions;
        std::unordered_map<int, size_t> earlierJunctionAt;
        for (const auto& [point, j] : map->junctionsByPoint()) {
            if (!j) continue;
            std::shared_ptr<const moJunction_c> kept;
            const size_t at = junctions.size();
            if (earlier && at < earlier->junctions.count && earlier->junctions.at(at).first == point &&
                j->isCopyNow(*earlier->junctions.at(at).second))
                kept = earlier->junctions.at(at).second;
            else if (earlier) {
                if (earlierJunctionAt.empty())
                    for (size_t k = 0; k < earlier->junctions.count; ++k)
                        earlierJunctionAt.emplace(earlier->junctions.at(k).first, k);
                auto it = earlierJunctionAt.find(point);
                if (it != earlierJunctionAt.end() && j->isCopyNow(*earlier->junctions.at(it->second).second))
                    kept = earlier->junctions.at(it->second).second;
            }
            junctions.emplace_back(point, kept ? kept : std::make_shared<const moJunction_c>(*j));
        }
        copy->junctions = junctionCopies_t::of(junctions, earlier ? &earlier->junctions : nullptr);
        // Properties: those the record names when the earlier copy is what
        // the record counts from, else every one; a copy equal to the
        // earlier one is the earlier one.
        const auto& live = map->propertiesByEntity();
        std::vector<propertyCopies_c::change_t> changed;
        auto look = [&](const propertyKey_t& key, const moBaseRouteProperty_c* p) {
            propertyItem_t was = earlier ? earlier->properties.find(key) : nullptr;
            if (p && was && *was == *p) {
                if (!changes) changed.emplace_back(key, std::move(was));
            } else if (p || was) {
                changed.emplace_back(key, p ? std::make_shared<const moBaseRouteProperty_c>(*p) : nullptr);
            }
        };
        if (earlier && changes) {
            for (const propertyKey_t& key : changes->keys) {
                auto it = live.find(key);
                look(key, it == live.end() ? nullptr : it->second);
            }
            copy->properties = changed.empty() ? earlier->properties : earlier->properties.with(changed);
        } else {
            for (const auto& [key, p] : live)
                if (p) look(key, p);
            copy->properties = propertyCopies_c().with(changed);
        }
    }
    // Parts and fixed lengths change at a rebuild or a split, not at most
    // steps: the earlier copies where they are the same.
    copy->parts = partNotes_t::of(noteRouteParts(*route), earlier ? &earlier->parts : nullptr);
    if (earlier && earlier->fixedLengths && sameFixedLengths(*route, *earlier->fixedLengths))
        copy->fixedLengths = earlier->fixedLengths;
    else copy->fixedLengths = std::make_shared<const std::vector<rtFixedLengthData_c>>(route->copyFixedLengthData());
    return copy;
}

skUndoObject::skUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int, void*, int)
    : uiUndoObject_c(name), m_doc(doc), m_snapshot(sketch ? sketch->takeSnapshot() : nullptr) {
    if (moFabricatedRoute_c* r = moRouteOfSketch(sketch)) {
        m_routeSketch = true;
        routeCopy_s::last_s& last = routeCopy_s::last()[r];
        const std::shared_ptr<const routeCopy_s> earlier = last.copy.lock();
        moPropertySketchMap_c* map = r->getPropertySketchMap();
        // The record of changed properties counts from the last copy when
        // that copy was made of this map at the take before.
        moPropertySketchMap_c::propertyChanges_s changes;
        if (map) changes = map->takePropertyChanges();
        const std::uint64_t serial = map ? moPropertyMapSerial(map) : 0;
        const bool counted = map && earlier && !changes.whole && last.map == serial && last.mark == changes.since;
        m_copy = routeCopy_s::of(r, earlier.get(), counted ? &changes : nullptr);
        last = {m_copy, serial, changes.mark};
        if (const sgPointHandle* cur = r->getCurrentRoutingPoint(); cur && cur->getSketch() == sketch)
            m_routingPoint = cur->getIndex();
        if (rtmoRibbonCableMgrBase_c* mgr =
                r->getPropertySketchMap() ? r->getPropertySketchMap()->getRibbonCableMgr() : nullptr)
            m_ribbon = new ribbonCopy_s{mgr->frames(), mgr->marked()};
    }
}

skUndoObject::~skUndoObject() {
    delete m_snapshot;
    delete m_ribbon;
}

void skUndoObject::holdCopyOfSketch() {
    sgSketch* sketch = getSketch();
    delete m_snapshot;
    m_snapshot = sketch ? sgSketchSnapshot_c::holdingCopy(sketch) : nullptr;
}

uiUndoObject_c* skUndoObject::makeCounterpart() {
    auto* c = new skUndoObject(m_doc, getSketch(), getName(), 0, nullptr, 1);
    c->holdCopyOfSketch();
    c->m_putBackBy = m_copy;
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
            putRoutePartsBack(*r, m_copy->parts.all(), m_doc ? m_doc->getModel() : nullptr);
            if (!sameFixedLengths(*r, *m_copy->fixedLengths)) r->restoreFixedLengthData(*m_copy->fixedLengths);
            const sgPointHandle was(m_snapshot->sketch(), m_routingPoint);
            r->setCurrentRoutingPointEnt(m_routingPoint >= 0 ? &was : nullptr);
            if (moPropertySketchMap_c* map = m_copy->hasMap ? r->getPropertySketchMap() : nullptr) {
                std::map<int, moJunction_c> junctions;
                for (size_t i = 0; i < m_copy->junctions.count; ++i) {
                    const auto& [point, j] = m_copy->junctions.at(i);
                    junctions.emplace_hint(junctions.end(), point, *j);
                }
                map->restoreJunctions(junctions);
                std::map<propertyKey_t, moBaseRouteProperty_c> properties;
                m_copy->properties.forEach([&](const propertyKey_t& key, const moBaseRouteProperty_c& p) {
                    properties.emplace_hint(properties.end(), key, p);
                });
                map->restoreProperties(properties);
            }
            if (rtmoRibbonCableMgrBase_c* mgr =
                    m_ribbon && r->getPropertySketchMap() ? r->getPropertySketchMap()->getRibbonCableMgr() : nullptr)
                mgr->replaceFrames(m_ribbon->frames, m_ribbon->marked);
            // The map's properties are the copy's again: the next step
            // counts its changes from it.
            if (moPropertySketchMap_c* map = m_copy->hasMap ? r->getPropertySketchMap() : nullptr)
                routeCopy_s::last()[r] = {m_copy, moPropertyMapSerial(map), map->takePropertyChanges().mark};
        }
    return 1;
}
