// The command map's handlers of electrical routes: bends, splices, wires,
// connectors, from-to lists, libraries, standard cables and tubes, the
// ribbon cable and wires taken out of discrete bundles.
#include "app/CAmApp.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/messageBox.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "commandmap/routeSelectionFlow.h"
#include "commandmap/routingExports.h"
#include "editing/rtuRoutePartsOffUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/dveConnectorDataInterface.h"
#include "pagedata/elecLibClosure.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "pagedata/uiStdCabTubeClosure.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/routingSketchUndoObject.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiDropFittingUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <memory>
#include <new>
#include <vector>

namespace {
constexpr int kEditConnectorsPage = 27002;
constexpr int kImportCablesPage = 14571;
constexpr int kImportComponentsPage = 8221;
constexpr int kStandardCableTubePage = 26755;
constexpr unsigned kCmdElectricalAttributes = 17803;
constexpr unsigned kCmdInsertConnector = 24720;
constexpr int kSelSketchPoint = uoSelType_sketchPoint;
constexpr int kSelComponent = uoSelType_component;
constexpr int kSelConnectionPoint = uoSelType_connectionPoint;
// How near a connection point lies to the end of its route segment.
constexpr double kOnSegmentEnd = 1e-8;
constexpr const wchar_t* kPages = L"qmlroutingdve";
const wchar_t kNoCompRefData[] = L"Component reference data is unavailable. Cannot show 'Edit Connectors' dialog.";

// The route segment a connection point lies on: the route must have taken
// the point, and one of its fittings keeps a stub line for it in the sketch.
// Invalid when the point is on no route segment.
sgLineHandle segmentOfConnectionPoint(moFabricatedRoute_c* route, const moConnectionPoint_c* cp,
                                      const moComponent_c* comp) {
    if (!route || !cp || !route->isConnectionPointConsumed(cp, comp)) return sgLineHandle();
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        for (int line : static_cast<moFabRouteInLineFittingRef_c*>(o)->getStubLines(cp))
            return sgLineHandle(route->getRouteSketch(), line);
    }
    return sgLineHandle();
}

bool isAssembly(const uiModelDoc_c* doc) {
    return doc && modelDocState_c::isAssemblyDoc(doc);
}
bool sketchOutsideAssemContext(const uiModelDoc_c* doc) {
    return sketchInProgress(doc) && !sketchInAssemContext(doc);
}
void postCommand(unsigned id) {
    PostMessageW(AfxGetMainWnd(), WM_COMMAND, id, 0);
}

void openLibraryPage(int page, const wchar_t* kind, int routingTest) {
    if (routingTest && !am_GetApp()->isRoutingUiLoaded(0)) return;
    auto* closure = new (std::nothrow) elecLibClosure_c(CString(), nullptr, nullptr, CString(kind));
    if (!closure) return;
    { dlgLoader_c loader(page, kPages, activeDocument(), closure); }
    delete closure;
}

// The splice component named by the junction, in the route assembly.
moComponent_c* spliceComponentOf(moModel_c* assembly, const moJunction_c* j) {
    if (!assembly || !j || j->getSpliceCompName().IsEmpty()) return nullptr;
    for (moComponent_c* c : assembly->getComponents())
        if (c->name().CompareNoCase(j->getSpliceCompName().GetString()) == 0) return c;
    return nullptr;
}

// The component goes from the route assembly with what names it there: the
// route's fitting records and the assembly's folders.
void deleteComponent(moModel_c* assembly, moComponent_c* comp) {
    if (!assembly || !comp || !assembly->removeComponent(comp)) return;
    if (moFabricatedRoute_c* route = routeOfModel(assembly))
        while (moFabRouteCompFactory_c* f = route->getFittingOfReference(comp)) {
            route->removeFitting(f);
            moFabRouteCompFactory_c::Release(f);
        }
    for (moFtrFolder_c* f : assembly->getFeatureFolders()) f->removeComponent(comp);
    hostLogLine("component deleted " + toUtf8(comp->name().str()));
    delete comp;
}

