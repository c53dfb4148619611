#include "editing/rtuRoutePartsOffUndoObject.h"
#include "afx/suObArray.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgLineHandle.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
template <class T> bool has(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool gone(const sgEntHandle* e) {
    return !e || !e->isValid() || e->isDeleted();
}

// The list in the order it had, those added since after them.
template <class T> std::vector<T*> inOrder(const std::vector<T*>& was, const std::vector<T*>& now) {
    std::vector<T*> out;
    for (T* item : was)
        if (has(now, static_cast<const T*>(item))) out.push_back(item);
    for (T* item : now)
        if (!has(out, static_cast<const T*>(item))) out.push_back(item);
    return out;
}
}  // namespace

struct rtuRoutePartsOffUndoObject_c::held_s {
    // A record taken off, with its component (noted by serial: a rebuild
    // may free a part put back) and whether that left its model too.
    struct part_s {
        moFabRouteCompFactory_c* record;
        bool pipe;
        moComponent_c* comp;
        std::uint64_t serial;
        moModel_c* model = nullptr;  // set while the component is out of it
    };
    std::vector<part_s> parts;
    bool out = false;
    // What held the parts, as it was before they went.
    std::vector<moFabRoutePipeRef_c*> pipes;
    std::vector<moFabRouteTubeRef_c*> tubes;
    std::vector<std::pair<moModel_c*, std::vector<moComponent_c*>>> orders;
    // A spool folder's lists of spool and adjoining components too.
    struct folder_s {
        moFtrFolder_c* folder;
        moModel_c* owner;
        std::vector<moComponent_c*> members, spool, adjoining;
    };
    std::vector<folder_s> folders;

    ~held_s() {
        if (!out) return;
        for (const part_s& p : parts) {
            if (p.pipe) delete static_cast<moFabRoutePipeRef_c*>(p.record);
            else delete static_cast<moFabRouteTubeRef_c*>(p.record);
            if (p.model) delete p.comp;
        }
    }
};

rtuRoutePartsOffUndoObject_c::rtuRoutePartsOffUndoObject_c(uiUndoObject_c* step, moFabricatedRoute_c* route,
                                                           moModel_c* top)
    : uiUndoObject_c(step ? step->getName() : CString()), m_step(step), m_route(route), m_top(top),
      m_held(std::make_shared<held_s>()) {}

rtuRoutePartsOffUndoObject_c::~rtuRoutePartsOffUndoObject_c() = default;

uiUndoObject_c* rtuRoutePartsOffUndoObject_c::takingPartsOff(uiUndoObject_c* step, moFabricatedRoute_c* route,
                                                             moModel_c* top) {
    if (!step || !route) return step;
    auto* w = new rtuRoutePartsOffUndoObject_c(step, route, top);
    if (w->takeOffPartsOfDeletedSegments()) return w;
    w->m_step.release();
    delete w;
    return step;
}

int rtuRoutePartsOffUndoObject_c::takeOffPartsOfDeletedSegments() {
    if (m_held->out || !m_held->parts.empty()) return 0;
    held_s& h = *m_held;
    auto note = [&](moFabRouteCompFactory_c* record, bool pipe) {
        moComponent_c* c = record->getComponent();
        h.parts.push_back({record, pipe, c, c ? c->getSerial() : 0});
    };
    for (moFabRoutePipeRef_c* p : m_route->getPipes())
        if (gone(p->getLineHandle())) note(p, true);
    for (moFabRouteTubeRef_c* t : m_route->getTubes())
        if (std::any_of(t->getTubeSegments().begin(), t->getTubeSegments().end(),
                        [](const sgEntHandle& e) { return gone(&e); }))
            note(t, false);
    if (h.parts.empty()) return 0;
    takeOff();
    return static_cast<int>(h.parts.size());
}

void rtuRoutePartsOffUndoObject_c::takeOff() {
    held_s& h = *m_held;
    // Only what the route still holds as it was goes again: a rebuild since
    // the undo may have made other parts in their place.
    std::erase_if(h.parts, [&](const held_s::part_s& p) {
        const bool held = p.pipe ? has(m_route->getPipes(), static_cast<const moFabRoutePipeRef_c*>(p.record))
                                 : has(m_route->getTubes(), static_cast<const moFabRouteTubeRef_c*>(p.record));
        return !held || p.record->getComponent() != p.comp || (p.comp && moComponent_c::fromSerial(p.serial) != p.comp);
    });
    h.pipes = m_route->getPipes();
    h.tubes = m_route->getTubes();
    h.orders.clear();
    h.folders.clear();
    for (held_s::part_s& p : h.parts) {
        if (p.pipe) m_route->removeSmartPipeRef(static_cast<moFabRoutePipeRef_c*>(p.record));
        else m_route->removeSmartTubeRef(static_cast<moFabRouteTubeRef_c*>(p.record));
        p.model = nullptr;
    }
    // A component another record of the route still uses (a cable part
    // several tubes share, a fitting's) stays where it is.
    auto usedByRoute = [&](const moComponent_c* c) {
        for (const moFabRoutePipeRef_c* p : m_route->getPipes())
            if (p->getComponent() == c) return true;
        for (const moFabRouteTubeRef_c* t : m_route->getTubes())
            if (t->getComponent() == c) return true;
        const suObArray& con = m_route->getSkConArray();
        for (int i = 0; i < con.GetSize(); ++i) {
            CObject* o = con.GetAt(i);
            if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c)) &&
                static_cast<moFabRouteCompFactory_c*>(o)->getComponent() == c)
                return true;
        }
        return false;
    };
    for (held_s::part_s& p : h.parts) {
        moComponent_c* c = p.comp;
        moModel_c* model = c ? c->parent() : nullptr;
        if (!model || usedByRoute(c)) continue;
        if (std::none_of(h.orders.begin(), h.orders.end(), [&](const auto& o) { return o.first == model; }))
            h.orders.emplace_back(model, model->getComponents());
        for (moModel_c* m : {model, m_top == model ? nullptr : m_top}) {
            if (!m) continue;
            for (moFtrFolder_c* f : m->getFeatureFolders()) {
                if (!has(f->getIncludedComponents(), static_cast<const moComponent_c*>(c))) continue;
                if (std::none_of(h.folders.begin(), h.folders.end(), [&](const auto& k) { return k.folder == f; })) {
                    h.folders.push_back({f, m, f->getIncludedComponents(), {}, {}});
                    if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c))) {
                        const auto* spool = static_cast<const moRoutingSpoolFolder_c*>(f);
                        h.folders.back().spool = spool->getSpoolComponents();
                        h.folders.back().adjoining = spool->getAdjoiningComponents();
                    }
                }
                f->removeComponent(c);
            }
        }
        if (model->removeComponent(c)) p.model = model;
    }
    h.out = true;
}

