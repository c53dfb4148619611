#include "app/hostVerbUndo.h"
#include "app/QmlVisualState.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/documentWriter.h"
#include "model/moAnnotationView.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moModelHolds.h"
#include "model/moRouteAssembly.h"
#include "routing/flattenedRouteDocumentData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moFromToEntry.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteOfSketch.h"
#include "routing/routeStorageNodes.h"
#include "routing/rtFixedLengthData.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiComponentMoveUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiStepRun.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {
struct verbStep_s {
    const char* verb;
    // The name of the host's step for a verb the routing library runs
    // without recording it; null for a verb the library records itself.
    const char* step;
    // The verb pushes steps that leave part of its change behind: the
    // host's step takes their place.
    bool replacesItsSteps = false;
    // No model edit of its own: it opens, closes, saves or rebuilds
    // documents, takes steps off and puts them back, or sets what the host
    // itself holds (a lock from outside, a setting), which no designer
    // undoes. The undo check does not judge it.
    bool notAnEdit = false;
};
// The script verbs whose undo the host itself knows of.
constexpr verbStep_s kVerbSteps[] = {
    {"covering-data", "Covering"},
    {"covering-part", "Covering Part"},
    {"standard-cable", "Standard Cable"},
    {"ribbon-cable", "Ribbon Cable"},
    {"route-op replace-fitting", "Replace Fitting"},
    {"route-op penetrate", "Pipe Penetration"},
    {"route-op remove-penetration", "Remove Penetration"},
    {"route-op handle-error", "Route Error"},
    // Taking the points of a fitting the route already holds files it in
    // the route's folder, and the library records no step for that.
    {"add-cpoints", "Add Connection Points"},
    {"route-op custom-pipe-config", "Pipe Configuration"},
    {"route-op extra-length", "Extra Length"},
    {"route-op remove-axis-relations", "Delete Relation"},
    {"route-hook route-value", "Route Value"},
    {"route-hook align-with-sketch", "Align With Sketch"},
    {"ribbon-twist", "Ribbon Twist"},
    {"three-point-spline", "Three Point Spline"},
    // The splice's split step leaves the folder the splice point went into.
    {"api-splice", "Splice", true},
    {"open", nullptr, false, true},
    {"close", nullptr, false, true},
    {"activate", nullptr, false, true},
    {"save", nullptr, false, true},
    {"rebuild", nullptr, false, true},
    {"undo", nullptr, false, true},
    {"redo", nullptr, false, true},
    {"start", nullptr, false, true},
    {"quit", nullptr, false, true},
    {"host-state", nullptr, false, true},
    {"refuse-open", nullptr, false, true},
    {"refuse-save", nullptr, false, true},
    // Showing another configuration changes which one is active, as the
    // host's own configuration switch does, without a step to undo.
    {"configuration", nullptr, false, true},
    {"check-roundtrip", nullptr, false, true},
    // A setting: the length notes the allowance rewrites follow it.
    {"pref", nullptr, false, true},
};

const verbStep_s* verbStepOf(const std::string& verb) {
    for (const verbStep_s& v : kVerbSteps)
        if (verb == v.verb) return &v;
    return nullptr;
}

// What a save of the top document would write: its model with its
// storage's streams, every route sub-assembly below it (also below plain
// sub-assemblies) and the part files each route made and names itself.
std::string savedStateOf(uiAssemblyDoc_c* top) {
    std::string out;
    if (!top || !top->getModel()) return out;
    auto bytesOf = [&](moModel_c* m, const std::map<std::wstring, std::string>* storages) {
        docData_s d;
        d.type = m->kind();
        d.model = m;
        if (storages) d.storages = *storages;
        out += documentBytes(d, winFiles_c::get().absolute(m->pathName().str()));
        d.model = nullptr;
    };
    bytesOf(top->getModel(), &top->storages());
    std::set<moModel_c*> seen;
    forEachRouteNode(top->getModel(), [&](moComponent_c* c, moFabricatedRoute_c* route, const std::wstring&) {
        moModel_c* sub = c->getModel(0);
        if (!sub || !seen.insert(sub).second) return;
        bytesOf(sub, nullptr);
        if (!route) return;
        // The from-to list edited since the edit began: its end writes it
        // into the routing stream the save keeps.
        if (const std::vector<moFromToEntry_s>* list = route->isFromToLoaded() ? route->getFromToList() : nullptr)
            for (const moFromToEntry_s& e : *list)
                out += "from-to " + toUtf8(e.refName[0].str()) + " " + toUtf8(e.cpointName[0].str()) + " " +
                       toUtf8(e.refName[1].str()) + " " + toUtf8(e.cpointName[1].str()) + "\n";
        std::set<std::wstring> made;
        for (const std::wstring& f : route->generatedPartFiles()) made.insert(lowerW(winFiles_c::get().absolute(f)));
        for (moComponent_c* p : sub->getComponents())
            if (moModel_c* part = p->getModel(0);
                part && seen.insert(part).second && made.count(lowerW(winFiles_c::get().absolute(p->file().str()))))
                bytesOf(part, nullptr);
    });
    return out;
}

}  // namespace

