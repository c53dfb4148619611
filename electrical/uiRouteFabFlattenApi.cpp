// Flattening an electrical route from the automation interface: into a new
// configuration of the assembly, without the flatten page.
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "electrical/flattenedFeatures.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moComponentCopy.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRefPlane.h"
#include "model/moRefWrapper.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiComponentMateDlg.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelFeature.h"
#include "ui/uoSelectedObj.h"

#include <cmath>
#include <memory>

std::vector<CString> flattenedFeatureNames(const CString& configName) {
    if (configName.IsEmpty()) return {};
    const std::wstring& name = configName.str();
    const size_t dash = name.find(L" - ");
    const CString route(dash == std::wstring::npos ? name : name.substr(0, dash));
    return {route, route + L" Sketch"};
}

std::vector<CString> flattenedFeatureNames(const moFlattenedRoute_c* flat) {
    if (!flat) return {};
    if (flat->getFeatureName().IsEmpty()) return flattenedFeatureNames(flat->getConfigurationName());
    return {flat->getFeatureName(), flat->getFeatureName() + L" Sketch"};
}

CString routeSketchFeatureName(const CString& routeComponent) {
    return routeComponent.IsEmpty() ? CString() : routeComponent + L" 3D Sketch";
}

namespace {
// Flatten results of the automation (the host's rtRouteFlattenErr).
constexpr int kFlattenDone = 0;
constexpr int kFlattenFailed = 1;
constexpr int kFlattenNoRoute = 2;
constexpr int kMsgVirtualCompDrawing = 16256;
constexpr int kStrFlatConfigComment = 2014;
// The host's option records of a flattened-route configuration.
constexpr int kFlatConfigOptions[4] = {2, 1, 2, 0};
constexpr int kFlatConfigSecondOptions[4] = {0, 1, 2, 0};
// Commands the host is sent around the flattening.
constexpr unsigned kCmdBeforeFlatten = 59815;
constexpr unsigned kCmdRebuildTree = 32805;
constexpr unsigned kCmdAfterFlatten = 59816;

uiModelDoc_c* modelDocOf(uiBaseDoc_c* doc) {
    return doc && doc->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) ? static_cast<uiModelDoc_c*>(doc) : nullptr;
}

// The flattened features belong to the new configuration only: suppressed
// in every configuration that existed before, resolved in the new one.
// The route's 3D sketch is the other way round: the new configuration shows
// the route flat, without it.
void confineFlattenedFeatures(moConfigurationMgr_c* mgr, const std::vector<CString>& before, const CString& newName,
                              const moFlattenedRoute_c* flat, const moComponent_c* routeComponent) {
    for (const CString& feature : flattenedFeatureNames(flat)) {
        for (const CString& old : before) mgr->setSuppressionState(mgr->getConfigFromList(old), feature, 0);
        mgr->setSuppressionState(mgr->getConfigFromList(newName), feature, 1);
    }
    if (const CString sketch = routeComponent ? routeSketchFeatureName(routeComponent->name()) : CString();
        !sketch.IsEmpty())
        mgr->setSuppressionState(mgr->getConfigFromList(newName), sketch, 0);
}

