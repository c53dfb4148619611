/*
 * Reads and sets the load state by the property's component path alone; a null property reads as
 * loadable and sets nothing.
 */
#include "routing/moRoutingCompLoad.h"
#include "app/appOpenRefusal.h"
#include "routing/moBaseRouteProperty.h"

int moIsRoutingCompLoadable(const moBaseRouteProperty_c* property) {
    return property ? am_IsPartLoadable(property->routingCompPath()) : 1;
}

void moSetRoutingCompLoadable(const moBaseRouteProperty_c* property, int on) {
    if (property) am_SetPartLoadable(property->routingCompPath(), on);
}