// The route sketch step, and beside it what such verbs change on the route
// itself: its fixed-length records, the standard cable it was made from, its
// ribbon cable, the configurations its components show, which of its pipes
// penetrate another part, and the route sub-assembly's feature folders
// (spool folders with their lists).
class hostRouteStateUndo_c : public uiUndoObject_c {
public:
    hostRouteStateUndo_c(const CString& name, skUndoObject* sketchStep, moFabricatedRoute_c* route, uiModelDoc_c* top,
                         moModel_c* routeAssembly)
        : uiUndoObject_c(name), m_sketchStep(sketchStep), m_route(route), m_top(top), m_assembly(routeAssembly) {
        if (m_assembly)
            for (moComponent_c* c : m_assembly->getComponents())
                m_components.push_back({c, c->getSerial(), c->getReferencedConfiguration(), c->getTransform()});
        if (m_assembly) m_folders = std::make_unique<QmlVisualSnapshot_c>(m_assembly);
        if (m_top && m_top->getModel()) {
            if (m_top->getModel() != m_assembly)
                m_plantFolders = std::make_unique<QmlVisualSnapshot_c>(m_top->getModel());
            m_plantOrder = m_top->getModel()->getComponents();
            for (moComponent_c* c : m_plantOrder)
                m_plantComponents.push_back({c, c->getSerial(), c->isAlignedWithSketch(), c->getTransform()});
        }
        if (!route) return;
        for (moFabRoutePipeRef_c* p : route->getPipes()) {
            // A cut writes the pipe's length into its part file at once:
            // the file and the open part take theirs back with the cut.
            if (moComponent_c* c = p->getComponent(); c && !p->getPathName().IsEmpty()) {
                partLength_s held{
                    c, c->getSerial(), p->getPathName(), {}, moLocalPartFile_c::modelLength(c->getModel(0))};
                if (readFileBytes(held.path.str(), held.bytes)) m_partLengths.push_back(std::move(held));
            }
            if (!p->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) {
                m_pipes.push_back({p->getComponent(), -1, 0, 0, 0.0});
                continue;
            }
            const auto* pp = static_cast<const rtmoFabRoutePenetratingPipe_c*>(p);
            m_pipes.push_back({p->getComponent(), pp->getPenetrationPoint().getIndex(), pp->isPenetrationRemoved(),
                               pp->hasValidCuts() ? 1 : 0, pp->getCut()});
        }
        for (const moFittingCovering_c* c : route->getFittingCoverings())
            m_fittingCoverings.push_back(
                {c->getFitting() ? c->getFitting()->getComponent() : nullptr, c->getName(), c->getKeepFlag()});
        m_fixedLengths = route->copyFixedLengthData();
        m_cable = route->getStandardCableData();
        m_cableSecond = route->getStandardCableSecondName();
        m_cableLength = route->getStandardCableLength();
        m_ribbonPart = route->getRibbonCablePartName();
        route->getRibbonRouteDetails(&m_ribbon[0], &m_ribbon[1], &m_ribbon[2]);
        if (const moBaseRouteProperty_c* p = defaultPropertyOf(route))
            m_ribbonConductors = p->getRibbonConductorCount();
    }
    ~hostRouteStateUndo_c() override { delete m_sketchStep; }
    hostRouteStateUndo_c(const hostRouteStateUndo_c&) = delete;
    hostRouteStateUndo_c& operator=(const hostRouteStateUndo_c&) = delete;