// The assembly shows the new configuration with its tree rebuilt and no
// route edited any more; its view looks straight down on the flat sketch
// (the flattened route lies in the assembly's first plane, XY): the flat
// sketch is selected for the view to turn to it, and let go again.
void showFlattenedRoute(uiModelDoc_c* parent, moFlattenedRoute_c* flat, uiSelectionMan_c* planeSelectionMan,
                        uoSelectedObj_c*& planeSelection, moComponent_c* routeCopy,
                        const std::vector<CString>& before) {
    auto* assembly =
        parent && parent->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(parent) : nullptr;
    if (uiRouteAppCtrl_c* app = assembly ? assembly->getActiveRouteApp() : nullptr) {
        // The configuration now shown is built again below.
        if (moConfigurationMgr_c* mgr = assembly->getModel() ? assembly->getModel()->configurationMgr() : nullptr)
            mgr->setBuildState(mgr->getActiveIndex(), 0);
        // The configurations that were there see the flattened route's
        // bodies as they are now, through the route's component.
        if (flat) flat->updateDisplay(routeCopy, before, 1);
        assembly->iConfigure(nullptr, 1, 0, 1, 0, 1, false);
        assembly->EditRebuild(1, 0, 0, 0, 0);
        uiBrowserMgr_c::buildTree(assembly, nullptr, 0, 0, false);
        if (assembly->getActiveRoute()) app->setActiveRoute(nullptr, 1);
    }
    uiSelectionMan_c* selection = parent ? parent->getSelectionMan() : nullptr;
    if (parent && parent->hasActiveBrepView() && selection && flat && flat->getFlatSketch()) {
        // The plane the flattener read is let go first.
        if (planeSelectionMan && planeSelection) planeSelectionMan->remove(planeSelection);
        planeSelection = nullptr;
        uiBaseView_c* view = parent->activeBrepView();
        // The sketch feature picked whole, as the host's tree picks it.
        uoSelectedObj_c* item =
            uoSelFeature_c::createModelSelFeature(parent, nullptr, flat->getFlatSketch(), 1, nullptr, -1, nullptr, 1);
        item->setView(view);
        selection->submit(item, 1, 0);
        item->setMark(0);
        view->OnViewNormalto(0);
        view->zoomToFit(0, 1, 1.0);
        selection->remove(item);
    }
}
}  // namespace

namespace {
// The box of a component where it stands in its assembly: its part's box
// carried by its placement (the box around the eight carried corners).
// Empty without a part or a part box.
mgBBox_c placedBox(const moComponent_c* comp) {
    mgBBox_c placed;
    const moModel_c* part = comp ? comp->getModel(0) : nullptr;
    if (!part || !part->getBox().isValid()) return placed;
    const mgPoint_c& lo = part->getBox().minPoint();
    const mgPoint_c& hi = part->getBox().maxPoint();
    for (int corner = 0; corner < 8; ++corner)
        placed.add(mgPoint_c(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(), corner & 4 ? hi.z() : lo.z()) *
                   comp->getTransform());
    return placed;
}
}  // namespace

double uiRouteFab_c::iApiGetLargestComponentWidth(moFabricatedRoute_c* route) {
    if (!route) return 0.0;
    uiModelDoc_c* parent = modelDocOf(getParentDoc());
    moModel_c* model = parent ? parent->getModel() : nullptr;
    moLengthUnit_c units = model ? model->getDefaultLengthUnit() : moLengthUnit_c(1000.0, 2);
    double width = uiEnvironment_c::get()->getLengthIncrement(units.getUnitCode());
    suObArray& entries = route->getSkConArray();
    for (int i = 0; i < entries.GetSize(); ++i) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(entries.GetAt(i));
        moComponent_c* comp = f ? f->getComponent() : nullptr;
        // The room a component takes is that of its box where it is
        // placed: a part turned in the route stands wider than its own box.
        const mgBBox_c box = placedBox(comp);
        if (box.isValid()) width = std::max(width, box.width());
    }
    // Rounded to two decimals of the model's unit.
    double user = width * 1.1 * units.unitsPerMetre();
    return std::round(user * 100.0) / 100.0 / units.unitsPerMetre();
}

