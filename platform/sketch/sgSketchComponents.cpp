// External entities found by the component they were brought in through.
#include "sketch/sgSketchImpl.h"

#include <cstddef>

using impl = sgSketch::impl_s;

// Keeps a map from component pointer to the (type, index) pairs of the entities brought in through
// it, so look-ups by component need not scan the sketch. Adding appends one pair under each
// distinct non-null component, and removing erases one matching pair. Dropping a component reads
// its entities from the map, then writes each record back with the matching wrapper pointers set
// to null.
void impl::indexWrappers(int type, int index, const wrappers_t& wrappers, bool add) {
    for (size_t w = 0; w < wrappers.size(); ++w) {
        const CObject* comp = wrappers[w].component;
        if (!comp) continue;
        // An entity brought in twice through one component is listed once.
        bool earlier = false;
        // Wrappers A, B, A touch A's list once and B's once, on adding and on removing alike, so
        // the two balance.
        for (size_t v = 0; v < w && !earlier; ++v) earlier = wrappers[v].component == comp;
        if (earlier) continue;
        const std::pair<int, int> key(type, index);
        if (add) {
            byComponent[comp].push_back(key);
            continue;
        }
        auto it = byComponent.find(comp);
        if (it == byComponent.end()) continue;
        std::vector<std::pair<int, int>>& list = it->second;
        // Usually the newest: the search runs from the back.
        for (size_t i = list.size(); i-- > 0;)
            if (list[i] == key) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        // An emptied list takes its key along, so the map keeps no pointer to a component without
        // entities.
        if (list.empty()) byComponent.erase(it);
    }
}

int sgSketch::getEntitiesOfComponent(const CObject* component, std::vector<sgEntHandle>* out) const {
    if (!component) return 0;
    auto it = m->byComponent.find(component);
    if (it == m->byComponent.end()) return 0;
    if (out)
        for (const auto& [type, index] : it->second) out->emplace_back(this, index, type);
    return static_cast<int>(it->second.size());
}

int sgSketch::dropComponentReferences(const CObject* component) {
    std::vector<sgEntHandle> ents;
    getEntitiesOfComponent(component, &ents);
    // The loop walks its own list of handles, not the map's, so rewriting records cannot disturb
    // it.
    for (const sgEntHandle& h : ents) {
        auto forget = [component](impl::wrappers_t* wrappers) {
            for (sgRefWrapper_s& w : *wrappers)
                if (w.component == component) w.component = nullptr;
        };
        if (h.getType() == sgEntHandle::typePoint) {
            impl::pointRec_s r = m->points[h.getIndex()];
            forget(&r.wrappers);
            m->setPoint(h.getIndex(), r);
        } else {
            impl::entRec_s r = m->ents[h.getType()][h.getIndex()];
            forget(&r.wrappers);
            m->setEnt(h.getType(), h.getIndex(), r);
        }
    }
    return static_cast<int>(ents.size());
}