    int undo() override {
        const int done = m_sketchStep ? m_sketchStep->undo() : 1;
        if (!done || !m_route || !m_sketchStep || moRouteOfSketch(m_sketchStep->getSketch()) != m_route) return done;
        m_route->restoreFixedLengthData(m_fixedLengths);
        m_route->setStandardCableData(m_cable, m_cableSecond, m_cableLength);
        m_route->setRibbonCablePartName(m_ribbonPart);
        m_route->setRibbonRouteDetails(m_ribbon[0], m_ribbon[1], m_ribbon[2]);
        if (moBaseRouteProperty_c* p = defaultPropertyOf(m_route)) p->setRibbonConductorCount(m_ribbonConductors);
        restorePenetrations();
        restorePartLengths();
        restoreFittingCoverings();
        if (m_assembly && m_top && moModelHolds(m_top->getModel(), m_assembly)) {
            restoreFolders();
            for (const componentState_s& c : m_components) {
                const std::vector<moComponent_c*>& now = m_assembly->getComponents();
                if (!stillThere(now, c.comp, c.serial)) continue;
                if (c.comp->getReferencedConfiguration() != c.configuration)
                    c.comp->setReferencedConfiguration(c.configuration);
                c.comp->setTransform(c.placed);
            }
        }
        // The plant's own components: their order in its tree (a new spool
        // moves a part it is made around), where each sits and whether it
        // is aligned with the route sketch (the aligner marks and moves
        // them).
        if (m_top && m_top->getModel()) {
            restorePlantFolders();
            m_top->getModel()->setFeatureOrder(m_plantOrder);
            const std::vector<moComponent_c*>& now = m_top->getModel()->getComponents();
            for (const plantComponentState_s& c : m_plantComponents) {
                if (!stillThere(now, c.comp, c.serial)) continue;
                c.comp->setAlignedWithSketch(c.aligned);
                c.comp->setTransform(c.placed);
            }
        }
        return 1;
    }
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override {
        uiUndoObject_c* sketch = m_sketchStep ? m_sketchStep->makeCounterpart() : nullptr;
        if (sketch && !sketch->IsKindOf(RUNTIME_CLASS(skUndoObject))) {
            delete sketch;
            return nullptr;
        }
        return new hostRouteStateUndo_c(getName(), static_cast<skUndoObject*>(sketch), m_route, m_top, m_assembly);
    }

private:
    static moBaseRouteProperty_c* defaultPropertyOf(moFabricatedRoute_c* route) {
        moPropertySketchMap_c* map = route->getPropertySketchMap();
        return map ? map->getDefaultProperty() : nullptr;
    }
    // A pipe is a penetrating one again, or a plain one again, as it was;
    // the next rebuild cuts it to match.
    void restorePenetrations() {
        sgSketch* sketch = m_route->getRouteSketch();
        const std::vector<moFabRoutePipeRef_c*> now = m_route->getPipes();
        for (moFabRoutePipeRef_c* p : now) {
            auto was = std::find_if(m_pipes.begin(), m_pipes.end(),
                                    [&](const pipeState_s& w) { return w.comp && w.comp == p->getComponent(); });
            if (was == m_pipes.end()) continue;
            const bool pen = p->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c));
            int changed = 0;
            if (pen && was->penetration < 0) {
                auto* plain = new moFabRoutePipeRef_c(m_route, p->getComponent(), p->getLineHandle());
                plain->setPartData(p->getLibraryFileName(), p->getPipeIdentifier(), p->getPathName());
                plain->update(nullptr, &changed, 0, 0, 0, 0);
                m_route->replacePipeRef(p, plain);
            } else if (!pen && was->penetration >= 0 && sketch) {
                auto* again = new rtmoFabRoutePenetratingPipe_c(p, sgPointHandle(sketch, was->penetration));
                again->setPenetrationRemoved(was->removed);
                if (was->cutMade) again->setCut(was->cut);
                m_route->replacePipeRef(p, again);
            } else if (pen) {
                static_cast<rtmoFabRoutePenetratingPipe_c*>(p)->setPenetrationRemoved(was->removed);
            }
        }
    }

    // The fitting coverings as they were. One made since goes; once a
    // rebuild built it, it is taken off its fitting, so the next rebuild
    // removes its bodies and cuts with it. One that went comes back on its
    // fitting's record, which the sketch step has just put back.
    void restoreFittingCoverings() {
        auto componentOf = [](const moFittingCovering_c* c) {
            return c->getFitting() ? c->getFitting()->getComponent() : nullptr;
        };
        std::vector<bool> matched(m_fittingCoverings.size(), false);
        const std::vector<moFittingCovering_c*> now = m_route->getFittingCoverings();
        for (moFittingCovering_c* c : now) {
            size_t i = 0;
            while (i < m_fittingCoverings.size() &&
                   (matched[i] || !componentOf(c) || m_fittingCoverings[i].comp != componentOf(c) ||
                    m_fittingCoverings[i].name != c->getName()))
                ++i;
            if (i < m_fittingCoverings.size()) {
                matched[i] = true;
                c->setKeepFlag(m_fittingCoverings[i].keep);
            } else if (c->bodies().empty()) {
                m_route->deleteFittingCovering(c);
            } else {
                c->setKeepFlag(0);
            }
        }
        for (size_t i = 0; i < m_fittingCoverings.size(); ++i) {
            if (matched[i] || !m_fittingCoverings[i].comp) continue;
            moFabRouteCompFactory_c* fitting = nullptr;
            for (int k = 0; k < m_route->getSkConArray().GetSize() && !fitting; ++k) {
                CObject* o = m_route->getSkConArray().GetAt(k);
                if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
                    static_cast<moFabRouteCompFactory_c*>(o)->getComponent() == m_fittingCoverings[i].comp)
                    fitting = static_cast<moFabRouteCompFactory_c*>(o);
            }
            if (!fitting) continue;
            auto* again = new moFittingCovering_c(fitting, m_fittingCoverings[i].name);
            again->setKeepFlag(m_fittingCoverings[i].keep);
            m_route->addFittingCovering(again);
        }
    }

    void restorePartLengths() {
        const std::vector<moFabRoutePipeRef_c*> now = m_route->getPipes();
        for (const partLength_s& held : m_partLengths) {
            auto pipe = std::find_if(now.begin(), now.end(),
                                     [&](const moFabRoutePipeRef_c* p) { return p->getComponent() == held.comp; });
            if (pipe == now.end() || moComponent_c::fromSerial(held.serial) != held.comp) continue;
            std::string bytes;
            if (readFileBytes(held.path.str(), bytes) && bytes != held.bytes)
                writeFileBytes(held.path.str(), held.bytes);
            if (moModel_c* part = held.comp->getModel(0); part && !held.modelLength.IsEmpty())
                moLocalPartFile_c::setModelLength(part, held.modelLength);
        }
    }

    // The folders as they were, of every kind. The sketch step has just put
    // the route's properties back, those deleted since as new objects with
    // their ids: a spool folder, which holds its segments by id, finds them
    // again.
    void restoreFolders() {
        if (m_folders && !m_folders->sameAsNow()) m_folders->undo();
    }
    // The plant's own folders as they were: its spools, with the members a
    // rebuild under the step filed into them (a pipe made on a spool's
    // line) and the places in the tree the filing moved them from.
    void restorePlantFolders() {
        if (!m_plantFolders || m_plantFolders->sameAsNow()) return;
        m_plantFolders->undo();
        uiBrowserMgr_c::buildTree(m_top, nullptr, 0, 0, true);
    }

    struct pipeState_s {
        moComponent_c* comp;
        int penetration;  // its sketch point, -1 for a plain pipe
        int removed;
        int cutMade;
        double cut;
    };
    std::vector<pipeState_s> m_pipes;
    // Each fitting covering by its fitting's component (compared with live
    // records only, never reached through), its name and whether it stays.
    struct fittingCoveringState_s {
        moComponent_c* comp;
        CString name;
        int keep;
    };
    std::vector<fittingCoveringState_s> m_fittingCoverings;
    struct partLength_s {
        moComponent_c* comp;
        std::uint64_t serial;
        CString path;
        std::string bytes;
        CString modelLength;
    };
    std::vector<partLength_s> m_partLengths;
    skUndoObject* m_sketchStep;
    moFabricatedRoute_c* m_route;
    std::vector<rtFixedLengthData_c> m_fixedLengths;
    CString m_cable, m_cableSecond;
    double m_cableLength = 0.0;
    CString m_ribbonPart;
    double m_ribbon[3] = {0.0, 0.0, 0.0};
    int m_ribbonConductors = 0;
    uiModelDoc_c* m_top;
    moModel_c* m_assembly;
    // The components of the route sub-assembly: the configuration each
    // shows and where it sits (a penetration cut moves its pipe).
    // A held component is reached only while the model holds it and it is
    // the object it was: a rebuild since the step may have freed it, and a
    // new part may sit where it was.
    static bool stillThere(const std::vector<moComponent_c*>& now, moComponent_c* comp, std::uint64_t serial) {
        return std::find(now.begin(), now.end(), comp) != now.end() && moComponent_c::fromSerial(serial) == comp;
    }
    struct componentState_s {
        moComponent_c* comp;
        std::uint64_t serial;
        CString configuration;
        mgXform_c placed;
    };
    std::vector<componentState_s> m_components;
    struct plantComponentState_s {
        moComponent_c* comp;
        std::uint64_t serial;
        int aligned;
        mgXform_c placed;
    };
    std::vector<plantComponentState_s> m_plantComponents;
    std::vector<moComponent_c*> m_plantOrder;
    std::unique_ptr<QmlVisualSnapshot_c> m_folders;
    std::unique_ptr<QmlVisualSnapshot_c> m_plantFolders;  // when the plant is not the route assembly
};

