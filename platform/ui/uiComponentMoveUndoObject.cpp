/*
 * Notes the state of a set of models before a component move and puts it back on undo. The
 * constructor records placements, contents and route streams, and the sketch through its own undo
 * object; undo restores sketch, contents, streams and then placements. Between startKeepingDeleted
 * and stopKeepingDeleted, components deleted from these models can be handed to a store of
 * taken-out objects, and removed pipe records get look-alikes there. makeCounterpart notes the
 * present state for the opposite step and shares that store, so objects taken out by one can be
 * brought back by the other.
 */
#include "ui/uiComponentMoveUndoObject.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/routeStorageNodes.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(uiComponentMoveUndoObject_c, uiUndoObject_c)

uiComponentMoveUndoObject_c::uiComponentMoveUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch,
                                                         const std::vector<moModel_c*>& models)
    : uiUndoObject_c(L"Move Component"), m_doc(doc), m_models(models) {
    if (sketch) {
        // m_sketch brings the sketch back; m_watch only counts its changes, for changedAnything.
        m_sketch = new skUndoObject(doc, sketch, L"Move Component", 0, nullptr, 1);
        m_watch = new sgSketchSnapshot_c(sketch);
    }
    for (moModel_c* m : models) {
        for (moComponent_c* c : m->getComponents())
            m_placements.push_back(
                {c, c->getSerial(), c->getTransform(), c->getComponentReference(), c->canEditReferenceName()});
        m_contents.push_back(contentsOf(m));
    }
    noteStreams();
}

void uiComponentMoveUndoObject_c::noteStreams() {
    moModel_c* top = m_doc ? m_doc->getModel() : nullptr;
    if (!top) return;
    for (moModel_c* m : m_models)
        if (moFabricatedRoute_c* route = routeOfModel(m)) {
            // A route assembly open on its own keeps its route's streams at
            // the document's own level.
            const bool own = routeOfModel(top) == route;
            const std::wstring node = own ? std::wstring() : routeNodeIn(top, route);
            if (own || !node.empty()) m_streams[node] = routeStreamsOfNode(m_doc->storages(), node);
        }
}

void uiComponentMoveUndoObject_c::putBackStreams() {
    if (!m_doc) return;
    for (const auto& [node, own] : m_streams) setRouteStreamsOfNode(&m_doc->storages(), node, own);
}

void uiComponentMoveUndoObject_c::forgetUnchangedStreams() {
    if (!m_doc) return;
    // What is left is what changed since it was noted, so a later undo writes back only those
    // nodes and leaves the rest alone.
    std::erase_if(m_streams, [this](const auto& noted) {
        return routeStreamsOfNode(m_doc->storages(), noted.first) == noted.second;
    });
}

uiComponentMoveUndoObject_c::contents_s uiComponentMoveUndoObject_c::contentsOf(moModel_c* m) {
    // Filled by position, in the order of the struct's fields; the empty braces are the lists
    // filled below, some of them only for a model that has a route.
    contents_s c{m, m->getComponents(), {}, m->customProperties(), m->customPropertyNames(), {}, {}, {}, {}};
    for (moComponent_c* comp : c.components) c.serials.push_back(comp->getSerial());
    for (moFtrFolder_c* f : m->getFeatureFolders()) c.folders.emplace_back(f, f->getIncludedComponents());
    if (moFabricatedRoute_c* route = routeOfModel(m)) {
        c.pipes = route->getPipes();
        c.tubes = route->getTubes();
        for (moComponent_c* comp : c.components)
            if (moModel_c* part = comp->getModel(0); part && part->kind() == moModel_c::kindPart) {
                c.parts.push_back({comp,
                                   comp->getSerial(),
                                   part->customProperties(),
                                   part->customPropertyNames(),
                                   {},
                                   part->getCentreLine()});
                if (const moConfigurationMgr_c* mgr = part->configurationMgr())
                    for (int i = 0; i < mgr->count(); ++i) {
                        const moConfigurationMgr_c::configuration_s* k = mgr->getConfiguration(i);
                        std::map<std::wstring, std::wstring> named;
                        // Values are noted under the property's name, since putBackContents writes
                        // them back by name; a key without a name serves as its own.
                        for (const auto& [key, value] : k->properties) {
                            auto n = k->propertyNames.find(key);
                            named[n != k->propertyNames.end() ? n->second : key] = value;
                        }
                        c.parts.back().configurations.emplace_back(k->name, std::move(named));
                    }
            }
    }
    return c;
}

