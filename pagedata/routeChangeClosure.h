/*
 * Carries two borrowed pointers to a page.
 */
#pragma once
#include "ui/dlgClosure.h"

class moFabricatedRoute_c;
class uiRouteFab_c;

// The closure of the change-route page (28501).
class routeChangeClosure_c : public dlgClosure_c {
public:
    // Stores both pointers as given, null included; destroying the closure frees neither object.
    routeChangeClosure_c(moFabricatedRoute_c* route, uiRouteFab_c* routeDoc) : m_route(route), m_routeDoc(routeDoc) {}
    moFabricatedRoute_c* m_route;
    uiRouteFab_c* m_routeDoc;
};
