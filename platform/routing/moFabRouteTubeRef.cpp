#include "routing/moFabRouteTubeRef.h"

IMPLEMENT_DYNAMIC(moFabRouteTubeRef_c, moFabRouteCompFactory_c)