// The deletion of a splice as one undo step of the document: made before
// the change, it keeps the route sketch and the route's records as they
// were; a splice component taken out stays with the step, whose undo puts
// it back. Pushed when it ends, if the sketch or the assembly changed.
class spliceDeletionStep_c {
public:
    spliceDeletionStep_c(uiModelDoc_c* doc, moFabricatedRoute_c* route, moModel_c* assembly)
        : m_doc(doc), m_route(route), m_assembly(assembly) {
        m_sketch = route ? route->getRouteSketch() : nullptr;
        if (!doc || !m_sketch || !assembly) return;
        m_step = std::make_unique<uiDropFittingUndoObject_c>(doc, m_sketch, assembly, CString(L"Delete Splice"));
        m_journal = m_sketch->journalSize();
    }
    // The splice's stub, or a segment merged back into its neighbour, went
    // with the splice: the route's parts on it go too, kept by the step.
    ~spliceDeletionStep_c() {
        uiUndoObject_c* step = nullptr;
        if (m_back) step = m_back.release();
        else if (m_step && m_sketch->journalSize() != m_journal) step = m_step.release();
        if (step)
            m_doc->getUndoStack()->push(rtuRoutePartsOffUndoObject_c::takingPartsOff(step, m_route, m_doc->getModel()));
    }
    spliceDeletionStep_c(const spliceDeletionStep_c&) = delete;
    spliceDeletionStep_c& operator=(const spliceDeletionStep_c&) = delete;

    // The component leaves the route assembly with what names it there.
    void takeOut(moComponent_c* comp) {
        if (!m_step) {
            deleteComponent(m_assembly, comp);
            return;
        }
        // The step whose undo puts the component back, made while the
        // sketch and the records are still as they were; the drop step's
        // undo takes the component out and keeps it.
        m_step->setDropped(comp, m_assembly);
        m_back.reset(m_step->makeCounterpart());
        if (!m_step->undo()) return;
        if (moFabricatedRoute_c* route = routeOfModel(m_assembly))
            while (moFabRouteCompFactory_c* f = route->getFittingOfReference(comp)) {
                route->removeFitting(f);
                moFabRouteCompFactory_c::Release(f);
            }
        hostLogLine("component deleted " + toUtf8(comp->name().str()));
    }

private:
    uiModelDoc_c* m_doc;
    moFabricatedRoute_c* m_route;
    moModel_c* m_assembly;
    sgSketch* m_sketch = nullptr;
    std::unique_ptr<uiDropFittingUndoObject_c> m_step;
    std::unique_ptr<uiUndoObject_c> m_back;
    size_t m_journal = 0;
};

// The junction whose splice component is comp, or null; at gets the point
// the splice sits on: its fitting record's point (the far end of its stub
// when it has one), else the junction's point.
moJunction_c* junctionOfSplice(moFabricatedRoute_c* route, const moComponent_c* comp, sgPointHandle* at) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sketch = route ? route->getRouteSketch() : nullptr;
    if (!map || !sketch || !comp) return nullptr;
    moJunction_c* found = nullptr;
    for (int i = 0; i < sketch->slotCount(sgEntHandle::typePoint) && !found; ++i) {
        moJunction_c* j = map->getJunction(i);
        if (j && j->getSpliceCompName().CompareNoCase(comp->name().GetString()) == 0) {
            *at = sgPointHandle(sketch, i);
            found = j;
        }
    }
    moFabRouteCompFactory_c* fitting = route->getFittingOfReference(comp);
    if (fitting && fitting->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)))
        if (const sgEntHandle* h = static_cast<moFabRouteFittingRef_c*>(fitting)->getHandle();
            h && h->isValid() && h->isPoint() && h->getSketch() == sketch)
            *at = sgPointHandle(*h);
    return found;
}
}  // namespace

void qmlRoutingUIMap_c::OnAddBends() {
    if (!editingPrologue(1)) return;
    uiModelDoc_c* doc = getDocument();
    selectElectricalRoute(0, 1, 1, 0, 0, nullptr);
    // The select-route page ran a message loop: the document may be gone.
    if (!stillOpen(doc)) return;
    if (sketchOutsideAssemContext(doc)) OnAddBendsAtPoints();
}

void qmlRoutingUIMap_c::OnAddBendsAtPoints() {
    uiModelDoc_c* doc = getDocument();
    if (!doc) return;
    uiRouteFab_c* routeDoc = activeRouteDocument(doc, 0);
    uiSelectionMan_c* sel = doc->getSelectionMan();
    if (!sel || sel->getSelectedObjects(kSelSketchPoint).empty()) {
        // The host asks for points and issues the command again.
        doc->insertPostSelect(kCmdAddBendsAtPoints, 1);
        return;
    }
    if (routeDoc) routeDoc->OnFilletJunctions();
}

