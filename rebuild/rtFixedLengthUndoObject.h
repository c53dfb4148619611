#pragma once
#include "routing/moBaseRouteProperty.h"
#include "routing/rtFixedLengthData.h"
#include "ui/uiUndoObject.h"

#include <map>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class uiModelDoc_c;

// The undo step of a fixed length set or cleared on route segments: the
// route's fixed-length records and the segments' own route properties as
// they were. Undoing puts them back and shows the callouts of the records
// then in force; its counterpart holds them as the undo found them, so the
// step is made again by its redo.
class QMLAPI rtFixedLengthUndoObject_c : public uiUndoObject_c {
    DECLARE_DYNAMIC(rtFixedLengthUndoObject_c)
public:
    rtFixedLengthUndoObject_c(uiModelDoc_c* doc, moFabricatedRoute_c* route, const CString& name);
    int undo() override;
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;

private:
    uiModelDoc_c* m_doc;           // not owned
    moFabricatedRoute_c* m_route;  // not owned
    std::vector<rtFixedLengthData_c> m_records;
    std::map<std::pair<int, int>, moBaseRouteProperty_c> m_properties;
};
