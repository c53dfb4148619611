// Auto-routing and guideline operations of the route document.
#include "afx/CStringArray.h"
#include "app/CAmApp.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/uiPnIDFilteredGuidelinesDlg.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/pageMessageLoop.h"
#include "routing/PipeGuidelineGraph.h"
#include "routing/TubeGuidelineGraph.h"
#include "routing/filteredGuideline.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/pipeLineData.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uoSketch.h"
#include "ui/uoSuppressionStateSetter.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <memory>

namespace {
// Deletes the guidelines (command map).
constexpr unsigned kDeleteGuidelinesCommand = 58717;

// The running auto-route command (a route-through-clip command passes too),
// or null.
rtuiARConversionCmd_c* runningAutoRouteCommand() {
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    return running && running->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c))
               ? static_cast<rtuiARConversionCmd_c*>(running)
               : nullptr;
}
}  // namespace

void uiRouteFab_c::runAutoRouteCommand() {
    uiModelDoc_c* active = am_GetApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    if (!active || !active->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) return;
    auto* assembly = static_cast<uiAssemblyDoc_c*>(active);
    uiRouteAppCtrl_c* app = assembly->getActiveRouteApp();
    if (!app || !app->getActiveRoute() || runningAutoRouteCommand()) return;
    (new rtuiARConversionCmd_c(assembly, this, nullptr, nullptr))->run();
}

// Each hook makes sure an auto-route command runs, then asks it.
int uiRouteFab_c::iApiCreatePointToPointRoute(int mode) {
    runAutoRouteCommand();
    rtuiARConversionCmd_c* cmd = runningAutoRouteCommand();
    return cmd ? cmd->createPointToPointRouteForAPI(mode) : 0;
}

int uiRouteFab_c::iApiShowGuidelines() {
    runAutoRouteCommand();
    rtuiARConversionCmd_c* cmd = runningAutoRouteCommand();
    if (!cmd) return 0;
    cmd->showGuidelines();
    return cmd->SelectGuidelinesForAPI(1);
}

int uiRouteFab_c::iApiDeleteGuidelines() {
    runAutoRouteCommand();
    if (rtuiARConversionCmd_c* cmd = runningAutoRouteCommand()) cmd->deleteGuidelines();
    return 0;
}

int uiRouteFab_c::iApiMergeToBundle() {
    runAutoRouteCommand();
    rtuiARConversionCmd_c* cmd = runningAutoRouteCommand();
    return cmd ? cmd->mergeToBundle(true) : 0;
}

int uiRouteFab_c::iApiSelectGuidelines() {
    runAutoRouteCommand();
    rtuiARConversionCmd_c* cmd = runningAutoRouteCommand();
    return cmd ? cmd->SelectGuidelinesForAPI(0) : 0;
}

int uiRouteFab_c::iApiConvertToRoute() {
    runAutoRouteCommand();
    rtuiARConversionCmd_c* cmd = runningAutoRouteCommand();
    return cmd ? cmd->convertToRoute() : 0;
}

int uiRouteFab_c::iApiSketchPointsAutoRoute(long type, long option, std::vector<long>& types,
                                            std::vector<long>& indices) {
    runAutoRouteCommand();
    rtuiARConversionCmd_c* cmd = runningAutoRouteCommand();
    return cmd ? cmd->createAutoRouteThroughSketchPoints(type, option, types, indices) : 0;
}

