#pragma once
#include "routing/moWeldGapMgr.h"
#include "ui/skUndoObject.h"

#include <utility>
#include <vector>

class moBaseRouteProperty_c;
class moFabricatedRoute_c;

// The undo step of a weld gap set on a route line's end: the route sketch
// with the route's weld gaps as they were, put back together.
class QMLAPI routingWeldGapUndoObject_c : public skUndoObject {
    DECLARE_DYNAMIC(routingWeldGapUndoObject_c)
public:
    routingWeldGapUndoObject_c(uiModelDoc_c* doc, moFabricatedRoute_c* route, const CString& name);
    int undo() override;
    uiUndoObject_c* makeCounterpart() override;
    // The weld-gap setting of the line's route property is put back too.
    void keepSettingOf(int lineIndex);
    // The route property a route line runs on: its own, else the route's
    // default; null without either.
    static moBaseRouteProperty_c* propertyOfLine(moFabricatedRoute_c* route, int lineIndex);

private:
    moFabricatedRoute_c* m_route;
    moWeldGapMgr_c::weldGapMap_t m_gaps;
    std::vector<std::pair<int, int>> m_settings;  // line index, weld-gap setting
};
