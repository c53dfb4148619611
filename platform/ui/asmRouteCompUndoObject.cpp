#include "ui/asmRouteCompUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/routeStorageNodes.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uoSketch.h"

#include <map>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(asmRouteCompUndoObject, uiUndoObject_c)

struct asmRouteCompUndoObject::held_s {
    moComponent_c* comp = nullptr;
    moModel_c* parent = nullptr;  // the assembly it was placed in
    int place = -1;               // its place among the assembly's components
    bool out = false;             // taken out of its assembly: owned here
    // The component the route started at, where it came from.
    moComponent_c* start = nullptr;
    moModel_c* startFrom = nullptr;
    int startPlace = -1;
    // The route edit the undo ended, which the redo takes up again: the
    // route document (its controller keeps it), whether routing was on and
    // the sketch that was in edit.
    uiAssemblyDoc_c* routeDoc = nullptr;
    bool routing = false;
    sgSketch* sketch = nullptr;
    // The route's streams of the document's storage while it is out: its
    // redo brings them back, and a component given its name meanwhile does
    // not take them.
    std::map<std::wstring, std::string> streams;
    ~held_s() {
        if (out) delete comp;
    }
};

namespace {
// The host's last route-start drop, until its undo step takes it up.
struct startNote_s {
    moModel_c* routeAsm = nullptr;
    moComponent_c* comp = nullptr;
    moModel_c* from = nullptr;
    int place = -1;
} g_startNote;

bool holds(const moModel_c* model, const moComponent_c* comp, int depth = 0) {
    if (!model || depth > 32) return false;
    for (const moComponent_c* c : model->getComponents())
        if (c == comp || holds(c->getModel(0), comp, depth + 1)) return true;
    return false;
}
bool inside(const moModel_c* outer, const moModel_c* m) {
    for (int guard = 0; m && guard < 64; ++guard) {
        if (m == outer) return true;
        const moComponent_c* oc = m->getOwnerComponent();
        m = oc ? oc->parent() : nullptr;
    }
    return false;
}
int placeOf(const moModel_c* model, const moComponent_c* comp) {
    const auto& comps = model->getComponents();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i] == comp) return static_cast<int>(i);
    return -1;
}
// Puts the component into the model at its place (the end when the model
// has fewer components now): a saved document lists them in this order.
void putAt(moModel_c* model, moComponent_c* comp, int place) {
    std::vector<moComponent_c*> after;
    const auto& comps = model->getComponents();
    for (size_t i = place < 0 ? comps.size() : static_cast<size_t>(place); i < comps.size(); ++i)
        after.push_back(comps[i]);
    for (moComponent_c* c : after) model->removeComponent(c);
    model->addComponent(comp);
    for (moComponent_c* c : after) model->addComponent(c);
}
}  // namespace

void asmRouteCompUndoObject::noteStartComponent(moModel_c* routeAsm, moComponent_c* comp, moModel_c* from, int place) {
    g_startNote = {routeAsm, comp, from, place};
}

asmRouteCompUndoObject::asmRouteCompUndoObject(uiModelDoc_c* doc, moComponent_c* comp, const CString& command,
                                               const CString& compName, moComponent_c*)
    : uiUndoObject_c(command), m_doc(doc), m_held(std::make_shared<held_s>()), m_compName(compName) {
    m_held->comp = comp;
    m_held->parent = comp ? comp->parent() : nullptr;
    m_held->place = m_held->parent ? placeOf(m_held->parent, comp) : -1;
    moModel_c* routeAsm = comp ? comp->getModel(0) : nullptr;
    if (routeAsm && g_startNote.routeAsm == routeAsm && g_startNote.comp && g_startNote.comp->parent() == routeAsm) {
        m_held->start = g_startNote.comp;
        m_held->startFrom = g_startNote.from;
        m_held->startPlace = g_startNote.place;
    }
    g_startNote = {};
}

