#include "routing/moRouteOptions.h"

// Defines the run-time class data that IsKindOf checks against.
IMPLEMENT_DYNAMIC(moRouteOptions_c, CObject)