void rtuRoutePartsOffUndoObject_c::putBack() {
    held_s& h = *m_held;
    h.out = false;
    for (const held_s::part_s& p : h.parts)
        if (p.model) p.model->addComponent(p.comp);
    for (const auto& [model, order] : h.orders) model->setFeatureOrder(order);
    auto ours = [&](const moComponent_c* c) {
        return std::any_of(h.parts.begin(), h.parts.end(), [&](const auto& p) { return p.model && p.comp == c; });
    };
    // A list as it was noted: those of its members still in it or put back
    // here, in their old order, then those it took in since.
    auto asNoted = [&](std::vector<moComponent_c*> noted, const std::vector<moComponent_c*>& now) {
        std::erase_if(noted,
                      [&](moComponent_c* c) { return !ours(c) && !has(now, static_cast<const moComponent_c*>(c)); });
        for (moComponent_c* c : now)
            if (!has(noted, static_cast<const moComponent_c*>(c))) noted.push_back(c);
        return noted;
    };
    // A folder its model still holds lists its members as it did.
    for (const held_s::folder_s& k : h.folders) {
        moFtrFolder_c* f = k.folder;
        if (!has(k.owner->getFeatureFolders(), static_cast<const moFtrFolder_c*>(f))) continue;
        auto* spool =
            f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) ? static_cast<moRoutingSpoolFolder_c*>(f) : nullptr;
        std::vector<moComponent_c*> spoolComps, adjoining;
        if (spool) {
            spoolComps = asNoted(k.spool, spool->getSpoolComponents());
            adjoining = asNoted(k.adjoining, spool->getAdjoiningComponents());
        }
        const std::vector<moComponent_c*> order = asNoted(k.members, f->getIncludedComponents());
        if (order != f->getIncludedComponents()) {
            for (moComponent_c* c : std::vector<moComponent_c*>(f->getIncludedComponents())) f->removeComponent(c);
            for (moComponent_c* c : order) f->moveToEndTag(c);
        }
        if (spool) {
            spool->setSpoolComponents(spoolComps);
            spool->setAdjoiningComponents(adjoining);
        }
    }
    for (held_s::part_s& p : h.parts) {
        if (p.pipe) m_route->addPipe(static_cast<moFabRoutePipeRef_c*>(p.record));
        else m_route->addTube(static_cast<moFabRouteTubeRef_c*>(p.record));
        p.model = nullptr;
    }
    if (const auto pipes = inOrder(h.pipes, m_route->getPipes()); pipes != m_route->getPipes()) {
        for (moFabRoutePipeRef_c* p : pipes) m_route->removeSmartPipeRef(p);
        for (moFabRoutePipeRef_c* p : pipes) m_route->addPipe(p);
    }
    if (const auto tubes = inOrder(h.tubes, m_route->getTubes()); tubes != m_route->getTubes()) {
        for (moFabRouteTubeRef_c* t : tubes) m_route->removeSmartTubeRef(t);
        for (moFabRouteTubeRef_c* t : tubes) m_route->addTube(t);
    }
}

// The undo puts the sketch back first, so that the parts come back onto
// their lines; the redo takes the parts off first, so that the wrapped
// step's own keeping of route parts finds the route as the deletion left it.
int rtuRoutePartsOffUndoObject_c::undo() {
    if (!m_step) return 0;
    if (!m_held->out) {
        takeOff();
        if (m_step->undo()) return 1;
        // The wrapped step failed and stays: the parts stay with its state.
        putBack();
        return 0;
    }
    if (!m_step->undo()) return 0;
    putBack();
    return 1;
}

int rtuRoutePartsOffUndoObject_c::isRedoSupported() const {
    return m_step ? m_step->isRedoSupported() : 0;
}

uiUndoObject_c* rtuRoutePartsOffUndoObject_c::makeCounterpart() {
    uiUndoObject_c* step = m_step ? m_step->makeCounterpart() : nullptr;
    if (!step) return nullptr;
    auto* c = new rtuRoutePartsOffUndoObject_c(step, m_route, m_top);
    c->setName(getName());
    c->m_held = m_held;
    return c;
}