moConfigurationMgr_c* uiRouteFab_c::iApiSetUpConfig(int kind, CString& activeName, CString& newName,
                                                    std::vector<CString>& configs) {
    uiModelDoc_c* parent = modelDocOf(getParentDoc());
    moConfigurationMgr_c* mgr = parent && parent->getModel() ? parent->getModel()->configurationMgr() : nullptr;
    if (!mgr || mgr->getActiveIndex() < 0) return nullptr;
    configs.clear();
    mgr->getConfigurationsList(3, 1, &configs);
    activeName = mgr->getActiveName();
    CString base = ut_LoadString(kind ? kStrFlatRouteName : kStrFlattenedRouteName);
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return nullptr;
    // The route's numbering starts again with each session: a number whose
    // configuration the assembly already has is passed over.
    do {
        newName = base + CString(std::to_wstring(r->assignNextAutoNameId(base))) + L" - " + activeName;
    } while (mgr->getConfigFromList(newName) >= 0);
    uiComponentMateDlg_c::deactivateAll(parent);
    if (!mgr->addConfiguration(newName)) return nullptr;
    mgr->setSuppressedState(newName, 0);
    mgr->setOptionRecord(newName, 0, kFlatConfigOptions);
    mgr->setOptionRecord(newName, 1, kFlatConfigSecondOptions);
    mgr->setConfigFlags(newName, 0);
    // The host keeps the second name and the alternate description in one
    // field: the description is what stays.
    mgr->setAlternateName(newName, CString());
    mgr->setConfigTexts(newName, ut_LoadString(kStrFlatConfigComment), L"desc - Flattened configuration");
    hostLog_c::get().addW(L"configuration added " + newName.str());
    QmlSession_c::get()->QmlVisualState()->registerConfiguration(newName);
    if (parent->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
        static_cast<uiAssemblyDoc_c*>(parent)->showConfigForFlatRoute(activeName, newName, newName);
    else mgr->setCurConfig(newName);
    return mgr;
}

int uiRouteFab_c::iApiCreateFlatRouteAfterAddingConfig(long a1, long a2, double d1, double d2, long a5, int,
                                                       const CString&, const CString&, const CString&,
                                                       const CString& s4, int) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    CString activeName, newName;
    std::vector<CString> before;
    moConfigurationMgr_c* mgr = iApiSetUpConfig(a1 == 1, activeName, newName, before);
    if (!mgr) return kFlattenFailed;
    uiModelDoc_c* parent = modelDocOf(getParentDoc());
    moComponent_c* target = parent ? parent->getEditTargetComponent() : nullptr;
    // A copy of the route's component for the flattening; freed on every
    // exit.
    std::unique_ptr<moComponent_c> targetCopy(moComponentCopy(target, 0));
    // A flattened route the route already had is kept aside by the
    // flattening (its configuration's, or the flatten page's): a failure
    // below brings it back.
    moFlattenedRoute_c* earlier = r ? r->getFlattenedRoute() : nullptr;
    // Every failure after the configuration was made shows the old one
    // again and takes the new one and the flattened route it made away.
    auto undo = [&](int result) {
        if (r && r->getFlattenedRoute() != earlier) {
            r->deleteFlattenedRoute();
            if (earlier) r->adoptFlattenedRoute(earlier);
        }
        // The assembly shows the old configuration again, with the
        // flattened routes it shows.
        if (!parent || !parent->iShowConfiguration(activeName, 0, 0, 1, 0, 0)) mgr->setCurConfig(activeName);
        mgr->removeConfig(newName);
        hostLog_c::get().addW(L"configuration deleted " + newName.str());
        return result;
    };
    // The flat sketch lies in the assembly's first reference plane, picked
    // as a feature of the assembly while the flattener reads it (let go on
    // every way out) and taken in the context of the route sub-assembly
    // being edited.
    moModel_c* parentModel = parent ? parent->getModel() : nullptr;
    moRefPlane_c* firstPlane = parentModel ? const_cast<moRefPlane_c*>(parentModel->getRefPlaneByIndex(0)) : nullptr;
    uiSelectionMan_c* selection = parent ? parent->getSelectionMan() : nullptr;
    uoSelectedObj_c* planeSelection =
        firstPlane ? uoSelFeature_c::createModelSelFeature(parent, target, firstPlane, 1, nullptr, -1, nullptr, 1)
                   : nullptr;
    std::unique_ptr<moRefWrapper_c> plane(
        planeSelection ? static_cast<uoSelModelFeature_c*>(planeSelection)->createRefWrapper() : nullptr);
    if (planeSelection && !(selection && selection->submit(planeSelection, 1, 0))) {
        delete planeSelection;
        planeSelection = nullptr;
    }
    struct letGo_s {
        uiSelectionMan_c* selection;
        uoSelectedObj_c*& item;
        ~letGo_s() {
            if (selection && item) selection->remove(item);
        }
    } letGo{selection, planeSelection};
    if (plane && target) {
        plane->replaceComponent(target, 1);
        plane->establishExternalContext(0, 1);
    }
    if (r && r->getPropertySketchMap() && r->getPropertySketchMap()->needsUpdate()) r->getPropertySketchMap()->update();
    rtmoSimplifiedFlattenRoute_c flattener(r, plane.get(), nullptr, a2 == 1, 0);
    flattener.m_mode = a1 == 1 ? 0 : 6;
    flattener.m_componentSpacing = iApiGetLargestComponentWidth(r);
    if (!s4.IsEmpty()) flattener.m_flag = 1;
    utStatus_c status = flattener.flatten(nullptr, d1, d2, a5 == 1, 0);
    // Only a flattened route the flattener made now is this flattening's.
    moFlattenedRoute_c* flat = r ? r->getFlattenedRoute() : nullptr;
    if (flat == earlier) flat = nullptr;
    if (!status.isOk()) return undo(kFlattenFailed);
    if (!flat) return undo(kFlattenNoRoute);
    postCommandToMainWindow(kCmdBeforeFlatten);
    // The route model takes the flattened route in, and the tree shows it.
    r->regenerate();
    plane.reset();
    if (parent) uiBrowserMgr_c::buildTree(parent, nullptr, 0, 0, false);
    postCommandToMainWindow(kCmdRebuildTree);
    postCommandToMainWindow(kCmdAfterFlatten);
    int index = mgr->getConfigFromList(newName);
    if (index < 0) return undo(kFlattenFailed);
    mgr->setConfigFlags(newName, mgr->getConfiguration(index)->flags | moConfigurationMgr_c::kFlagFlattenedRoute);
    // The flattened route is named as its configuration is ("Flat Route1"
    // of "Flat Route1 - Default") and belongs to it.
    flat->setConfigurationName(newName);
    flat->setFeatureName(flattenedFeatureNames(newName).front());
    flat->updateFlattenedSketchSegTo3DRouteSegmentIDMap();
    const int fittings = flat->createOrUpdateFlattenedFittings(-1, false);
    flat->m_fullUpdateRequest = 1;
    flat->update3dNodeTo2dNodeMap();
    if (!fittings) return undo(kFlattenFailed);
    // Confined only once the flattening holds: the configurations that were
    // there keep their suppression records by name, and a failure deletes
    // the features those records would name.
    confineFlattenedFeatures(mgr, before, newName, flat, target);
    showFlattenedRoute(modelDocOf(getParentDoc()), flat, selection, planeSelection, targetCopy.get(), before);
    // Laid out and shown: the route's flattening mark says so.
    if (r->m_flattenedMark) r->m_flattenedMark = 1;
    // The host's graphics messenger sends what it holds to the screen; the
    // stand-in draws nothing, so the flush is only the log line.
    hostLogLine("graphics messenger flushed");
    return kFlattenDone;
}

