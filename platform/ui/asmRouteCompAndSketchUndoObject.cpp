#include "ui/asmRouteCompAndSketchUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModelHolds.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/skRouteSpliceUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <vector>

IMPLEMENT_DYNAMIC(asmRouteCompAndSketchUndoObject, uiUndoObject_c)

struct asmRouteCompAndSketchUndoObject::held_s {
    moComponent_c* comp = nullptr;
    moModel_c* owner = nullptr;
    bool out = false;  // taken out of its model: owned here, with the folders
    std::vector<moFtrFolder_c*> folders;
    CString junction;  // the splice's junction point, named by the first undo
    ~held_s() {
        if (!out) return;
        delete comp;
        for (moFtrFolder_c* f : folders) delete f;
    }
};

struct asmRouteCompAndSketchUndoObject::heldRoute_s {
    moFabricatedRoute_c* route = nullptr;
    moRouteAssembly_c* holder = nullptr;
    bool out = false;  // taken out of its route sub-assembly: owned here
    ~heldRoute_s() {
        if (out) delete route;
    }
};

asmRouteCompAndSketchUndoObject::asmRouteCompAndSketchUndoObject(uiModelDoc_c* doc, moFabricatedRoute_c* route,
                                                                 const CString& command, const CString& name,
                                                                 moComponent_c* comp, uiUndoObject_c* sketchStep)
    : uiUndoObject_c(command), m_doc(doc), m_route(route), m_routeName(name), m_sketchStep(sketchStep) {
    if (comp) {
        m_held = std::make_shared<held_s>();
        m_held->comp = comp;
    } else {
        m_heldRoute = std::make_shared<heldRoute_s>();
        m_heldRoute->route = route;
    }
}

asmRouteCompAndSketchUndoObject::~asmRouteCompAndSketchUndoObject() {
    delete m_sketchStep;
}

uiUndoObject_c* asmRouteCompAndSketchUndoObject::makeCounterpart() {
    uiUndoObject_c* sketch = m_held && m_sketchStep ? m_sketchStep->makeCounterpart() : nullptr;
    auto* c = new asmRouteCompAndSketchUndoObject(m_doc, m_held ? m_route : m_heldRoute->route, getName(), m_routeName,
                                                  nullptr, sketch);
    // A component step's counterpart holds the same component, a route
    // start's the same route.
    c->m_held = m_held;
    if (m_held) c->m_heldRoute.reset();
    else c->m_heldRoute = m_heldRoute;
    c->m_putsBack = !m_putsBack;
    return c;
}

namespace {
moRouteAssembly_c* holderOf(moModel_c* model, const moFabricatedRoute_c* route, int depth = 0) {
    if (!model || depth > 32) return nullptr;
    if (isRouteAssembly(model) && static_cast<moRouteAssembly_c*>(model)->getRoute() == route)
        return static_cast<moRouteAssembly_c*>(model);
    for (moComponent_c* c : model->getComponents())
        if (moRouteAssembly_c* r = holderOf(c->getModel(0), route, depth + 1)) return r;
    return nullptr;
}
}  // namespace

int asmRouteCompAndSketchUndoObject::undo() {
    if (m_held) {
        held_s& h = *m_held;
        if (m_putsBack) {
            if (!h.out || !h.owner) return 0;
            // The component first: the fitting records of the sketch name it.
            h.owner->addComponent(h.comp);
            for (moFtrFolder_c* f : h.folders) h.owner->addFeatureFolder(f);
            h.folders.clear();
            h.out = false;
            hostLogLine("component restored " + toUtf8(h.comp->name().str()));
            return m_sketchStep ? m_sketchStep->undo() : 1;
        }
        // The sketch goes back first, with the fitting records that name the
        // component; then the component, when its model still holds it.
        const int done = m_sketchStep ? m_sketchStep->undo() : 1;
        moComponent_c* c = h.comp;
        if (h.out) return done;
        moModel_c* top = m_doc ? m_doc->getModel() : nullptr;
        moComponent_c* found = top ? top->findComponentByName(m_routeName) : nullptr;
        moModel_c* owner = found == c ? c->parent() : nullptr;
        if (!owner || !owner->removeComponent(c)) return done;
        h.owner = owner;
        h.out = true;
        // The splice's junction point goes out of the folders with it; a
        // folder that held nothing else goes whole.
        if (m_sketchStep && m_sketchStep->IsKindOf(RUNTIME_CLASS(skRouteSpliceUndoObject)))
            h.junction = static_cast<skRouteSpliceUndoObject*>(m_sketchStep)->getJunctionName();
        const CString junction = h.junction;
        const std::vector<moFtrFolder_c*> folders = owner->getFeatureFolders();
        for (moFtrFolder_c* f : folders) {
            bool onlyOurs = !f->getIncludedComponents().empty() || !f->getIncludedFeatures().empty();
            for (const moComponent_c* m : f->getIncludedComponents()) onlyOurs = onlyOurs && m == c;
            for (const CString& n : f->getIncludedFeatures())
                onlyOurs = onlyOurs && !junction.IsEmpty() && n.CompareNoCase(junction) == 0;
            if (onlyOurs && owner->takeFeatureFolder(f)) {
                h.folders.push_back(f);
                continue;
            }
            f->removeComponent(c);
            if (!junction.IsEmpty()) f->removeFeature(junction);
        }
        hostLogLine("component removed " + toUtf8(c->name().str()));
        return done;
    }
    return undoRouteStart();
}

int asmRouteCompAndSketchUndoObject::undoRouteStart() {
    heldRoute_s& h = *m_heldRoute;
    if (m_putsBack) {
        // Back into the route sub-assembly it came from, when the document
        // still holds that and it has not got another route meanwhile.
        if (!h.out || !m_doc || !moModelHolds(m_doc->getModel(), h.holder) || h.holder->getRoute()) return 0;
        h.holder->setRoute(h.route);
        h.out = false;
        hostLogLine("route restored " + toUtf8(m_routeName.str()));
        return 1;
    }
    moRouteAssembly_c* holder = m_doc && !h.out ? holderOf(m_doc->getModel(), h.route) : nullptr;
    if (!holder) return 0;
    uoSketch* sk = m_doc->getSketchInProgress();
    if (sk && sk->getSketch() == h.route->getRouteSketch() && m_doc->isAssemblyDoc())
        static_cast<uiAssemblyDoc_c*>(m_doc)->endSketchEdit(0);
    h.route = holder->releaseRoute();
    h.holder = holder;
    h.out = true;
    hostLogLine("route removed " + toUtf8(m_routeName.str()));
    return 1;
}
