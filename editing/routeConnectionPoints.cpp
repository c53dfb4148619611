// Adding and removing a component's connection points: which components and
// which of their points go to the connection points command, in which mode,
// and what happens around it; and the shared queries of the route-building
// operations (the route line at a connection point, a part's point check).
#include "afx/suObList.h"
#include "afx/suPtrArray.h"
#include "app/CAmApp.h"
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "editing/rtuRouteCpointsCmd.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moContextChainComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "pagedata/editRouteCpointsClosure.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/routeAssemblyModel.h"
#include "routedoc/routeDropManipulator.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabIds.h"
#include "routedoc/uiRouteStatusBarUtils.h"
#include "routeservices/pageMessageLoop.h"
#include "routing/PnIDData.h"
#include "routing/StdCableData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtRouteCompData.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/baseDocInterface.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiFtrFolderCmd.h"
#include "ui/uiModelFrame.h"
#include "ui/uiPickFilter.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <memory>

namespace {
using fromToMap_t = std::map<CString, std::vector<CString>>;

// The routing library's page library: pages open by template id from it.
const wchar_t kPageLibrary[] = L"qmlroutingdve";

// The model test of routing commands (refused with 25270 when it fails).
bool passesModelTest(const moModel_c* m) {
    return m && m->getEditRestriction() == 0;
}

moComponent_c* referenceOf(moComponent_c* comp) {
    if (comp && comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        return static_cast<moChainComponent_c*>(comp)->getReference();
    return comp;
}

// The base name: the text before the first caret (the instance suffix).
CString baseName(const CString& name) {
    int caret = name.Find(L'^');
    return caret < 0 ? name : name.Left(caret);
}
bool hasCaretAfterFirst(const CString& name) {
    return name.Find(L'^', 1) > 0;
}
bool contains(const CString& text, const CString& part) {
    return !part.IsEmpty() && text.Find(part) >= 0;
}

bool listsName(const std::vector<CString>& names, const CString& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A name holding commas names several points; each part counts. The parts
// are taken from the name's single-byte form.
bool listsNameOrPart(const std::vector<CString>& names, const CString& name) {
    if (listsName(names, name)) return true;
    if (name.Find(L',') < 0) return false;
    std::string narrow = toAnsi(name.str());
    size_t from = 0;
    while (from <= narrow.size()) {
        size_t comma = narrow.find(',', from);
        std::string part = narrow.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (listsName(names, CString(fromAnsi(part)))) return true;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return false;
}

// Every point's end of every entry, first ends then second ends per entry.
void appendEnds(fromToMap_t& map, const moFromToEntry_s& e, int end) {
    map[e.refName[end]].push_back(e.cpointName[end]);
}

uiAssemblyDoc_c* asAssembly(uiModelDoc_c* d) {
    return modelDocState_c::isAssemblyDoc(d) ? static_cast<uiAssemblyDoc_c*>(d) : nullptr;
}

// Puts the route-suppress flag and the update mode back whatever way the
// caller leaves.
class suppressAndModeGuard_c {
public:
    suppressAndModeGuard_c(uiRouteFab_c* doc, moFabricatedRoute_c* route)
        : m_doc(doc), m_route(route), m_suppress(route->getSuppressPropertyDialog()), m_mode(route->getUpdateMode()) {}
    ~suppressAndModeGuard_c() {
        if (!m_armed) return;
        m_route->setSuppressPropertyDialog(m_suppress);
        m_doc->setUpdateMode(m_mode);
    }
    int suppressAtEntry() const { return m_suppress; }
    void disarm() { m_armed = false; }

private:
    uiRouteFab_c* m_doc;
    moFabricatedRoute_c* m_route;
    int m_suppress;
    int m_mode;
    bool m_armed = true;
};
}  // namespace

// ---- route-on-drop mode and the connection-point test ---------------------------------

int uiRouteFab_c::iRouteOnDropMode(moComponent_c* comp) {
    if (!comp) return 1;
    if (moFabricatedRoute_c* r = getMoFabricatedRoute(); r && moIsRibbonSubType(r->getRouteSubType())) return 2;
    moModel_c* model = comp->getModel(0);
    CString first, second;
    const bool hasFirst = model && model->getCustomProperty(L"RouteOnDrop", &first);
    const bool hasSecond = model && model->getCustomProperty(ut_LoadString(22912), &second);
    if (!hasFirst && !hasSecond) return 2;
    first.MakeLower();
    second.MakeLower();
    if (second.IsEmpty()) second = first;
    CString no = ut_LoadString(12310);
    no.MakeLower();
    if (second == no || second.CompareNoCase(L"No") == 0) return 0;
    if (second.CompareNoCase(L"Yes") == 0) return 2;
    return 1;
}

int uiRouteFab_c::isCpointOkToAdd(moConnectionPoint_c* cp) {
    if (!cp || !cp->getModel()) return 0;
    const moModel_c* model = cp->getModel();
    if (!passesModelTest(model)) return 1;
    if (model->getRoutePoints().empty()) return 1;
    const mgPoint_c P = cp->getPoint();
    const mgVector_c d = cp->getDirection();
    // A point that faces back into every route point of its part does not
    // start a route.
    for (const moRoutePoint_c* rp : model->getRoutePoints())
        if (!(rp->getPoint() - P).isSameDirection(d)) return 1;
    return 0;
}

// ---- the adders --------------------------------------------------------------------------

namespace {
// The route assembly's folders as they were before the adder filed the
// component into its folder. Hung on the points' step, its undo takes the
// filing back with the points; its counterpart holds the folders as they
// were undone, for the redo.
class cpointsFolderUndo_c : public uiUndoObject_c {
public:
    explicit cpointsFolderUndo_c(moModel_c* model) : uiUndoObject_c(CString()), m_model(model) {
        QmlVisualSnapshot_c* snapshot = nullptr;
        QmlSession_c::get()->QmlVisualState()->snapshotRequest(model->configurationMgr(), model,
                                                               QmlVisualState_c::kFolderSnapshot, &snapshot, 1, 0);
        m_snapshot.reset(snapshot);
    }
    bool changesNothing() const { return !m_snapshot || m_snapshot->sameAsNow(); }
    int undo() override { return m_snapshot ? m_snapshot->undo() : 1; }
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override { return new cpointsFolderUndo_c(m_model); }

private:
    moModel_c* m_model;
    std::unique_ptr<QmlVisualSnapshot_c> m_snapshot;
};
}  // namespace

int uiRouteFab_c::iAddCompCPointsToRoute(moComponent_c* comp, suPtrArray* cpoints, int abortive, int createDriving,
                                         int finishing) {
    if (!comp) return 0;
    uiAssemblyDoc_c* top = topDocument();
    const docCloseWatch_c watch(top);
    StdCableData_c* cable = top ? top->getAddingStandardCable() : nullptr;
    moComponent_c* reference = referenceOf(comp);
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // The adder files the component into the route assembly's folder; the
    // step the points make must take that back too.
    moModel_c* routeAsm = route ? routeAssemblyModelOf(route) : nullptr;
    uiUndoStack_c* stack = top ? top->getUndoStack() : nullptr;
    const int depth = stack ? stack->size() : 0;
    std::unique_ptr<cpointsFolderUndo_c> folders(routeAsm && stack ? new cpointsFolderUndo_c(routeAsm) : nullptr);

    std::vector<moConnectionPoint_c*> points;
    bool useGiven = cpoints && cpoints->GetSize() > 0 && model;
    for (int i = 0; useGiven && i < cpoints->GetSize(); ++i) {
        auto* cp = static_cast<moConnectionPoint_c*>(cpoints->GetAt(i));
        useGiven = cp && cp->getModel() == model;
    }
    if (useGiven)
        for (int i = 0; i < cpoints->GetSize(); ++i)
            points.push_back(static_cast<moConnectionPoint_c*>(cpoints->GetAt(i)));
    else if (model) points = model->getConnectionPoints();

    int result = 0;
    if (reference && route && !points.empty()) {
        const CString refText = reference->name();
        auto* cmd = new rtuRouteCpointsCmd_c(this, reference, route, finishing);
        cmd->setIsAbortive(abortive);
        // A refused run has already ended (and freed) the command.
        if (!cmd->run()) return 0;
        cmd->setCreateDrivingFitting(createDriving);

        const std::vector<moFromToEntry_s>* fromTo = route->getFromToList();
        fromToMap_t map;
        if (fromTo)
            for (const moFromToEntry_s& e : *fromTo) {
                appendEnds(map, e, 0);
                appendEnds(map, e, 1);
            }
        for (moConnectionPoint_c* cp : points) {
            const CString name = cp->getName();
            if (cable && cp->getRouteType() != cable->m_routeType) continue;
            if (!refText.IsEmpty() && fromTo && !name.IsEmpty() && !fromTo->empty()) {
                bool listed = false;
                for (const auto& [key, names] : map)
                    if (contains(key, refText) && listsNameOrPart(names, name)) listed = true;
                if (!listed) continue;
            }
            // The command keeps the occurrence chain of the component, so the
            // stub is placed where this occurrence sits.
            cmd->addConnectionPtsTobeUsedInRoute(cp, comp);
        }
        addCompToFeatureFolder(reference, 1);
        result = cmd->done();
        // A property page's wait in the command may have closed the
        // document, the route with it: nothing of it is read, no success.
        if (watch.closedSince()) return 0;
    }

    if (route && model)
        if (CObject* f = route->getReference(model)) {
            // Splices sit only at junctions of electrical routes.
            if (route->isElectricalRoute()) createJunctionSplice(route->getReference(model));
            if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) addCompToFeatureFolder(reference, 1);
        }
    if (folders && !folders->changesNothing() && stack->size() > depth)
        stack->top()->setAttachedMateUndo(folders.release());
    if (finishing == 1 && route && route->getRouteSketch())
        route->getRouteSketch()->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    return result;
}

int uiRouteFab_c::iAddPnIDCompCPoints(moComponent_c* comp, int abortive, int createDriving) {
    moComponent_c* reference = referenceOf(comp);
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    uiAssemblyDoc_c* active = am_HasApp() ? asAssembly(am_GetApp()->activeRecipeDoc()) : nullptr;
    if (!active) return 0;
    PnIDData_c* pnid = active->getPnIDData();
    if (!pnid || !reference || !getMoFabricatedRoute() || !model || model->getConnectionPoints().empty() ||
        !pnid->isInlineFitting(reference->name()))
        return 0;
    suPtrArray piping;
    for (moConnectionPoint_c* cp : model->getConnectionPoints())
        if (cp->getRouteType() == moRoutePiping && std::find(piping.begin(), piping.end(), cp) == piping.end())
            piping.Add(cp);
    if (piping.GetSize() > 0) {
        const docCloseWatch_c watch(topDocument());
        iAddCompCPointsToRoute(comp, &piping, abortive, createDriving, 1);
        // Nothing joined a route whose document a property page's wait
        // closed; the caller tells that from "not a P&ID fitting" by the
        // same check.
        if (watch.closedSince()) return 0;
    }
    return piping.GetSize();
}

void uiRouteFab_c::addCompToFeatureFolder(moComponent_c* ref, int kind) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!ref || ref->name().IsEmpty() || !route) return;
    moModel_c* routeAsm = routeAssemblyModelOf(route);
    if (!routeAsm || ref->parent() != routeAsm) return;
    const CString name = ut_LoadString(kind == 2 ? 24842 : 24841);
    if (name.IsEmpty()) return;
    moFtrFolder_c* folder = nullptr;
    for (moFtrFolder_c* f : routeAsm->getFeatureFolders())
        if (!f->getName().IsEmpty() && f->getName().CompareNoCase(name) == 0) {
            folder = f;
            break;
        }
    if (!folder) {
        folder = uiFtrFolderCmd_c::createFolder({ref}, 1, 0, 0);
        if (!folder) return;
        folder->setName(name);
    }
    const auto& in = folder->getIncludedComponents();
    if (folder->hasEndTag() && std::find(in.begin(), in.end(), ref) == in.end()) folder->moveToEndTag(ref);
}

