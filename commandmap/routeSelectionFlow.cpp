#include "commandmap/routeSelectionFlow.h"
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "commandmap/filterRouteAssem.h"
#include "commandmap/routingExports.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moTubeBodyFeature.h"
#include "pagedata/routePageIds.h"
#include "pagedata/uiSelRouteClosure.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteCompUtils.h"
#include "ui/CQuickTipsHelper.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelTubeBodyFeature.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

bool listHolds(suObList* list, CObject* o) {
    return list->Find(o) != nullptr;
}

// The route of a route sub-assembly model that the collectors consider:
// a route the host excludes is passed over.
moFabricatedRoute_c* routeOf(moModel_c* m) {
    moFabricatedRoute_c* r = routeOfModel(m);
    return r && !r->isExcludedRoute() ? r : nullptr;
}

// Both collectors walk the same way; `matches` says whether a route counts.
template <class Match> int collectRoutes(moModel_c* model, suObList* candidates, int wanted, int stopAtFirst,
                                         int uniqueIdCheck, Match matches) {
    if (!model || !candidates) return 0;
    for (moComponent_c* ref : model->getComponents()) {
        if (!ref || !ref->isResolved()) continue;
        moModel_c* m = ref->getModel(1);
        if (!m || !m->isReady()) continue;
        CString id;
        if (uniqueIdCheck) id = moRouteCompUtils_c::GetUniqIdFromCustomProperty(m);
        if (isRouteAssembly(m) && id.IsEmpty()) {
            if (wanted == 5 && stopAtFirst) return 1;
            if (moFabricatedRoute_c* r = routeOf(m)) {
                if (wanted == 5 || matches(r, wanted)) {
                    if (!listHolds(candidates, ref)) candidates->AddTail(ref);
                    if (wanted != 5 && stopAtFirst) return 1;
                }
            }
        } else if (!id.IsEmpty()) {
            // A re-used route (it carries a unique id) is not offered.
            if (CQuickTipsHelper* tips = CQuickTipsHelper::get())
                tips->showScreenQuickTip(eQuickTipPointAt, 0, CString(), ut_LoadString(21818), ref, 0, nullptr, nullptr,
                                         0);
        }
        collectRoutes(m, candidates, wanted, 0, 0, matches);
    }
    return candidates->IsEmpty() ? 0 : 1;
}

int routeTypeMatches(moFabricatedRoute_c* r, int type) {
    return r->getRouteType(0) == type;
}
int routeSubTypeMatches(moFabricatedRoute_c* r, int subType) {
    return r->getRouteSubType() == subType;
}

// The two edit tests of the model the flow works on (plain message boxes).
bool passesEditTests(moModel_c* model) {
    if (model->getEditState() != 2) {
        ui_MessageBoxId(12603, 0);
        return false;
    }
    if (model->getEditRestriction() != 0) {
        ui_MessageBoxId(25270, 0);
        return false;
    }
    return true;
}

// Opens the select-route page with an owned copy of the candidates.
void openSelectRoutePage(uiModelDoc_c* doc, suObList* candidates, const selectFlags_s& f, int routeType, int flag11) {
    auto* c = new (std::nothrow) uiSelRouteClosure_c(candidates);
    if (c) {
        c->m_selFlag1 = f.f1;
        c->m_selFlag2 = f.f2;
        c->m_selFlag3 = f.f3;
        c->m_selFlag4 = f.f4;
        c->m_selFlag5 = f.f5;
        c->m_selFlag6 = f.f6;
        c->m_selFlag7 = f.f7;
        c->m_selFlag9 = f.f9;
        c->m_routeType = routeType;
        c->m_selFlag11 = flag11;
        c->m_selFlag10 = f.f10;
    }
    dlgLoader_c page(kPageSelectRoute, L"qmlroutingdve", doc, c);
}

// Drops candidates of route assemblies that hold a route which is not
// electrical; candidates without route models stay.
void dropNonElectricalCandidates(suObList* candidates) {
    for (POSITION p = candidates->GetHeadPosition(); p;) {
        POSITION at = p;
        auto* ref = static_cast<moComponent_c*>(candidates->GetNext(p));
        moModel_c* m = ref ? ref->getModel(1) : nullptr;
        moFabricatedRoute_c* r = routeOf(m);
        if (r && r->getRouteType(0) != moRouteElectrical) {
            candidates->RemoveAt(at);
            // Start again at the head after each drop.
            p = candidates->GetHeadPosition();
        }
    }
}

// The edited route sub-assembly's component joins the candidates; answers
// whether a route is being edited.
bool addEditedRoute(moModel_c* model, suObList* candidates, bool* hasReference) {
    *hasReference = false;
    if (!isRouteAssembly(model)) return false;
    if (moComponent_c* own = model->getOwnerComponent()) {
        *hasReference = true;
        if (!listHolds(candidates, own)) candidates->AddTail(own);
    }
    return true;
}

