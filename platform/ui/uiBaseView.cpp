#include "ui/uiBaseView.h"
#include "log/hostLog.h"

IMPLEMENT_DYNAMIC(uiBaseView_c, CObject)

void uiBaseView_c::refreshGraphics() {
    m_needsRebuild = 0;
    hostLogLine("view redrawn");
}

void uiBaseView_c::modelToScreen(const mgPoint_c& p, double* x, double* y) const {
    const mgPoint_c v = m_orientation.transform(p);
    if (x) *x = v.x() * m_scale;
    if (y) *y = v.y() * m_scale;
}
