#pragma once
#include "ui/dlgClosure.h"

class moComponent_c;
class moFabricatedRoute_c;

// The closure of the connection-points page (16407).
class editRouteCpointsClosure_c : public dlgClosure_c {
public:
    editRouteCpointsClosure_c(moComponent_c* chainComponent, moFabricatedRoute_c* route, int sketchWasEmpty)
        : m_chainComponent(chainComponent), m_route(route), m_sketchWasEmpty(sketchWasEmpty) {}
    moComponent_c* m_chainComponent;
    moFabricatedRoute_c* m_route;
    int m_sketchWasEmpty;  // the route sketch was empty
};
