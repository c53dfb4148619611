/*
 * Logs sketch redraws and hidden-line switches, doing nothing for a null sketch or view.
 */
#include "ui/QmlGrSketchInterface.h"
#include "log/hostLog.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgSketch.h"

#include <string>

void QmlGrSketchInterface(sgSketch* sketch, int) {
    if (!sketch) return;
    int entities = 0;
    // Only these four types are summed: two points and one line log 3.
    for (int type : {sgEntHandle::typePoint, sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
        entities += sketch->count(type);
    hostLogLine("sketch graphics updated " + std::to_string(entities));
}

void SetHiddenRecal(uiBaseView_c* view, int on) {
    if (view) hostLogLine("view hidden-line recalculation " + std::to_string(on ? 1 : 0));
}
