#include "routedoc/uiRouteFab.h"
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/RTUIRouteFabObserver.h"
#include "routedoc/routeAssemblyModel.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/routeEditScope.h"
#include "routeservices/rtErrorManager.h"
#include "routing/ABaseError.h"
#include "routing/RTMoRouteObserverManager.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "ui/auDocument.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uoSelRoute.h"
#include "ui/uoSketch.h"

#include <functional>

using Quellmarin::Routing::Errors::ABaseError;
using Quellmarin::Routing::Errors::baseRouteErrorManager;
using Quellmarin::Routing::Errors::rtErrorManager;

IMPLEMENT_DYNAMIC(uiRouteFab_c, uiRouteBase_c)

uiAssemblyDoc_c* uiRouteFab_c::topDocument() {
    return uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
}

namespace {
// Walks a model's components, depth first; stops when visit answers true.
bool walkComponents(const moModel_c* model, const std::function<bool(moComponent_c*)>& visit, int depth = 0) {
    if (!model || depth > 32) return false;
    for (moComponent_c* c : model->getComponents()) {
        if (visit(c)) return true;
        if (walkComponents(c->getModel(0), visit, depth + 1)) return true;
    }
    return false;
}
}  // namespace

uiAssemblyDoc_c* uiRouteFab_c::documentHoldingComponent(const moComponent_c* comp) {
    if (!comp || !am_HasApp()) return nullptr;
    for (uiModelDoc_c* d : am_GetApp()->documents()) {
        if (!modelDocState_c::isAssemblyDoc(d)) continue;
        if (walkComponents(d->getModel(), [&](moComponent_c* c) { return c == comp; }))
            return static_cast<uiAssemblyDoc_c*>(d);
    }
    return nullptr;
}

moComponent_c* uiRouteFab_c::findRouteComponent(const moFabricatedRoute_c* route, uiAssemblyDoc_c** holder) {
    if (holder) *holder = nullptr;
    if (!route || !am_HasApp()) return nullptr;
    for (uiModelDoc_c* d : am_GetApp()->documents()) {
        if (!modelDocState_c::isAssemblyDoc(d)) continue;
        moComponent_c* found = nullptr;
        walkComponents(d->getModel(), [&](moComponent_c* c) {
            moModel_c* m = c->getModel(0);
            if (isRouteAssembly(m) && static_cast<moRouteAssembly_c*>(m)->getRoute() == route) found = c;
            return found != nullptr;
        });
        if (found) {
            if (holder) *holder = static_cast<uiAssemblyDoc_c*>(d);
            return found;
        }
    }
    return nullptr;
}

moModel_c* routeAssemblyModelOf(const moFabricatedRoute_c* route) {
    if (!route) return nullptr;
    if (moComponent_c* comp = uiRouteFab_c::findRouteComponent(route, nullptr)) return comp->getModel(0);
    uiAssemblyDoc_c* top = am_HasApp() ? uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0) : nullptr;
    return top && routeOfModel(top->getModel()) == route ? top->getModel() : nullptr;
}

// ---- construction ----------------------------------------------------------------

uiRouteFab_c::uiRouteFab_c() = default;

uiRouteFab_c::uiRouteFab_c(moFabricatedRoute_c* route, uiBaseDoc_c* parent) : uiRouteBase_c(parent) {
    m_route = route;
    // No error manager here, but the document must hear when the route goes.
    registerRouteObserver(route);
}

uiRouteFab_c::uiRouteFab_c(moFlattenedRoute_c* flat, moComponent_c* comp, int n) {
    m_route = flat ? flat->getFabricatedRoute() : nullptr;
    m_flatRoute = flat;
    makeRouteActive(comp, n);
    RegisterRouteErrorManagerAndObserver(m_route, nullptr);
}

uiRouteFab_c::uiRouteFab_c(sgSegmentHandle* segment, uiRouteBase_c*) {
    m_constructionSeg = segment;
}

uiRouteFab_c::uiRouteFab_c(uiBaseView_c*, CString* name) {
    if (name) m_routeName = *name;
}