int uiRouteFab_c::addAllCompCPointsToRoute(moComponent_c* comp, int) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 0;
    uiAssemblyDoc_c* top = topDocument();
    if (!top || !top->getEditTargetModel()) return 0;
    const int mode = iRouteOnDropMode(comp);
    if (mode == 0) return 0;
    std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
    moComponent_c* reference = chain ? chain->getReference() : nullptr;
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    if (!model || model->kind() == moModel_c::kindAssembly) return 0;
    const int suppress = route->getSuppressPropertyDialog();
    sgSketch* sk = route->getRouteSketch();
    if (!sk) return 0;
    suPtrArray points;
    if (!top->getConpointFromComp(chain.get(), 7, &points)) return 0;

    const int empty = sk->isEmpty();
    // A property page's wait may close the document, the route with it.
    const docCloseWatch_c watch(top);
    if (mode == 2) {
        iAddCompCPointsToRoute(chain.get(), &points, 0, empty, 1);
    } else if (!iAddPnIDCompCPoints(chain.get(), 0, 1) && !watch.closedSince() &&
               !model->getConnectionPoints().empty()) {
        // The page keeps the closure; the component it names lives in the model.
        dlgLoader_c(kPageCpoints, kPageLibrary, top, new editRouteCpointsClosure_c(comp, route, empty));
    }
    if (watch.closedSince()) return 0;
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    route->setSuppressPropertyDialog(suppress);
    setUpdateMode(0);
    return 1;
}

