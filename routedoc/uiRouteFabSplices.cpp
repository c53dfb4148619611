// Splices at junctions of electrical routes: the splice part dropped at a
// junction on its stub, the junction's data, the splice folder and the
// splice lists for automation.
#include "afx/CStringArray.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "com/variant.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDim.h"
#include "model/moFeature.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/asmRouteCompAndSketchUndoObject.h"
#include "ui/asmuiDragDropCmd.h"
#include "ui/asmuiSelRoutingConfigDlg.h"
#include "ui/skRouteSpliceUndoObject.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiFtrFolderCmd.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoEntHandle.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kMsgNoSplicePart = 59366;
constexpr int kMsgSpliceNotOpened = 59319;
constexpr int kMsgPointOccupied = 59342;
constexpr int kMsgNoConnectionPoint = 59320;
constexpr int kSettingLastSplicePart = 822;
constexpr double kFindPointTol = 0.0001;
constexpr double kDefaultStubLength = 0.005;
constexpr double kShortestStub = 1e-8;
constexpr int kStrSpliceFolder = 31978;
constexpr unsigned kCmdAddSplice = 59314;

CString undoNameAfterBreak(int stringId) {
    const std::wstring text = ut_LoadString(stringId).str();
    const size_t nl = text.find(L'\n');
    return nl == std::wstring::npos ? CString() : CString(text.substr(nl + 1));
}

// The non-construction lines and splines at a point (the host's selector
// 11: lines, splines and their kin).
std::vector<sgEntHandle> segmentsAt(const sgPointHandle& pt, int* constructionCount = nullptr) {
    suDynamicArray<sgEntHandle> found;
    pt.getEntitiesUsingPoint(-1, 1, nullptr, &found);
    std::vector<sgEntHandle> out;
    for (int i = 0; i < found.count(); ++i) {
        if (found[i].getType() != sgEntHandle::typeLine && found[i].getType() != sgEntHandle::typeSpline) continue;
        if (found[i].isConstructionGeom()) {
            if (constructionCount) ++*constructionCount;
            continue;
        }
        out.push_back(found[i]);
    }
    return out;
}

// The segment's direction at the point, along the segment away from it.
mgVector_c directionAt(const sgEntHandle& seg, const sgPointHandle& pt) {
    sgSegmentHandle s(seg);
    const bool atStart = s.getStartPointHandle().isSame(pt);
    mgVector_c d = s.getDirectionAtEnd(atStart ? 0 : 1);
    return atStart ? d : d * -1.0;
}
}  // namespace

