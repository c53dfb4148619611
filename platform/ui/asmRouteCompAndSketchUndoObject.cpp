#include "ui/asmRouteCompAndSketchUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/skRouteSpliceUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

IMPLEMENT_DYNAMIC(asmRouteCompAndSketchUndoObject, uiUndoObject_c)

asmRouteCompAndSketchUndoObject::asmRouteCompAndSketchUndoObject(uiModelDoc_c* doc, moFabricatedRoute_c* route,
                                                                 const CString& command, const CString& name,
                                                                 moComponent_c* comp, uiUndoObject_c* sketchStep)
    : uiUndoObject_c(command), m_doc(doc), m_route(route), m_routeName(name), m_comp(comp), m_sketchStep(sketchStep) {}

asmRouteCompAndSketchUndoObject::~asmRouteCompAndSketchUndoObject() {
    delete m_sketchStep;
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
    if (m_comp) {
        // The sketch goes back first, with the fitting records that name the
        // component; then the component, when its model still holds it.
        const int done = m_sketchStep ? m_sketchStep->undo() : 1;
        moComponent_c* c = m_comp;
        m_comp = nullptr;
        moModel_c* top = m_doc ? m_doc->getModel() : nullptr;
        moComponent_c* found = top ? top->findComponentByName(m_routeName) : nullptr;
        moModel_c* owner = found == c ? c->parent() : nullptr;
        if (!owner || !owner->removeComponent(c)) return done;
        // The splice's junction point goes out of the folders with it.
        const CString junction = m_sketchStep && m_sketchStep->IsKindOf(RUNTIME_CLASS(skRouteSpliceUndoObject))
                                     ? static_cast<skRouteSpliceUndoObject*>(m_sketchStep)->getJunctionName()
                                     : CString();
        for (moFtrFolder_c* f : owner->getFeatureFolders()) {
            f->removeComponent(c);
            if (!junction.IsEmpty()) f->removeFeature(junction);
        }
        hostLogLine("component removed " + toUtf8(c->name().str()));
        delete c;
        return done;
    }
    moRouteAssembly_c* holder = m_doc && m_route ? holderOf(m_doc->getModel(), m_route) : nullptr;
    if (!holder) return 0;
    uoSketch* sk = m_doc->getSketchInProgress();
    if (sk && sk->getSketch() == m_route->getRouteSketch() && m_doc->isAssemblyDoc())
        static_cast<uiAssemblyDoc_c*>(m_doc)->endSketchEdit(0);
    holder->setRoute(nullptr);
    m_route = nullptr;
    hostLogLine("route removed " + toUtf8(m_routeName.str()));
    return 1;
}
