// Deleting the route's parts that an edit made stale, and the update-mode
// filter of fittings.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moTubeBodyFeature.h"
#include "routedoc/routeAssemblyModel.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoNotSupported.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

int uiRouteFab_c::isRouteComponentAlive(const moComponent_c* comp) const {
    moModel_c* routeAsm = comp ? routeAssemblyModelOf(getMoFabricatedRoute()) : nullptr;
    if (!routeAsm) return 0;
    for (moComponent_c* c : routeAsm->getComponents())
        if (c == comp) return 1;
    return 0;
}

moComponent_c* uiRouteFab_c::liveComponent(moFabRouteCompFactory_c* ref) const {
    moComponent_c* c = ref ? ref->getComponent() : nullptr;
    return c && isRouteComponentAlive(c) && c->getModel(0) ? c : nullptr;
}

namespace {
// The top document's active configuration takes in the components a
// deletion took away; 1 when there was one to update.
int updateActiveConfigurationOf(uiAssemblyDoc_c* top) {
    moModel_c* model = top ? top->getModel() : nullptr;
    moConfigurationMgr_c* configs = model ? model->configurationMgr() : nullptr;
    if (!configs || configs->getActiveIndex() < 0) return 0;
    return configs->updateActiveConfiguration(model, 1, 0, 0);
}

// The top document's active configuration is held for a deletion of route
// parts in bulk, and let go when the deletion ends: the active configuration
// of every assembly that lost components during the hold (the route
// assembly, or a sub-assembly holding route parts) then takes them in once.
class bulkDeletionHold_c {
public:
    bulkDeletionHold_c(uiAssemblyDoc_c* top) : m_top(top) {
        moModel_c* model = top ? top->getModel() : nullptr;
        m_configs = model ? model->configurationMgr() : nullptr;
        if (!m_configs || m_configs->getActiveIndex() < 0) return;
        m_name = m_configs->getActiveName();
        held(true);
        m_outer = s_current;
        s_current = this;
    }
    ~bulkDeletionHold_c() {
        if (m_name.IsEmpty()) return;
        s_current = m_outer;
        held(false);
        // An owner is updated only while the top assembly still holds it:
        // one that went during the hold by another road is never touched.
        const std::vector<moModel_c*> live = modelsOf(m_top);
        for (moModel_c* owner : m_owners)
            if (std::find(live.begin(), live.end(), owner) != live.end())
                if (moConfigurationMgr_c* configs = owner->configurationMgr())
                    configs->updateActiveConfiguration(owner, 0, 0, 0);
    }
    bulkDeletionHold_c(const bulkDeletionHold_c&) = delete;
    bulkDeletionHold_c& operator=(const bulkDeletionHold_c&) = delete;

    // A component of owner, whose own model was own, was deleted while a
    // hold runs: the owner is brought up to date at the end, and the model
    // that went with the component is no longer one to update.
    static void componentWent(moModel_c* owner, moModel_c* own) {
        bulkDeletionHold_c* hold = s_current;
        if (!hold) return;
        std::erase(hold->m_owners, own);
        if (owner && std::find(hold->m_owners.begin(), hold->m_owners.end(), owner) == hold->m_owners.end())
            hold->m_owners.push_back(owner);
    }

private:
    void held(bool on) {
        const int i = m_configs->getConfigFromList(m_name);
        if (i < 0) return;
        const int flags = m_configs->getConfiguration(i)->flags;
        m_configs->setConfigFlags(m_name, on ? flags | moConfigurationMgr_c::kFlagBulkDeletion
                                             : flags & ~moConfigurationMgr_c::kFlagBulkDeletion);
    }
    // The top assembly's model and every model its components show, at any
    // depth.
    static std::vector<moModel_c*> modelsOf(uiAssemblyDoc_c* top) {
        std::vector<moModel_c*> models;
        if (moModel_c* m = top ? top->getModel() : nullptr) models.push_back(m);
        for (size_t i = 0; i < models.size(); ++i)
            for (moComponent_c* c : models[i]->getComponents())
                if (moModel_c* m = c ? c->getModel(0) : nullptr;
                    m && std::find(models.begin(), models.end(), m) == models.end())
                    models.push_back(m);
        return models;
    }
    static inline bulkDeletionHold_c* s_current = nullptr;
    bulkDeletionHold_c* m_outer = nullptr;
    uiAssemblyDoc_c* m_top = nullptr;
    moConfigurationMgr_c* m_configs = nullptr;
    CString m_name;
    std::vector<moModel_c*> m_owners;
};
}  // namespace

