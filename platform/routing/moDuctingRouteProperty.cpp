/*
 * Supplies the run-time class record that ties duct properties to moBaseRouteProperty_c.
 */
#include "routing/moDuctingRouteProperty.h"

IMPLEMENT_DYNAMIC(moDuctingRouteProperty_c, moBaseRouteProperty_c)