uiRouteFab_c::uiRouteFab_c(uoSelFabRoute_c* sel, int activate) {
    const docCloseWatch_c watch(topDocument());
    makeRouteFromSel(sel, activate);
    // The edit's start closed the top document on a page's wait: an active
    // route document went with it, and nothing of this one is touched.
    if (watch.closedSince()) return;

    // A page left behind in the top document's frame that has already
    // finished is dismissed, so the route edit starts with a clean area.
    if (uiAssemblyDoc_c* top = topDocument()) {
        uiBaseView_c* view = top->activeBrepView();
        uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
        if (frame && !frame->isDVELocked())
            if (uiDvePage_c* page = frame->getActiveDVEDialog(); page && !page->isShown() && page->getResult() != 0)
                frame->pageClosed(page);
    }

    RegisterRouteErrorManagerAndObserver(m_route, nullptr);

    if (m_route && m_route->getRouteErrorManager()) {
        refreshWhatsWrongDlg();
        if (rtErrorManager* errors = rtErrorManager::of(m_route)) errors->setCalloutsHidden(0);
        m_route->updateErrorHandler();
    }
    if (m_route && m_route->routeNeedsExtFileUpdate()) m_route->updateWires(46, 0);
    // The edit renumbers the route's entities: ids handed to automation
    // clients for the document the route was made in would name others.
    if (CObject* made = m_route ? m_route->getModelContext() : nullptr;
        made && made->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
        auDocument_c::of(static_cast<uiAssemblyDoc_c*>(made))->deleteAuPersistRefs();
}

uiRouteFab_c::~uiRouteFab_c() {
    ClearRibbonCableManipulators(1);
    // The fixed-length callouts this document made are its own: the
    // selection shows them but does not free them. Callouts of another
    // document of the same route (a short-lived one of an output or a
    // re-use goes while the edited route's stay) are left to it.
    deleteFixedLengthManipulators(-1);
    closeFilteredGuidelinesDlg();

    if (m_route && m_route->hasRouteSketchFeature()) {
        uiEnvironment_c::get()->setUserFavorsOn(m_route->getUserFavors());
        if (m_sketchHelper) m_sketchHelper->cancelEdit();
        // A short-lived document over the route being edited (outputs,
        // re-use) leaves the live document's errors alone.
        uiAssemblyDoc_c* top = topDocument();
        uiAssemblyDoc_c* live = top ? top->getActiveRoute() : nullptr;
        const bool otherEdits = live && live != this && live->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) &&
                                static_cast<uiRouteFab_c*>(live)->getMoFabricatedRoute() == m_route;
        if (!otherEdits) m_route->clearErrorList();
    }
    // The helper is the document's own, whatever became of the route.
    delete m_sketchHelper;
    m_sketchHelper = nullptr;
    // The observer manager would otherwise call a freed document back.
    if (m_observer) {
        RTMoRouteObserverManager::Instance()->removeObserver(m_observer);
        m_observer = nullptr;
    }

    closeFormBoardPopup();
    m_ribbonPointMap.clear();
    m_ribbonManipulators.clear();
    m_ductLines.deleteAll();

    // The host's route controllers must not keep a freed document as their
    // active route: the one of the open plant that has it active (its own,
    // whichever is in front), and the one of the plant in front. What the
    // route was made in may have closed already: only open documents are
    // asked.
    for (uiAssemblyDoc_c* top : {getOrSetTop(), topDocument()})
        if (top && top != this)
            if (uiRouteAppCtrl_c* c = top->getActiveRouteApp()) c->forgetRoute(this);
    if (uiRouteAppCtrl_c* c = getActiveRouteApp()) c->forgetRoute(this);
}

// ---- route model and its registrations --------------------------------------------

moFabricatedRoute_c* uiRouteFab_c::getMoFabricatedRoute() const {
    return m_route;
}

void uiRouteFab_c::setMoFabricatedRoute(moFabricatedRoute_c* route) {
    m_route = route;
    RegisterRouteErrorManagerAndObserver(route, topDocument());
}

void uiRouteFab_c::RegisterRouteErrorManagerAndObserver(moFabricatedRoute_c* route, uiAssemblyDoc_c* topDoc) {
    if (!route) return;
    if (ABaseError::isEnabled()) registerRouteErrorManager(route, topDoc);
    // Whatever became of the error manager, a document holding a route must
    // hear when it goes, or it keeps a pointer to freed memory.
    registerRouteObserver(route);
}