void qmlRoutingUIMap_c::OnDeleteSplice() {
    uiModelDoc_c* active = activeDocument();
    moModel_c* assembly = nullptr;
    moFabricatedRoute_c* route = nullptr;
    if (isAssembly(active) && isRouteAssembly(active->getEditTargetModel())) {
        assembly = active->getEditTargetModel();
        route = routeOfModel(assembly);
    }
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    uiRouteFab_c* routeDoc = activeRouteDocument(active, 0);
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel) return;
    spliceDeletionStep_c step(active, route, assembly);
    auto lastOf = [sel](int type) {
        std::vector<uoSelectedObj_c*> v = sel->getSelectedObjects(type);
        return v.empty() ? nullptr : v.back();
    };
    uoSelectedObj_c* point = lastOf(kSelSketchPoint);
    uoSelectedObj_c* cpoint = lastOf(kSelConnectionPoint);
    uoSelectedObj_c* comp = lastOf(kSelComponent);

    if (comp) {
        // A selected component must be a splice (by its part's component
        // type, not by its connection points); anything else is left alone.
        moComponent_c* owner = comp->getLocaleComponent();
        moModel_c* model = owner ? owner->getModel(1) : nullptr;
        if (moRouteCompUtils_c::GetComponentType(model) != moRouteCompUtils_c::kSpliceType) return;
        sgPointHandle at;
        moJunction_c* j = junctionOfSplice(route, owner, &at);
        suDynamicArray<sgEntHandle> users;
        if (j) at.getEntitiesUsingPoint(-1, 1, nullptr, &users);
        sel->clear(1, 1, 1, 0, 0, 1);
        step.takeOut(owner);
        if (j) j->setSpliceComp(CString(), -1);
        if (users.count() == 1) {
            sgSegmentHandle stub(*users.getAt(0));
            sgPointHandle other = stub.getOtherEndPointHandle(at);
            if (map && other.isValid()) map->removeBrPtFromMap(&other);
            users.getAt(0)->doDelete();
            if (routeDoc) routeDoc->updateSpliceSphereInfo();
        }
        return;
    }
    if (!point && cpoint) {
        // A connection point at the end of its route segment stands for the
        // sketch point there (only while the route sketch is edited).
        CObject* o = cpoint->getObject();
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moConnectionPoint_c))) return;
        auto* cp = static_cast<moConnectionPoint_c*>(o);
        const sgLineHandle segment = segmentOfConnectionPoint(route, cp, cpoint->getLocaleComponent());
        if (!segment.isValid()) return;
        const mgPoint_c at = cp->getPointInTop();
        sgPointHandle end;
        for (const sgPointHandle& p : {segment.getStartPointHandle(), segment.getEndPointHandle()})
            if (!end.isValid() && p.getPoint().distance(at) <= kOnSegmentEnd) end = p;
        if (!end.isValid() || !sketchOutsideAssemContext(active)) return;
        sel->clear(1, 1, 1, 0, 0, 1);
        sel->submit(new uoSelSketchPoint_c(end), 1, 1);
        point = lastOf(kSelSketchPoint);
    }
    const sgEntHandle* ent = point && point->isSketchItem() ? point->getSketchEntity() : nullptr;
    if (!ent || ent->getType() != sgEntHandle::typePoint) return;
    sgPointHandle at(*ent);
    moJunction_c* j = map ? map->getJunction(&at) : nullptr;
    suDynamicArray<sgEntHandle> users;
    at.getEntitiesUsingPoint(-1, 1, nullptr, &users);
    const bool componentLess = j && j->isSpliceWithoutComp();
    bool deleted = false;
    if (j && !componentLess && assembly)
        if (moComponent_c* c = spliceComponentOf(assembly, j)) {
            step.takeOut(c);
            j->setSpliceComp(CString(), -1);
            deleted = true;
        }
    if (componentLess && routeDoc) routeDoc->removeSpliceSphereData(&at);
    sgEntHandle first, second;
    if (at.canMergeBackAfterSplit(&first, &second)) {
        sel->clear(1, 1, 1, 0, 0, 1);
        at.mergeSegmsBack(first, second);
    } else if (map) {
        map->removeBrPtFromMap(&at);
    }
    if (users.count() == 1 && deleted) users.getAt(0)->doDelete();
    if (componentLess && map) {
        map->update();
        if (routeDoc) routeDoc->UpdateRouteAndRedraw();
    }
}

void qmlRoutingUIMap_c::OnElectricalAttributes() {
    uiModelDoc_c* doc = activeDocument();
    if (!isAssembly(doc)) return;
    if (isSelectionInRoute(uoSelType_routePoint) || isSelectionInRoute(uoSelType_sketchSegment) ||
        isSelectionInRoute(uoSelType_extSketchSegment)) {
        postCommand(kCmdElectricalAttributes);
        return;
    }
    selectFlags_s f;
    f.f10 = 1;
    selectRouteForCommand({moRouteElectrical}, f);
}

