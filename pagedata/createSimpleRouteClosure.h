#pragma once
#include "pagedata/dveRoutingClosure.h"

class moBaseRouteProperty_c;
class moSimpleRoute_c;
class uiRouteAppCtrl_c;

// The simple-route closure: the routing closure of the simple-route page,
// whose document name is the path name of the edited assembly.
class createSimpleRouteClosure_c : public dveRoutingClosure_c {
public:
    createSimpleRouteClosure_c() = default;

    uiRouteAppCtrl_c* m_routeApp = nullptr;
    moSimpleRoute_c* m_simpleRoute = nullptr;
    moBaseRouteProperty_c* m_editedProperty = nullptr;
    void* m_editedSegment = nullptr;
    int m_cancelled = 0;
    int m_pageUp = 0;
};