int uiRouteFab_c::deleteComponentOfRoute(moComponent_c* comp) {
    if (!comp || !comp->parent()) return 0;
    // A sketch edit that hid the component must not show it again.
    if (m_sketchHelper)
        if (rtuiDisplaySwitcher_c* switcher = m_sketchHelper->getDisplaySwitcher()) switcher->forgetComponent(comp);
    // Deleted as the user deletes a picked component: it leaves the route
    // and top assemblies' folders (spools) and the selection with it.
    uiAssemblyDoc_c* top = ownTopDocument(this);
    std::unique_ptr<uoSelectedObj_c> picked(uoSelectedObj_c::createCompSelObj(top, comp));
    if (!picked) return 0;
    // The owner is told to the hold once the component is gone, not before:
    // a deletion that fails changes no assembly.
    moModel_c* owner = comp->parent();
    moModel_c* own = comp->getModel(0);
    const int deleted = picked->deleteSelection(top);
    if (deleted) bulkDeletionHold_c::componentWent(owner, own);
    return deleted;
}

int uiRouteFab_c::delFitting(moFabRouteCompFactory_c* ref) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (!ref || !route || !getParentDoc() || !top) return 0;
    // The deletion is the route's work, not a step the user can undo.
    uiUndoNotSupported_c noUndo(top, CString());
    if (moComponent_c* c = liveComponent(ref)) deleteComponentOfRoute(c);
    route->removeFitting(ref);
    moFabRouteCompFactory_c::Release(ref);
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->markChanged();
    return 1;
}

int uiRouteFab_c::deleteFittings(suObList* list, int* pending, int* changed, int rebuildNow) {
    if (!list || list->IsEmpty()) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (!route || !getParentDoc() || !top) return 0;
    uiUndoNotSupported_c noUndo(top, CString());
    bulkDeletionHold_c hold(top);
    // Which listed references use a component: a component stays while a
    // fitting outside the list still uses it.
    std::vector<moFabRouteCompFactory_c*> listed;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CObject* o = list->GetNext(pos);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c)))
            listed.push_back(static_cast<moFabRouteCompFactory_c*>(o));
    }
    auto usedOutside = [&](const moComponent_c* comp) {
        suObArray& a = route->getSkConArray();
        for (int i = 0; i < a.GetSize(); ++i) {
            auto* f = static_cast<moFabRouteCompFactory_c*>(a.GetAt(i));
            if (f && f->getComponent() == comp && std::find(listed.begin(), listed.end(), f) == listed.end())
                return true;
        }
        return false;
    };
    int deleted = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        moFabRouteCompFactory_c* ref = listed[i];
        // A reference without a usable component is still taken out of the
        // route and freed, and the walk goes on: stopping here would leave
        // freed references in the caller's list.
        if (moComponent_c* c = liveComponent(ref); c && !usedOutside(c)) {
            // The listed references still to come forget the component.
            for (size_t k = i + 1; k < listed.size(); ++k)
                if (listed[k]->getComponent() == c) listed[k]->setComponent(nullptr);
            deleted |= deleteComponentOfRoute(c);
        }
        // The property map's list of in-line fittings for its next update
        // must not keep the reference freed here.
        moPropertySketchMap_c* map = route->getPropertySketchMap();
        const bool listedInMap = map && std::find(map->inlineFittingList().begin(), map->inlineFittingList().end(),
                                                  ref) != map->inlineFittingList().end();
        route->removeFitting(ref);
        if (listedInMap) map->addInlineFittingsToList();
        moFabRouteCompFactory_c::Release(ref);
    }
    if (deleted) {
        updateActiveConfigurationOf(top);
        if (pending) *pending = 0;
        if (changed) *changed = 1;
    }
    if (rebuildNow) rebuildTopNow(pending, changed);
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->markChanged();
    list->RemoveAll();
    return deleted;
}

