#pragma once
#include "qmlexport.h"

class moBaseRouteProperty_c;

// The host's load state of a route property's routing component: whether
// the part of the component may be loaded. It is the state the host keeps
// for that part's file, so every property naming the part shares it; 1
// while the property names no component.
QMLAPI int moIsRoutingCompLoadable(const moBaseRouteProperty_c* property);
QMLAPI void moSetRoutingCompLoadable(const moBaseRouteProperty_c* property, int on);