int asmRouteCompUndoObject::resumeRouteEdit(moComponent_c* comp) {
    held_s& h = *m_held;
    if (!m_doc->isAssemblyDoc() || !h.routeDoc) return 1;
    auto* asmDoc = static_cast<uiAssemblyDoc_c*>(m_doc);
    uiRouteAppCtrl_c* ctrl = asmDoc->getActiveRouteApp();
    if (!ctrl) return 1;
    ctrl->setActiveRoute(h.routeDoc, 1);
    m_doc->setEditTargetModel(comp->getModel(0));
    if (h.routing) ctrl->setAmRouting(1);
    // The route document asks for the properties a fitting still waits
    // for; the page's wait may close the document, and this step with its
    // lists goes with it. The edit start then answers 0 and nothing here
    // is touched again.
    if (h.sketch) return asmDoc->iDoEditSketch(comp, h.sketch, 0, 0);
    return 1;
}

moComponent_c* asmRouteCompUndoObject::getComponent() const {
    return m_held->out ? nullptr : m_held->comp;
}

uiUndoObject_c* asmRouteCompUndoObject::makeCounterpart() {
    auto* c = new asmRouteCompUndoObject(m_doc, nullptr, getName(), m_compName, nullptr);
    c->m_held = m_held;
    c->m_putsBack = !m_putsBack;
    return c;
}

int asmRouteCompUndoObject::undo() {
    held_s& h = *m_held;
    moComponent_c* comp = h.comp;
    if (!m_doc || !comp || !h.parent) return 0;
    moModel_c* m = comp->getModel(0);
    if (m_putsBack) {
        if (!h.out) return 0;
        // A name is a component's node in the document's storage: put back
        // beside another of its name, the two would read and write the same
        // streams, so the step is not made while the name is taken.
        for (const moComponent_c* c : h.parent->getComponents())
            if (c->name().CompareNoCase(comp->name().str().c_str()) == 0) {
                hostLogLine("route component not restored " + toUtf8(comp->name().str()) + ": its name is taken");
                return 0;
            }
        putAt(h.parent, comp, h.place);
        h.out = false;
        putNodeStreamsOf(m_doc->getModel(), comp, &m_doc->storages(), h.streams);
        h.streams.clear();
        if (h.start && m && h.startFrom && h.startFrom->removeComponent(h.start)) m->addComponent(h.start);
        hostLogLine("route component restored " + toUtf8(comp->name().str()));
        return resumeRouteEdit(comp);
    }
    if (h.out || !holds(m_doc->getModel(), comp)) return 0;
    // What the document edits inside the component ends before it goes.
    if (m_doc->isAssemblyDoc()) {
        auto* asmDoc = static_cast<uiAssemblyDoc_c*>(m_doc);
        uoSketch* editing = asmDoc->getSketchInProgress();
        h.sketch = editing && editing->getEditComponent() == comp ? editing->getSketch() : nullptr;
        asmDoc->endSketchEdit(0);
        h.routeDoc = nullptr;
        h.routing = false;
        if (uiRouteAppCtrl_c* ctrl = asmDoc->getActiveRouteApp()) {
            h.routeDoc = ctrl->getActiveRoute();
            h.routing = ctrl->isAmRouting() != 0;
            ctrl->removeActiveRoute(0, 0);
            ctrl->setAmRouting(0);
        }
    }
    if (m_doc->hasValidEditTarget() && inside(m, m_doc->getEditTargetModel())) m_doc->setEditTargetModel(nullptr);
    // The component the route started at stays in the assembly.
    if (h.start && m && h.startFrom && m->removeComponent(h.start)) putAt(h.startFrom, h.start, h.startPlace);
    if (comp->parent() != h.parent) h.parent = comp->parent();
    h.place = placeOf(h.parent, comp);
    takeNodeStreamsOf(m_doc->getModel(), comp, &m_doc->storages(), &h.streams);
    h.parent->removeComponent(comp);
    h.out = true;
    hostLogLine("route component removed " + toUtf8(comp->name().str()));
    return 1;
}