void uiRouteFab_c::removeFilteredConnectionsDlgAndGuidelines() {
    // The guidelines go with the end of the route edit.
    if (CMainFrame* frame = ui_GetMainFrame()) SendMessageW(frame, WM_COMMAND, kDeleteGuidelinesCommand, 0);
    closeFilteredGuidelinesDlg();
}
void uiRouteFab_c::generateRatsNestLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* links, suObList*) {
    if (moFabricatedRoute_c* route = getMoFabricatedRoute()) route->generateRatsNestLinks(links, 0);
}
int uiRouteFab_c::autoRouteAddEndTangency(sgPointHandle* point, sgLineHandle* line) {
    if (!point || !line || !point->isValid() || !line->isValid()) return 0;
    // Only in the sketch the top document is editing, and only at a point
    // its owner accepts: another sketch's spline is not ours to bend.
    uiAssemblyDoc_c* top = topDocument();
    uoSketch* inEdit = top ? top->getSketchInProgress() : nullptr;
    sgSketch* edited = inEdit ? inEdit->getSketch() : nullptr;
    CObject* owner = edited ? edited->getOwner() : nullptr;
    if (!owner || !owner->IsKindOf(RUNTIME_CLASS(moFabricatedRoute_c)) ||
        !static_cast<moFabricatedRoute_c*>(owner)->acceptsSketchPoint(*point))
        return 0;
    // The route spline that uses the point takes the line's direction there.
    suDynamicArray<sgEntHandle> splines;
    point->getEntitiesUsingPoint(sgEntHandle::typeSpline, 0, nullptr, &splines);
    if (!splines.count()) return 0;
    sgSplineHandle spline(splines[0]);
    sgSketch* sk = spline.getSketch();
    // The line's direction away from its other end.
    mgVector_c dir = line->getStartPointHandle().isSame(*point) ? line->getLineStartPoint() - line->getLineEndPoint()
                                                                : line->getLineEndPoint() - line->getLineStartPoint();
    const mgVector_c t = spline.getDerivativeAtPoint(*point);
    if (dir.isZero() || t.isZero()) return 0;
    // The spline keeps the pace it has there, and arrives at its end
    // against the line's outward direction.
    dir = dir.normalised() * t.length();
    if (spline.getEndPointHandle().isSame(*point)) dir = dir * -1.0;
    spline.addTangencyCondition(*point, dir, 0);
    sk->addSplineTangentConstraint(spline, line, dir, point, 0);
    sk->updateSplineTangStatus(1);
    return 0;
}
namespace {
// One filtered-guidelines dialog for the whole library.
uiPnIDFilteredGuidelinesDlg* s_filteredDlg = nullptr;

// The connections the dialog may point at; each is freed once the dialog
// no longer lists it.
std::vector<std::unique_ptr<filteredGuideline>>& keptConnections() {
    static std::vector<std::unique_ptr<filteredGuideline>> kept;
    return kept;
}

void keepConnections(suObList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (CObject* o = list.GetNext(pos)) keptConnections().emplace_back(static_cast<filteredGuideline*>(o));
}

void freeUnlistedConnections() {
    auto& kept = keptConnections();
    const std::vector<filteredGuideline*> none;
    const std::vector<filteredGuideline*>& listed = s_filteredDlg ? s_filteredDlg->connections() : none;
    std::erase_if(kept, [&](const std::unique_ptr<filteredGuideline>& g) {
        return std::find(listed.begin(), listed.end(), g.get()) == listed.end();
    });
}
}  // namespace

void uiRouteFab_c::closeFilteredGuidelinesDlg() {
    delete s_filteredDlg;
    s_filteredDlg = nullptr;
    freeUnlistedConnections();
}

void uiRouteFab_c::launchFilteredGuidelinesDlg(suObList& connections) {
    if (!s_filteredDlg) {
        s_filteredDlg = new uiPnIDFilteredGuidelinesDlg(connections);
        s_filteredDlg->Create();
    } else {
        s_filteredDlg->SetGuidelines(connections);
    }
    s_filteredDlg->ShowWindow();
}

uiPnIDFilteredGuidelinesDlg* uiRouteFab_c::getFilteredGuidelinesDlg() {
    return s_filteredDlg;
}

