#pragma once
#include "qmlexport.h"

class CObject;
class moFabricatedRoute_c;
class sgEntHandle;
class uiModelDoc_c;
class uoSelectedObj_c;

// Shows the route properties of a sketch entity (or the route's default
// properties) on the route-properties page. Dispatches at construction.
class QMLAPI uiFabRoutePropertyHelperDispatcher_c {
public:
    uiFabRoutePropertyHelperDispatcher_c(CObject* route, uiModelDoc_c* doc, const sgEntHandle* ent,
                                         uoSelectedObj_c* sel, int flag);
    void displayFabRouteProperty(const sgEntHandle* ent, uoSelectedObj_c* sel, int flag);

private:
    moFabricatedRoute_c* m_fab = nullptr;
    uiModelDoc_c* m_doc;
};