namespace {
// The route sub-assembly holding the route: the top's own model (a route
// assembly open by itself) or one of its route nodes.
moModel_c* assemblyOfRoute(uiAssemblyDoc_c* top, const moFabricatedRoute_c* route) {
    moModel_c* model = top ? top->getModel() : nullptr;
    if (!model || !route) return nullptr;
    if (routeOfModel(model) == route) return model;
    moModel_c* found = nullptr;
    forEachRouteNode(model, [&](moComponent_c* c, moFabricatedRoute_c* r, const std::wstring&) {
        if (r == route && !found) found = c->getModel(0);
    });
    return found;
}

// A model's annotation views as they were: a flattening adds the one its
// length notes stand in (and makes it current), or turns one added before
// back to its standard look.
struct annotationViews_s {
    std::vector<moAnnotationView_c> views;
    int current = 0;
    int counter = 0;
};

annotationViews_s annotationViewsOf(const moModel_c* model) {
    annotationViews_s s;
    if (!model) return s;
    for (const auto& v : model->getAnnotationViews()) s.views.push_back(*v);
    s.current = model->getCurrentViewId();
    s.counter = model->getViewCounter();
    return s;
}

// Views added since go (the views kept stay the same objects, for whoever
// holds one), those taken out since come back, each with its look.
void putAnnotationViews(moModel_c* model, const annotationViews_s& s) {
    if (!model) return;
    std::set<int> kept;
    for (const moAnnotationView_c& v : s.views) kept.insert(v.getId());
    std::vector<int> added;
    for (const auto& v : model->getAnnotationViews())
        if (!kept.count(v->getId())) added.push_back(v->getId());
    for (int id : added) model->takeAnnotationView(id);
    for (const moAnnotationView_c& v : s.views) {
        moAnnotationView_c* live = model->getViewWithThisId(v.getId());
        if (!live) live = model->addAnnotationView(std::make_unique<moAnnotationView_c>(v));
        live->setModelToView(v.getModelToView());
        live->setZoom(v.getZoom());
    }
    model->setCurrentViewId(s.current);
    model->setViewCounter(s.counter);
}

// A flattening: the route's flattened routes (the current one and those
// other flat configurations keep), the top's configurations and annotation
// views, and what the route sub-assembly holds (the flat tube parts the
// update places), as they were. Its undo puts them back, the flattened
// routes from their saved form, so they are the ones a reopen would build;
// its counterpart holds them as they are before the undo, and so makes the
// flattening again. The part files the route made stay known to it either
// way: one an undo took out of use is removed at the route's save (or left
// unsaved at the close), one a redo brings back is saved with it.
class hostFlattenUndo_c : public uiUndoObject_c {
public:
    hostFlattenUndo_c(const CString& name, uiAssemblyDoc_c* top, moFabricatedRoute_c* route, moModel_c* assembly)
        : hostFlattenUndo_c(
              name, top, route,
              std::make_unique<uiComponentMoveUndoObject_c>(top, nullptr, std::vector<moModel_c*>{assembly})) {}

