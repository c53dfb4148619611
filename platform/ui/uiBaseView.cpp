#include "ui/uiBaseView.h"

IMPLEMENT_DYNAMIC(uiBaseView_c, CObject)

#include "log/hostLog.h"

void uiBaseView_c::refreshGraphics() {
    m_needsRebuild = 0;
    hostLogLine("view redrawn");
}
