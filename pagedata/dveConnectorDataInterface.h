#pragma once
#include "ui/dlgClosure.h"

class moFabricatedRoute_c;

// The closure of the edit-connectors page (27002).
class dveConnectorDataInterface_c : public dlgClosure_c {
public:
    explicit dveConnectorDataInterface_c(moFabricatedRoute_c* route) : m_route(route) {}
    moFabricatedRoute_c* m_route;
};