    int undo() override {
        moModel_c* assembly = assemblyOfRoute(m_top, m_route);
        if (!assembly || !m_top->getModel() || !m_contents) {
            hostLogLine("flatten step not made: the route is no longer in the assembly");
            return 0;
        }
        // Should the saved form not read, the route goes back to what it
        // holds now, and the step fails as a whole.
        const state_s now = stateNow();
        std::unique_ptr<uiUndoObject_c> back(m_contents->makeCounterpart());
        // The components first: the flattened routes name them.
        m_contents->undo();
        std::string why;
        if (!put(m_state, assembly, &why)) {
            if (back) back->undo();
            std::string again;
            if (!put(now, assembly, &again)) hostLogLine("flattened routes not put back: " + again);
            hostLogLine("flatten step not made: " + why);
            return 0;
        }
        return 1;
    }
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override {
        // The contents' counterpart shares what they take out, so the
        // components a redo puts back are the ones the undo took.
        std::unique_ptr<uiUndoObject_c> contents(m_contents ? m_contents->makeCounterpart() : nullptr);
        return new hostFlattenUndo_c(getName(), m_top, m_route, std::move(contents));
    }
    bool topIs(const uiAssemblyDoc_c* top) const { return m_top == top; }

private:
    hostFlattenUndo_c(const CString& name, uiAssemblyDoc_c* top, moFabricatedRoute_c* route,
                      std::unique_ptr<uiUndoObject_c> contents)
        : uiUndoObject_c(name), m_top(top), m_route(route), m_contents(std::move(contents)) {
        m_state = stateNow();
    }
    struct state_s {
        nlohmann::ordered_json flats = nlohmann::ordered_json::object();
        moConfigurationMgr_c::state_s configurations;
        annotationViews_s topViews, assemblyViews;
        std::vector<std::wstring> madeParts;
        int mark = 0;
    };
    state_s stateNow() const {
        state_s s;
        flattenedRouteDocumentDataToJson(*m_route, s.flats);
        if (moConfigurationMgr_c* mgr = m_top->getModel() ? m_top->getModel()->configurationMgr() : nullptr)
            s.configurations = mgr->getState();
        s.topViews = annotationViewsOf(m_top->getModel());
        if (moModel_c* assembly = assemblyOfRoute(m_top, m_route); assembly != m_top->getModel())
            s.assemblyViews = annotationViewsOf(assembly);
        s.madeParts = m_route->generatedPartFiles();
        s.mark = m_route->m_flattenedMark;
        return s;
    }
    bool put(const state_s& s, moModel_c* assembly, std::string* why) {
        m_route->deleteFlattenedRoute();
        while (!m_route->getOtherFlattenedRoutes().empty())
            m_route->deleteOtherFlattenedRoute(m_route->getOtherFlattenedRoutes().front());
        if (!readFlattenedRouteDocumentData(nlohmann::json(s.flats), m_route, assembly, why)) return false;
        m_route->m_flattenedMark = s.mark;
        std::vector<std::wstring> made = s.madeParts;
        std::set<std::wstring> known;
        for (const std::wstring& f : made) known.insert(lowerW(winFiles_c::get().absolute(f)));
        for (const std::wstring& f : m_route->generatedPartFiles())
            if (known.insert(lowerW(winFiles_c::get().absolute(f))).second) made.push_back(f);
        m_route->setGeneratedPartFiles(std::move(made));
        m_top->getModel()->configurationMgr()->setState(s.configurations);
        putAnnotationViews(m_top->getModel(), s.topViews);
        if (assembly != m_top->getModel()) putAnnotationViews(assembly, s.assemblyViews);
        return true;
    }

