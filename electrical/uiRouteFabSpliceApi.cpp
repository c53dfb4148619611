// Automation hooks of splices and wire data, and the switch of a fitting's
// driving state.
#include "afx/CStringArray.h"
#include "app/CAmApp.h"
#include "app/hostSpliceDrop.h"
#include "app/messageBox.h"
#include "electrical/uiRouteFabHarnessIds.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/routingSketchUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {
// Handed to pointExists when a splice is asked for by coordinates. When no sketch point matches
// within it, the selected sketch point is used instead.
constexpr double kSplicePointTol = 1e-5;

// The part components of the assembly, those of its sub-assemblies too.
std::vector<moComponent_c*> partComponents(moModel_c* assembly) {
    // walk is both the queue and the list being read: the children of a sub-assembly join its end
    // while the loop runs, so the loop goes by index, as growth would invalidate iterators. With
    // part A, sub-assembly S holding part B, and part C, walk becomes A, S, C, B and out becomes
    // A, C, B. A null assembly gives an empty list.
    std::vector<moComponent_c*> out, walk;
    if (assembly) walk = assembly->getComponents();
    for (size_t i = 0; i < walk.size(); ++i) {
        moModel_c* m = walk[i] ? walk[i]->getModel(0) : nullptr;
        if (!m) continue;
        if (m->kind() == moModel_c::kindPart) out.push_back(walk[i]);
        else walk.insert(walk.end(), m->getComponents().begin(), m->getComponents().end());
    }
    return out;
}

// The junction a splice component stands for: when its fitting sits at the
// end of a single stub, the junction at the stub's other end; a fitting
// placed on the junction itself (as a splice dropped on a junction point is
// here) stands for that junction.
moJunction_c* spliceComponentJunction(moFabricatedRoute_c* route, moComponent_c* comp) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    moFabRouteCompFactory_c* fitting = route->getFittingOfReference(comp);
    // The kind is checked before the static_cast below, which does no check of its own. Fittings
    // of other kinds stand for no junction here.
    if (!map || !fitting || !fitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) return nullptr;
    // The handle is owned here and freed on every way out, so the junction is looked up while it
    // still lives.
    std::unique_ptr<sgPointHandle> at(static_cast<moFabRouteInLineFittingRef_c*>(fitting)->getSketchPoint());
    if (!at) return nullptr;
    suDynamicArray<sgEntHandle> ends;
    // Just one entity found at the point means a stub end, and the junction is sought across it.
    // None, or two and more, means the point itself is looked up in the map.
    if (at->getEntitiesUsingPoint(-1, 1, nullptr, &ends) == 1) {
        const sgPointHandle junction = sgSegmentHandle(ends[0]).getOtherEndPointHandle(*at);
        return junction.isValid() ? map->getJunction(&junction) : nullptr;
    }
    return map->getJunction(at.get());
}
}  // namespace

// Turns the model point into a screen position, drops the part there and then sets the flags on
// the splice junctions. The result tells only whether the drop was accepted, not whether a
// junction got its flags.
int uiRouteFab_c::iApiAddSplice(void* splice, const CString& text, int addToBOM, int addToConnectorTable, double x,
                                double y, double z) {
    uiAssemblyDoc_c* top = topDocument();
    uiBaseView_c* view = top ? top->activeBrepView() : nullptr;
    if (!view) return 0;
    double sx = 0.0, sy = 0.0;
    view->modelToScreen(mgPoint_c(x, y, z), &sx, &sy);
    // The cast cuts off the fraction: 120.9 becomes pixel 120.
    const CPoint screen(static_cast<long>(sx), static_cast<long>(sy));
    // The drop answers 0 for success, which is turned into 1 for the caller.
    const int accepted = hostDropPartAtScreenPoint(view, splice, screen, nullptr, CString(), text) == 0 ? 1 : 0;
    // Whatever the drop answered, every splice part of the assembly gives
    // its junction the flags asked for, not only the one just dropped.
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiBaseDoc_c* parent = getParentDoc() ? getParentDoc() : top;
    moModel_c* assembly = parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                              ? static_cast<uiModelDoc_c*>(parent)->getModel()
                              : nullptr;
    // Without a route the loop runs over an empty list, because spliceComponentJunction uses its
    // route unchecked. The components listed have a model, so the type query below gets a real
    // one.
    for (moComponent_c* c : route ? partComponents(assembly) : std::vector<moComponent_c*>()) {
        if (moRouteCompUtils_c::GetComponentType(c->getModel(0)) != moRouteCompUtils_c::kSpliceType) continue;
        if (moJunction_c* j = spliceComponentJunction(route, c)) {
            j->setaddToBomFlag(addToBOM);
            j->setaddToconnectorTableFlag(addToConnectorTable);
        }
    }
    return accepted;
}

