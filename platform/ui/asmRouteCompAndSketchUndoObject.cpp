#include "ui/asmRouteCompAndSketchUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

IMPLEMENT_DYNAMIC(asmRouteCompAndSketchUndoObject, uiUndoObject_c)

asmRouteCompAndSketchUndoObject::asmRouteCompAndSketchUndoObject(uiModelDoc_c* doc, moFabricatedRoute_c* route,
                                                                 const CString& command, const CString& routeName,
                                                                 void*, void*)
    : uiUndoObject_c(command), m_doc(doc), m_route(route), m_routeName(routeName) {}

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
