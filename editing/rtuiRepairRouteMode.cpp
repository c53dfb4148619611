/*
 * Passes mouse clicks in the model to the repair: the left button closes the message page with OK,
 * the right button sends the command a Tab.
 */
#include "editing/rtuiRepairRouteMode.h"
#include "editing/rtuiRepairRouteMessageDve.h"
#include "ui/uiBaseCommand.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "win/messageQueue.h"

IMPLEMENT_DYNAMIC(rtuiRepairRouteMode_c, uiMode_c)

int rtuiRepairRouteMode_c::onLButtonDown(uiBaseView_c*, int, int) {
    // A missing link anywhere in the chain from command to page leaves page null, and the click is
    // still answered with 1.
    uiBaseCommand_c* cmd = getCommand();
    uiModelDoc_c* doc = cmd ? cmd->getDocument() : nullptr;
    uiBaseView_c* view = doc && doc->hasActiveBrepView() ? doc->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr;
    // A click in the model while the message page is up takes the page's OK.
    if (page && page->getTemplateId() == rtuiRepairRouteMessageDve_c::kTemplate) page->close(PAGE_IDOK);
    return 1;
}

int rtuiRepairRouteMode_c::onRButtonDown(uiBaseView_c*, int, int) {
    uiBaseCommand_c* cmd = getCommand();
    return cmd ? cmd->onKeyDown(VK_TAB, 1, 9999) : 0;
}
