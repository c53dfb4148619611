#pragma once
#include "pagedata/builderOwnedClosure.h"

class moFabricatedRoute_c;

// The closure of the flatten page (15185); it lives on its builder's stack.
class flattenRouteClosure_c : public builderOwnedClosure_c {
public:
    explicit flattenRouteClosure_c(moFabricatedRoute_c* route) : m_route(route) {}
    moFabricatedRoute_c* m_route;
};
