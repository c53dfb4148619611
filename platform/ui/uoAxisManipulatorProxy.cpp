/*
 * Logs each drag step and passes the end of a drag to the manipulator given in the call, not to
 * the stored one.
 */
#include "ui/uoAxisManipulatorProxy.h"
#include "log/hostLog.h"
#include "ui/uoAxisManipulator.h"

#include <string>

int uoAxisManipulatorProxy_c::onUpdateDrag(uoAxisManipulator_c*, int handle, uoHandle_c*, mgPoint_c) {
    hostLogLine("axis drag step " + std::to_string(handle));
    return 1;
}

int uoAxisManipulatorProxy_c::onEndDrag(uoAxisManipulator_c* manipulator, int flag) {
    if (manipulator) manipulator->onEndDrag(flag);
    return 1;
}
