#include "fabrication/rtuiISODrawCmd.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/messageBox.h"
#include "fabrication/rtuiISODrawMode.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routeservices/routeMessageIds.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "win/messageQueue.h"

IMPLEMENT_DYNAMIC(rtuiISODrawCmd_c, uiCommand_c)

namespace {
constexpr unsigned kIsoDrawPipeViaSelection = 58288;
constexpr unsigned kIsoDrawTubeViaSelection = 10834;
}  // namespace

rtuiISODrawCmd_c::rtuiISODrawCmd_c(uiModelDoc_c* doc, int mode)
    : uiCommand_c(doc, new rtuiISODrawMode_c, 0), m_mode(mode) {
    if (getMode()) getMode()->setCommand(this);
}

int rtuiISODrawCmd_c::iRun() {
    uiModelDoc_c* doc = getDocument();
    // The document's own model: a route assembly drawn directly is one
    // opened as a document of its own.
    moModel_c* model = doc ? doc->getModel() : nullptr;
    if (isRouteAssembly(model)) {
        if (model->isEditedInPlace()) {
            // The route is being edited: no drawing now.
            ui_MessageBoxId(kMsgSketchInProgress, MB_ICONEXCLAMATION);
            uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
            if (running && running->IsKindOf(RUNTIME_CLASS(rtuiISODrawCmd_c))) {
                running->abort();
                return 0;
            }
        }
        QmlConduvia_c* conduvia = QmlSession_c::get() ? QmlSession_c::get()->QmlConduvia() : nullptr;
        if (conduvia && m_mode == modePiping) conduvia->LaunchPipingIsoMetricDrawing();
        else if (conduvia && m_mode == modeTubing) conduvia->LaunchTubingIsoMetricDrawing();
        return 1;
    }
    // No route edited: the user picks one first. The active view's window
    // takes the command, and its document's command maps handle it.
    unsigned id = m_mode == modePiping ? kIsoDrawPipeViaSelection : m_mode == modeTubing ? kIsoDrawTubeViaSelection : 0;
    if (id && doc)
        if (uiBaseView_c* view = doc->activeBrepView()) SendMessageW(view->getViewWindow(), WM_COMMAND, id, 0);
    return 1;
}

int rtuiISODrawCmd_c::abortCommandWithESC() {
    // A page still up goes first; then the command ends itself, whoever
    // passed the Escape on.
    if (uiModelDoc_c* doc = getDocument())
        if (uiDvePage_c* page = doc->activeDvePage(); page && page->isShown()) page->onESCHit();
    abort();
    return 1;
}
