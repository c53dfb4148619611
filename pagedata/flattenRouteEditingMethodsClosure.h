#pragma once
#include "pagedata/builderOwnedClosure.h"

class moFabricatedRoute_c;
class moFlattenedRoute_c;

// The closure of the edit-flattened-route page (15714); it lives on its
// builder's stack.
class flattenRouteEditingMethodsClosure_c : public builderOwnedClosure_c {
public:
    flattenRouteEditingMethodsClosure_c(moFabricatedRoute_c* route, moFlattenedRoute_c* flat)
        : m_route(route), m_flatRoute(flat) {}
    moFabricatedRoute_c* m_route;
    moFlattenedRoute_c* m_flatRoute;
};
