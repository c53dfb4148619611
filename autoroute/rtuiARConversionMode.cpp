#include "autoroute/rtuiARConversionMode.h"
#include "app/CAmApp.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "pagedata/routePageIds.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocInterface.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <memory>

IMPLEMENT_DYNAMIC(rtuiARConversionMode_c, uiEntityGetterMode_c)

namespace {
// Keys that a mode makes up carry this flags value.
constexpr unsigned kMadeUpKeyFlags = 9999;

rtuiARConversionCmd_c* autoRouteCommand(uiBaseCommand_c* cmd) {
    return cmd && cmd->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c)) ? static_cast<rtuiARConversionCmd_c*>(cmd)
                                                                      : nullptr;
}
}  // namespace

int rtuiARConversionMode_c::onMouseMove(uiBaseView_c* view, int x, int y) {
    return uiEntityGetterMode_c::onMouseMove(view, x, y);
}

int rtuiARConversionMode_c::onLButtonDown(uiBaseView_c* view, int x, int y) {
    // P&ID guidelines come back while the auto-route page is up.
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    uiDvePage_c* page = active ? modelDocInterface_c::getDVEDialog(active) : nullptr;
    const bool autoRoutePage = page && page->getTemplateId() == kPageAutoRoute;
    rtuiARConversionCmd_c* cmd = autoRouteCommand(getCommand());
    if (!cmd) return uiEntityGetterMode_c::onLButtonDown(view, x, y);
    // A click accepts the route on offer. Accepting may end the command; it
    // and this mode are freed only once the hook returns, so the click goes
    // on to the host's own pick.
    return cmd->runHook([&] {
        if (autoRoutePage && cmd->getGuidelines() && cmd->getGuidelines()->shouldReshowGuidelines())
            cmd->showGuidelines();
        cmd->setState(0);
        cmd->setCommandState(0);
        cmd->onOk();
        uiEntityGetterMode_c::onLButtonDown(view, x, y);
        // The clip command takes single picks only from here on.
        if (cmd->isRouteThroughClipCmd()) cmd->setEnableBoxSelect(0);
        return 1;
    });
}

int rtuiARConversionMode_c::onRButtonDown(uiBaseView_c* view, int x, int y) {
    m_lastRightView = view;
    m_lastRightX = x;
    m_lastRightY = y;
    rtuiARConversionCmd_c* cmd = autoRouteCommand(getCommand());
    if (!cmd || cmd->isIdle()) return uiEntityGetterMode_c::onRButtonDown(view, x, y);
    // While a result waits, a right click asks for the next alternative.
    return cmd->onKeyDown(VK_TAB, 1, kMadeUpKeyFlags);
}

int rtuiARConversionMode_c::finishPick(uiBaseView_c* view, uoSelectedObj_c* item) {
    uiModelDoc_c* doc = view ? view->GetDocument() : nullptr;
    uoSketch* editing = doc ? doc->getSketchInProgress() : nullptr;
    sgSketch* sk = editing ? editing->getSketch() : nullptr;
    const sgEntHandle* picked = item ? item->getSketchEntity() : nullptr;
    if (!sk || !picked) return uiEntityGetterMode_c::finishPick(view, item);

    // The construction line picked directly, or through the one end point
    // that only it uses.
    sgLineHandle line;
    if (picked->getType() == sgEntHandle::typeLine && picked->isConstructionGeom()) {
        line = sgLineHandle(*picked);
    } else if (picked->getType() == sgEntHandle::typePoint) {
        suDynamicArray<sgEntHandle> users;
        sgPointHandle(*picked).getEntitiesUsingPoint(-1, 8, nullptr, &users);
        if (users.count() == 1 && users[0].getType() == sgEntHandle::typeLine && users[0].isValid() &&
            users[0].isConstructionGeom())
            line = sgLineHandle(users[0]);
    }
    if (!line.isValid()) return uiEntityGetterMode_c::finishPick(view, item);
    // The route may run along construction geometry: lend the line to the
    // sketch for the pick.
    auto lent = std::make_unique<sgLineHandle>(line);
    sk->setLentLine(lent.get());
    const int answer = uiEntityGetterMode_c::finishPick(view, item);
    sk->setLentLine(nullptr);
    return answer;
}

uoSelectedObj_c* rtuiARConversionMode_c::createSelectedObjectFromLastRPoint() const {
    if (!m_lastRightView) return nullptr;
    return getEntityAt(m_lastRightView, m_lastRightX, m_lastRightY,
                       {uoSelType_connectionPoint, uoSelType_sketchSegment});
}
