// Editing a selected route: the route document binds itself to the selected
// route, checks that the route can be edited here, becomes the active route
// and enters the edit of its sketch.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suIncrementalTimerHelper.h"
#include "app/uiEnvironment.h"
#include "model/mo3DProfileFeature.h"
#include "model/moChainComponent.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moFiledConceptManager.h"
#include "model/moModel.h"
#include "routedoc/rtRouteProfileUndoObject.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabIds.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseCommand.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiUndoNotSupported.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelRoute.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <map>
#include <memory>

namespace {
constexpr const char* kTimerMakeRouteFromSel = "RT_uiRouteFab_c::makeRouteFromSel()";

bool isAsmDragDropRunning() {
    uiBaseCommand_c* cmd = uiCommandManager_c::get().getRunningCommand();
    CRuntimeClass* dragDrop = AfxFindRuntimeClass("asmuiDragDropCmd_c");
    return cmd && dragDrop && cmd->IsKindOf(dragDrop);
}
}  // namespace

void uiRouteFab_c::makeRouteFromSel(uoSelFabRoute_c* sel, int activate) {
    m_selectionSlot = nullptr;
    m_spareSlot = nullptr;
    m_constructionSeg = nullptr;
    if (isAsmDragDropRunning()) return;
    suIncrementalTimerHelper_c timer(kTimerMakeRouteFromSel);

    uiAssemblyDoc_c* top = topDocument();
    uiRouteAppCtrl_c* ctrl = top ? top->getActiveRouteApp() : nullptr;
    if (ctrl) {
        ctrl->removeActiveRoute(1, 0);
        if (activate) {
            ctrl->setActiveRoute(this, 1);
            ctrl->setAmRouting(1);
        }
    }
    // A refused edit shows why and takes back what was made above: no
    // document is left active for routing and routing is off, so that no
    // command routes into a route that is not being edited.
    auto refuse = [&](int message, unsigned style) {
        ui_MessageBoxId(message, style);
        if (!ctrl) return;
        ctrl->removeActiveRoute(1, 0);
        ctrl->setAmRouting(0);
    };

    m_route = sel ? sel->getRoute() : nullptr;
    uiAssemblyDoc_c* holder = nullptr;
    moComponent_c* routeComp = findRouteComponent(m_route, &holder);
    if (!routeComp) return refuse(kMsgNoRouteAssembly, MB_ICONSTOP);
    setParentDoc(holder);

    // A suppressed profile gives way to the first of the route's profile
    // features that is not suppressed. A refused edit gives the route its
    // own profile back: the route is saved with it.
    sgSketch* const ownProfile = m_route->getRouteSketch();
    auto refuseEdit = [&](int message, unsigned style) {
        if (m_route->getRouteSketch() != ownProfile) m_route->useAs3DProfileFeature(ownProfile);
        refuse(message, style);
    };
    for (sgSketch* feature : m_route->get3DProfileFeatures()) {
        mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(feature);
        if (!f || f->isSuppressed()) continue;
        if (f != m_route->getRouteSketch()) m_route->useAs3DProfileFeature(f);
        break;
    }
    sgSketch* profile = m_route->getRouteSketch();
    moModel_c* editTarget = top ? top->getEditTargetModel() : nullptr;
    uoSketch probe(top, editTarget ? editTarget->getOwnerComponent() : nullptr, profile, 0, 0, 1, 0);
    if (probe.isBeingEditedInAssemContext()) return refuseEdit(kMsgEditedInContext, MB_ICONSTOP);

    moModel_c* owner = routeComp->getModel(0);
    moConfigurationMgr_c* configs = owner ? owner->configurationMgr() : nullptr;
    const moConfigurationMgr_c::configuration_s* config =
        configs && configs->getActiveIndex() >= 0 ? configs->getConfiguration(configs->getActiveIndex()) : nullptr;
    if (config && (config->flags & moConfigurationMgr_c::kFlagFlattenedRoute))
        return refuseEdit(kMsgConfigNotEditable, MB_ICONEXCLAMATION);

    // The profile taken up is the route's now, saved with it: a step the
    // person can undo, as any change of the model.
    if (top && m_route->getRouteSketch() != ownProfile)
        top->getUndoStack()->push(new rtRouteProfileUndoObject_c(m_route, ownProfile));
    uiUndoNotSupported_c marker(top, CString());
    std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(routeComp));
    if (!getParentDoc() || !activate) return;
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    if (app) app->m_routeOperation = 1;
    // The parent shows the route's configuration, so the edit changes what
    // the route is in it.
    auto* parent = static_cast<uiModelDoc_c*>(getParentDoc());
    moConfigurationMgr_c* shown = parent->getModel() ? parent->getModel()->configurationMgr() : nullptr;
    if (config && shown &&
        (shown->getActiveName().CompareNoCase(config->name) != 0 ||
         shown->getMRRConfiguration().CompareNoCase(config->name) != 0)) {
        shown->setMRRConfiguration(config->name);
        parent->iShowConfiguration(config->name, 0, 0, 1, 0, 0);
    }
    if (profile) preventLogicalDimFlipping(profile);
    // Going into the sketch edit is no change the model's listeners hear of.
    const int broadcast = moFiledConceptManager_c::suspendBroadcast();
    const docCloseWatch_c watch(top);
    if (top) top->iDoEditSketch(chain.get(), profile, 0, 0);
    moFiledConceptManager_c::resumeBroadcast(broadcast);
    if (watch.closedSince()) {
        // A page the edit's start waited on closed the top document. Only
        // an active route document prepares the edit, and the top's route
        // controller owned it: this document went with the top.
        if (app) app->m_routeOperation = 0;
        return;
    }
    {
        uiUndoNotSupported_c second(top, CString());
        uiEnvironment_c::get()->setBOOL(prefRouteRebuilt, 0);
        uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
        if (top) uiDocDrawMan_c::of(top)->EfficientUpdateAllViews(nullptr, 0, 0, 1);
        createFixedLengthManipulators(nullptr);
    }
    if (app) app->m_routeOperation = 0;
}

