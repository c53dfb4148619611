// The guideline handlers of the routing command map: show, display and
// delete guidelines, convert them to route, merge and join bundles, and
// close the filtered-guidelines dialog.
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routingExports.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routing/PnIDData.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSketch.h"

#include <memory>
#include <vector>

namespace {
// The page that takes the bundle commands while it is up.

rtuiARConversionCmd_c* runningAutoRoute() {
    // Null means either that no command runs or that the running one is of another class, so
    // callers can't tell the two apart.
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    return running && running->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c))
               ? static_cast<rtuiARConversionCmd_c*>(running)
               : nullptr;
}

uiRouteFab_c* routeDocOf(uiRouteAppCtrl_c* app) {
    uiAssemblyDoc_c* r = app ? app->getActiveRoute() : nullptr;
    // The class is tested before the cast, and a null app passes through as null, so callers can
    // hand in whatever getActiveRouteApp() gave them.
    return r && r->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(r) : nullptr;
}

// Guidelines drawn or deleted by a command are splines of the route sketch
// that its save keeps: the change is one undo step of the assembly.
class guidelineStep_c {
public:
    // Opens the undo step and notes the sketch's journal size, so the object has to exist before
    // any guideline is drawn or deleted. Without an active document or a route sketch no step is
    // made and the destructor does nothing.
    guidelineStep_c(rtuiARConversionCmd_c* cmd, const wchar_t* name) {
        uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
        uiRouteFab_c* routeDoc = cmd ? cmd->getRouteDoc() : nullptr;
        moFabricatedRoute_c* route = routeDoc ? routeDoc->getMoFabricatedRoute() : nullptr;
        m_sketch = route ? route->getRouteSketch() : nullptr;
        if (!doc || !m_sketch) return;
        m_doc = doc;
        m_step = std::make_unique<skUndoObject>(doc, m_sketch, CString(name), 0, nullptr, 0);
        m_journal = m_sketch->journalSize();
    }
    ~guidelineStep_c() {
        // The step is pushed only if the journal size differs from the start: 12 entries before
        // and 15 after push it, 12 and 12 let the unique_ptr free it. release() gives up
        // ownership, so a pushed step is not deleted here as well.
        if (m_step && m_sketch->journalSize() != m_journal) m_doc->getUndoStack()->push(m_step.release());
    }
    guidelineStep_c(const guidelineStep_c&) = delete;
    guidelineStep_c& operator=(const guidelineStep_c&) = delete;

private:
    uiModelDoc_c* m_doc = nullptr;
    // Not owned, and read again in the destructor, so the sketch must outlive this object. It can
    // be set while m_step is null, which is why the destructor tests m_step first.
    sgSketch* m_sketch = nullptr;
    std::unique_ptr<skUndoObject> m_step;
    size_t m_journal = 0;
};
}  // namespace

// Gets the conversion command the guideline handlers work on, or null if a check fails or the
// command does not stay running. A running one is reused unless forceNew is set. The handlers end
// what they get with done().
rtuiARConversionCmd_c* qmlRoutingUIMap_c::runGuidelinesCommand(int forceNew) {
    // A route operation under way keeps the guidelines as they are.
    if (am_GetApp()->m_routeOperation == 1) return nullptr;
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return nullptr;
    auto* assembly = static_cast<uiAssemblyDoc_c*>(doc);
    if (!assembly->getSketchInProgress()) {
        std::vector<int> anyType{5};
        manageRouteAssemSelection(&anyType, 1, 1, 0, nullptr);
        // The selection step can leave another document active, and the assembly pointer taken
        // above would then no longer be the one being worked on.
        if (am_GetApp()->activeRecipeDoc() != doc) return nullptr;
    }
    if (uoSketch* sk = assembly->getSketchInProgress())
        if (sk->isBeingEditedInAssemContext()) return nullptr;
    // The assembly's own active route comes first; its top assembly is asked only when there is
    // none.
    uiRouteAppCtrl_c* app = assembly->getActiveRouteApp();
    if (!app)
        if (uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, assembly, 0)) app = top->getActiveRouteApp();
    uiRouteFab_c* routeDoc = routeDocOf(app);
    if (!routeDoc || !routeDoc->getMoFabricatedRoute()) return nullptr;
    // The route takes the first pipe line and the first tube line of the
    // document's P&ID.
    if (const PnIDData_c* pnid = assembly->getPnIDData()) {
        moFabricatedRoute_c* route = routeDoc->getMoFabricatedRoute();
        // Each list is tested because front() on an empty vector is undefined. An empty list
        // leaves the route's line of that kind unchanged.
        if (!pnid->pipeLines().empty()) route->setPnIDPipeLine(pnid->pipeLines().front());
        if (!pnid->tubeLines().empty()) route->setPnIDTubeLine(pnid->tubeLines().front());
    }
    if (rtuiARConversionCmd_c* running = runningAutoRoute())
        if (!forceNew) return running;
    auto* cmd = new rtuiARConversionCmd_c(assembly, routeDoc, nullptr, nullptr);
    // A command that cannot start frees itself.
    if (!cmd->run()) return nullptr;
    // A successful run() is not enough, as the command may have ended or been replaced by then.
    // Only the pointers are compared, so cmd is not dereferenced if it has gone.
    return runningAutoRoute() == cmd ? cmd : nullptr;
}

