// The route document's launchers of the editing commands that the host's
// routing hooks start: the change-route command, the rules display of a
// dropped component and the align-with-sketch dialog.
#include "app/CAmApp.h"
#include "editing/routingXmlRulesDisplaycmd.h"
#include "editing/rtuAlignWithSketchDlg.h"
#include "editing/rtuiChangeRouteCmd.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "ui/modelDocSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchAligner.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

int uiRouteFab_c::ModifyRouteDiameter(int) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uoSketch* inProgress = top ? modelDocSketch_c::moSketchInProgr(top) : nullptr;
    if (!inProgress) return 0;
    // A route sketch edited in the context of an assembly above it keeps
    // the page away.
    if (const int inContext = inProgress->isBeingEditedInAssemContext()) return inContext;
    auto* cmd = new rtuiChangeRouteCmd_c(top, this);
    return cmd->run();
}

int uiRouteFab_c::doAlignWithSketch(void* mate, void* handedOn, void* hostObject) {
    auto* source = static_cast<uiSketchAligner_c*>(mate);
    auto* aligner = static_cast<uiSketchAligner_c*>(handedOn);
    auto* model = static_cast<uiSketchAligner_c*>(hostObject);
    moComponent_c* comps[2] = {nullptr, nullptr};
    if (source) {
        comps[0] = source->getComponent(0);
        comps[1] = source->getComponent(1);
    } else {
        // The first two components of the selection.
        uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        uiModelDoc_c* doc =
            top ? static_cast<uiModelDoc_c*>(top) : (am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr);
        uiSelectionMan_c* selection = doc ? doc->getSelectionMan() : nullptr;
        int n = 0;
        if (selection)
            for (uoSelectedObj_c* item : selection->items())
                if (item->isSelComp() && n < 2) comps[n++] = item->getLocaleComponent();
    }
    if (!comps[0] || !comps[1] || comps[0] == comps[1]) return 0;
    if (model && (model->isAlignable(comps[0]) || model->isAlignable(comps[1]))) {
        // A host object that names the components serves as their source.
        rtuAlignWithSketchDlg_c dialog(source ? source : model, aligner, model, nullptr, nullptr, nullptr);
        return dialog.DoModal();
    }
    // Neither is a fitting to align: components fixed in a route align
    // themselves. Each side must be held in place (fixed or mated), and one
    // of them must belong to a route.
    auto inRoute = [](const moComponent_c* c) { return isRouteAssembly(c->parent()) != 0; };
    auto held = [](const moComponent_c* c) { return c->isFixed() || c->getMates(nullptr, 0) > 0; };
    if ((!inRoute(comps[0]) && !inRoute(comps[1])) || !held(comps[0]) || !held(comps[1])) return 0;
    moComponent_c* refs[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
        if (comps[i]->isFixed() && inRoute(comps[i])) refs[i] = comps[i];
    if (!refs[0] && !refs[1]) return 0;
    rtuAlignWithSketchDlg_c dialog(nullptr, aligner, model, refs[0], refs[1], nullptr);
    return dialog.DoModal();
}

CString uiRouteFab_c::OnDisplayXmlRules(CStringArray& names, sgPointHandle& point) {
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (top) top->destroyMoveManipulator(0);
    uiBaseView_c* view = top && top->hasActiveBrepView() ? top->activeBrepView() : nullptr;
    // The component under the cursor of the view while it is dropped.
    moComponent_c* ref = view ? view->getDragComponent() : nullptr;
    if (!ref) return CString();
    auto* cmd = new routingXmlRulesDisplaycmd(top, ref, names, point, 0);
    cmd->run();
    return ref->getReferencedConfiguration();
}