int uiRouteFab_c::deletePipes(suObList* list, moPipeSketchMap_c* pipeMap, int* pending, int* changed, int rebuildNow) {
    if (!list || list->IsEmpty()) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (!route || !getParentDoc() || !top) return 0;
    uiUndoNotSupported_c noUndo(top, CString());
    bulkDeletionHold_c hold(top);
    int deleted = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CObject* o = list->GetNext(pos);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c))) continue;
        auto* pipe = static_cast<moFabRoutePipeRef_c*>(o);
        if (moComponent_c* c = liveComponent(pipe)) deleted |= deleteComponentOfRoute(c);
        route->removeSmartPipeRef(pipe);
        // A line broken by couplings keeps its other pieces.
        bool lineKeepsAPipe = false;
        if (const sgLineHandle* line = pipe->getLineHandle())
            for (moFabRoutePipeRef_c* other : route->getPipes())
                lineKeepsAPipe = lineKeepsAPipe || (other->getLineHandle() && other->getLineHandle()->isValid() &&
                                                    other->getLineHandle()->getIndex() == line->getIndex());
        if (pipeMap && pipe->getLineHandle() && !lineKeepsAPipe) pipeMap->removePipe(pipe->getLineHandle());
        delete pipe;
    }
    if (deleted) {
        updateActiveConfigurationOf(top);
        if (pending) *pending = 0;
    }
    if (rebuildNow) rebuildTopNow(pending, changed);
    list->RemoveAll();
    return pending ? *pending : 0;
}

void uiRouteFab_c::rebuildTopNow(int* pending, int* changed) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // A rebuild in progress keeps its suspension afterwards; outside one
    // the route is left updating.
    const int suspended = route ? route->updateSuspendKind() : 0;
    if (route) route->suspendUpdate(0, 0);
    if (uiAssemblyDoc_c* top = ownTopDocument(this)) {
        // The top document rebuilt as the route's rebuild does it: its
        // configurations updated and its feature tree built again.
        top->iConfigure(nullptr, 1, 0, 1, 0, 1, false);
        uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
    }
    // The route feature takes in the parts that went.
    if (route) route->regenerate();
    if (route && suspended) route->suspendUpdate(suspended, 0);
    if (pending) *pending = 0;
    if (changed) *changed = 0;
    m_configRefresh = 0;
}

namespace {
// The document a deleted component's part is open in leaves the list of
// documents to save and is not saved: its file is about to go.
void dropDocumentOf(const moComponent_c* c, suObList* docs) {
    uiModelDoc_c* doc = nullptr;
    if (docs)
        for (POSITION pos = docs->GetHeadPosition(); pos && !doc;) {
            POSITION at = pos;
            CObject* o = docs->GetNext(pos);
            auto* d = o && o->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) ? static_cast<uiModelDoc_c*>(o) : nullptr;
            if (!d || (d->getModel() != c->getModel(0) && d->GetPathName().CompareNoCase(c->file()) != 0)) continue;
            doc = d;
            docs->RemoveAt(at);
        }
    if (!doc && am_HasApp()) doc = am_GetApp()->findDocument(c->file());
    if (!doc && am_HasApp()) {
        const std::wstring& f = c->file().str();
        const size_t slash = f.find_last_of(L"\\/");
        doc = am_GetApp()->getOpenDocument(CString(slash == std::wstring::npos ? f : f.substr(slash + 1)), 2);
    }
    if (doc) doc->setSaveOption(uiBaseDoc_c::kSaveOptionDrop);
}
}  // namespace

