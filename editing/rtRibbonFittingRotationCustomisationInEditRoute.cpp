/*
 * Specialises the electrical fitting's rotation drag so that an in-line fitting is aligned again
 * after its constraints return.
 */
#include "editing/rtRibbonFittingRotationCustomisationInEditRoute.h"
#include "routing/moFabRouteCompFactory.h"

IMPLEMENT_DYNAMIC(rtRibbonFittingRotationCustomisationInEditRoute_c,
                  rtElectricalFittingRotationCustomisationInEditRoute_c)

rtRibbonFittingRotationCustomisationInEditRoute_c::rtRibbonFittingRotationCustomisationInEditRoute_c(
    moComponent_c* owner, const sgEntHandle* axis)
    : rtElectricalFittingRotationCustomisationInEditRoute_c(owner, axis) {}

// A null fitting, or one that is not in-line, is left as it is.
void rtRibbonFittingRotationCustomisationInEditRoute_c::onFittingConstraintsRestored(moFabRouteCompFactory_c* fitting) {
    if (fitting && fitting->isInLineFitting()) fitting->alignInLineFitting();
}
