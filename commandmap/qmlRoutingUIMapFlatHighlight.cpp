// The command map's handlers that highlight a flattened route's segments
// and components with their counterparts, and that move or copy connected
// flattened segments.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "model/moChainComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/flatRouteMap.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/cmdMoveCopySketchClosure.h"
#include "ui/uiDveFlattenRouteMoveCopyDlg.h"
#include "ui/uiFlatttenRouteMoveCopyCmd.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelExtFlatRouteSketchSegment.h"
#include "ui/uoSelFlatRouteComp.h"

#include <algorithm>
#include <new>
#include <set>

namespace {
constexpr int kPickedColour = 14;
constexpr int kCounterpartColour = 31;
constexpr int kTipNoConnectedComponents = 31001;
constexpr int kMoveOperation = 0;

struct flatContext_s {
    uiModelDoc_c* doc = nullptr;
    moFabricatedRoute_c* route = nullptr;
    moFlattenedRoute_c* flat = nullptr;
    uiSelectionMan_c* sel = nullptr;
};

// The active assembly editing a route assembly that has a flattened route,
// with something selected.
bool flatContext(flatContext_s& c) {
    c.doc = am_GetApp()->activeRecipeDoc();
    if (!c.doc || !modelDocState_c::isAssemblyDoc(c.doc)) return false;
    moModel_c* model = c.doc->getEditTargetModel();
    if (!isRouteAssembly(model)) return false;
    c.route = routeOfModel(model);
    c.flat = c.route ? c.route->getFlattenedRoute() : nullptr;
    c.sel = c.doc->getSelectionMan();
    return c.route && c.flat && c.sel && c.sel->getSelectionCount() > 0;
}

// The newest selected route segment (selection types 10 and 24).
uoSelectedObj_c* newestRouteSegment(uiSelectionMan_c* sel) {
    const auto& items = sel->items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->getSelType() == uoSelType_sketchSegment || (*it)->getSelType() == uoSelType_extSketchSegment)
            return *it;
    return nullptr;
}

// A 2D entity of the flat sketch named by a selected item, as (type, index).
bool flatEntityOf(const uoSelectedObj_c* item, const moFlattenedRoute_c* flat, std::pair<int, int>* out) {
    const sgEntHandle* e = uoSelectedObj_c::sketchEntityOf(item);
    if (!e || !e->isValid() || e->getSketch() != flat->getFlatSketch()) return false;
    *out = {e->getType(), e->getIndex()};
    return true;
}

// A face selection for the tube body along a 2D entity, or null without a
// tube.
uoSelHighlighted_c* tubeFace(const moFlattenedRoute_c* flat, const std::pair<int, int>& entity, int colour,
                             uiBaseView_c* view) {
    moFabRouteTubeRef_c* tube = flat->getTube(entity);
    if (!tube) return nullptr;
    auto* face = new uoSelHighlighted_c(uoSelType_face, tube, view);
    face->setSpecialHighLightData(colour);
    return face;
}

// Selects the item alone, as the handlers' last step.
void selectAlone(uiSelectionMan_c* sel, uoSelectedObj_c* item) {
    sel->clear(1, 1, 1, 0, 0, 1);
    sel->submit(item, 1, 1);
}
}  // namespace