int uiRouteFab_c::addCompCPointsToRoute(moComponent_c* comp, int, int, int addAll) {
    // The block manager keeps how modified the document was before the
    // drop changes it.
    if (uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr)
        if (const int modified = active->IsModified())
            baseDocInterface_c::getBlockMan(active)->setModifiedValue(modified);
    // An elbow that touches the route bends the route sketch around it.
    int reducing = 0;
    if (comp && isElbowModel(comp->getModel(0), &reducing) && !reducing && isCompConnectedToRoute(comp))
        return addElbowCompToRoute(comp);
    uiAssemblyDoc_c* top = topDocument();
    if (!top || !top->getEditTargetModel()) return 0;
    const int mode = iRouteOnDropMode(comp);
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (mode == 0 || !route || !route->getProfileFeature() || !route->getRouteSketch()) return 0;
    std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
    moComponent_c* reference = chain ? chain->getReference() : nullptr;
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    const int empty = route->getRouteSketch()->isEmpty();

    // A property page's wait may close the document, the route with it.
    const docCloseWatch_c watch(top);
    if (addAll == 1) {
        iAddCompCPointsToRoute(chain.get(), nullptr, 1, empty, 1);
    } else if (mode == 2) {
        iAddCompCPointsToRoute(chain.get(), nullptr, 0, empty, 1);
    } else if (!iAddPnIDCompCPoints(chain.get(), 0, 1) && !watch.closedSince() && model &&
               !model->getConnectionPoints().empty()) {
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
        uiModelFrame_c* frame = top->activeBrepView()->GetParentFrame();
        // A locked property-page area cannot take the page: the host asks
        // again once it is free.
        if (frame && frame->isDVELocked()) PostMessageW(AfxGetMainWnd(), WM_COMMAND, kSelectCpointsCmd, 0);
        else dlgLoader_c(kPageCpoints, kPageLibrary, top, new editRouteCpointsClosure_c(comp, route, empty));
    }
    if (watch.closedSince()) return 0;
    addCompToFeatureFolder(reference, 1);
    if (moFabRouteCompFactory_c* record = model ? route->getReference(model) : nullptr;
        record && !record->getStateFlag())
        return 1;
    if (routeIsRibbonCable(route)) return 1;
    // A dropped component that did not join is left to the user with the
    // move manipulator, as after a route start.
    moveDroppedComponent(top, route, comp);
    return 1;
}