    uiAssemblyDoc_c* m_top;
    moFabricatedRoute_c* m_route;
    std::unique_ptr<uiUndoObject_c> m_contents;
    state_s m_state;
};
}  // namespace

namespace {
// Steps one script line left, joined into one: the designer did one thing,
// and one undo takes it back. Undone newest first; a counterpart is made of
// each part's own, taken just before that part is undone or redone, so each
// part is made again from the state it left.
class hostJoinedUndo_c : public uiUndoObject_c {
public:
    // `parts` in the order they are undone (newest step first).
    hostJoinedUndo_c(const CString& name, std::vector<uiUndoObject_c*> parts)
        : uiUndoObject_c(name), m_parts(std::move(parts)) {}
    ~hostJoinedUndo_c() override {
        for (uiUndoObject_c* p : m_parts) delete p;
    }
    hostJoinedUndo_c(const hostJoinedUndo_c&) = delete;
    hostJoinedUndo_c& operator=(const hostJoinedUndo_c&) = delete;

    int undo() override { return run(false); }
    int redo() override { return run(true); }
    int isRedoSupported() const override {
        if (m_broken) return 0;
        for (const uiUndoObject_c* p : m_parts)
            if (!p->isRedoSupported()) return 0;
        return 1;
    }
    // Filled by the undo or redo that follows: the stack and the redo list
    // ask for it just before.
    uiUndoObject_c* makeCounterpart() override {
        m_counterpart = new hostJoinedUndo_c(getName(), {});
        return m_counterpart;
    }

private:
    int run(bool redo) {
        // Each part's counterpart is taken before it runs: it is the part of
        // the counterpart step, and it puts the part back should a later
        // part fail.
        std::vector<uiUndoObject_c*> back;
        bool rollsBack = true;
        for (uiUndoObject_c* p : m_parts) {
            uiUndoObject_c* c = p->makeCounterpart();
            if (!c) rollsBack = false;
            uiUndoObject_c* mates = p->getAttachedMateUndo();
            if (c && mates) c->setAttachedMateUndo(mates->makeCounterpart());
            const int done = redo ? p->redo() : p->undo();
            if (uiStepRun_c::innermostListGone()) {
                // The part closed the document: this step, its parts and
                // the list went with it; only what is held here is let go.
                delete c;
                for (uiUndoObject_c* made : back) delete made;
                return 0;
            }
            if (!done) {
                delete c;
                // The parts already run are put back, newest first, so that
                // the step fails as a whole and stays as it was: the stack or
                // the list that asked tries it again the next time.
                if (rollsBack)
                    for (uiUndoObject_c* done : back) {
                        const int putBack = redo ? done->undo() : done->redo();
                        // Putting a part back may close the document too.
                        if (uiStepRun_c::innermostListGone()) break;
                        if (!putBack) hostLogLine("part not put back " + toUtf8(done->getName().str()));
                        if (uiUndoObject_c* m = done->getAttachedMateUndo()) m->undo();
                    }
                for (uiUndoObject_c* done : back) delete done;
                if (uiStepRun_c::innermostListGone()) return 0;
                m_counterpart = nullptr;
                return 0;
            }
            // A part's mates: as before it on undo; on redo (the part is a
            // counterpart) as after it. Either way its mate step's undo.
            if (mates) mates->undo();
            if (m_counterpart && !c) m_counterpart->m_broken = true;
            if (c) back.insert(back.begin(), c);
        }
        if (m_counterpart) m_counterpart->m_parts = std::move(back);
        else
            for (uiUndoObject_c* c : back) delete c;
        m_counterpart = nullptr;
        return 1;
    }

