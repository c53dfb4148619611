#include "routing/moBaseRouteProperty.h"

IMPLEMENT_DYNAMIC(moBaseRouteProperty_c, CObject)