// ---- all pending components -------------------------------------------------------------

namespace {
// The from-to list's ends by component, and its component texts.
struct fromTo_s {
    fromToMap_t firstMap, secondMap;
    std::vector<CString> firstTexts, secondTexts;
};

fromTo_s fromToOf(moFabricatedRoute_c* route) {
    fromTo_s f;
    if (const std::vector<moFromToEntry_s>* ft = route->getFromToList())
        for (const moFromToEntry_s& e : *ft) {
            appendEnds(f.firstMap, e, 0);
            appendEnds(f.secondMap, e, 1);
            f.firstTexts.push_back(e.refName[0]);
            f.secondTexts.push_back(e.refName[1]);
        }
    return f;
}

// The target of a pending component: the route assembly's component of that
// name, else the equipment component, else the component itself as seen from
// the top (a chain made here, kept in *madeTargets). Null when none.
moComponent_c* targetOf(moComponent_c* comp, moModel_c* routeAsm, uiAssemblyDoc_c* top, bool equipment,
                        moComponent_c* topLevel, std::vector<std::unique_ptr<moChainComponent_c>>* madeTargets) {
    const CString refName = comp->name();
    moComponent_c* target = nullptr;
    for (moComponent_c* c : routeAsm->getComponents())
        if (!c->name().IsEmpty() && c->name() == refName) target = target ? target : c;
    if (!target && equipment) {
        suPtrArray any;
        for (moComponent_c* c : top->getModel()->getComponents())
            if (!c->name().IsEmpty() && contains(c->name(), refName) &&
                baseName(c->name()).CompareNoCase(baseName(refName)) == 0 &&
                top->getConpointFromComp(c, moRouteAllConpoints, &any))
                target = target ? target : c;
    }
    if (!target && !refName.IsEmpty() && topLevel) {
        // The component as the top assembly sees it: through the
        // top-level component's chain.
        std::unique_ptr<moChainComponent_c> above(moChainComponent_c::chainOf(topLevel));
        std::vector<moComponent_c*> links = above ? above->links() : std::vector<moComponent_c*>{};
        links.push_back(comp);
        madeTargets->push_back(std::make_unique<moChainComponent_c>(links));
        target = madeTargets->back().get();
    }
    return target;
}

// Of two instances of one part in the from-to list, the one met later in
// the pending list is left to the list's own entry: true for that one.
bool leftToLaterInstance(const std::vector<moComponent_c*>& pending, moComponent_c* comp, const fromTo_s& fromTo) {
    const CString refName = comp->name();
    const std::vector<CString>&firstTexts = fromTo.firstTexts, &secondTexts = fromTo.secondTexts;
    CString firstSeen, secondSeen;
    bool found = false;
    for (moComponent_c* p : pending) {
        if (p == comp) {
            if (listsName(firstTexts, refName) || listsName(secondTexts, refName)) break;
            if (hasCaretAfterFirst(refName)) {
                for (const CString& t : firstTexts)
                    if (contains(refName, t)) {
                        firstSeen = t;
                        break;
                    }
                for (const CString& t : secondTexts)
                    if (contains(refName, t)) {
                        secondSeen = t;
                        break;
                    }
                found = true;
            }
            continue;
        }
        if (found && ((!firstSeen.IsEmpty() && p->name().CompareNoCase(firstSeen) == 0) ||
                      (!secondSeen.IsEmpty() && p->name().CompareNoCase(secondSeen) == 0)))
            return true;
    }
    return false;
}

// The component's connection points the from-to list names for it (or,
// for a name with a caret, those it does not tie elsewhere); *mode becomes
// 2 once one is kept.
suPtrArray fromToPoints(const suPtrArray& points, const CString& refName, const fromTo_s& fromTo, int* mode) {
    const fromToMap_t &firstMap = fromTo.firstMap, &secondMap = fromTo.secondMap;
    suPtrArray kept;
    for (int k = 0; k < points.GetSize(); ++k) {
        auto* cp = static_cast<moConnectionPoint_c*>(points.GetAt(k));
        const CString name = cp->getName();
        bool keep = false;
        if (auto it = firstMap.find(refName); it != firstMap.end() && listsName(it->second, name)) keep = true;
        else if (auto jt = secondMap.find(refName); jt != secondMap.end() && listsName(jt->second, name)) keep = true;
        else if (hasCaretAfterFirst(refName)) {
            int m = *mode;
            keep = !uiRouteFab_c::isCpointListedInFromTo(firstMap, refName, name, &m) ||
                   !uiRouteFab_c::isCpointListedInFromTo(secondMap, refName, name, &m);
        }
        if (keep) {
            kept.Add(cp);
            *mode = 2;
        }
    }
    return kept;
}

// The cable being added sizes the duct segment it joins at the duct point.
void sizeDuctForCable(moPropertySketchMap_c* map, moConnectionPoint_c* ductPoint, moComponent_c* target,
                      const StdCableData_c& cable) {
    std::vector<sgEntHandle*> stubs;
    map->getEntityForCPoint(ductPoint, target, &stubs);
    moBaseRouteProperty_c* property = stubs.empty() ? nullptr : map->getProperty(stubs.front());
    if (property && property->routeType() != moRouteTubing) {
        property->setReplaceTubeFlag(1);
        property->setValue(moBaseRouteProperty_c::valDiameter, cable.m_size * 0.1);
        property->setValue(moBaseRouteProperty_c::valWallThickness, 0.01);
        property->setValue(moBaseRouteProperty_c::valBendRadius, cable.m_sizeNext);
    }
    for (sgEntHandle* h : stubs) delete h;
}
}  // namespace