int uiRouteFab_c::OnAddSplice(CString jpName, CString partPath, CString config, int addToBOM, int addToConnectorTable,
                              moJunction_c** junctionOut, CString, uiUndoObject_c* handedUndo, int quiet) {
    if (junctionOut) *junctionOut = nullptr;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return 0;
    if (partPath.IsEmpty()) {
        ui_MessageBoxId(kMsgNoSplicePart, MB_ICONEXCLAMATION);
        return 0;
    }
    uiBaseView_c* view = top->activeBrepView();
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    const CString path = route ? route->changeFittingFileNameToFullPath(partPath) : partPath;
    int wasOpen = 0;
    uiModelDoc_c* spliceDoc = am_GetApp()->startFileOpen(1, path, 0, &wasOpen);
    const int modified = quiet || !spliceDoc ? 0 : spliceDoc->IsModified();
    if (!spliceDoc || !spliceDoc->getModel()) {
        ui_MessageBoxId(kMsgSpliceNotOpened, MB_ICONEXCLAMATION);
        return 0;
    }
    uiEnvironment_c::get()->setString(kSettingLastSplicePart, CString(path));
    moModel_c* splice = spliceDoc->getModel();

    uiSelectionMan_c* sel = top->getSelectionMan();
    std::vector<uoSelectedObj_c*> items;
    if (sel)
        for (uoSelectedObj_c* o : sel->items())
            if (o->isSketchItem()) items.push_back(o);
    if (items.empty()) {
        ui_MessageBoxId(kMsgNothingSelected, MB_ICONEXCLAMATION);
        return 0;
    }
    if (!isRouteAssembly(top->getEditTargetModel())) return 0;
    if (top->getEditTargetModel() == splice) {
        ui_MessageBoxId(kMsgIntoItself, 0);
        return 0;
    }
    sgEntHandle* picked = items.front()->getSketchEntity();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!sk || !map || !picked || !picked->isPoint()) return 0;

    sgPointHandle pt(*picked);
    int index = -1;
    if (sk->pointExists(sgPointHandle(*picked).getPoint(), &index, kFindPointTol)) pt = sgPointHandle(sk, index);
    map->update();
    // A refusal changes nothing, so it leaves no step: an empty one would
    // make the designer's next Undo seem to do nothing.
    auto refuseOccupied = [&]() {
        ui_MessageBoxId(kMsgPointOccupied, MB_ICONEXCLAMATION);
        return 0;
    };
    if (map->getInlineFitting(pt.getIndex())) return refuseOccupied();
    if (moJunction_c* j = map->getJunction(&pt); j && j->attachedPoints().size() > 1 && j->isSplicePoint())
        return refuseOccupied();

    // A step handed in is the caller's to keep; otherwise the splice is one
    // step of its own.
    skRouteSpliceUndoObject* own = nullptr;
    if (!handedUndo) own = new skRouteSpliceUndoObject(top, sk, undoNameAfterBreak(kStrSplitRoute), 1, nullptr, 0);
    uiUndoObject_c* step = own ? own : handedUndo;

    // A splice part of several configurations: the person picks one, unless
    // the call is quiet, where an empty name takes the active one.
    moConfigurationMgr_c* configs = splice->configurationMgr();
    if (configs && configs->count() > 1) {
        if (!quiet) {
            asmuiSelRoutingConfigDlg_c dlg(splice, pt, mgXform_c());
            if (!dlg.isSettled()) dlg.DoModal();
            config = dlg.getName();
        } else if (config.IsEmpty()) {
            config = configs->getActiveName();
        }
    }

    int fixedReleased = 0, stubFlag = 0;
    sgLineHandle stub;
    mgXform_c placement;
    moReference_c* ref = nullptr;
    const int placed =
        addSpliceAtJunction(splice, view, config, &pt, &fixedReleased, &stub, &placement, &stubFlag, &ref, 0, 0);
    if (!quiet) spliceDoc->SetModifiedFlag(modified);
    if (placed != 0 || !ref) {
        // Nothing was placed: what was changed on the way (fixed lengths
        // released) goes back, and no junction is handed out.
        if (own) {
            own->undo();
            delete own;
        }
        return 0;
    }

    // The splice is placed: without a permanent junction it stays as a
    // plain splice component, one undo step with the sketch change that
    // placed it, and no junction is handed out.
    moJunction_c* junction = map->insertPermanentJunction(&pt);
    if (!junction) {
        ui_ToolTipMessageBox(kMsgNoJunction, 1, 0);
    } else {
        junction->setJPName(jpName);
        uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
        if (fixedReleased) {
            int construction = 0;
            std::vector<sgEntHandle> segs = segmentsAt(pt, &construction);
            if (segs.size() + static_cast<size_t>(construction) == 2)
                for (const sgEntHandle& seg : segs) {
                    suDynamicArray<sgEntHandle> run;
                    getRouteSegmentEntities(&seg, &run);
                    if (moBaseRouteProperty_c* p = map->getPropertyEx(&seg))
                        p->setFixedLength(s_CalcLength(run, nullptr, 0), 1);
                }
        }
    }

    ref->setComponentReference(jpName);
    if (junction) addSpliceJunctionPtToFolder(junction->getPointFeature());
    if (!config.IsEmpty()) route->changeCompConfig(ref, config);
    if (junction) {
        junction->setSpliceComp(ref->name(), stub.isValid() ? stub.getIndex() : -1);
        junction->setaddToBomFlag(addToBOM);
        junction->setaddToconnectorTableFlag(addToConnectorTable);
    }
    setExcludeFromBOM(ref, addToBOM == 0 ? 1 : 0);
    uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
    if (junction && step && step->IsKindOf(RUNTIME_CLASS(skRouteSpliceUndoObject)))
        static_cast<skRouteSpliceUndoObject*>(step)->setJunction(junction);
    // The splice's step holds the sketch step; a step handed in becomes
    // this one's, and its caller lets go of it.
    top->getUndoStack()->push(new asmRouteCompAndSketchUndoObject(top, route, L"CompUndo", ref->name(), ref, step));
    QmlGrModelRefresh(top);
    if (junctionOut) *junctionOut = junction;
    return junction ? 1 : 0;
}

