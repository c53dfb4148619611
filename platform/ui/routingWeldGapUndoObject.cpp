#include "ui/routingWeldGapUndoObject.h"
#include "routing/moFabricatedRoute.h"

IMPLEMENT_DYNAMIC(routingWeldGapUndoObject_c, skUndoObject)

routingWeldGapUndoObject_c::routingWeldGapUndoObject_c(uiModelDoc_c* doc, moFabricatedRoute_c* route,
                                                       const CString& name)
    : skUndoObject(doc, route ? route->getRouteSketch() : nullptr, name, 0, nullptr, 1), m_route(route),
      m_gaps(route ? route->getWeldGapMgr().getWeldGapMap() : moWeldGapMgr_c::weldGapMap_t()) {}

int routingWeldGapUndoObject_c::undo() {
    const int done = skUndoObject::undo();
    if (done && m_route) m_route->getWeldGapMgr().setWeldGapMap(m_gaps);
    return done;
}
