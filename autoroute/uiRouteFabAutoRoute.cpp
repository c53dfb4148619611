// Auto-routing and guideline operations of the route document.
#include "app/CAmApp.h"
#include "app/notBuiltYet.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/uiPnIDFilteredGuidelinesDlg.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "win/messageQueue.h"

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
void uiRouteFab_c::generatePnIDPipeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>*, suObList*) {
    notBuiltYet("uiRouteFab_c::generatePnIDPipeLinks");
}
void uiRouteFab_c::generatePnIDTubeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>*, suObList*) {
    notBuiltYet("uiRouteFab_c::generatePnIDTubeLinks");
}
int uiRouteFab_c::autoRouteAddEndTangency(sgPointHandle* point, sgLineHandle* line) {
    if (!point || !line || !point->isValid() || !line->isValid()) return 0;
    // The route spline that uses the point takes the line's direction there.
    suDynamicArray<sgEntHandle> splines;
    point->getEntitiesUsingPoint(sgEntHandle::typeSpline, 0, nullptr, &splines);
    if (!splines.count()) return 0;
    sgSplineHandle spline(splines[0]);
    sgSketch* sk = spline.getSketch();
    mgVector_c dir;
    if (line->getStartPointHandle().isSame(*point)) dir = line->getLineStartPoint() - line->getLineEndPoint();
    else if (line->getEndPointHandle().isSame(*point)) dir = line->getLineEndPoint() - line->getLineStartPoint();
    else return 0;
    // The spline carries on from the line: it leaves its start along the
    // line's outward direction and arrives at its end against it.
    const bool atEnd = spline.getEndPointHandle().isSame(*point);
    const mgVector_c tangent = dir.normalised() * (atEnd ? -1.0 : 1.0) * spline.getLength();
    if (!sk->addSplineTangentConstraint(spline, *point, *line, tangent, 0)) return 0;
    sk->updateSplineTangStatus(1);
    return 1;
}
namespace {
// One filtered-guidelines dialog for the whole library.
uiPnIDFilteredGuidelinesDlg* s_filteredDlg = nullptr;
}  // namespace

void uiRouteFab_c::closeFilteredGuidelinesDlg() {
    delete s_filteredDlg;
    s_filteredDlg = nullptr;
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
void uiRouteFab_c::addPnIDCompToRoute(moComponent_c*) {
    notBuiltYet("uiRouteFab_c::addPnIDCompToRoute");
}
