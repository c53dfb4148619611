#include "routing/moFabRouteCompFactory.h"

IMPLEMENT_DYNAMIC(moFabRouteCompFactory_c, CObject)

void moFabRouteCompFactory_c::Release(moFabRouteCompFactory_c* ref) {
    delete ref;
}