namespace {
using pnidLinks_t = std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>;

// The P&ID links of one kind of line (pipe or tube): the named components
// placed, the lines matched against the active assembly, the pairs of the
// shown and matched connections made, and the dialog opened on them (or
// closed when none is shown).
template <class graph_t>
void generatePnIDLinks(uiRouteFab_c* doc, const pipeLineData_c* lines, pnidLinks_t* links, suObList* comps,
                       void (moFabricatedRoute_c::*makeLinks)(pnidLinks_t*, suObList*, suObList*, const CString&)) {
    moFabricatedRoute_c* route = doc->getMoFabricatedRoute();
    if (!route || !lines) return;
    uiModelDoc_c* active = am_GetApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    auto* assembly =
        active && active->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(active) : nullptr;
    if (comps && !comps->IsEmpty()) {
        const docCloseWatch_c watch(uiRouteFab_c::topDocument());
        doc->AddPnIDInlineComponents(comps);
        // A property page's wait closed the document: the route, the
        // assembly and this route document went with it.
        if (watch.closedSince()) return;
    }
    suObList connections;
    if (assembly && assembly->getModel())
        graph_t(lines, assembly->getModel()).generateFilteredConnections(&connections);
    uiPnIDFilteredGuidelinesDlg* dlg = uiRouteFab_c::getFilteredGuidelinesDlg();
    const CString selected = !connections.IsEmpty() && dlg ? dlg->getSelectedText() : CString();
    (route->*makeLinks)(links, comps, &connections, selected);
    if (!assembly || !assembly->getModel()) return;
    bool anyShown = false;
    for (POSITION pos = connections.GetHeadPosition(); pos;)
        if (CObject* o = connections.GetNext(pos)) anyShown = anyShown || static_cast<filteredGuideline*>(o)->shown;
    keepConnections(connections);
    if (anyShown) {
        doc->launchFilteredGuidelinesDlg(connections);
        freeUnlistedConnections();
    } else {
        doc->closeFilteredGuidelinesDlg();
    }
}
}  // namespace

void uiRouteFab_c::generatePnIDPipeLinks(pnidLinks_t* links, suObList* comps) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return;
    generatePnIDLinks<PipeGuidelineGraph>(this, route->getPnIDPipeLineData(), links, comps,
                                          &moFabricatedRoute_c::generatePnIDPipeLinks);
}

void uiRouteFab_c::generatePnIDTubeLinks(pnidLinks_t* links, suObList* comps) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return;
    generatePnIDLinks<TubeGuidelineGraph>(this, route->getPnIDTubeLineData(), links, comps,
                                          &moFabricatedRoute_c::generatePnIDTubeLinks);
}

void uiRouteFab_c::AddPnIDInlineComponents(suObList* comps) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !comps) return;
    // (component, its port names) in order of first appearance.
    std::vector<std::pair<moComponent_c*, CStringArray>> collected;
    auto collect = [&](const CString& name, const CString& port) {
        moComponent_c* comp = moFabricatedRoute_c::findCompByNameInList(name, comps);
        if (!comp) return;
        auto it = std::find_if(collected.begin(), collected.end(), [&](const auto& c) { return c.first == comp; });
        if (it == collected.end()) it = collected.insert(collected.end(), {comp, CStringArray()});
        if (!port.IsEmpty()) it->second.Add(port);
    };
    for (const pipeLineData_c* data : {route->getPnIDPipeLineData(), route->getPnIDTubeLineData()})
        if (data)
            for (const auto* records : {&data->lines, &data->inlineLines})
                for (const pnidLineRecord_s& r : *records) {
                    collect(r.fromComponent, r.fromPort);
                    collect(r.toComponent, r.toPort);
                }
    uiAssemblyDoc_c* top = topDocument();
    moModel_c* targetModel = top ? top->getEditTargetModel() : nullptr;
    moComponent_c* target = targetModel ? targetModel->getOwnerComponent() : nullptr;
    const docCloseWatch_c watch(top);
    for (auto& [comp, ports] : collected) {
        if (ports.GetSize() == 0) continue;
        moChainComponent_c* chain = nullptr;
        moComponent_c* outTarget = nullptr;
        iProduceChainAndCompTarget(comp, target, &chain, &outTarget);
        std::unique_ptr<moChainComponent_c> placed(chain);
        // The target as seen from the component is a copy this placement
        // does not use.
        std::unique_ptr<moComponent_c> seenFrom(outTarget);
        addPnIDCompToRoute(chain ? static_cast<moComponent_c*>(chain) : comp, ports);
        // A property page's loop closed the document: the other components
        // and the route went with it.
        if (watch.closedSince()) return;
    }
}