void qmlRoutingUIMap_c::OnElecRtEditWire() {
    uiModelDoc_c* doc = activeDocument();
    if (!sketchInProgress(doc)) return;
    if (sketchInAssemContext(doc)) {
        ui_MessageBoxId(kMsgEditedInContext, MB_ICONEXCLAMATION);
        return;
    }
    // The route document answers the hook with its wire page.
    uiRouteFab_c* routeDoc = doc && doc->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(doc)
                                                                               : activeRouteDocument(doc, 0);
    if (isAssembly(doc) && routeDoc) routeDoc->OnRouteReadWireFromTo();
}

void qmlRoutingUIMap_c::OnElecRtEditConnector() {
    uiModelDoc_c* doc = activeDocument();
    if (!isAssembly(doc) || !sketchInProgress(doc)) return;
    if (sketchInAssemContext(doc)) {
        ui_MessageBoxId(kMsgEditedInContext, MB_ICONEXCLAMATION);
        return;
    }
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
    // Without a route document or its route model there is nothing to show.
    uiRouteFab_c* routeDoc = activeRouteDocument(doc, 0);
    moFabricatedRoute_c* route = routeDoc ? routeDoc->getMoFabricatedRoute() : nullptr;
    if (!route) return;
    route->createCompRefData();
    if (!route->hasCompRefData()) {
        ui_MessageBox(CString(kNoCompRefData), MB_OK);
        return;
    }
    // The page owns the closure from here on.
    auto* closure = new (std::nothrow) dveConnectorDataInterface_c(route);
    dlgLoader_c loader(kEditConnectorsPage, kPages, topDocumentOf(doc), closure);
}

void qmlRoutingUIMap_c::OnInsertConnector() {
    uiModelDoc_c* doc = activeDocument();
    if (!isAssembly(doc)) return;
    std::vector<int> subTypes{0, 1, 2, 3, 40, 50};
    if (!manageRouteAssemSelectionSubType(&subTypes, 0, 1, 1, 0, 0, 0, 0, nullptr, 0)) return;
    // The select-route page ran a message loop: the document may be gone.
    // The posted command runs in the active document, so it is posted only
    // while that is still the one the command came for.
    if (!stillOpen(doc) || activeDocument() != doc) return;
    if (sketchInProgress(doc)) postCommand(kCmdInsertConnector);
}

void qmlRoutingUIMap_c::OnReimportFromToLst() {
    uiModelDoc_c* doc = activeDocument();
    moModel_c* edited = doc ? doc->getEditTargetModel() : nullptr;
    if (isRouteAssembly(edited) && static_cast<moRouteAssembly_c*>(edited)->isEditedInPlace() &&
        !edited->getWriteAccess(0, 1, 1))
        return;
    std::vector<int> subTypes{0, 1, 3};
    if (!manageRouteAssemSelectionSubType(&subTypes, 0, 0, 1, 1, 0, 0, 0, nullptr, 1)) return;
    // The select-route page ran a message loop: the document, and the model
    // noted from it, may be gone. The posted command runs in the active
    // document, so it must still be this one.
    if (!stillOpen(doc) || activeDocument() != doc) return;
    // The unique id is read from the model edited when the command came,
    // also when the page chose another route since.
    if (sketchOutsideAssemContext(doc) && !hasRouteUniqueId(edited)) postCommand(kCmdFromToImport);
}

void qmlRoutingUIMap_c::OnOpenCableWireLibrary() {
    openLibraryPage(kPageElecLibrary, L"CableWireLibraray", 1);
}
void qmlRoutingUIMap_c::OnOpenComponentLibrary() {
    openLibraryPage(kPageElecLibrary, L"ComponentLibraray", 1);
}
void qmlRoutingUIMap_c::OnWzdCableWireLibrary() {
    openLibraryPage(kPageElecLibraryWizard, L"CableWireLibraray", 0);
}
void qmlRoutingUIMap_c::OnWzdComponentLibrary() {
    openLibraryPage(kPageElecLibraryWizard, L"ComponentLibraray", 0);
}
void qmlRoutingUIMap_c::OnImportElectricalCabData() {
    dlgLoader_c loader(kImportCablesPage, kPages, activeDocument(), nullptr);
}
void qmlRoutingUIMap_c::OnImportElectricalCompData() {
    dlgLoader_c loader(kImportComponentsPage, kPages, activeDocument(), nullptr);
}

