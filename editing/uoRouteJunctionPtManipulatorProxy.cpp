/*
 * Hooks the junction triad into the drag updates: its arrows are turned before the base proxy
 * handles the same step.
 */
#include "editing/uoRouteJunctionPtManipulatorProxy.h"
#include "editing/uoRouteJunctionPtManipulator.h"

uoRouteJunctionPtManipulatorProxy_c::uoRouteJunctionPtManipulatorProxy_c(uoRouteJunctionPtManipulator_c* manipulator,
                                                                         void* page)
    : uoAxisManipulatorProxy_c(manipulator, page) {}

int uoRouteJunctionPtManipulatorProxy_c::onUpdateDrag(uoAxisManipulator_c* manipulator, int handle, uoHandle_c* h,
                                                      mgPoint_c point) {
    // The cast needs this check; a manipulator of another kind, or none, goes straight to the base
    // handling.
    if (manipulator && manipulator->IsKindOf(RUNTIME_CLASS(uoRouteJunctionPtManipulator_c)))
        static_cast<uoRouteJunctionPtManipulator_c*>(manipulator)->runManipulatorMoveRotate(handle, 0, 0);
    return uoAxisManipulatorProxy_c::onUpdateDrag(manipulator, handle, h, point);
}
