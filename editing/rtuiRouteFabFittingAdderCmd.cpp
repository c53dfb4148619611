#include "editing/rtuiRouteFabFittingAdderCmd.h"
#include "app/uiDropObject.h"
#include "log/hostLog.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRoutingDropAligner.h"
#include "win/messageQueue.h"

#include <string>

IMPLEMENT_DYNAMIC(rtuiRouteFabFittingAdderCmd_c, uiBaseCommand_c)

namespace {
// The command state while orientations can be cycled with Tab.
constexpr int kCyclingState = 1969;
}  // namespace

rtuiRouteFabFittingAdderCmd_c::rtuiRouteFabFittingAdderCmd_c(uiAssemblyDoc_c* top, uiDropObject_c* drop,
                                                             const sgPointHandle* point)
    : uiBaseCommand_c(top), m_top(top), m_drop(drop) {
    if (point) m_point = *point;
}

rtuiRouteFabFittingAdderCmd_c::~rtuiRouteFabFittingAdderCmd_c() = default;

int rtuiRouteFabFittingAdderCmd_c::getOrientationCount() const {
    return m_aligner ? m_aligner->getOrientationCount() : 0;
}

int rtuiRouteFabFittingAdderCmd_c::iRun() {
    if (!m_drop || !m_point.isValid() || !m_drop->getDroppedModel()) return 0;
    m_aligner = std::make_unique<uiRoutingDropAligner_c>(m_drop->getDroppedModel(), m_point);
    if (getOrientationCount() == 0) return 0;
    m_drop->preview(m_aligner->getOrientation(0));
    // One way to lie: nothing to choose.
    if (getOrientationCount() < 2) {
        done();
        return 1;
    }
    setCommandState(kCyclingState);
    hostLogLine("fitting orientation 1 of " + std::to_string(getOrientationCount()));
    return 1;
}

int rtuiRouteFabFittingAdderCmd_c::onKeyDown(unsigned key, unsigned, unsigned) {
    if (key == VK_TAB && getOrientationCount() > 1) {
        m_current = (m_current + 1) % getOrientationCount();
        m_drop->preview(m_aligner->getOrientation(m_current));
        hostLogLine("fitting orientation " + std::to_string(m_current + 1) + " of " +
                    std::to_string(getOrientationCount()));
        return 1;
    }
    if (key == VK_RETURN) {
        done();
        return 1;
    }
    return 0;
}

void rtuiRouteFabFittingAdderCmd_c::iDone() {
    setDoneResult(m_drop && m_aligner ? m_drop->commit(m_top, m_point, m_aligner->getOrientation(m_current)) : 0);
    uiDropObject_c::release();
    m_drop = nullptr;
}

void rtuiRouteFabFittingAdderCmd_c::iAbort() {
    if (m_drop) m_drop->closeDrop(1);
    uiDropObject_c::release();
    m_drop = nullptr;
}