int uiRouteFab_c::addSpliceAtJunction(moModel_c* splice, uiBaseView_c* view, const CString& config, sgPointHandle* pt,
                                      int* fixedLength, sgLineHandle* stubLine, mgXform_c* placement, int* stubFlag,
                                      moReference_c** ref, int, int selector) {
    if (ref) *ref = nullptr;
    if (!splice || !pt || !pt->isValid()) return 1;
    const auto& cps = splice->getConnectionPoints();
    const bool hasRoutePoint = !splice->getRoutePoints().empty();
    if (cps.empty()) {
        ui_MessageBoxId(kMsgNoConnectionPoint, MB_ICONEXCLAMATION);
        return 1;
    }
    const double stubLength = cps.front()->getStubLength() > 0 ? cps.front()->getStubLength() : kDefaultStubLength;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    int construction = 0;
    std::vector<sgEntHandle> segs = segmentsAt(*pt, &construction);
    double size = 0.0;
    moBaseRouteProperty_c* sized = nullptr;  // the segment of the largest size
    if (fixedLength) *fixedLength = 0;
    for (const sgEntHandle& seg : segs) {
        moBaseRouteProperty_c* p = map ? map->getPropertyEx(&seg) : nullptr;
        if (!p) continue;
        const int fixed = p->isFixedLengthOn() && p->fixedLength() > 0 ? 1 : 0;
        if (fixedLength) *fixedLength = fixed;
        if (p->diameter() > size) sized = p;
        size = std::max(size, p->diameter());
        // Released the full way: the record of the length and its callouts
        // go, and so does the hold on the rest of a group; a record left
        // would keep showing a length no segment is held to.
        if (fixed) removeFixedLength(p, -1, 1);
    }
    int flag = 0;
    sgLineHandle stub;
    if (segs.size() > 1) stub = addSpliceStub(pt, stubLength, &flag, 1, splice, selector, hasRoutePoint ? 1 : 0);
    if (stubFlag) *stubFlag = flag;
    if (stubLine) *stubLine = stub;
    if (route) {
        route->UpdateNotToFlattenRouteIdOnSplitRoute(pt);
        route->UpdateBackShellOnSplitRoute(pt);
        if (stub.isValid()) route->AddSpliceStubInNotToFlatten(&stub);
    }
    sgPointHandle drop = *pt;
    if (size > 0 && stub.isValid()) {
        // A new line has no route property of its own on this host: the stub
        // takes that of the largest segment at the junction (its parts, its
        // values), so it is of the size of the lines it leaves. It stays a
        // segment of its own: the route numbers it as it does a drawn line.
        moBaseRouteProperty_c* p = map ? map->getPropertyEx(&stub) : nullptr;
        if (!p && map && sized) {
            p = new moBaseRouteProperty_c(*sized);
            p->setRouteSegmentId(moBaseRouteProperty_c::kNoSegment);
            map->setProperty(stub, p);
            map->update();
        }
        if (p) p->setValue(moBaseRouteProperty_c::valDiameter, size);
        if (!(cps.size() > 1 && hasRoutePoint)) drop = stub.getOtherEndPointHandle(*pt);
    }
    if (!stub.isValid() && segs.size() > 1 && flag == 0) {
        ui_MessageBoxId(kMsgPointOccupied, MB_ICONEXCLAMATION);
        return 1;
    }
    mgXform_c at = placement ? *placement : mgXform_c();
    // The splice sits on its route point (or first connection point) at the drop point.
    const mgPoint_c anchor = hasRoutePoint ? splice->getRoutePoints().front()->getPoint() : cps.front()->getPoint();
    at.setTranslation(drop.getPoint().asVector() - at.transform(anchor.asVector()));
    if (placement) *placement = at;
    const int result = dropInLineFitting(splice, view, config, drop, at, ref);
    // The splice is turned onto its run at once, as the rebuild turns it: an
    // edit ended without a rebuild (a flattening) leaves it on the route.
    if (result == 0 && ref && *ref && route)
        if (moFabRouteCompFactory_c* fitting = route->getFittingOfReference(*ref)) {
            fitting->updateFitting(nullptr, nullptr, 0, 0, 0, 0);
            if (placement) *placement = (*ref)->getTransform();
        }
    if (hasRoutePoint && cps.size() > 1 && !stub.isValid() && flag && stubLine) {
        std::vector<sgEntHandle> here = segmentsAt(drop);
        for (const sgEntHandle& e : here)
            if (e.getType() == sgEntHandle::typeLine) {
                *stubLine = sgLineHandle(e);
                break;
            }
    }
    return result;
}