int uiRouteFab_c::addAllCPointsToRoute() {
    uiAssemblyDoc_c* top = topDocument();
    if (!getMoFabricatedRoute() && top && isRouteAssembly(top->getEditTargetModel())) {
        moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(top->getEditTargetModel())->getRoute();
        if (!r) return 0;
        setMoFabricatedRoute(r);
    }
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !top) return 0;
    uiAssemblyDoc_c* holder = nullptr;
    moComponent_c* routeComp = findRouteComponent(route, &holder);
    moModel_c* routeAsm = routeComp ? routeComp->getModel(0) : nullptr;
    moModel_c* editTarget = top->getEditTargetModel();
    if (!editTarget || !routeAsm || !holder) return 0;
    // The component of the top assembly above the edit target.
    moComponent_c* topLevel = editTarget->getOwnerComponent();
    while (topLevel && topLevel->parent() && topLevel->parent()->getOwnerComponent())
        topLevel = topLevel->parent()->getOwnerComponent();

    const int panel = holder->getRoutingPanelAssemblyType();
    std::vector<moComponent_c*> refs = routeAsm->getComponents();
    // Duct lines drawn since the last look count for a panel.
    setDuctEntities();
    if (panel == 8 && m_ductLines.GetCount() == 0) return 1;
    if (panel != 0 && topLevel && topLevel->getModel(0))
        for (moComponent_c* c : topLevel->getModel(0)->getComponents()) refs.push_back(c);

    uiRouteStatusBarUtils_c prompt(0, 70);
    suppressAndModeGuard_c guard(this, route);
    setUpdateMode(2);
    route->setSuppressPropertyDialog(0);

    const bool equipment = uiEnvironment_c::get()->getSessionEnvBOOL(sessEquipmentMode) && panel != 0;
    std::vector<moComponent_c*> pending;
    if (equipment) {
        rtRouteCompData_c* data = holder->getRouteCompUtils();
        if (!data || data->entries().empty()) return 0;
        for (const CString& entry : data->entries())
            for (moComponent_c* eq : top->getModel()->getComponents())
                if (contains(eq->name(), entry) && baseName(eq->name()).CompareNoCase(baseName(entry)) == 0)
                    pending.push_back(eq);
        refs.clear();
    }
    const size_t count = equipment ? pending.size() : refs.size();

    StdCableData_c* cable = holder->getAddingStandardCable();
    // A route assembly with a text of its own takes every component's points.
    const bool textMode =
        isRouteAssembly(routeAsm) && !static_cast<moRouteAssembly_c*>(routeAsm)->getRouteText().IsEmpty();
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (map) map->update();
    const fromTo_s fromTo = fromToOf(route);

    int result = 1;
    sgSketch* sk = route->getRouteSketch();
    // A property page's wait may close the document, the route with it.
    const docCloseWatch_c watch(top);
    // Targets made here (chains from the top) live until the end: the last
    // one and its last duct point serve the cable's values below.
    std::vector<std::unique_ptr<moChainComponent_c>> madeTargets;
    moComponent_c* lastTarget = nullptr;
    moConnectionPoint_c* lastDuctPoint = nullptr;
    for (size_t i = 0; i < count; ++i) {
        route->setSuppressPropertyDialog(1);
        moComponent_c* comp = equipment ? pending[i] : refs[i];
        if (!comp || !comp->getModel(0)) continue;
        const CString refName = comp->name();

        if (panel == 8) {
            if (!route->isFromToLoaded()) route->readWriteRoutingOLEStream(0, 8);
            bool named = false;
            if (const auto* ft = route->getFromToList())
                for (const moFromToEntry_s& e : *ft)
                    named = named || contains(refName, e.refName[0]) || contains(refName, e.refName[1]);
            if (!named) continue;
        }

        moComponent_c* target = targetOf(comp, routeAsm, top, equipment, topLevel, &madeTargets);
        if (!target) continue;

        const int cpType = cable ? cable->m_routeType : moRouteAllConpoints;
        suPtrArray points;
        if (target->getModel(0)->kind() == moModel_c::kindAssembly)
            top->getAssemblyConpointFromComp(target, cpType, &points);
        else top->getConpointFromComp(target, cpType, &points);
        if (points.GetSize() == 0) continue;
        const suPtrArray allPoints = points;
        prompt.setPrompt(ut_FormatString1(8267, refName));

        const bool hadFromTo = route->getFromToList() != nullptr;
        int mode = textMode ? 2 : iRouteOnDropMode(target);
        if (!route->isFromToLoaded()) route->readWriteRoutingOLEStream(0, 8);

        if (hadFromTo) {
            if (leftToLaterInstance(pending, comp, fromTo)) continue;
            points = fromToPoints(points, refName, fromTo, &mode);
        }
        if (cable && points.GetSize() == 1) mode = 2;
        if (mode == 0) continue;

        if (panel == 8)
            for (int k = 0; k < allPoints.GetSize(); ++k) {
                lastDuctPoint = static_cast<moConnectionPoint_c*>(allPoints.GetAt(k));
                addInLineFittingOnDuctLine(target, lastDuctPoint, uiEnvironment_c::get()->getRouteDuctDistance(), 0, 0);
            }
        lastTarget = target;

        std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(target));
        const int empty = sk ? sk->isEmpty() : 1;
        if (mode == 2) {
            iAddCompCPointsToRoute(chain.get(), &points, 0, empty, 0);
        } else if (!iAddPnIDCompCPoints(chain.get(), 0, 1) && !watch.closedSince()) {
            result = 0;
            if (!target->getModel(0)->getConnectionPoints().empty()) {
                // The page outlives this call: a target made here goes to it
                // as a chain of its own.
                const bool made = !madeTargets.empty() && madeTargets.back().get() == target;
                auto* own = made ? new moChainComponent_c(madeTargets.back()->links()) : nullptr;
                auto* closure = new editRouteCpointsClosure_c(own ? own : target, route, empty);
                closure->adoptChain(own);
                dlgLoader_c(kPageCpoints, kPageLibrary, top, closure);
            }
        }
        // The route went with its document: nothing of it is put back.
        if (watch.closedSince()) {
            guard.disarm();
            return 0;
        }
    }

    route->setSuppressPropertyDialog(0);
    if (map) map->update();
    if (sk) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    route->setSuppressPropertyDialog(guard.suppressAtEntry());
    setUpdateMode(0);
    guard.disarm();
    // The cable being added sizes the duct segment it joins at the last
    // duct point.
    if (lastDuctPoint && cable && map && lastTarget) sizeDuctForCable(map, lastDuctPoint, lastTarget, *cable);
    // The feature tree lists the components that joined.
    uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
    return result;
}

