#include "autoroute/rtuiPnIDGuidelines.h"
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "model/moAssemblyRefNameGetter.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRefNameData.h"

namespace {
// The route property of the one entity at the point; null when another
// number of entities meets there.
moBaseRouteProperty_c* onlyPropertyAt(rtuiARConversionCmd_c* cmd, const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> ents;
    p.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
    if (ents.count() != 1) return nullptr;
    sgEntHandle e = ents[0];
    return cmd->getLineRouteProperty(&e);
}
}  // namespace

void rtuiPnIDGuidelines_c::showGuidelines() {
    rtuiRouteCompRats_c::showGuidelines();
    generatePnIDGuidelines();
}

int rtuiPnIDGuidelines_c::shouldReshowGuidelines() {
    return 1;
}

void rtuiPnIDGuidelines_c::generatePnIDGuidelines() {
    CAmApp* app = am_GetApp();
    if (!app || !app->activeRecipeDoc() || !assemblyDoc || !routeDoc) return;
    moModel_c* target = assemblyDoc->getEditTargetModel();
    if (!target) return;
    // The route document rebuilds in the document that holds the edited
    // model: one of its own when it is open as one, else the assembly it is
    // edited in place in. A model without a document shows nothing.
    uiModelDoc_c* holder = nullptr;
    for (uiModelDoc_c* d : app->documents())
        if (d && d->getModel() == target) holder = d;
    if (!holder && (target == assemblyDoc->getModel() || target->isEditedInPlace())) holder = assemblyDoc;
    if (!holder) return;
    routeDoc->setParentDoc(holder);
    // The components named by the P&ID lines are those of the active
    // assembly, handed over only when its names changed since they last
    // were: the components named before are placed already.
    suObList comps;
    if (uiRefNameData_c* names = uiRefNameData_c::of(app->activeRecipeDoc()); names && names->isChanged()) {
        moAssemblyRefNameGetter_c(app->activeRecipeDoc()->getModel()).collect(&comps);
        names->clearChanged();
    }
    std::vector<pair_t*> pairs;
    // Placing the named components may ask for their properties on a page
    // whose wait closes the document: nothing more is drawn or linked then.
    const docCloseWatch_c watch(uiRouteFab_c::topDocument());
    routeDoc->generatePnIDPipeLinks(&pairs, &comps);
    if (watch.closedSince()) return;
    drawGuidelines(pairs);
    routeDoc->generatePnIDTubeLinks(&pairs, &comps);
    if (watch.closedSince()) return;
    drawGuidelines(pairs);
}

int rtuiPnIDGuidelines_c::convertToRoute(suObList& guidelines, int routeType) {
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    if (!running || !running->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c))) {
        // The P&ID task pane takes the conversion over: it is handed the
        // active assembly's model.
        CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
        uiModelDoc_c* active = app ? app->activeRecipeDoc() : nullptr;
        if (app && app->isPnIDTabShown() && active && active->isAssemblyDoc() && active->getModel())
            app->refreshPnIDTab(active->getModel());
        return 1;
    }
    auto* cmd = static_cast<rtuiARConversionCmd_c*>(running);
    std::vector<converionModeType_e> modes;
    if (routeType == moRouteTubing)
        for (POSITION pos = guidelines.GetHeadPosition(); pos;) {
            CObject* o = guidelines.GetNext(pos);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) continue;
            sgEntHandle* e = static_cast<sgEntHandle*>(o);
            if (e->getType() != sgEntHandle::typeSpline) continue;
            sgSegmentHandle g(*e);
            moBaseRouteProperty_c* a = onlyPropertyAt(cmd, g.getStartPointHandle());
            moBaseRouteProperty_c* b = onlyPropertyAt(cmd, g.getEndPointHandle());
            if (a && b && (a->isFlexible() || b->isFlexible())) modes.push_back(convModeFlexible);
        }
    modes.push_back(convModeOrthogonal);
    modes.push_back(convModeShortest);
    return cmd->generateRoute(modes);
}