sgLineHandle uiRouteFab_c::addSpliceStub(sgPointHandle* pt, double stubLength, int* stubFlag, int dimension,
                                         moModel_c* splice, int selector, int hasRoutePoint) {
    sgLineHandle stub;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!pt || !pt->isValid() || !sk) return stub;
    suDynamicArray<sgEntHandle> found;
    pt->getEntitiesUsingPoint(-1, 1, nullptr, &found);
    if (found.count() == 0) return stub;
    const sgEntHandle first = found[0];
    mgVector_c dir = directionAt(first, *pt);
    if (splice && splice->getConnectionPoints().size() == 1) {
        int lines = 0;
        for (int i = 0; i < found.count(); ++i) lines += found[i].getType() == sgEntHandle::typeLine ? 1 : 0;
        if ((lines == 2 && selector == 0) || (lines != 2 && selector == 1)) dir = dir * -1.0;
    }
    const mgPoint_c end = pt->getPoint() + dir * stubLength;
    sgPointHandle endPt;
    if (!hasRoutePoint) {
        endPt = sk->addNewPointH(end, 1);
        endPt.makeSelfPermanent();
    }
    if (end.distance(pt->getPoint()) < kShortestStub) return stub;
    if (stubFlag) *stubFlag = 1;
    if (hasRoutePoint) return stub;
    stub = sgLineHandle(sk, sk->addLine(*pt, endPt));
    stub.makeSelfPermanent();
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
    if (dimension) {
        // Made as a user's dimension is: inside an edit target it becomes
        // the target's reference dimension.
        uoEntHandle from(endPt), to(*pt);
        uiSketchDimensionCreator_c maker(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0),
                                         end + dir * (stubLength / 2.0), &from, &to, nullptr);
        if (moDisplayDim_c* dim = maker.createDimension(1))
            if (dim->getSketch()) dim->getSketch()->setDimValue(dim->getIndex(), stubLength);
    }
    sk->addConstraint(first.getType() == sgEntHandle::typeLine ? sgConstraintCollinear : sgConstraintTangent, &stub,
                      &first);
    sk->update();
    return stub;
}

void uiRouteFab_c::createSpliceAtJunctionPoint(sgPointHandle* pt, moReference_c* ref, sgEntHandle* stub, int force) {
    if (!ref) return;
    // The chain form is only looked at here: freed on every way out.
    std::unique_ptr<moComponent_c> comp(moComponent_c::createComponent(ref, 0));
    if (!pt || !pt->isValid()) return;
    if ((!stub || !stub->isValid()) && !force) return;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moJunction_c* junction = map ? map->insertPermanentJunction(pt) : nullptr;
    if (!junction || junction->isSplicePoint()) return;
    if (uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0))
        if (uiSelectionMan_c* sel = top->getSelectionMan()) {
            sel->clear(1, 1, 1, 0, 0, 1);
            sel->submit(new uoSelSketchPoint_c(*pt), 1, 0);
        }
    // A splice dragged in by the drag-and-drop command takes the component
    // reference name the command carries.
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    auto* dragDrop = running && running->IsKindOf(RUNTIME_CLASS(asmuiDragDropCmd_c))
                         ? static_cast<asmuiDragDropCmd_c*>(running)
                         : nullptr;
    const CString dragName = dragDrop ? dragDrop->getComprefName() : CString();
    if (!dragName.IsEmpty()) junction->setJPName(dragName);
    if (stub && stub->isValid()) junction->setSpliceComp(ref->name(), stub->getIndex());
    moModel_c* owner = ref->parent();
    moConfigurationMgr_c* configs = owner && isRouteAssembly(owner) ? owner->configurationMgr() : nullptr;
    const int configIndex = configs ? configs->getActiveIndex() : -1;
    if (!dragName.IsEmpty()) {
        ref->setComponentReference(dragName);
        if (configIndex >= 0) configs->setComponentRefName(configIndex, ref->name(), dragName);
    } else {
        ref->setComponentReference(junction->name());
    }
    // Add Splice runs again for the next junction, once the current command
    // has returned; an automation caller or a drag-and-drop places one only.
    CAmApp* app = am_GetApp();
    if (app && !app->isAPICall() && !dragDrop) postCommandToMainWindow(kCmdAddSplice);
}