void qmlRoutingUIMap_c::OnStandardCable() {
    // The page owns the closure from here on.
    dlgLoader_c loader(kStandardCableTubePage, kPages, activeDocument(),
                       new (std::nothrow) uiStdCabTubeClosure_c(1, 0));
}
void qmlRoutingUIMap_c::OnStandardTube() {
    dlgLoader_c loader(kStandardCableTubePage, kPages, activeDocument(),
                       new (std::nothrow) uiStdCabTubeClosure_c(0, 1));
}

void qmlRoutingUIMap_c::OnRemoveWireFromDiscreteBundle() {
    // Nothing selected, no route or no wire taken out: nothing changes and
    // no undo step is made.
    uiModelDoc_c* doc = activeDocument();
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    uoSelectedObj_c* last = sel ? sel->getLastSelected() : nullptr;
    const sgEntHandle* ent = last && last->isSketchItem() ? last->getSketchEntity() : nullptr;
    moModel_c* model = doc ? doc->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(model);
    moDiscreteWire_c* wires = route ? route->getDiscreteWire() : nullptr;
    uiAssemblyDoc_c* top = topDocumentOf(doc);
    if (!ent || !wires || !top) return;
    auto* undo = new (std::nothrow) routingSketchUndoObject(top, model, CString());
    if (!undo) return;
    if (!wires->removeWireFromDiscreteBundle(ent)) {
        delete undo;
        return;
    }
    top->getUndoStack()->push(undo);
}

void qmlRoutingUIMap_c::OnUpdateRibbonCable() {
    uiModelDoc_c* doc = activeDocument();
    moModel_c* model = isAssembly(doc) ? doc->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(model);
    if (!route || !route->isRibbonCable() || route->getRibbonCablePartName().IsEmpty()) return;
    const int subType = route->getRouteSubType();
    // Nothing is drawn while the cable is made again, only once it is done.
    struct renderingHeld_s {
        renderingHeld_s() { uiDocDrawMan_c::suspendRendering(); }
        ~renderingHeld_s() { uiDocDrawMan_c::resumeRendering(); }
    } held;
    // A ribbon cable that does not extend takes its conductor count from the
    // route's default property.
    int count = 0;
    if (subType == moRouteSubTypeRibbonNoExtend)
        if (const moBaseRouteProperty_c* p =
                route->getPropertySketchMap() ? route->getPropertySketchMap()->getDefaultProperty() : nullptr)
            count = p->getRibbonConductorCount();
    double first = 0.0, second = 0.0, third = 0.0;
    route->getRibbonRouteDetails(&first, &second, &third);
    QmlConduvia_c* conduvia = QmlSession_c::get() ? QmlSession_c::get()->QmlConduvia() : nullptr;
    if (conduvia)
        conduvia->CreateRibbonCable(
            CComBSTR(route->getRibbonCablePartName().GetString()), second, subType == moRouteSubTypeRibbonNoExtend,
            count, subType != moRouteSubTypeRibbonNoExtend, subType == moRouteSubTypeRibbonNoExtend ? 0 : 255);
    route->UpdateForRibbonCable();
    uiBrowserMgr_c::buildTree(m_doc, nullptr, 0, 0, true);
    if (m_doc) m_doc->EditRebuild(1, 0, 0, 0, 0);
    route->UpdateForRibbonCable();
}

void qmlRoutingUIMap_c::OnUpdateRibbonCableManipulators() {
    uiModelDoc_c* doc = activeDocument();
    if (!doc) return;
    if (uiRouteFab_c* routeDoc = activeRouteDocument(doc, 1)) routeDoc->CreateRibbonCableManipulators(doc);
}

void qmlRoutingUIMap_c::OnPruneRibbonCableManipulators() {
    uiModelDoc_c* doc = activeDocument();
    // Points left without a route line or arc lose their manipulator.
    if (uiRouteFab_c* routeDoc = doc ? activeRouteDocument(doc, 1) : nullptr)
        routeDoc->DeleteUnusedRibbonCableManipulators(1);
}

void qmlRoutingUIMap_c::OnShowRibbonCableManipulators() {
    uiModelDoc_c* doc = activeDocument();
    if (uiRouteFab_c* routeDoc = doc ? activeRouteDocument(doc, 1) : nullptr) routeDoc->ShowRibbonCableManipulators(1);
}

void qmlRoutingUIMap_c::OnHideRibbonCableManipulators() {
    uiModelDoc_c* doc = activeDocument();
    if (uiRouteFab_c* routeDoc = doc ? activeRouteDocument(doc, 1) : nullptr) routeDoc->ShowRibbonCableManipulators(0);
}