// ---- keeping the route from flipping over ----------------------------------------------

namespace {
constexpr double kSameTol = 1e-8;
constexpr double kFarTol = 1e-6;
constexpr double kShortLine = 1e-5;

// The relations of one kind that tie h to one other entity: their other entity.
std::vector<sgEntHandle> tiedBy(const sgSketch& sk, const sgEntHandle& h, int kind) {
    std::vector<int> rels;
    sk.getConstraints(h, &rels);
    std::vector<sgEntHandle> out;
    for (int ri : rels) {
        const sgRelation_s* r = sk.getRelation(ri);
        if (!r || r->kind != kind || r->entCount != 2) continue;
        const sgEntHandle& other =
            r->ents[0].getType() == h.getType() && r->ents[0].getIndex() == h.getIndex() ? r->ents[1] : r->ents[0];
        out.push_back(other);
    }
    return out;
}

// Single-entity relations of an entity, of a kind (-1: any).
int singleRelations(const sgSketch& sk, const sgEntHandle& h, int kind) {
    std::vector<int> rels;
    sk.getConstraints(h, &rels);
    int n = 0;
    for (int ri : rels) {
        const sgRelation_s* r = sk.getRelation(ri);
        if (r && r->entCount == 1 && (kind < 0 || r->kind == kind)) ++n;
    }
    return n;
}

// Value dimensions between the point and another entity.
int valueDims(const sgSketch& sk, const sgEntHandle& p) {
    int n = 0;
    for (int i = 0; i < sk.displayDimCount(); ++i) {
        const sgDimension_s* d = sk.getDisplayDim(i);
        if (!d || d->deleted || d->entCount != 2) continue;
        for (int k = 0; k < 2; ++k)
            if (d->ents[k].getType() == p.getType() && d->ents[k].getIndex() == p.getIndex()) ++n;
    }
    return n;
}

// The component point at one end of a route line: the end tied (by exactly
// one route-point tie) to an external point.
bool componentEnd(const sgSketch& sk, const sgPointHandle& end) {
    std::vector<sgEntHandle> ties = tiedBy(sk, end, sgConstraintCoincident);
    return ties.size() == 1 && ties[0].getType() == sgEntHandle::typePoint && ties[0].isExternal(1);
}

mgVector_c unit(const mgVector_c& v) {
    return v.normalised();
}
}  // namespace

