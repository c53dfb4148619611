#pragma once
#include "qmlexport.h"

class CObject;
class moFabricatedRoute_c;
class moSimpleRoute_c;
class sgEntHandle;
class uiModelDoc_c;
class uoSelectedObj_c;

// Shows the route properties of a sketch entity (or the route's default
// properties) on the page of the route's kind: the simple-route page for a
// simple route, the route-properties page for a fabricated one.
// Dispatches at construction.
class QMLAPI uiFabRoutePropertyHelperDispatcher_c {
public:
    uiFabRoutePropertyHelperDispatcher_c(CObject* route, uiModelDoc_c* doc, const sgEntHandle* ent,
                                         uoSelectedObj_c* sel, int flag);
    void displaySimpleRouteProperty(moSimpleRoute_c* route, const sgEntHandle* ent);
    void displayFabRouteProperty(const sgEntHandle* ent, uoSelectedObj_c* sel, int flag);

private:
    moSimpleRoute_c* m_route = nullptr;
    moFabricatedRoute_c* m_fab = nullptr;
    uiModelDoc_c* m_doc;
};