// Finds or creates the junction at a sketch point, marks it as a splice without a part and returns
// 1. A point at the coordinates comes first, then the first selected one.
int uiRouteFab_c::iApiAddSpliceWithoutComponent(const CString& name, int addToBOM, int addToConnectorTable, double x,
                                                double y, double z, CStringArray* attrNames, CStringArray* attrValues) {
    // Every name needs its value: checked before anything changes.
    const int names = attrNames ? attrNames->GetSize() : 0;
    // Three names with two values are refused, while surplus values are ignored. A missing value
    // array counts as empty, so it is accepted only when there are no names.
    if (names > (attrValues ? attrValues->GetSize() : 0)) return 0;
    uiAssemblyDoc_c* top = topDocument();
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    // A top document must have an active view, but having no top document at all is accepted: the
    // active document is then tried further down.
    if ((top && !top->activeBrepView()) || !map) return 0;
    sgSketch* sk = route->getRouteSketch();
    if (!sk || !route->getProfileFeature()) return 0;
    // The sketch being edited: the top document's, or without one the
    // application's active document's.
    uiModelDoc_c* editing = top;
    if (!editing && am_GetApp()) editing = am_GetApp()->activeRecipeDoc();
    uoSketch* edited = editing ? modelDocSketch_c::moSketchInProgr(editing) : nullptr;
    if (!edited || edited->isBeingEditedInAssemContext()) return 0;

    uiSelectionMan_c* sel = editing->getSelectionMan();
    sgPointHandle pt;
    int index = -1;
    if (sk->pointExists(mgPoint_c(x, y, z), &index, kSplicePointTol)) {
        pt = sgPointHandle(sk, index);
        // The point found replaces the selection, so that on both branches the point worked on is
        // a selected one before the route may be split.
        sel->clear(1, 1, 1, 0, 0, 1);
        sel->submit(new uoSelSketchPoint_c(pt), 1, 0);
    } else {
        std::vector<uoSelectedObj_c*> points = sel->getSelectedObjects(uoSelType_sketchPoint);
        const sgEntHandle* e = points.empty() ? nullptr : points.front()->getSketchEntity();
        if (!e || !e->isValid()) return 0;
        pt = sgPointHandle(*e);
    }
    if (!pt.isValid()) return 0;
    moJunction_c* junction = map->getJunction(&pt);
    if (!junction) {
        // The split is given no point and its result is not read here, so the map is asked again
        // to learn whether the point now has a junction.
        OnSplitRoute();
        junction = map->getJunction(&pt);
        if (!junction) return 0;
    }
    // An empty name leaves the junction's present name alone.
    if (!name.IsEmpty()) junction->setJPName(name);
    junction->setIsSpliceWithoutComp(1);
    junction->setSplicePoint(true);
    junction->setaddToBomFlag(addToBOM);
    junction->setaddToconnectorTableFlag(addToConnectorTable);
    std::map<std::wstring, std::wstring> attribs;
    // A repeated name keeps its last value: names A, B, A with values 1, 2, 3 give A=3 and B=2.
    for (int i = 0; i < names; ++i) attribs[attrNames->GetAt(i).str()] = attrValues->GetAt(i).str();
    // With no attributes passed, this call leaves those the junction already has.
    if (!attribs.empty()) junction->setAdditionalSpliceAttribs(attribs);
    addSpliceJunctionPtToFolder(junction->getPointFeature());
    if (route->getProfileFeature()) route->rebuildSpliceSphere(pt.getIndex());
    return 1;
}

void uiRouteFab_c::iApiAddWireData(VARIANT* a, VARIANT* b) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // Without a route or its discrete wire object the data is dropped, and the caller gets no sign
    // of it.
    if (moDiscreteWire_c* dw = route ? route->getDiscreteWire() : nullptr)
        dw->AddDiscreteWireDataInMapForElectrical(a, b);
}

void uiRouteFab_c::iToggleFittingDrivingState(moComponent_c* comp) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !comp) return;
    moFabRouteCompFactory_c* fitting = route->getFittingOfReference(comp);
    if (!fitting) return;
    moModel_c* model = fitting->getComponent() ? fitting->getComponent()->getModel(0) : nullptr;
    // True only for a multi-pin fitting whose model has no valid route points. It decides below
    // between switching this one fitting and switching all fittings of the component.
    const bool multiPin =
        model && moFabRouteCompFactory_c::getValidRoutePoints(model) == 0 && fitting->isMultiPinComponent();
    if (!fitting->canChangeDrivingState(0)) {
        ui_MessageBoxId(kMsgDrivingStateLocked, MB_ICONEXCLAMATION);
        return;
    }
    fitting->setDrivingSwitchFlag(1);
    // Read before the switch: the question, the undo name and the new state all depend on the old
    // value.
    const int driving = fitting->isDrivingFitting();
    if (driving && fitting->isMultiPinComponent()) {
        if (multiPin) return;
        if (ui_MessageBoxId(kMsgSwitchDrivingMultiPin, MB_YESNO) != IDYES) return;
    }
    uiAssemblyDoc_c* top = topDocument();
    moModel_c* assembly = top ? top->getEditTargetModel() : nullptr;
    // Pushed after the last refusal and before the first state change, so a refused switch leaves
    // no undo step.
    if (top && assembly)
        top->getUndoStack()->push(new routingSketchUndoObject(
            top, assembly, uiUndoObject_c::nameOfString(driving ? kStrDrivingOffUndo : kStrDrivingOnUndo),
            route->getRouteSketch()));
    if (!multiPin) {
        fitting->setDrivingState(driving ? 0 : 1, 1);
    } else {
        // Reached only when the fitting is not driving, since a driving one of this kind has
        // returned above. The state is therefore set to 1 rather than flipped, on every fitting in
        // the array that belongs to the component.
        suObArray& cons = route->getSkConArray();
        for (int i = 0; i < cons.GetSize(); ++i) {
            CObject* o = cons.GetAt(i);
            if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c)) &&
                static_cast<moFabRouteCompFactory_c*>(o)->getComponent() == comp)
                static_cast<moFabRouteCompFactory_c*>(o)->setDrivingState(1, 1);
        }
    }
    if (uiBaseView_c* view = top ? top->activeBrepView() : nullptr) {
        view->setViewNeedsRebuild(1);
        view->refreshGraphics();
    }
}
