#pragma once
#include "ui/uoAxisManipulatorProxy.h"

class uoRouteJunctionPtManipulator_c;

// The proxy of the junction triad: each drag step first turns the arrows.
class QMLAPI uoRouteJunctionPtManipulatorProxy_c : public uoAxisManipulatorProxy_c {
public:
    uoRouteJunctionPtManipulatorProxy_c(uoRouteJunctionPtManipulator_c* manipulator, void* page);
    int onUpdateDrag(uoAxisManipulator_c* manipulator, int handle, uoHandle_c* h, mgPoint_c point) override;
};
