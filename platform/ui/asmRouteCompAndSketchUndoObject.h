#pragma once
#include "ui/uiUndoObject.h"

class moFabricatedRoute_c;
class uiModelDoc_c;

// The undo step of a route feature and its sketch made by a route start in a
// route sub-assembly that already held components: undoing takes the route
// (feature, sketch and route model) out of its route sub-assembly.
class QMLAPI asmRouteCompAndSketchUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(asmRouteCompAndSketchUndoObject)
public:
    // The two pointers at the end are the host's and not used.
    asmRouteCompAndSketchUndoObject(uiModelDoc_c* doc, moFabricatedRoute_c* route, const CString& command,
                                    const CString& routeName, void*, void*);

    moFabricatedRoute_c* getRoute() const { return m_route; }
    // Logged as "route removed <name>"; 0 when no route sub-assembly of the
    // document holds the route any more.
    int undo() override;

private:
    uiModelDoc_c* m_doc;
    moFabricatedRoute_c* m_route;
    CString m_routeName;
};