void uiRouteFab_c::createJunctionSplice(moFabRouteCompFactory_c* f) {
    if (!f || !f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) || !f->getComponent()) return;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    auto* fitting = static_cast<moFabRouteInLineFittingRef_c*>(f);
    moComponent_c* comp = f->getComponent();
    if (!map || moRouteCompUtils_c::GetComponentType(comp->getModel(0)) != moRouteCompUtils_c::kSpliceType) return;
    const sgEntHandle* h = fitting->getHandle();
    if (!h || !h->isPoint()) return;
    const sgPointHandle pt(*h);
    moJunction_c* junction = route->getSpliceJunction(&pt);
    if (!junction) junction = map->insertPermanentJunction(&pt);
    if (!junction) return;
    for (const sgEntHandle& seg : segmentsAt(pt))
        if (seg.getType() == sgEntHandle::typeLine) {
            junction->setSpliceComp(comp->name(), seg.getIndex());
            break;
        }
    if (!comp->getComponentReference().IsEmpty()) junction->setJPName(comp->getComponentReference());
    addSpliceJunctionPtToFolder(junction->getPointFeature());
}

void uiRouteFab_c::addSpliceJunctionPtToFolder(moFeature_c* feature) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!feature || feature->getName().IsEmpty() || !route || feature->getFiledConcept() != route) return;
    moComponent_c* holder = findRouteComponent(route, nullptr);
    moModel_c* owner = holder ? holder->getModel(0) : nullptr;
    if (!owner) return;
    // One splice folder per route assembly, whatever case its name has.
    const CString name = ut_LoadString(kStrSpliceFolder);
    moFtrFolder_c* folder = nullptr;
    for (moFtrFolder_c* f : owner->getFeatureFolders())
        if (f && !f->getName().IsEmpty() && f->getName().CompareNoCase(name) == 0) {
            folder = f;
            break;
        }
    if (!folder) {
        folder = uiFtrFolderCmd_c::createFolder(owner, {feature}, 1, 0, 0);
        if (folder) folder->setName(name);
    }
    if (folder) folder->moveFeatureToEndTag(feature);
}

namespace {
// The route segment a splice at the point sits on: the first segment the
// route sketch chains an entity at the point into.
unsigned spliceSegmentAt(moPropertySketchMap_c* map, const sgPointHandle& pt) {
    for (const sgEntHandle& seg : segmentsAt(pt))
        if (const unsigned id = map->getSegmentID(&seg); id != moBaseRouteProperty_c::kNoSegment) return id;
    return moBaseRouteProperty_c::kNoSegment;
}

// The route segment a splice component's line names: that of the last
// entity at its point (an in-line splice sits between two segments; the
// later one is the one listed).
unsigned spliceComponentSegmentAt(moPropertySketchMap_c* map, const sgPointHandle& pt) {
    unsigned id = moBaseRouteProperty_c::kNoSegment;
    for (const sgEntHandle& seg : segmentsAt(pt))
        if (const unsigned s = map->getSegmentID(&seg); s != moBaseRouteProperty_c::kNoSegment) id = s;
    return id;
}
}  // namespace

std::vector<uiRouteFab_c::spliceOnRoute_s> uiRouteFab_c::getSplicesOnRoute() {
    std::vector<spliceOnRoute_s> out;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moModel_c* model = top ? top->getModel() : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!model) return out;
    std::vector<moFabRouteFittingRef_c*> fittings;
    if (route) route->getAllFittings(&fittings);
    std::vector<std::pair<moComponent_c*, mgXform_c>> walk;
    for (moComponent_c* c : model->getComponents()) walk.emplace_back(c, c->getTransform());
    for (size_t i = 0; i < walk.size(); ++i) {
        moComponent_c* c = walk[i].first;
        moModel_c* m = c->getModel(0);
        if (!m) continue;
        if (m->kind() != moModel_c::kindPart) {
            for (moComponent_c* sub : m->getComponents()) walk.emplace_back(sub, walk[i].second * sub->getTransform());
            continue;
        }
        if (moRouteCompUtils_c::GetComponentType(m) != moRouteCompUtils_c::kSpliceType ||
            m->getConnectionPoints().empty())
            continue;
        spliceOnRoute_s splice{c->getComponentReference().IsEmpty() ? c->name() : c->getComponentReference(),
                               moBaseRouteProperty_c::kNoSegment,
                               walk[i].second.transform(m->getConnectionPoints().front()->getPoint()), true};
        if (map)
            for (moFabRouteFittingRef_c* f : fittings)
                if (f->getComponent() == c && f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)))
                    if (const sgEntHandle* h = static_cast<moFabRouteInLineFittingRef_c*>(f)->getHandle();
                        h && h->isPoint())
                        splice.segmentId = spliceComponentSegmentAt(map, sgPointHandle(*h));
        out.push_back(splice);
    }
    // Splices without component are junctions marked so, whether the
    // automation made them (a splice point too) or the splice page did.
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    for (int p = 0; sk && map && p < sk->slotCount(sgEntHandle::typePoint); ++p) {
        moJunction_c* j = map->getJunction(p);
        if (!j || !j->isSpliceWithoutComp()) continue;
        const sgPointHandle pt(sk, p);
        out.push_back(
            {j->getJPName().IsEmpty() ? j->name() : j->getJPName(), spliceSegmentAt(map, pt), pt.getPoint(), false});
    }
    return out;
}