    std::vector<uiUndoObject_c*> m_parts;
    hostJoinedUndo_c* m_counterpart = nullptr;  // not owned; set only between makeCounterpart and the run
    bool m_broken = false;                      // a part could not be made again
};

// The steps pushed above `depth` become one, named after the first of them
// that has a name (else after the verb).
void joinStepsAbove(uiUndoStack_c* stack, int depth, const std::string& verb) {
    if (!stack || stack->size() <= depth + 1) return;
    std::vector<uiUndoObject_c*> parts;
    while (stack->size() > depth) parts.push_back(stack->takeTop());
    CString name(fromUtf8(verb));
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (!(*it)->getName().IsEmpty()) {
            name = (*it)->getName();
            break;
        }
    stack->push(new hostJoinedUndo_c(name, std::move(parts)));
}
}  // namespace

std::string hostVerbUndo_c::verbOf(const std::string& line) {
    std::istringstream in(line);
    std::string verb, op;
    in >> verb;
    if (verb == "route-op" || verb == "route-hook") {
        in >> op;
        verb += " " + op;
    }
    return verb;
}

std::string hostVerbUndo_c::stepNameOf(const std::string& line) {
    const verbStep_s* v = verbStepOf(verbOf(line));
    return v && v->step ? v->step : std::string();
}

std::string hostVerbUndo_c::savedState(uiAssemblyDoc_c* top) {
    return savedStateOf(top);
}

bool hostVerbUndo_c::replacesItsSteps(const std::string& stepName) {
    for (const verbStep_s& v : kVerbSteps)
        if (v.step && stepName == v.step) return v.replacesItsSteps;
    return false;
}

namespace {
// Set by the running verb when the routing library refused its change.
bool g_nothingDone = false;
}  // namespace

void hostVerbUndo_c::nothingDone() {
    g_nothingDone = true;
}

uiUndoObject_c* hostVerbUndo_c::routeStateStep(const std::string& name, uiAssemblyDoc_c* top, sgSketch* routeSketch) {
    if (!top || !routeSketch) return nullptr;
    const CString text(fromUtf8(name));
    return new hostRouteStateUndo_c(text, new skUndoObject(top, routeSketch, text, 0, nullptr, 0),
                                    moRouteOfSketch(routeSketch), top, top->getEditTargetModel());
}

uiUndoObject_c* hostVerbUndo_c::flattenStep(moFabricatedRoute_c* route) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top || !route || !assemblyOfRoute(top, route)) return nullptr;
    return new hostFlattenUndo_c(CString(L"Flatten Route"), top, route, assemblyOfRoute(top, route));
}

void hostVerbUndo_c::keepFlattenStep(uiUndoObject_c* step) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!step || !top || static_cast<hostFlattenUndo_c*>(step)->topIs(top) == false) {
        delete step;
        return;
    }
    top->getUndoStack()->push(step);
}