// Frees what is still out when the store goes. putBackList drops an item from these lists as it
// returns to its owner, so an object belongs to one of the two at a time.
uiComponentMoveUndoObject_c::takenOut_s::~takenOut_s() {
    for (moFabRoutePipeRef_c* p : pipes) delete p;
    for (moFabRouteTubeRef_c* t : tubes) delete t;
    for (moFtrFolder_c* f : folders) delete f;
    for (moComponent_c* c : components) delete c;
}

namespace {
template <class T> bool has(const std::vector<T>& list, T item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The noted component is still the object it was (not freed, its address
// not taken by a new one).
bool sameComponent(moComponent_c* c, std::uint64_t serial) {
    return moComponent_c::fromSerial(serial) == c;
}

// Puts a list held by an owner back to what it was: items added since are
// taken out into `out`, items taken out before come back from it, in the
// old order. remove takes an item out of the owner, add appends it.
template <class T, class Remove, class Add>
void putBackList(const std::vector<T*>& was, std::vector<T*> now, std::vector<T*>& out, Remove remove, Add add) {
    // For example, with was A, B, C, now A, C, D and out holding B, order becomes A, B, C; D moves
    // to out, B leaves it, and the owner is filled again as A, B, C. An item found in neither list
    // is passed over by its address alone, without being read.
    std::vector<T*> order;
    for (T* item : was)
        if (has(now, item) || has(out, item)) order.push_back(item);
    if (order == now) return;
    // All are removed, those that stay too, because add can only append. now is a copy, so the
    // owner's list may change during the walk.
    for (T* item : now) remove(item);
    for (T* item : now)
        if (!has(order, item)) out.push_back(item);
    for (T* item : order) {
        out.erase(std::remove(out.begin(), out.end(), item), out.end());
        add(item);
    }
}

// The model's custom properties as they were: those added since go.
void putBackProperties(moModel_c* m, const std::map<std::wstring, std::wstring>& values,
                       const std::map<std::wstring, std::wstring>& names) {
    if (m->customProperties() == values && m->customPropertyNames() == names) return;
    // The names are collected first, because removing while walking the model's own map could
    // break the loop.
    std::vector<std::wstring> gone;
    for (const auto& [key, value] : m->customPropertyNames())
        if (!names.count(key)) gone.push_back(value);
    for (const std::wstring& name : gone) m->removeCustomProperty(CString(name));
    for (const auto& [key, value] : values) {
        auto name = names.find(key);
        m->setCustomProperty(CString(name != names.end() ? name->second : key), CString(value));
    }
}
}  // namespace

void uiComponentMoveUndoObject_c::putBackContents() {
    takenOut_s& out = *m_takenOut;
    for (const contents_s& was : m_contents) {
        moModel_c* m = was.model;
        std::vector<moComponent_c*> noted;
        for (size_t i = 0; i < was.components.size(); ++i)
            if (sameComponent(was.components[i], was.serials[i])) noted.push_back(was.components[i]);
        // A component leaving takes the streams of the routes below it
        // along, and brings them back with it: none is left under its name
        // for another of that name to take over.
        moModel_c* top = m_doc ? m_doc->getModel() : nullptr;
        putBackList(
            noted, m->getComponents(), out.components,
            [&](moComponent_c* c) {
                // Also runs for a component that stays; its streams wait in out.streams until the
                // add puts them back. Streams leave before the component and return after it, so
                // it is in the model whenever they are moved.
                if (top) takeNodeStreamsOf(top, c, &m_doc->storages(), &out.streams[c]);
                m->removeComponent(c);
            },
            [&](moComponent_c* c) {
                m->addComponent(c);
                auto it = out.streams.find(c);
                if (it == out.streams.end()) return;
                if (top) putNodeStreamsOf(top, c, &m_doc->storages(), it->second);
                out.streams.erase(it);
            });
        // Folders come after components, because their members are checked against the model's
        // restored component list.
        std::vector<moFtrFolder_c*> folders;
        for (const auto& [f, members] : was.folders) folders.push_back(f);
        putBackList(
            folders, m->getFeatureFolders(), out.folders, [m](moFtrFolder_c* f) { m->takeFeatureFolder(f); },
            [m](moFtrFolder_c* f) { m->addFeatureFolder(f); });
        // A folder keeps those of its members that are components of the
        // model again.
        for (const auto& [f, members] : was.folders) {
            if (!has(m->getFeatureFolders(), f)) continue;
            std::vector<moComponent_c*> alive;
            for (moComponent_c* c : members)
                if (has(noted, c) && has(m->getComponents(), c)) alive.push_back(c);
            if (alive == f->getIncludedComponents()) continue;
            // Walks a copy, since removeComponent changes the folder's list. The whole membership
            // is then made again in the noted order.
            for (moComponent_c* c : std::vector<moComponent_c*>(f->getIncludedComponents())) f->removeComponent(c);
            for (moComponent_c* c : alive) f->moveToEndTag(c);
        }
        if (moFabricatedRoute_c* route = routeOfModel(m)) {
            // A record freed during the step comes back as the one made like
            // it (its address may be a new record's by now).
            std::vector<moFabRoutePipeRef_c*> pipes = was.pipes;
            // The old address serves only as a lookup key here; nothing is read through it.
            for (moFabRoutePipeRef_c*& p : pipes)
                if (auto it = m_pipeStandIns.find(p); it != m_pipeStandIns.end()) p = it->second;
            putBackList(
                pipes, route->getPipes(), out.pipes, [route](moFabRoutePipeRef_c* p) { route->removeSmartPipeRef(p); },
                [route](moFabRoutePipeRef_c* p) { route->addPipe(p); });
            putBackList(
                was.tubes, route->getTubes(), out.tubes,
                [route](moFabRouteTubeRef_c* t) { route->removeSmartTubeRef(t); },
                [route](moFabRouteTubeRef_c* t) { route->addTube(t); });
        }
        putBackProperties(m, was.values, was.names);
        // The parts of the components still in the route.
        for (const contents_s::partValues_s& p : was.parts)
            if (sameComponent(p.comp, p.serial) && has(m->getComponents(), p.comp))
                if (moModel_c* part = p.comp->getModel(0)) {
                    putBackProperties(part, p.values, p.names);
                    if (part->getCentreLine() != p.centreLine) part->setCentreLine(p.centreLine);
                    if (moConfigurationMgr_c* mgr = part->configurationMgr())
                        for (const auto& [config, values] : p.configurations)
                            for (const auto& [name, value] : values)
                                mgr->setConfigProperty(config, CString(name), CString(value));
                }
    }
}

namespace {
// The undo object now collecting deletions, or null. Nested ones form a chain through
// m_outerKeeper, and only the innermost is asked.
uiComponentMoveUndoObject_c* s_keeper = nullptr;
}  // namespace

void uiComponentMoveUndoObject_c::startKeepingDeleted() {
    // A second start could make the object its own outer keeper, so it is ignored.
    if (m_keeping) return;
    m_outerKeeper = s_keeper;
    s_keeper = this;
    m_keeping = true;
}

void uiComponentMoveUndoObject_c::stopKeepingDeleted() {
    if (!m_keeping) return;
    if (s_keeper == this) s_keeper = m_outerKeeper;
    m_keeping = false;
}

// True hands the component to the store, which then owns it, so the caller must not free it; false
// leaves it with the caller. Only an owner among the keeper's models counts, and a component kept
// makes changedAnything answer 1.
bool uiComponentMoveUndoObject_c::keepDeleted(moComponent_c* comp, moModel_c* owner) {
    uiComponentMoveUndoObject_c* k = s_keeper;
    if (!k || !comp || !has(k->m_models, owner)) return false;
    k->m_takenOut->components.push_back(comp);
    k->m_keptAny = true;
    return true;
}

// Makes a look-alike of a pipe record that is being removed, so the record must still be readable
// here. The first one noted at an address wins: a later one there was made during the step, so the
// noted lists cannot mean it.
void uiComponentMoveUndoObject_c::notePipeRemoved(const moFabricatedRoute_c* route, const moFabRoutePipeRef_c* pipe) {
    uiComponentMoveUndoObject_c* k = s_keeper;
    if (!k || !pipe || k->m_pipeStandIns.count(pipe)) return;
    bool ours = false;
    for (moModel_c* m : k->m_models) ours = ours || routeOfModel(m) == route;
    if (!ours) return;
    auto* like =
        new moFabRoutePipeRef_c(const_cast<moFabricatedRoute_c*>(route), pipe->getComponent(), pipe->getLineHandle());
    like->setPartData(pipe->getLibraryFileName(), pipe->getPipeIdentifier(), pipe->getPathName());
    like->setRecordedLength(pipe->getLength());
    like->setCut(pipe->getCutFrom(), pipe->getCutTo());
    k->m_takenOut->pipes.push_back(like);
    k->m_pipeStandIns[pipe] = like;
}

uiComponentMoveUndoObject_c::~uiComponentMoveUndoObject_c() {
    // An object freed while still collecting must not stay behind in s_keeper.
    stopKeepingDeleted();
    delete m_watch;
    delete m_sketch;
}

// Calls f for the components that are in the models now and were there when noted; those added or
// taken out since are passed over. f answers true to stop the walk, and that becomes the result.
template <class F> bool uiComponentMoveUndoObject_c::forEachPlaced(F f) const {
    for (moModel_c* m : m_models)
        for (moComponent_c* c : m->getComponents())
            for (const placement_s& p : m_placements)
                if (p.comp == c && sameComponent(c, p.serial) && f(c, p)) return true;
    return false;
}

int uiComponentMoveUndoObject_c::changedAnything() const {
    if (m_watch && m_watch->changesSince() > 0) return 1;
    if (m_keptAny) return 1;
    return forEachPlaced([](moComponent_c* c, const placement_s& p) { return !c->getTransform().equals(p.at, -1.0); })
               ? 1
               : 0;
}

void uiComponentMoveUndoObject_c::putBackPlacements() {
    forEachPlaced([](moComponent_c* c, const placement_s& p) {
        // equals is given 0.0 here, so a drift that changedAnything let pass is set back too.
        // Answering false keeps the walk going to the last component.
        if (!c->getTransform().equals(p.at, 0.0)) c->setTransform(p.at);
        return false;
    });
    putBackStreams();
}

uiUndoObject_c* uiComponentMoveUndoObject_c::makeCounterpart() {
    // The null document and sketch keep the constructor from noting streams and from starting a
    // fresh sketch undo; both are supplied below. The rest is noted as it stands now, so this has
    // to run before undo changes it.
    auto* c = new uiComponentMoveUndoObject_c(nullptr, nullptr, m_models);
    c->setName(getName());
    c->m_doc = m_doc;
    c->noteStreams();
    if (m_sketch) c->m_sketch = static_cast<skUndoObject*>(m_sketch->makeCounterpart());
    c->m_takenOut = m_takenOut;
    return c;
}

int uiComponentMoveUndoObject_c::undo() {
    int ok = m_sketch ? m_sketch->undo() : 1;
    putBackContents();
    // The noted streams are written after the contents, so they win over streams carried along
    // with returning components.
    putBackStreams();
    // Comes after putBackContents, because only components that are in the models are visited; one
    // that has just been brought back gets its place and reference here.
    forEachPlaced([](moComponent_c* c, const placement_s& p) {
        c->setTransform(p.at);
        c->setComponentReference(p.reference);
        c->setCanEditReferenceName(p.referenceEditable);
        return false;
    });
    return ok;
}
