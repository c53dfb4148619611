#pragma once
#include "routing/moWeldGapMgr.h"
#include "ui/skUndoObject.h"

class moFabricatedRoute_c;

// The undo step of a weld gap set on a route line's end: the route sketch
// with the route's weld gaps as they were, put back together.
class QMLAPI routingWeldGapUndoObject_c : public skUndoObject {
    DECLARE_DYNAMIC(routingWeldGapUndoObject_c)
public:
    routingWeldGapUndoObject_c(uiModelDoc_c* doc, moFabricatedRoute_c* route, const CString& name);
    int undo() override;

private:
    moFabricatedRoute_c* m_route;
    moWeldGapMgr_c::weldGapMap_t m_gaps;
};
