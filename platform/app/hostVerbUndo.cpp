#include "app/hostVerbUndo.h"
#include "geom/mgXform.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moModelHolds.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtFixedLengthData.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace {
struct verbStep_s {
    const char* verb;
    const char* step;
    // The verb pushes steps that leave part of its change behind: the
    // host's step takes their place.
    bool replacesItsSteps = false;
};
// Each verb the routing library runs without recording it, and the name of
// the host's step for it.
constexpr verbStep_s kVerbSteps[] = {
    {"covering-data", "Covering"},
    {"covering-part", "Covering Part"},
    {"standard-cable", "Standard Cable"},
    {"ribbon-cable", "Ribbon Cable"},
    {"route-op replace-fitting", "Replace Fitting"},
    {"route-op penetrate", "Pipe Penetration"},
    {"route-op remove-penetration", "Remove Penetration"},
    {"ribbon-twist", "Ribbon Twist"},
    // The splice's split step leaves the folder the splice point went into.
    {"api-splice", "Splice", true},
};

moFabricatedRoute_c* routeOfSketch(sgSketch* sketch) {
    CObject* owner = sketch ? sketch->getOwner() : nullptr;
    if (!owner || !owner->IsKindOf(RUNTIME_CLASS(moFabricatedRoute_c))) return nullptr;
    auto* r = static_cast<moFabricatedRoute_c*>(owner);
    return r->getRouteSketch() == sketch ? r : nullptr;
}

}  // namespace

// The route sketch step, and beside it what such verbs change on the route
// itself: its fixed-length records, the standard cable it was made from, its
// ribbon cable, the configurations its components show, which of its pipes
// penetrate another part, and the route sub-assembly's plain feature
// folders.
class hostRouteStateUndo_c : public uiUndoObject_c {
public:
    hostRouteStateUndo_c(const CString& name, skUndoObject* sketchStep, moFabricatedRoute_c* route, uiModelDoc_c* top,
                         moModel_c* routeAssembly)
        : uiUndoObject_c(name), m_sketchStep(sketchStep), m_route(route), m_top(top), m_assembly(routeAssembly) {
        if (m_assembly)
            for (moComponent_c* c : m_assembly->getComponents())
                m_components.push_back({c, c->getReferencedConfiguration(), c->getTransform()});
        if (m_assembly)
            for (const moFtrFolder_c* f : m_assembly->getFeatureFolders()) m_folders.push_back(*f);
        if (!route) return;
        for (moFabRoutePipeRef_c* p : route->getPipes()) {
            if (!p->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) {
                m_pipes.push_back({p->getComponent(), -1, 0, 0, 0.0});
                continue;
            }
            const auto* pp = static_cast<const rtmoFabRoutePenetratingPipe_c*>(p);
            m_pipes.push_back({p->getComponent(), pp->getPenetrationPoint().getIndex(), pp->isPenetrationRemoved(),
                               pp->hasValidCuts() ? 1 : 0, pp->getCut()});
        }
        m_fixedLengths = route->copyFixedLengthData();
        m_cable = route->getStandardCableData();
        m_cableSecond = route->getStandardCableSecondName();
        m_cableLength = route->getStandardCableLength();
        m_ribbonPart = route->getRibbonCablePartName();
        route->getRibbonRouteDetails(&m_ribbon[0], &m_ribbon[1], &m_ribbon[2]);
    }
    ~hostRouteStateUndo_c() override { delete m_sketchStep; }
    hostRouteStateUndo_c(const hostRouteStateUndo_c&) = delete;
    hostRouteStateUndo_c& operator=(const hostRouteStateUndo_c&) = delete;

