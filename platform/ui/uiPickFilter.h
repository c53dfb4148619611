#pragma once
#include "afx/CObject.h"

class CString;
class mgPoint_c;
class uiModelDoc_c;

// What a pick at a point is for: the filter makes the picked object of what
// is at the point (a filter that drops a part places it there, say). The
// selection manager's pick asks it.
class QMLAPI uiPickFilter_c : public CObject {
    DECLARE_DYNAMIC(uiPickFilter_c)
public:
    // The object picked in the document at the point (in the space of the
    // model being edited), or null. The name and the flag are the caller's
    // (a configuration name and a virtual-component flag, say).
    virtual CObject* pickAt(uiModelDoc_c* doc, const mgPoint_c& at, const CString& name, int flag) = 0;
};
