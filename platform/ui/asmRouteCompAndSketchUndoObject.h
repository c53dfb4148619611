#pragma once
#include "ui/uiUndoObject.h"

class moComponent_c;
class moFabricatedRoute_c;
class uiModelDoc_c;

// The undo step of a route component and the route sketch change that
// placed it. Without a component: a route feature and its sketch made by a
// route start in a route sub-assembly that already held components, and
// undoing takes the route (feature, sketch and route model) out of its route
// sub-assembly. With a component (a splice): undoing undoes the sketch step
// and takes the component out of its model.
class QMLAPI asmRouteCompAndSketchUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(asmRouteCompAndSketchUndoObject)
public:
    // The sketch step is owned from here on (may be null); the component
    // stays the model's.
    asmRouteCompAndSketchUndoObject(uiModelDoc_c* doc, moFabricatedRoute_c* route, const CString& command,
                                    const CString& name, moComponent_c* comp, uiUndoObject_c* sketchStep);
    ~asmRouteCompAndSketchUndoObject() override;
    asmRouteCompAndSketchUndoObject(const asmRouteCompAndSketchUndoObject&) = delete;
    asmRouteCompAndSketchUndoObject& operator=(const asmRouteCompAndSketchUndoObject&) = delete;

    moFabricatedRoute_c* getRoute() const { return m_route; }
    uiUndoObject_c* getSketchStep() const { return m_sketchStep; }
    // Route start: logged as "route removed <name>"; 0 when no route
    // sub-assembly of the document holds the route any more. Component:
    // logged as "component removed <name>"; the sketch step's result.
    int undo() override;

private:
    uiModelDoc_c* m_doc;
    moFabricatedRoute_c* m_route;
    CString m_routeName;
    moComponent_c* m_comp;
    uiUndoObject_c* m_sketchStep;
};
