/*
 * Both operations only write a log line; neither touches the dragged component or the command.
 */
#include "ui/uiDragObject.h"
#include "log/hostLog.h"

#include <string>

IMPLEMENT_DYNAMIC(uiDragObject_c, CObject)

void uiDragObject_c::finishDrag(int flag) {
    hostLogLine("drag object finished " + std::to_string(flag));
}

void uiDragObject_c::refreshDragged() {
    hostLogLine("drag object refreshed");
}
