#include "ui/asmuiDragDropCmd.h"
#include "geom/mgPoint.h"
#include "log/hostLog.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(asmuiDragDropCmd_c, uiCommand_c)

int asmuiDragDropCmd_c::onDragOver(uiBaseView_c*, unsigned, const mgPoint_c&) {
    return getDocument() ? 1 : 0;
}

void asmuiDragDropCmd_c::onDrop(uiBaseView_c*, unsigned, const mgPoint_c& point) {
    char b[96];
    std::snprintf(b, sizeof b, "drag and drop at %.10g %.10g %.10g", point.x(), point.y(), point.z());
    hostLogLine(b);
}