    int undo() override {
        const int done = m_sketchStep ? m_sketchStep->undo() : 1;
        if (!done || !m_route || !m_sketchStep || routeOfSketch(m_sketchStep->getSketch()) != m_route) return done;
        m_route->restoreFixedLengthData(m_fixedLengths);
        m_route->setStandardCableData(m_cable, m_cableSecond, m_cableLength);
        m_route->setRibbonCablePartName(m_ribbonPart);
        m_route->setRibbonRouteDetails(m_ribbon[0], m_ribbon[1], m_ribbon[2]);
        restorePenetrations();
        if (m_assembly && m_top && moModelHolds(m_top->getModel(), m_assembly)) {
            restoreFolders();
            for (const componentState_s& c : m_components) {
                const std::vector<moComponent_c*>& now = m_assembly->getComponents();
                if (std::find(now.begin(), now.end(), c.comp) == now.end()) continue;
                if (c.comp->getReferencedConfiguration() != c.configuration)
                    c.comp->setReferencedConfiguration(c.configuration);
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

    // The folders as they were, when all of them are plain folders (a copy
    // of a spool or route-part folder would lose what it is, and the list
    // has no place to put one back at): members that went stay out.
    void restoreFolders() {
        auto plain = [](const moFtrFolder_c* f) { return f->GetRuntimeClass() == RUNTIME_CLASS(moFtrFolder_c); };
        const std::vector<moFtrFolder_c*> now = m_assembly->getFeatureFolders();
        bool same = now.size() == m_folders.size();
        for (size_t i = 0; i < now.size(); ++i) {
            if (!plain(now[i])) return;
            same = same && now[i]->getName() == m_folders[i].getName() &&
                   now[i]->getIncludedComponents() == m_folders[i].getIncludedComponents() &&
                   now[i]->getIncludedFeatures() == m_folders[i].getIncludedFeatures();
        }
        for (const moFtrFolder_c& f : m_folders)
            if (!plain(&f)) return;
        if (same) return;
        for (moFtrFolder_c* f : now)
            if (m_assembly->takeFeatureFolder(f)) delete f;
        const std::vector<moComponent_c*>& comps = m_assembly->getComponents();
        for (const moFtrFolder_c& f : m_folders) {
            auto* again = new moFtrFolder_c(f);
            for (moComponent_c* c : f.getIncludedComponents())
                if (std::find(comps.begin(), comps.end(), c) == comps.end()) again->removeComponent(c);
            m_assembly->addFeatureFolder(again);
        }
    }

    struct pipeState_s {
        moComponent_c* comp;
        int penetration;  // its sketch point, -1 for a plain pipe
        int removed;
        int cutMade;
        double cut;
    };
    std::vector<pipeState_s> m_pipes;
    skUndoObject* m_sketchStep;
    moFabricatedRoute_c* m_route;
    std::vector<rtFixedLengthData_c> m_fixedLengths;
    CString m_cable, m_cableSecond;
    double m_cableLength = 0.0;
    CString m_ribbonPart;
    double m_ribbon[3] = {0.0, 0.0, 0.0};
    uiModelDoc_c* m_top;
    moModel_c* m_assembly;
    // The components of the route sub-assembly: the configuration each
    // shows and where it sits (a penetration cut moves its pipe).
    struct componentState_s {
        moComponent_c* comp;
        CString configuration;
        mgXform_c placed;
    };
    std::vector<componentState_s> m_components;
    std::vector<moFtrFolder_c> m_folders;
};

std::string hostVerbUndo_c::stepNameOf(const std::string& line) {
    std::istringstream in(line);
    std::string verb, op;
    in >> verb;
    if (verb == "route-op") {
        in >> op;
        verb += " " + op;
    }
    for (const verbStep_s& v : kVerbSteps)
        if (verb == v.verb) return v.step;
    return std::string();
}

bool hostVerbUndo_c::replacesItsSteps(const std::string& stepName) {
    for (const verbStep_s& v : kVerbSteps)
        if (stepName == v.step) return v.replacesItsSteps;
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
                                    routeOfSketch(routeSketch), top, top->getEditTargetModel());
}

hostVerbUndo_c::hostVerbUndo_c(const hostScriptStep_s& s) {
    g_nothingDone = false;
    if (s.undoName.empty()) return;
    m_top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uoSketch* edited = m_top ? m_top->getSketchInProgress() : nullptr;
    if (!edited || !edited->getSketch()) return;
    m_step = routeStateStep(s.undoName, m_top, edited->getSketch());
    m_depth = m_top->getUndoStack()->size();
    m_replaces = replacesItsSteps(s.undoName);
}

hostVerbUndo_c::~hostVerbUndo_c() {
    delete m_step;
}

void hostVerbUndo_c::finish(int ok) {
    uiUndoObject_c* step = m_step;
    m_step = nullptr;
    // The verb may have closed the document or pushed its own step.
    const bool refused = g_nothingDone;
    g_nothingDone = false;
    uiUndoStack_c* stack = m_top ? m_top->getUndoStack() : nullptr;
    if (!step || !ok || refused || uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0) != m_top ||
        (stack->size() != m_depth && !m_replaces) || stack->size() < m_depth) {
        delete step;
        return;
    }
    while (stack->size() > m_depth) stack->discardTop();
    stack->push(step);
}
