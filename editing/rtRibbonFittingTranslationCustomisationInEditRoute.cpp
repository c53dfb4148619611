/*
 * Specialises the electrical fitting's translation drag so that an in-line fitting is aligned
 * again after its constraints return.
 */
#include "editing/rtRibbonFittingTranslationCustomisationInEditRoute.h"
#include "routing/moFabRouteCompFactory.h"

IMPLEMENT_DYNAMIC(rtRibbonFittingTranslationCustomisationInEditRoute_c,
                  rtElectricalFittingTranslationCustomisationInEditRoute_c)

rtRibbonFittingTranslationCustomisationInEditRoute_c::rtRibbonFittingTranslationCustomisationInEditRoute_c(
    moComponent_c* owner)
    : rtElectricalFittingTranslationCustomisationInEditRoute_c(owner) {}

// A null fitting, or one that is not in-line, is left as it is.
void rtRibbonFittingTranslationCustomisationInEditRoute_c::onFittingConstraintsRestored(
    moFabRouteCompFactory_c* fitting) {
    if (fitting && fitting->isInLineFitting()) fitting->alignInLineFitting();
}