void uiRouteFab_c::registerRouteErrorManager(moFabricatedRoute_c* route, uiAssemblyDoc_c* topDoc) {
    moFabricatedRoute_c* own = getMoFabricatedRoute();
    baseRouteErrorManager* current = own ? own->getRouteErrorManager() : nullptr;

    bool makeManager = false;
    if (!topDoc) {
        uiBaseDoc_c* parent = getParentDoc();
        if (!parent) return;
        topDoc = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        makeManager = true;
    } else {
        makeManager = route->getRouteErrorManager() == nullptr;
    }
    if (makeManager) {
        // The records and errors of the manager being replaced go over to
        // the new one.
        baseRouteErrorManager records(route);
        baseRouteErrorManager* old = route->getRouteErrorManager();
        if (old && old->route() != route) {
            records.takeRecordsFrom(*old);
            old = nullptr;
        }
        auto* mgr = new rtErrorManager(old ? old : &records, topDoc);
        route->Register(mgr);
        current = mgr;
    }
    if (current && current->needsRoutingManager()) {
        auto* mgr = new rtErrorManager(current, topDoc);
        route->Register(mgr);
    }
}

void uiRouteFab_c::registerRouteObserver(moFabricatedRoute_c* route) {
    if (!route) return;
    // One observer per document: the one registered before goes first, so
    // no notice can reach this document through a forgotten observer.
    if (m_observer) RTMoRouteObserverManager::Instance()->removeObserver(m_observer);
    m_observer = new RTUIRouteFabObserver(this, route);
    RTMoRouteObserverManager::Instance()->registerObserver(route, m_observer);
}

// ---- small operations --------------------------------------------------------------

int uiRouteFab_c::getAllSketchPointsForComp(moComponent_c* comp, suObList& out) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r ? r->getAllSketchPointsForComp(comp, out) : 0;
}

int uiRouteFab_c::doesEntityHaveFitting(const sgEntHandle* ent) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r && r->findFitting(ent, 1) ? 1 : 0;
}

int uiRouteFab_c::isMismatchedProperty(moConnectionPoint_c* cp) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r ? r->isMismatchedProperty(cp) : 0;
}

int uiRouteFab_c::isThisConnectionPointConsumed(moConnectionPoint_c* cp, moComponent_c* comp) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    return r ? r->isConnectionPointConsumed(cp, comp) : 0;
}

int uiRouteFab_c::isProfileFeatureOfRoute(const CObject* feature) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r || !feature) return 0;
    return r->getProfileFeature() == feature ? 1 : 0;
}

int uiRouteFab_c::isInProfileFeature(uoSketch* sketch) {
    return sketch && sketch->getProfileFeatureInterface() ? 1 : 0;
}

void uiRouteFab_c::setCurrentRoutingPointEnt(const sgPointHandle* pt) {
    if (moFabricatedRoute_c* r = getMoFabricatedRoute()) r->setCurrentRoutingPointEnt(pt);
}

void uiRouteFab_c::setUpdateMode(int mode) {
    if (moFabricatedRoute_c* r = getMoFabricatedRoute()) r->setUpdateMode(mode, 1);
}

moFabricatedRoute_c* uiRouteFab_c::suppressPropertyDialog(int flag) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (r) r->setSuppressPropertyDialog(flag);
    return r;
}

void uiRouteFab_c::setIsRouteEditable(moModel_c* model, int editable) {
    if (!model || !model->IsKindOf(RUNTIME_CLASS(moRouteAssembly_c))) return;
    if (moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(model)->getRoute()) r->setEditable(editable);
}

moComponent_c* uiRouteFab_c::switchEditScope(int kind, uiAssemblyDoc_c* doc, const CString& prefix, int returnOnly) {
    return setupEditScopeByChain(kind, doc, prefix, returnOnly);
}

void uiRouteFab_c::setExcludeFromBOM(moComponent_c* comp, int flag) {
    // Only a component filed in a route sub-assembly, in its active
    // configuration.
    moModel_c* owner = comp ? comp->parent() : nullptr;
    moConfigurationMgr_c* configs = isRouteAssembly(owner) ? owner->configurationMgr() : nullptr;
    if (!configs || configs->getActiveIndex() < 0) return;
    configs->setExcludeFromBOM(configs->getActiveIndex(), comp->name(), flag);
}