int uiRouteFab_c::isCpointListedInFromTo(const std::map<CString, std::vector<CString>>& map, const CString& refName,
                                         const CString& cpName, int* mode) {
    for (const auto& [key, names] : map)
        if (contains(refName, key) && listsName(names, cpName)) {
            if (mode) *mode = 2;
            return 0;
        }
    return 1;
}

// ---- removing -------------------------------------------------------------------------------

void uiRouteFab_c::removeConnectionPoints(suObList* selected) {
    if (!selected || selected->IsEmpty()) return;
    moComponent_c* reference = nullptr;
    for (POSITION pos = selected->GetHeadPosition(); pos;) {
        auto* sel = static_cast<uoSelectedObj_c*>(selected->GetNext(pos));
        moComponent_c* ref = sel ? sel->getLocaleComponent() : nullptr;
        if (!ref) continue;
        // Points of two components: nothing is removed.
        if (reference && ref != reference) return;
        reference = ref;
    }
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!reference || !route) return;

    auto* cmd = new rtuRouteCpointsCmd_c(this, reference, route, 1);
    cmd->setIsAbortive(0);
    if (!cmd->run()) return;
    bool refused = false;
    for (POSITION pos = selected->GetHeadPosition(); pos;) {
        auto* sel = static_cast<uoSelectedObj_c*>(selected->GetNext(pos));
        if (!sel || !sel->getLocaleComponent() || !sel->isConnectionPoint() || !sel->getEditComponent()) continue;
        auto* cp = static_cast<moConnectionPoint_c*>(sel->getObject());
        if (cp->isRouteLocked()) refused = true;
        else cmd->addConnectionPtsTobeRemovedFromRoute(cp, sel->getEditComponent());
    }
    cmd->done();
    if (refused) ui_MessageBoxId(25670, MB_ICONEXCLAMATION);
}