// A tube body a route made, picked through its tube part: the model that
// holds the part (the route's assembly) is the one to choose in. Null for
// any other pick.
moModel_c* routeTubeOwner(uoSelectedObj_c* last) {
    if (!last || !last->IsKindOf(RUNTIME_CLASS(uoSelTubeBodyFeature_c))) return nullptr;
    const moTubeBodyFeature_c* body = static_cast<uoSelTubeBodyFeature_c*>(last)->getTubeBodyFeature();
    moRoutePartFtrFolderInfo_s info;
    if (!body || !body->getTubePropertiesInfo(&info) || !info.routeMade) return nullptr;
    moComponent_c* part = last->getEditComponent();
    return part ? part->parent() : nullptr;
}

}  // namespace

int collectRoutesOfType(moModel_c* model, suObList* candidates, int routeType, int stopAtFirst, int uniqueIdCheck) {
    return collectRoutes(model, candidates, routeType, stopAtFirst, uniqueIdCheck, routeTypeMatches);
}

int collectRoutesOfSubType(moModel_c* model, suObList* candidates, int subType, int stopAtFirst, int uniqueIdCheck) {
    if (!model || !candidates) return 0;
    // The model itself first: an edited route sub-assembly may be the one.
    if (isRouteAssembly(model)) {
        CString id;
        if (uniqueIdCheck) id = moRouteCompUtils_c::GetUniqIdFromCustomProperty(model);
        if (id.IsEmpty() && stopAtFirst) {
            if (subType == moRouteAny) return 1;
            if (moFabricatedRoute_c* r = routeOfModel(model); r && routeSubTypeMatches(r, subType)) return 1;
        }
    }
    if (!stopAtFirst) return collectRoutes(model, candidates, subType, 0, uniqueIdCheck, routeSubTypeMatches);
    // With stop-at-first a matching reference ends the search unadded.
    suObList scratch;
    int found = collectRoutes(model, &scratch, subType, 1, uniqueIdCheck, routeSubTypeMatches);
    return found;
}

int selectRouteForCommand(const std::vector<int>& routeTypes, const selectFlags_s& flags) {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc || !doc->getSelectionMan()) return 0;
    moModel_c* model = doc->getEditTargetModel();
    if (moModel_c* owner = routeTubeOwner(doc->getSelectionMan()->getLastSelected())) model = owner;
    if (!model) return 0;
    if (!passesEditTests(model)) return 0;
    if (!modelDocState_c::isAssemblyDoc(doc)) return 1;
    suObList candidates;
    for (int t : routeTypes) collectRoutesOfType(model, &candidates, t, 0, flags.f8);
    bool hasRef = false;
    bool editing = addEditedRoute(model, &candidates, &hasRef);
    if (candidates.IsEmpty() && !editing) return 0;
    openSelectRoutePage(doc, &candidates, flags, routeTypes.empty() ? moRouteAny : routeTypes.front(), 0);
    return 1;
}

int selectRouteForCommandSubType(const std::vector<int>& subTypes, const selectFlags_s& flags, int uniqueIdCheck,
                                 filterRouteAssem_c* filter, int flag11) {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc || !doc->getSelectionMan()) return 0;
    moModel_c* model = doc->getEditTargetModel();
    if (!model) return 0;
    if (!passesEditTests(model)) return 0;
    if (!modelDocState_c::isAssemblyDoc(doc) && !isRouteAssembly(model)) return 1;
    suObList candidates;
    for (int t : subTypes) collectRoutesOfSubType(model, &candidates, t, 0, uniqueIdCheck);
    bool hasRef = false;
    bool editing = addEditedRoute(model, &candidates, &hasRef);
    if (filter && !candidates.IsEmpty()) filter->filterCandidates(&candidates);
    if (flags.f5) dropNonElectricalCandidates(&candidates);
    // An edited route whose component has no reference in its parent still
    // gets the page, with the empty list.
    if (candidates.IsEmpty() && !(editing && !hasRef)) return 0;
    selectFlags_s f = flags;
    f.f9 = 0;
    f.f10 = 0;
    openSelectRoutePage(doc, &candidates, f, moRouteAny, flag11);
    return 1;
}

int selectElectricalRoute(int a, int b, int c, int d, int e, filterRouteAssem_c* filter) {
    std::vector<int> subTypes{moRouteSubTypePlain, moRouteSubTypePlain1, moRouteSubTypeElectrical3,
                              moRouteSubTypeRibbon, moRouteSubTypeRibbonNoExtend};
    if (e) subTypes.push_back(moRouteSubTypeElectrical20);
    return manageRouteAssemSelectionSubType(&subTypes, a, b, c, d, e, 0, 0, filter, 0);
}

int isSelectionInRoute(int selType) {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc) return 0;
    uiSelectionMan_c* sel = doc->getSelectionMan();
    if (!sel || sel->countOfType(selType) == 0) return 0;
    uoSelectedObj_c* last = sel->getLastSelected();
    if (last && last->isSelComp()) {
        CObject* o = last->getObject();
        moModel_c* m =
            o && o->IsKindOf(RUNTIME_CLASS(moComponent_c)) ? static_cast<moComponent_c*>(o)->getModel(1) : nullptr;
        if (!isRouteAssembly(m)) return 0;
    }
    return 1;
}
