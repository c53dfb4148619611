#include "editing/uiRouteFabRealignCmd.h"
#include "app/messageBox.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRoutingDropAligner.h"
#include "win/messageQueue.h"

#include <string>

IMPLEMENT_DYNAMIC(uiRouteFabRealignCmd_c, uiBaseCommand_c)

namespace {
constexpr int kCyclingState = 1969;
constexpr int kCannotRealign = 12752;
constexpr int kOrientationPrompt = 12751;
}  // namespace

uiRouteFabRealignCmd_c::uiRouteFabRealignCmd_c(uiAssemblyDoc_c* top, moFabRouteInLineFittingRef_c* fitting,
                                               moFabricatedRoute_c* route)
    : uiBaseCommand_c(top), m_fitting(fitting), m_route(route) {}

uiRouteFabRealignCmd_c::~uiRouteFabRealignCmd_c() = default;

int uiRouteFabRealignCmd_c::getOrientationCount() const {
    return m_aligner ? m_aligner->getOrientationCount() : 0;
}

void uiRouteFabRealignCmd_c::show(int index) {
    moComponent_c* comp = m_fitting ? m_fitting->getComponent() : nullptr;
    if (!comp || !m_aligner) return;
    m_current = index;
    comp->setTransform(m_aligner->getOrientation(index));
    // The prompt names the orientation on show and their count.
    hostLogLine("prompt " + std::to_string(kOrientationPrompt) + " orientation " + std::to_string(index + 1) + " of " +
                std::to_string(getOrientationCount()));
}

int uiRouteFabRealignCmd_c::iRun() {
    moComponent_c* comp = m_fitting ? m_fitting->getComponent() : nullptr;
    std::unique_ptr<sgPointHandle> point(m_fitting ? m_fitting->getSketchPoint() : nullptr);
    if (comp && point && comp->getModel(0) && !comp->getMates(nullptr, 0))
        m_aligner = std::make_unique<uiRoutingDropAligner_c>(comp->getModel(0), *point);
    if (getOrientationCount() < 2) {
        ui_MessageBoxId(kCannotRealign, MB_ICONEXCLAMATION);
        done();
        return 1;
    }
    // The orientation the fitting lies in now, when it is one of them.
    int now = 0;
    for (int i = 0; i < getOrientationCount(); ++i) {
        mgXform_c o = m_aligner->getOrientation(i);
        double d = (o.getTranslation() - comp->getTransform().getTranslation()).length();
        for (int r = 0; r < 3; ++r) d += (o.row(r) - comp->getTransform().row(r)).length();
        if (d <= 1e-9) now = i;
    }
    setCommandState(kCyclingState);
    m_started = 1;
    show(now);
    return 1;
}

int uiRouteFabRealignCmd_c::onKeyDown(unsigned key, unsigned, unsigned) {
    if (key == VK_TAB && getOrientationCount() > 1) {
        show((m_current + 1) % getOrientationCount());
        return 1;
    }
    if (key == VK_RETURN) {
        done();
        return 1;
    }
    return 0;
}

void uiRouteFabRealignCmd_c::iDone() {
    if (!m_started || !m_route) return;
    if (moPropertySketchMap_c* map = m_route->getPropertySketchMap()) map->update();
    m_route->updateErrorHandler();
    hostLogLine("fitting realigned orientation " + std::to_string(m_current + 1));
}

void uiRouteFabRealignCmd_c::iAbort() {}