int uiRouteFab_c::iApiCreateFlattenRoute(long a1, long a2, double d1, double d2, long a5, int a6, const CString& s1,
                                         const CString& s2, const CString& s3, const CString& s4, int a11) {
    uiModelDoc_c* parent = modelDocOf(getParentDoc());
    moModel_c* model = getModel() ? getModel() : parent ? parent->getModel() : nullptr;
    if (model && model->isVirtualComp() && a6) {
        ui_MessageBoxId(kMsgVirtualCompDrawing, MB_ICONEXCLAMATION);
        return kFlattenFailed;
    }
    int result = iApiCreateFlatRouteAfterAddingConfig(a1, a2, d1, d2, a5, a6, s1, s2, s3, s4, a11);
    if (result == kFlattenFailed) {
        ui_MessageBox(ut_LoadString(kMsgFlattenFailed), MB_ICONEXCLAMATION);
        return kFlattenFailed;
    }
    if (result == kFlattenNoRoute) return kFlattenNoRoute;
    if (a6) {
        if (parent && parent->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
            static_cast<uiAssemblyDoc_c*>(parent)->EditRebuild(1, 0, 0, 0, 0);
        uiEnvironment_c::get()->m_drawingFlag = 1;
        rtmoSimplifiedFlattenRoute_c(getMoFabricatedRoute(), nullptr, nullptr, 0, 0).CreateDrawing();
        uiEnvironment_c::get()->m_drawingFlag = 0;
    }
    return kFlattenDone;
}