// ---- queries ------------------------------------------------------------------------------------

int uiRouteFab_c::sketchLineAtConnectionPoint(moComponent_c* comp, moConnectionPoint_c* cp, sgSketch* sketch,
                                              sgLineHandle* out, sgPointHandle* outPoint) {
    if (!comp || !cp || !sketch || !out) return 0;
    const mgXform_c x = comp->getTransform();
    const mgPoint_c P = x.transform(cp->getPoint());
    const moModel_c* owner = cp->getModel();
    const bool oneRoutePoint = owner && owner->getRoutePoints().size() == 1;
    const mgPoint_c R = oneRoutePoint ? x.transform(owner->getRoutePoints().front()->getPoint()) : mgPoint_c();

    int result = 0;
    for (sgLineHandle l = sketch->lineBegin(); l != sketch->lineEnd(); sketch->nextHandle(l)) {
        if (l.isNotPermanent()) continue;
        const mgPoint_c A = l.getStartPoint(), B = l.getEndPoint();
        const bool touches = A.isSame(P, 1e-8) || B.isSame(P, 1e-8);
        const bool between = (P - A).isSameDirection(B - A) && (P - B).isSameDirection(A - B);
        if (touches || (between && oneRoutePoint && (A.isSame(R, 1e-8) || B.isSame(R, 1e-8)))) {
            out->assign(l);
            result = 1;
            break;
        }
    }
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moComponent_c* reference = referenceOf(comp);
    if ((!result || outPoint) && route) {
        suObArray& con = route->getSkConArray();
        for (int i = 0; i < con.GetSize(); ++i) {
            auto* o = con.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
            auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
            if (f->getComponent() != reference) continue;
            std::unique_ptr<sgPointHandle> p(f->getSketchPoint());
            if (!p) continue;
            suDynamicArray<sgEntHandle> ents;
            p->getEntitiesUsingPoint(-1, 1, nullptr, &ents);
            if (ents.count() == 0) continue;
            sgLineHandle first(ents[0]);
            if (!first.isValid() || first.isConstructionGeom()) continue;
            if (!result) {
                out->assign(first);
                break;
            }
            sgLineHandle found(*out);
            if (outPoint && (found.getStartPointHandle().isSame(*p) || found.getEndPointHandle().isSame(*p))) {
                outPoint->assign(*p);
                break;
            }
        }
    }
    if (outPoint && !outPoint->isValid()) result = 0;
    return result;
}