int uiRouteFab_c::deleteTubesAndCoverings(suObList* list, moPipeSketchMap_c* pipeMap, int* pending, suObList* docs,
                                          int deleteComponents) {
    if (!list || list->IsEmpty()) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (!route || !getParentDoc() || !top) return 0;
    uiUndoNotSupported_c noUndo(top, CString());
    bulkDeletionHold_c hold(top);
    std::vector<moFabRouteTubeRef_c*> tubes;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CObject* o = list->GetNext(pos);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) tubes.push_back(static_cast<moFabRouteTubeRef_c*>(o));
    }
    // A covering is always one body of the route's covering part, whatever
    // its multi-body flag says (a route saved before the flag was kept for
    // coverings has it clear).
    auto isBody = [](const moFabRouteTubeRef_c* t) { return t->isMultiBody() || t->isCovering(); };
    int flaggedLeft = 0;
    for (auto* t : tubes) flaggedLeft += isBody(t) ? 1 : 0;
    // The covering part holds the bodies of every covering of the route: a
    // covering body that goes leaves it while another covering still uses it.
    auto coveringPartInUse = [&](const moComponent_c* comp) {
        auto outside = [&](const moFabRouteTubeRef_c* r) {
            return r->getComponent() == comp && std::find(tubes.begin(), tubes.end(), r) == tubes.end();
        };
        for (const moFabRouteTubeRef_c* r : route->getSmartCoverings())
            if (outside(r)) return true;
        for (moFittingCovering_c* fc : route->getFittingCoverings())
            for (const moFabRouteTubeRef_c* r : fc->bodies())
                if (outside(r)) return true;
        return false;
    };
    int reached = 0;
    for (size_t i = 0; i < tubes.size(); ++i) {
        moFabRouteTubeRef_c* t = tubes[i];
        if (!isBody(t)) deleteComponents = 1;
        else --flaggedLeft;
        if (moComponent_c* c = liveComponent(t)) {
            reached = 1;
            int empty = t->deleteMultiBodyFeature();
            if (t->isCovering() && !deleteComponents && coveringPartInUse(c)) empty = 0;
            if (deleteComponents || (empty && flaggedLeft == 0)) {
                for (size_t k = i + 1; k < tubes.size(); ++k)
                    if (tubes[k]->getComponent() == c) tubes[k]->setComponent(nullptr);
                dropDocumentOf(c, docs);
                deleteComponentOfRoute(c);
            } else if (t->isCovering()) {
                moTubeBodyFeature_c::unfileBody(c->getModel(1), t->getBodyName());
            }
        }
        if (pipeMap)
            for (const sgEntHandle& h : t->getTubeSegments()) pipeMap->removeTube(&h);
        // A body of the flattened route leaves it (which frees it); any
        // other reference leaves the 3D route.
        if (m_flatRoute && m_flatRoute->deleteSmartTubeRef(t)) continue;
        if (t->isCovering()) route->removeSmartCoveringRef(t);
        else route->removeSmartTubeRef(t);
        delete t;
    }
    if (reached) {
        updateActiveConfigurationOf(top);
        if (pending) *pending = 0;
    }
    list->RemoveAll();
    return reached;
}

int uiRouteFab_c::deleteTubes2(suObList* tubes, moPipeSketchMap_c* pipeMap, suObList* docs) {
    int pending = 0;
    return deleteTubesAndCoverings(tubes, pipeMap, &pending, docs, 1);
}

int uiRouteFab_c::deleteOldElbowSegments(moPipeSketchMap_c* pipeMap) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!map) return 0;
    // Tubes of a piping route that run over an arc which is now an elbow;
    // the other arcs of such a tube that are not formed bends are recorded
    // in its property to be given elbows. A property whose arcs are formed
    // bends keeps its tubes.
    suObList stale;
    for (moFabRouteTubeRef_c* t : route->getTubes()) {
        if (t->getTubeSegments().empty()) continue;
        const sgEntHandle& first = t->getTubeSegments().front();
        moBaseRouteProperty_c* p = map->getPropertyEx(&first);
        if (!p) p = map->getDefaultProperty();
        if (!p || route->getRouteTypeForSketchEntity(&first) != moRoutePiping) continue;
        auto* fab = p->IsKindOf(RUNTIME_CLASS(moFabRouteProperty_c)) ? static_cast<moFabRouteProperty_c*>(p) : nullptr;
        if (fab ? fab->arcsAreBends(0) == 1 : p->isFormBend() != 0) continue;
        bool listed = false;
        for (const sgEntHandle& h : t->getTubeSegments()) {
            if (h.getType() != sgEntHandle::typeArc) continue;
            if (pipeMap && pipeMap->isElbowRegistered(&h)) {
                if (!listed) stale.AddTail(t);
                listed = true;
            } else if (fab && !fab->isFormBendSegment(&h)) {
                BendsAndElbowsSpec spec;
                spec.treatment = 1;  // the kind the host records such an arc with
                fab->addArcToArcHandleToElbowsMap({spec, sgArcHandle(h)});
            }
        }
    }
    int pending = 0;
    // Answers whether a tube went, so that the caller marks the route changed.
    return deleteTubesAndCoverings(&stale, pipeMap, &pending, nullptr, 0);
}

int uiRouteFab_c::iFilterFittingForUpdate(moFabRouteCompFactory_c* ref) {
    if (!ref) return 0;
    switch (m_updateMode) {
    case 0: return 1;
    case 1: return ref->isInLineFitting();
    case 2: return ref->isInLineFitting() || ref->isSecondKind() ? 0 : 1;
    case 3: return 0;
    default: return 1;
    }
}