void qmlRoutingUIMap_c::OnHighlightFlatRouteComponent() {
    flatContext_s c;
    if (!flatContext(c)) return;
    uoSelectedObj_c* last = c.sel->getLastSelected();
    moComponent_c* picked = last->getLocaleComponent();
    if (!picked) return;
    // A chain names the component through the assemblies above it; its
    // reference is the component in the route assembly.
    moComponent_c* ref = picked;
    if (picked->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        if (moComponent_c* r = static_cast<moChainComponent_c*>(picked)->getReference()) ref = r;
    std::vector<moFabRouteFittingRef_c*> all, fittings;
    c.route->getAllFittings(&all);
    for (auto* f : all)
        if (f->getComponent() == ref) fittings.push_back(f);
    const flatRouteMap_c* map = c.flat->getFlatRouteMap();
    // A component that is not a fitting is a clip: the route's entities
    // pass through it.
    std::vector<unsigned> throughClip;
    if (fittings.empty() && map) throughClip = map->getRouteSegsOfComponent(ref);

    auto* compSel = new uoSelFlatRouteComp_c(ref, last->getView());
    compSel->setSpecialHighLightData(kPickedColour);
    std::vector<std::pair<int, int>> contour;
    if (fittings.empty()) {
        for (unsigned id : throughClip)
            for (const auto& e : c.flat->getSketchEntitiesForRouteSegment(id)) contour.push_back(e);
    } else {
        contour = c.flat->getContourOf2DSketchEntities(ref);
    }
    for (const auto& e : contour)
        if (uoSelHighlighted_c* face = tubeFace(c.flat, e, kCounterpartColour, last->getView()))
            compSel->addAdditionalFlatCompItem(face);
    selectAlone(c.sel, compSel);
}

void qmlRoutingUIMap_c::OnHighlightFlatRouteSegment() {
    flatContext_s c;
    if (!flatContext(c)) return;
    uiBaseView_c* view = c.sel->getLastSelected()->getView();
    const flatRouteMap_c* map = c.flat->getFlatRouteMap();

    uoSelExtFlatRouteSketchSegment_c* segSel = nullptr;
    unsigned segId = flatRouteMap_c::kNoSegment;
    std::pair<int, int> ent;
    if (uoSelectedObj_c* seg = newestRouteSegment(c.sel); seg && flatEntityOf(seg, c.flat, &ent)) {
        segSel =
            uoSelExtFlatRouteSketchSegment_c::create(sgEntHandle(c.flat->getFlatSketch(), ent.second, ent.first), view);
        segId = c.flat->getRouteSegID(sgEntHandle(c.flat->getFlatSketch(), ent.second, ent.first));
        if (segSel && map && segId != flatRouteMap_c::kNoSegment)
            if (const auto* seg2D = map->getRouteSeg2DfromRsegID(segId))
                for (const auto& e : seg2D->entities)
                    if (uoSelHighlighted_c* face = tubeFace(c.flat, e, kPickedColour, view))
                        segSel->addAdditionalFlatSegItem(face);
    } else {
        // A tube body picked: the tube of the flat layout it belongs to.
        CObject* picked = c.sel->getLastSelected()->getObject();
        for (auto* tube : c.flat->getSmartTubeRefs()) {
            if (tube != picked || !tube->isValidRef() || tube->getTubeSegments().empty()) continue;
            const sgEntHandle& first = tube->getTubeSegments().front();
            segSel = uoSelExtFlatRouteSketchSegment_c::create(first, view);
            if (!segSel) break;
            segId = tube->getRouteSegmentId();
            auto* face = new uoSelHighlighted_c(uoSelType_face, tube, view);
            face->setSpecialHighLightData(kPickedColour);
            segSel->addAdditionalFlatSegItem(face);
            break;
        }
    }
    if (!segSel) return;
    segSel->setSpecialHighLightData(kPickedColour);
    std::vector<moComponent_c*> comps;
    if (map && segId != flatRouteMap_c::kNoSegment) comps = map->getConnectedComponentsList(segId);
    if (comps.empty()) {
        // Nothing highlighted: the selection stays as it was, and the
        // segment's selection object, never handed to it, is freed here.
        delete segSel;
        ui_ToolTipMessageBox(kTipNoConnectedComponents, 1, 0);
        return;
    }
    for (moComponent_c* comp : comps) {
        auto* compSel = new uoSelFlatRouteComp_c(comp, view);
        compSel->setSpecialHighLightData(kCounterpartColour);
        segSel->addAdditionalFlatSegItem(compSel);
    }
    selectAlone(c.sel, segSel);
}

void qmlRoutingUIMap_c::OnMoveCopyFlatRouteSegments() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return;
    moModel_c* model = doc->getEditTargetModel();
    if (!isRouteAssembly(model)) return;
    moFabricatedRoute_c* route = routeOfModel(model);
    moFlattenedRoute_c* flat = route ? route->getFlattenedRoute() : nullptr;
    const flatRouteMap_c* map = flat ? flat->getFlatRouteMap() : nullptr;
    uiSelectionMan_c* sel = doc->getSelectionMan();
    if (!map || !sel) return;
    uoSelectedObj_c* seg = newestRouteSegment(sel);
    std::pair<int, int> ent;
    if (!seg || !flatEntityOf(seg, flat, &ent)) return;
    sgSketch* sketch = flat->getFlatSketch();
    if (sgEntHandle(sketch, ent.second, ent.first).isConstructionGeom() || !route->getPropertySketchMap()) return;

    activateRouteOf(doc, model);
    // A page the route's edit start waited on may have closed the document,
    // the flattened route and this command map with it.
    if (!static_cast<uiAssemblyDoc_c*>(doc)->iDoEditSketch(seg->getEditComponent(), sketch, 1, 0) && !stillOpen(doc))
        return;
    const unsigned id = map->getRouteSegID(ent);
    const flatRouteMap_c::routeSeg2D_s* seg2D =
        id == flatRouteMap_c::kNoSegment ? nullptr : map->getRouteSeg2DfromRsegID(id);
    if (!seg2D) return;

    const auto& discrete = flat->GetRouteSegsInDiscrete();
    const bool inDiscrete = std::find(discrete.begin(), discrete.end(), id) != discrete.end();
    std::vector<sgEntHandle> entities = map->getMoveCopyEntities(sketch, id, inDiscrete, route);

    flat->m_moveCopyFlag = 1;
    auto* cmd = new uiFlatttenRouteMoveCopyCmd_c(doc, new cmdMoveCopySketchClosure_c(0));
    auto* page = new uiDveFlattenRouteMoveCopyDlg_c(doc, cmd, mgVector_c(1, 0, 0), kMoveOperation);
    cmd->setDialog(page);
    page->SetEntArray(entities);
    page->show();
    if (flat->m_pendingApiMove) {
        page->ApplyMoveRouteSegmentThroughAPI(flat->m_pendingApiDistance, flat->m_pendingApiDistance);
        flat->m_pendingApiMove = 0;
    }
    cmd->run();
}
