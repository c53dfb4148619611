// What the host does for the routing commands that start, choose and edit
// routes: the pending command after a selection, the route made active from
// the selection, a route started at a connection point, edit targets, saving
// a new document, the triad of the move manipulator, block states and the
// switch of route error processing.
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/hostRouting.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/baseRouteErrorManager.h"
#include "routing/moFabricatedRoute.h"
#include "ui/CFileDialogEx.h"
#include "ui/uiBaseView.h"
#include "ui/uiBlockMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelMap.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelectedObj.h"

#include <cstdio>
#include <string>

namespace {
// The component of the model tree whose model is m (depth first), or null.
moComponent_c* componentOfModel(const moModel_c* tree, const moModel_c* m) {
    if (!tree || !m) return nullptr;
    for (moComponent_c* c : tree->getComponents()) {
        if (c->getModel(1) == m) return c;
        if (moComponent_c* below = componentOfModel(c->getModel(1), m)) return below;
    }
    return nullptr;
}

// The route sub-assembly component of the top model that holds comp (comp
// itself when it is one), or null.
moComponent_c* routeComponentHolding(const moModel_c* top, const moComponent_c* comp) {
    if (!top || !comp) return nullptr;
    for (moComponent_c* c : top->getComponents()) {
        moModel_c* m = c->getModel(1);
        if (!isRouteAssembly(m)) continue;
        if (c == comp || componentOfModel(m, comp->getModel(1)) || comp->parent() == m) return c;
    }
    return nullptr;
}

void collectRoutes(moModel_c* m, std::vector<CObject*>* out) {
    if (!m) return;
    for (moComponent_c* c : m->getComponents()) {
        moModel_c* sub = c->getModel(1);
        if (isRouteAssembly(sub))
            if (moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(sub)->getRoute()) out->push_back(r);
        collectRoutes(sub, out);
    }
}
}  // namespace

void uiBlockMan_c::popBlockState(int blockerId, int, int) {
    m_state = m_pushed.empty() ? BS_NONE : m_pushed.back();
    if (!m_pushed.empty()) m_pushed.pop_back();
    m_blocker = 0;
    hostLogLine("block state popped " + std::to_string(blockerId));
}

unsigned uiModelDoc_c::takePostSelect() {
    unsigned id = m_postSelect;
    m_postSelect = 0;
    return id;
}

void uiModelDoc_c::OnMakeActiveFabRoute() {
    auto* top = modelDocState_c::isAssemblyDoc(this) ? static_cast<uiAssemblyDoc_c*>(this) : nullptr;
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    uoSelectedObj_c* last = sel ? sel->getLastSelected() : nullptr;
    moComponent_c* route = nullptr;
    if (last) {
        moComponent_c* comp = last->getEditComponent();
        CObject* o = last->getObject();
        if (!comp && o && o->IsKindOf(RUNTIME_CLASS(moComponent_c))) comp = static_cast<moComponent_c*>(o);
        route = routeComponentHolding(getModel(), comp);
        // A sketch item lies in the route whose sketch is being edited.
        if (!route && last->isSketchItem()) route = getEditTargetComponent();
    }
    std::string why;
    if (!route || !hostRouting_c::editRoute(top, route->name(), &why)) {
        hostLogLine("route made active none");
        return;
    }
    hostLogLine("route made active " + toUtf8(route->name().str()));
}

moComponent_c* uiModelDoc_c::getEditTargetComponent() const {
    return m_editTarget ? componentOfModel(m_model, m_editTarget) : nullptr;
}

void uiModelDoc_c::setEditTarget(moComponent_c* comp) {
    moModel_c* m = comp ? comp->getModel(1) : nullptr;
    setEditTargetModel(m == m_model ? nullptr : m);
}

uoAxisManipulator_c* uiModelDoc_c::getMoveManipulator() const {
    return uoAxisManipulator_c::getMoveManipulator(this);
}

void uiModelDoc_c::setMoveManipulator(uoAxisManipulator_c* m) {
    setMoveManipulator(m, 1);
}

void uiModelDoc_c::setMoveManipulator(uoAxisManipulator_c* m, int owned) {
    if (m && m == m_ownedMoveManipulator) return;
    // The one the document owned gives way to the new one.
    if (m_ownedMoveManipulator) {
        uoAxisManipulator_c* was = m_ownedMoveManipulator;
        m_ownedMoveManipulator = nullptr;
        delete was;
    }
    if (owned) m_ownedMoveManipulator = m;
    uoAxisManipulator_c::setMoveManipulator(this, m);
}

void uiAssemblyDoc_c::editInContext() {
    hostLogLine("edit in context hook");
}

int uiAssemblyDoc_c::DoSave(const CString* path, int) {
    CString target = path ? *path : CString();
    if (target.IsEmpty()) {
        std::wstring what = L"save as " + GetTitle().str();
        if (!CFileDialogEx::takeChoice(what, &target) || target.IsEmpty()) {
            hostLogLine("save as cancelled");
            return 0;
        }
    }
    return iFileSaveAs(target, 0);
}

int uiRouteAppCtrl_c::OnRouteStartAtConnPoint(moConnectionPoint_c* cp, moComponent_c* comp, int) {
    std::string why;
    int started = 0;
    if (cp && comp) {
        // A route of the usual stub length bent at the long-radius elbow's
        // radius (1.5 x the pipe's diameter).
        const double diameter = cp->getDiameter();
        const CString tmpl = uiEnvironment_c::get()->getRouteLibPath(0) + L"\\routeAssembly.asmdot";
        started = hostRouting_c::startRouteAt(m_doc, comp, cp, 0.1, 1.5 * diameter, tmpl, &why);
    }
    hostLogLine("route start at connection point answered " + std::to_string(started) +
                (why.empty() ? std::string() : " (" + why + ")"));
    return started;
}

void moFabricatedRoute_c::suspendErrorHandler(int suspend) {
    m_errorHandlerSuspended = suspend ? 1 : 0;
    hostLogLine(suspend ? "route error handler suspended" : "route error handler resumed");
    // The route's error callouts are not drawn while its handler is off.
    if (m_errors) m_errors->suspendErrorProcessing(m_errorHandlerSuspended);
}

void uoAxisManipulator_c::update(void*, const mgPoint_c& at, void*, int) {
    place(at, m_axes[0], m_axes[1], m_axes[2], 0);
    if (uiBaseView_c* view = m_doc ? m_doc->activeBrepView() : nullptr) m_screen = view->modelToScreenPt(at);
}

uiModelMap_c* uiModelMap_c::get() {
    static uiModelMap_c map(nullptr);
    map.m_doc = am_GetApp()->activeRecipeDoc();
    return map.m_doc ? &map : nullptr;
}

void uiModelMap_c::OnOpenInPos() {
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    uoSelectedObj_c* last = sel ? sel->getLastSelected() : nullptr;
    moComponent_c* comp = last ? last->getEditComponent() : nullptr;
    if (!comp) {
        hostLogLine("open in position refused");
        return;
    }
    hostLogLine("opened in position " + toUtf8(comp->name().str()));
}

assemblyFeatureCollector::assemblyFeatureCollector(moModel_c* assembly, const CRuntimeClass* cls, int) {
    if (cls == RUNTIME_CLASS(moFabricatedRoute_c)) collectRoutes(assembly, &m_features);
}