int uiRouteFab_c::addPnIDCompToRoute(moComponent_c* comp, const CStringArray& ports) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!comp || !route) return 0;
    moComponent_c* reference = comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c))
                                   ? static_cast<moChainComponent_c*>(comp)->getReference()
                                   : comp;
    // A light-weight component is resolved in its assembly before its
    // points are read: the component itself, not the chain seen from the
    // edit target.
    if (reference && reference->isLightWeightComponent(0))
        uoSuppressionStateSetter_c::autoResolveLightWeight(reference->parent(), reference);
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    if (!model) return 0;
    // The mates that hold the component: its own, then those of the active
    // assembly that involve it, each once.
    std::vector<moMateNGeoms_c*> mates;
    suObList own;
    if (reference->getMates(&own, 0))
        for (POSITION pos = own.GetHeadPosition(); pos;)
            mates.push_back(static_cast<moMateNGeoms_c*>(own.GetNext(pos)));
    uiAssemblyDoc_c* top = topDocument();
    const docCloseWatch_c watch(top);
    if (moModel_c* active = top ? top->getModel() : nullptr)
        for (moMateNGeoms_c* m : active->getMateList())
            if (m->involves(reference) && std::find(mates.begin(), mates.end(), m) == mates.end()) mates.push_back(m);

    // The component a mate holds against this one, and the connection
    // points of it that face this one's connection points, gathered over
    // the whole placement.
    std::unique_ptr<moComponent_c> mated;
    std::vector<moConnectionPoint_c*> matedPoints;
    const mgXform_c& placement = comp->getTransform();
    int added = 0;
    for (moConnectionPoint_c* cp : model->getConnectionPoints()) {
        if (!cp) continue;
        if (cp->getName().IsEmpty()) return 0;
        const mgPoint_c at = placement.transform(cp->getPoint());
        const mgVector_c dir = placement.transform(mgVector_c(cp->getDirection()));
        for (int i = 0; i < ports.GetSize(); ++i) {
            if (ports.GetAt(i).CompareNoCase(cp->getName().GetString()) != 0) continue;
            for (moMateNGeoms_c* mate : mates) {
                for (int g = 0; g < mate->getNumGeoms(); ++g) {
                    moComponent_c* other = mate->getGeomAt(g)->getComponent();
                    if (!other || other == reference) continue;
                    std::unique_ptr<moChainComponent_c> seen(moChainComponent_c::chainOf(other));
                    std::vector<moConnectionPoint_c*> valid;
                    moFabRouteCompFactory_c::getValidConnPoints(other->getModel(0), &valid);
                    for (moConnectionPoint_c* ocp : valid) {
                        // A point on this connection point's axis, or on the
                        // point itself (mated face to face), faces it.
                        const mgVector_c v = seen->getTransform().transform(ocp->getPoint()) - at;
                        const bool facing = v.length() < 1e-9 ||
                                            (!dir.isZero() && v.normalised().cross(dir.normalised()).length() < 0.01);
                        if (!facing) continue;
                        if (!mated || static_cast<moChainComponent_c*>(mated.get())->getReference() != other)
                            mated.reset(moChainComponent_c::chainOf(other));
                        matedPoints.push_back(ocp);
                    }
                }
            }
            if (!route->isConnectionPointConsumed(cp, reference)) {
                addInLineFittingAtCPoint(comp, cp, 0, 0, 1);
                // The fitting's property page may have closed the document.
                if (watch.closedSince()) return 0;
                ++added;
            }
            if (!matedPoints.empty() && mated) {
                sgLineHandle line;
                if (sketchLineAtConnectionPoint(comp, cp, route->getRouteSketch(), &line))
                    // The route keeps its fittings for live components: the
                    // mated one itself, not the view of it that goes below.
                    iAddInLineFittingAtPoint(static_cast<moChainComponent_c*>(mated.get())->getReference(),
                                             &matedPoints, &line);
            }
        }
    }
    return added;
}