void uiRouteFab_c::iProduceChainAndCompTarget(moComponent_c* comp, moComponent_c* target, moChainComponent_c** chain,
                                              moComponent_c** outTarget) {
    if (!comp || !chain || !outTarget) return;
    moComponent_c* reference = referenceOf(comp);
    if (!target || !target->getModel(0) || (reference && reference->parent() == target->getModel(0))) {
        *chain = moChainComponent_c::chainOf(comp);
        *outTarget = nullptr;
        return;
    }
    std::unique_ptr<moChainComponent_c> compChain(moChainComponent_c::chainOf(comp));
    std::unique_ptr<moChainComponent_c> targetChain(moChainComponent_c::chainOf(target));
    if (targetChain->contains(compChain.get())) {
        // The target lies inside the component: the component is seen as
        // its own model.
        *chain = moChainComponent_c::chainOf(comp->getModel(0)->getSelfComponent());
        return;
    }
    if (compChain->contains(targetChain.get())) {
        *chain = moChainComponent_c::removeTop(compChain.get(), targetChain.get(), 0);
        *outTarget = nullptr;
        return;
    }
    // Up the target's chain to the first level that holds the component;
    // the component is then seen from the target's model.
    std::unique_ptr<moChainComponent_c> level(targetChain->parentChain());
    while (level && !compChain->contains(level.get())) level.reset(level->parentChain());
    std::unique_ptr<moChainComponent_c> rebased(level ? moChainComponent_c::removeTop(compChain.get(), level.get(), 0)
                                                      : compChain->copy());
    *chain = new moContextChainComponent_c(rebased ? rebased.get() : compChain.get(), target->getModel(0), 0);
    *outTarget = level ? moChainComponent_c::removeTop(targetChain.get(), level.get(), 0) : targetChain->copy();
}

int uiRouteFab_c::isCpointsAndRoutePointsValid(uiModelDoc_c* partDoc, int required, CString* message) {
    if (!partDoc) return 0;
    if (partDoc->isDrawingDoc()) {
        if (message) *message = ut_LoadString(10545);
        return 0;
    }
    moModel_c* model = partDoc->getModel();
    if (!model) return 0;
    std::vector<moConnectionPoint_c*> cps;
    for (moConnectionPoint_c* cp : model->getConnectionPoints())
        if (!cp->isSuppressed()) cps.push_back(cp);
    const auto& rps = model->getRoutePoints();
    const int ncp = static_cast<int>(cps.size());
    if (rps.size() > 1) {
        if (message) *message = ut_LoadString(12690);
        return 0;
    }
    if (rps.empty()) return (ncp == 1 || ncp == 2) && required == 1 ? 1 : 0;
    if (ncp == 0) {
        if (message) *message = ut_LoadString(12690);
        return 0;
    }
    if (ncp < required) {
        ui_MessageBoxId(12637, MB_ICONEXCLAMATION);
        return 0;
    }
    // Every connection point counts, however many the part has.
    const mgPoint_c at = rps.front()->getPoint();
    for (const moConnectionPoint_c* cp : cps)
        if (cp->getPoint() == at) {
            if (message) *message = ut_LoadString(12689);
            return 0;
        }
    return 1;
}

void uiRouteFab_c::iPickAtPoint(uiModelDoc_c* doc, const mgPoint_c& point, uiPickFilter_c* filter, const CString& name,
                                CObject** out, int flag) {
    uiBaseDoc_c* parentDoc = getParentDoc();
    if (!parentDoc || !parentDoc->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))) return;
    auto* parent = static_cast<uiModelDoc_c*>(parentDoc);
    uiSelectionMan_c* selection = parent->getSelectionMan();
    if (!selection) return;
    // The pick works in the space of the model being edited.
    mgPoint_c at = point;
    moModel_c* target = parent->hasValidEditTarget() ? parent->getEditTargetModel() : nullptr;
    if (moComponent_c* owner = target ? target->getOwnerComponent() : nullptr)
        at = owner->getTotalTransform().inverse().transform(point);
    const int regression = am_HasApp() ? am_GetApp()->isRegressionTestOn() : 0;
    CObject* picked = nullptr;
    if (selection->pick(filter, doc, at, name, regression, flag, &picked) == 0 && picked && out) *out = picked;
}

int uiRouteFab_c::iCountCompRoutePoints(moComponent_c* ref) {
    moModel_c* model = ref ? ref->getModel(0) : nullptr;
    return model ? static_cast<int>(model->getRoutePoints().size()) : 0;
}

void uiRouteFab_c::refreshWhatsWrongDlg() {
    // The host's what's-wrong dialog is not part of the stand-in: nothing to refresh.
}
