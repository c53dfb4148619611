#pragma once
#include "qmlexport.h"

class uiAssemblyDoc_c;
class uiAutoRouteGenerator;
class uiRouteFab_c;

// Makes the generators that suit a kind of route. Each get answers a new
// generator that the caller owns, or null when the route has none of that
// kind; this base has none.
class QMLAPI uiAutoRouteFactory {
public:
    uiAutoRouteFactory(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    virtual ~uiAutoRouteFactory();
    uiAutoRouteFactory(const uiAutoRouteFactory&) = delete;
    uiAutoRouteFactory& operator=(const uiAutoRouteFactory&) = delete;

    virtual uiAutoRouteGenerator* getOrthRoute();
    virtual uiAutoRouteGenerator* getFlexRoute();
    virtual uiAutoRouteGenerator* getShortestRoute();

protected:
    uiAssemblyDoc_c* assemblyDoc;  // not owned
    uiRouteFab_c* routeDoc;        // not owned
};

// A new factory for the route of the route document (the caller owns it):
// for ribbon cables one of rectangular section, none for route type 5, for
// every other route one of round section.
QMLAPI uiAutoRouteFactory* makeAutoRouteFactory(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