void qmlRoutingUIMap_c::OnDisplayGuidelines() {
    rtuiARConversionCmd_c* cmd = runGuidelinesCommand(0);
    if (!cmd) return;
    // Built after the null check and before the first change. It is destroyed after done(), so
    // whatever done() adds to the journal falls into the same undo step.
    guidelineStep_c step(cmd, L"Show Guidelines");
    cmd->showGuidelines();
    cmd->setState(0);
    cmd->setCommandState(0);
    cmd->done();
}

void qmlRoutingUIMap_c::OnDeleteGuidelines() {
    rtuiARConversionCmd_c* cmd = runGuidelinesCommand(1);
    if (!cmd) return;
    guidelineStep_c step(cmd, L"Delete Guidelines");
    cmd->deleteGuidelines();
    cmd->done();
}

void qmlRoutingUIMap_c::OnShowGuidelines() {
    rtuiARConversionCmd_c* cmd = runGuidelinesCommand(1);
    if (!cmd) return;
    // Read once, so the name of the undo step and the action chosen below can't disagree.
    const bool shown = uiEnvironment_c::get()->m_guidelinesShown != 0;
    guidelineStep_c step(cmd, shown ? L"Show Guidelines" : L"Delete Guidelines");
    if (!shown) cmd->deleteGuidelines();
    else cmd->showGuidelines();
    cmd->done();
}

// Passes a bundle command to whoever can take it. An open kPageRouteExtend page gets commandId as
// a message; otherwise operation is called on the running conversion command, or on a new one.
// Both arguments must therefore stand for the same action.
void qmlRoutingUIMap_c::runBundleOperation(int commandId, int (*operation)(rtuiARConversionCmd_c*)) {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc) return;
    uiBaseView_c* view = doc->activeBrepView();
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    if (uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr)
        if (page->getTemplateId() == kPageRouteExtend) {
            // SendMessageW returns only after the page has handled the command, so nothing is left
            // to do here.
            SendMessageW(page, WM_COMMAND, static_cast<WPARAM>(commandId), 0);
            return;
        }
    rtuiARConversionCmd_c* cmd = runningAutoRoute();
    if (!cmd) {
        uiRouteFab_c* routeDoc = m_doc ? routeDocOf(m_doc->getActiveRouteApp()) : nullptr;
        cmd = new rtuiARConversionCmd_c(m_doc, routeDoc, nullptr, nullptr);
        if (!cmd->run() || runningAutoRoute() != cmd) return;
    }
    operation(cmd);
}

void qmlRoutingUIMap_c::OnConvertToRoute() {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // runBundleOperation() takes.
    runBundleOperation(kCmdConvertToRoute, [](rtuiARConversionCmd_c* c) { return c->convertToRoute(); });
}

void qmlRoutingUIMap_c::OnMergeToBundle() {
    runBundleOperation(kCmdMergeToBundle, [](rtuiARConversionCmd_c* c) { return c->mergeToBundle(true); });
}

void qmlRoutingUIMap_c::OnJoinToBundle() {
    runBundleOperation(kCmdJoinToBundle, [](rtuiARConversionCmd_c* c) { return c->joinToBundle(); });
}

void qmlRoutingUIMap_c::OnCloseFilteredGuidelinesDlg() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return;
    if (uiRouteFab_c* routeDoc = routeDocOf(static_cast<uiAssemblyDoc_c*>(doc)->getActiveRouteApp()))
        routeDoc->closeFilteredGuidelinesDlg();
}