void uiRouteFab_c::iGetSpliceComponentList(CStringArray* out) {
    if (!out) return;
    for (const spliceOnRoute_s& splice : getSplicesOnRoute()) {
        if (!splice.hasComponent) continue;
        char buf[128];
        std::snprintf(buf, sizeof buf, " %.9f %.9f %.9f %d", splice.location.x(), splice.location.y(),
                      splice.location.z(), static_cast<int>(splice.segmentId));
        out->Add(CString(splice.name.str() + fromUtf8(buf)));
    }
}

int uiRouteFab_c::GetSplicesOnRoute(long segmentId, VARIANT* out) {
    if (out) VariantInit(out);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top || !out) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    std::vector<std::wstring> lines;
    std::vector<unsigned> ids;
    bool listAll = false;
    if (segmentId != -1) {
        ids.push_back(static_cast<unsigned>(segmentId));
    } else {
        uiSelectionMan_c* sel = top->getSelectionMan();
        std::vector<uoSelectedObj_c*> segs =
            sel ? sel->getSelectedObjects(uoSelType_sketchSegment) : std::vector<uoSelectedObj_c*>();
        if (segs.empty()) listAll = true;
        for (auto it = segs.rbegin(); it != segs.rend() && map; ++it)
            if (sgEntHandle* e = (*it)->getSketchEntity())
                if (unsigned id = map->getSegmentID(e); id != moBaseRouteProperty_c::kNoSegment) ids.push_back(id);
    }
    if (listAll) {
        CStringArray all;
        iGetSpliceComponentList(&all);
        for (int i = 0; i < all.GetSize(); ++i) lines.push_back(all.GetAt(i).str());
    }
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    for (unsigned id : ids) {
        if (!map || !sk) break;
        // Both ends of the segment, start first.
        std::vector<int> ends;
        for (auto& [type, index] : map->getSketchEntitiesForRouteSegment(id, 0)) {
            sgSegmentHandle s(sk, index, type);
            for (const sgPointHandle& p : {s.getStartPointHandle(), s.getEndPointHandle()}) {
                auto it = std::find(ends.begin(), ends.end(), p.getIndex());
                if (it == ends.end()) ends.push_back(p.getIndex());
                else ends.erase(it);  // inner points of the run appear twice
            }
        }
        for (int e : ends) {
            moJunction_c* j = map->getJunction(e);
            if (!j || !j->isSplicePoint()) continue;
            CString description;
            iGetJunctionDescription(&description, j);
            if (description.IsEmpty()) continue;
            bool listed = false;
            for (const std::wstring& l : lines) listed = listed || l.rfind(description.str(), 0) == 0;
            if (listed) continue;
            lines.push_back(description.str() + L" " + std::to_wstring(id));
        }
    }
    if (lines.empty()) return 0;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(lines.size()));
    if (!array) return 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        CComVariant item(lines[i].c_str());
        SafeArrayPutElement(array, static_cast<long>(i), &item);
    }
    out->vt = VT_ARRAY | VT_BSTR;
    out->parray = array;
    return 1;
}

double uiRouteFab_c::s_CalcLength(const suDynamicArray<sgEntHandle>& ents, moFabricatedRoute_c*, int) {
    double length = 0.0;
    for (int i = 0; i < ents.count(); ++i)
        if (ents[i].isSegment()) length += sgSegmentHandle(ents[i]).getLength();
    return length;
}