hostVerbUndo_c::hostVerbUndo_c(const hostScriptStep_s& s) : m_verb(s.verbText) {
    g_nothingDone = false;
    m_top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!m_top) return;
    m_depth = m_top->getUndoStack()->size();
    if (s.undoName.empty()) return;
    uoSketch* edited = m_top->getSketchInProgress();
    sgSketch* sketch = edited ? edited->getSketch() : nullptr;
    // A route hook works on the route being edited, its sketch open or not.
    if (!sketch)
        if (moFabricatedRoute_c* r = routeOfModel(m_top->getEditTargetModel())) sketch = r->getRouteSketch();
    if (!sketch) return;
    m_step = routeStateStep(s.undoName, m_top, sketch);
    m_before = savedStateOf(m_top);
    m_replaces = replacesItsSteps(s.undoName);
}

hostVerbUndo_c::~hostVerbUndo_c() {
    delete m_step;
}

void hostVerbUndo_c::finish(int ok) {
    std::unique_ptr<uiUndoObject_c> step(m_step);
    m_step = nullptr;
    // The verb may have closed the document or pushed its own step.
    const bool refused = g_nothingDone;
    g_nothingDone = false;
    if (!m_top || uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0) != m_top) return;
    uiUndoStack_c* stack = m_top->getUndoStack();
    if (stack->size() < m_depth) return;
    if (step && ok && !refused && (stack->size() == m_depth || m_replaces)) {
        // A verb that changed nothing (refused, or already so) leaves no step.
        if (stack->size() == m_depth && savedStateOf(m_top) == m_before) return;
        while (stack->size() > m_depth) stack->discardTop();
        stack->push(step.release());
        return;
    }
    joinStepsAbove(stack, m_depth, m_verb);
}

namespace {
bool judged(const std::string& verb) {
    const verbStep_s* v = verbStepOf(verb);
    return !v || !v->notAnEdit;
}

int stepsPushedSince(size_t from) {
    const std::vector<std::string>& lines = hostLog_c::get().lines();
    int n = 0;
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].rfind("undo pushed ", 0) == 0) ++n;
        // A step the verb took back itself (a shown alternative withdrawn)
        // is not left either.
        else if (lines[i].rfind("undo discarded ", 0) == 0 || lines[i].rfind("undo taken ", 0) == 0 ||
                 lines[i] == "undo popped")
            --n;
    }
    return n;
}
}  // namespace

void hostUndoCheck_c::before(const hostScriptStep_s& s) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!m_settled || top != m_top) {
        m_state = savedStateOf(top);
        ++m_statesTaken;
        m_top = top;
        m_settled = true;
        m_pushed = 0;
        m_firstLine = 0;
    }
    if (!m_firstLine) {
        m_firstLine = s.line;
        m_firstVerb = s.verbText;
    }
    m_logAt = hostLog_c::get().lines().size();
}

int hostUndoCheck_c::after(const hostScriptStep_s& s, std::string* why) {
    m_oneStepChange = false;
    const int pushed = stepsPushedSince(m_logAt);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!judged(s.verbText) || top != m_top) {
        m_settled = false;
        return 1;
    }
    if (pushed > 1) {
        *why = s.verbText + " left " + std::to_string(pushed) + " undo steps";
        return 0;
    }
    m_pushed += pushed;
    // A command still running makes its change and its step later.
    if (!uiCommandManager_c::get().runningCommands().empty()) return 1;
    const std::string now = savedStateOf(top);
    const bool changed = now != m_state;
    const std::string what = m_firstLine == s.line
                                 ? s.verbText
                                 : m_firstVerb + " (line " + std::to_string(m_firstLine) + ") to " + s.verbText;
    const int pushedInAll = m_pushed;
    m_previous = m_state;
    m_state = now;
    ++m_statesTaken;
    m_pushed = 0;
    m_firstLine = 0;
    m_oneStepChange = changed && pushedInAll == 1;
    if (changed && pushedInAll == 0) {
        *why = what + " changed the model and left no undo step";
        // Where the saved bytes first differ tells what changed.
        const std::string& was = m_previous;
        size_t at = 0;
        while (at < was.size() && at < now.size() && was[at] == now[at]) ++at;
        const size_t from = at > 120 ? at - 120 : 0;
        *why += "; first change after: " + now.substr(from, at - from) + " <was> " + was.substr(at, 80) + " <now> " +
                now.substr(at, 80);
        return 0;
    }
    if (!changed && pushedInAll > 0) {
        *why = what + " left an undo step and changed nothing";
        return 0;
    }
    return 1;
}