void uiRouteFab_c::preventLogicalDimFlipping(sgSketch* sk) {
    if (!sk) return;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    std::map<int, int> nextLineCount;
    for (int ri = 0; ri < sk->relationCount(); ++ri) {
        const sgRelation_s* rel = sk->getRelation(ri);
        if (!rel || rel->deleted || rel->state == 1 ||
            (rel->kind != sgConstraintCollinear && rel->kind != sgConstraintParallel) || rel->entCount != 2)
            continue;
        sgEntHandle e0 = rel->ents[0], e1 = rel->ents[1];
        if (!e0.isValid() || !e1.isValid() || e0.getType() != sgEntHandle::typeLine ||
            e1.getType() != sgEntHandle::typeLine || e0.isExternal(1) == e1.isExternal(1))
            continue;
        sgLineHandle routeLine(e0.isExternal(1) ? e1 : e0), axisLine(e0.isExternal(1) ? e0 : e1);
        sgPointHandle a = routeLine.getStartPointHandle(), b = routeLine.getEndPointHandle();
        sgPointHandle compEnd, farEnd;
        if (componentEnd(*sk, a)) {
            compEnd = a;
            farEnd = b;
        } else if (componentEnd(*sk, b)) {
            compEnd = b;
            farEnd = a;
        } else {
            continue;
        }
        bool eligible = true;
        mgVector_c d;
        double len = compEnd.getPoint().distance(farEnd.getPoint());
        if (len > kSameTol) d = unit(farEnd.getPoint() - compEnd.getPoint());
        sgLineHandle nextLine;
        for (const sgEntHandle& t : tiedBy(*sk, farEnd, sgConstraintCoincident))
            if (t.getType() == sgEntHandle::typeLine) {
                nextLine = sgLineHandle(t);
                break;
            }
        if (nextLine.isValid()) {
            if (singleRelations(*sk, nextLine, sgConstraintFixed) > 0 || nextLine.getConstraintStatus() > 1)
                eligible = false;
            int allowance = singleRelations(*sk, nextLine, -1) == 0 ? 1 : 0;
            for (const sgEntHandle& t : tiedBy(*sk, nextLine, sgConstraintCoincident)) {
                if (t.getType() != sgEntHandle::typePoint) continue;
                if (t.getIndex() == a.getIndex() || t.getIndex() == b.getIndex()) continue;
                allowance -= valueDims(*sk, t);
            }
            auto it = nextLineCount.find(nextLine.getIndex());
            if (it == nextLineCount.end()) nextLineCount[nextLine.getIndex()] = 1;
            else if (it->second <= allowance) ++it->second;
            else eligible = false;
        }
        if (rel->stopRoutingFlipping || !eligible) continue;

        mgPoint_c p = compEnd.getPoint();
        mgPoint_c axisStart = axisLine.getStartPoint(), axisEnd = axisLine.getEndPoint();
        mgVector_c e = unit(axisEnd - axisStart);
        moFabRouteInLineFittingRef_c* fitting = map ? map->getInlineFitting(a.getIndex()) : nullptr;
        if (p.distance(axisEnd) <= kSameTol) {
            e = unit(axisStart - axisEnd);
            if (auto* atB = map ? map->getInlineFitting(b.getIndex()) : nullptr) fitting = atB;
        } else if (p.distance(axisEnd) > kFarTol && p.distance(axisStart) > kFarTol) {
            e = unit(axisStart - p);
            if (auto* atP = map ? map->getInlineFitting(compEnd.getIndex()) : nullptr) fitting = atP;
        }
        // Only a driving fitting can turn the route over when it moves.
        if (fitting && fitting->isDriving() && (d + e).length() >= kFarTol && len > kShortLine)
            sk->setRelationStopRoutingFlipping(ri, 1);
    }
}

// ---- relations to a component's reference axis -------------------------------------

sgEntHandle* uiRouteFab_c::retrieveRefAxisNames(moCompRefAxis_c* axis, uoSelectedObj_c* sel, int* found) {
    if (!axis) return nullptr;
    moComponent_c* selected = sel ? sel->getLocaleComponent() : nullptr;
    const CString selectedName = selected ? selected->name() : CString();
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return nullptr;
    const sgEntHandle* match = nullptr;
    for (int ri = 0; ri < sk->relationCount(); ++ri) {
        const sgRelation_s* rel = sk->getRelation(ri);
        if (!rel || rel->deleted || rel->state == 1 || rel->entCount != 2) continue;
        const sgEntHandle &e0 = rel->ents[0], &e1 = rel->ents[1];
        if (!e0.isValid() || !e1.isValid() || e0.isExternal(1) == e1.isExternal(1)) continue;
        const std::vector<sgRefWrapper_s> wrappers = (e0.isExternal(1) ? e0 : e1).getRefWrappers();
        if (wrappers.size() != 1) continue;
        const sgRefWrapper_s& w = wrappers[0];
        if (!w.component || !w.component->IsKindOf(RUNTIME_CLASS(moComponent_c)) ||
            static_cast<moComponent_c*>(w.component)->name().CompareNoCase(selectedName) != 0)
            continue;
        if (!w.object || !w.object->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c)) ||
            static_cast<moCompRefAxis_c*>(w.object)->getName().CompareNoCase(axis->getName()) != 0)
            continue;
        match = &e1;
    }
    if (!match) return nullptr;
    if (found) *found = 1;
    return match->clone();
}

// ---- value dimensions and lengths ----------------------------------------------------

void uiRouteFab_c::substituteValueDims(sgEntHandle from, sgEntHandle to) {
    sgSketch* sk = from.getSketch();
    std::vector<int> dims;
    if (!sk || !sk->getDimensions(from, &dims)) return;
    for (int di : dims)
        if (const sgDimension_s* d = sk->getDisplayDim(di); d && d->entCount == 2) sk->substituteDimGeom(di, from, to);
}

double uiRouteFab_c::retrieveLengthInDefaultUnits(double length) {
    uiBaseDoc_c* parent = getParentDoc();
    moModel_c* model = parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                           ? static_cast<uiModelDoc_c*>(parent)->getModel()
                           : nullptr;
    if (!model) return length;
    const moLengthUnit_c& unit = model->getDefaultLengthUnit();
    double parsed = 0.0;
    return unit.parse(unit.format(length, 0, 0, -1, 0), &parsed) ? parsed : length;
}
