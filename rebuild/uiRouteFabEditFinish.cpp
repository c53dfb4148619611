// Opening and closing a route edit around the rebuild.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "resources/stringTable.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteStatusBarUtils.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoNotSupported.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSketch.h"

namespace {
constexpr int kPromptFinishing = 20755;
constexpr int kPromptFinished = 17589;

// Holds the document's update mode at a value for one scope and puts the
// value it found back on every way out.
class updateModeScope_c {
public:
    updateModeScope_c(uiRouteFab_c* doc, int mode) : m_doc(doc), m_saved(doc->getUpdateModeOfRebuild()) {
        doc->setUpdateModeOfRebuild(mode);
    }
    ~updateModeScope_c() { m_doc->setUpdateModeOfRebuild(m_saved); }
    updateModeScope_c(const updateModeScope_c&) = delete;
    updateModeScope_c& operator=(const updateModeScope_c&) = delete;

private:
    uiRouteFab_c* m_doc;
    int m_saved;
};
}  // namespace

void uiRouteFab_c::makeRouteActive(moComponent_c* comp, int editSketch) {
    // The route's own plant, whichever plant is in front; a document not yet
    // tied to one takes the plant of the document holding the component.
    uiAssemblyDoc_c* holder = comp ? documentHoldingComponent(comp) : nullptr;
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (!top && holder) top = holder->getOrSetTop();
    uiRouteAppCtrl_c* ctrl = top ? top->getActiveRouteApp() : nullptr;
    if (ctrl) {
        ctrl->removeActiveRoute(1, 0);
        ctrl->setActiveRoute(this, 1);
        ctrl->setAmRouting(1);
    }
    if (!m_flatRoute) return;
    if (!comp) {
        ui_MessageBoxId(kMsgNoRouteAssembly, MB_ICONSTOP);
        return;
    }
    // The route's document is the one that holds the component.
    if (holder) setParentDoc(holder);
    // The flattened route's own sketch, edited in an assembly's context, is
    // not taken over.
    uoSketch* inProgress = top ? top->getSketchInProgress() : nullptr;
    sgSketch* flatSketch = m_flatRoute->getFlatSketch();
    if (inProgress && flatSketch && inProgress->getSketch() == flatSketch && top->hasValidEditTarget()) {
        ui_MessageBoxId(kMsgEditedInContext, MB_ICONSTOP);
        return;
    }
    uiUndoNotSupported_c noUndo(top, CString());
    m_selectionSlot = nullptr;
    m_spareSlot = nullptr;
    m_constructionSeg = nullptr;
    if (ctrl) {
        ctrl->setAmRouting(0);
        ctrl->setAmFlattening(1);
    }
    if (!getParentDoc()) return;
    CAmApp* app = am_GetApp();
    if (app) app->m_routeOperation = 1;
    if (editSketch && top && m_flatRoute->getFlatSketch()) {
        top->iDoEditSketch(comp, m_flatRoute->getFlatSketch(), 1, 0);
        uiUndoNotSupported_c treeNoUndo(top, CString());
        uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
        uiDocDrawMan_c::of(top)->EfficientUpdateAllViews(nullptr, 0, 0, 1);
    }
    if (app) app->m_routeOperation = 0;
}

int uiRouteFab_c::useCustomPipeConfig(moComponent_c* comp, int use) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !comp) return 0;
    moFabRoutePipeRef_c* pipe = nullptr;
    for (moFabRoutePipeRef_c* p : route->getPipes())
        if (p->getComponent() == comp) pipe = p;
    if (!pipe) return 0;
    pipe->useCustomConfiguration(use, 0);
    if (uiAssemblyDoc_c* top = ownTopDocument(this); top && top->getSelectionMan())
        top->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    updateModeScope_c scope(this, 2);
    return updateFabRoute();
}

void uiRouteFab_c::onFinishRouteChanges() {
    uiEnvironment_c* env = uiEnvironment_c::get();
    int count = env->getBOOL(prefChangeRouteCount);
    uiRouteStatusBarUtils_c status(0, 70);
    status.setPrompt(ut_LoadString(kPromptFinishing));
    // Fittings whose connection points still wait for their properties.
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // The plant the route is edited in, as the rebuild below takes it: the
    // one in front may be another.
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (route) {
        uiFabRoutePropertyHelper_c helper(route, top);
        // A property page's loop may have closed the document: nothing of it
        // is finished or rebuilt then.
        if (!helper.updateFittingsWhichNeedUIUpdate(0, 1)) return;
    }
    if (!top || !top->getSketchInProgress()) return;
    if (sgSketch* sk = top->getSketchInProgress()->getSketch()) sk->update();
    top->iConfigure(nullptr, 1, 0, 1, 0, 1, false);
    // The person finished the edit: what it changed goes into the route's
    // routing stream before the rebuild ends the edit without saving.
    if (m_sketchHelper) m_sketchHelper->endEdit(1, 1);
    updateFabRoute();
    // The property edits of this change are in the parts now.
    if (moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr) map->iClearPropChangeUpdate();
    // The top document and the one that holds the route take in the edit;
    // the holder is configured after its rebuild, also when it is the top.
    top->EditRebuild(0, 0, 0, 0, 1);
    uiBaseDoc_c* holder = getParentDoc();
    if (holder && holder->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
        auto* parent = static_cast<uiAssemblyDoc_c*>(holder);
        parent->EditRebuild(0, 0, 0, 0, 1);
        parent->iConfigure(nullptr, 1, 0, 1, 0, 1, false);
    }
    // An edit of the route's feature held back while the route was edited
    // runs now, on fittings and properties brought up to date.
    mo3DProfileFeature_c* profile = route ? mo3DProfileFeature_c::cast(route->getRouteSketch()) : nullptr;
    if (profile && profile->hasPendingEdit()) {
        {
            uiFabRoutePropertyHelper_c helper(route, top);
            if (!helper.updateFittingsWhichNeedUIUpdate(0, 1)) return;
        }
        if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
        profile->runPendingEdit();
    }
    // The session's graphics of the model are made again from what the
    // edit left, its pending graphics messages flushed, then the views drawn.
    uiDocDrawMan_c::of(top)->updateGraphicsModel(top->getModel());
    QmlGrModelRefresh(top);
    uiDocDrawMan_c::of(top)->EfficientUpdateAllViews(nullptr, 0, 0, 1);
    // Leaving the sketch edit ends the route edit without a second rebuild.
    top->endSketchEdit(0);
    // The edit's step leaves the list without being undone: its changes
    // are in the parts the rebuild just made.
    if (uiUndoStack_c* undo = top->getUndoStack(); undo && undo->top()) undo->discardTop();
    status.setPrompt(ut_LoadString(kPromptFinished));
    if (count > 1) env->setBOOL(prefChangeRouteCount, count - 2);
}
