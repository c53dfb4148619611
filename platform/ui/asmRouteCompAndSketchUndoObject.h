#pragma once
#include "ui/uiUndoObject.h"

#include <memory>

class moComponent_c;
class moFabricatedRoute_c;
class uiModelDoc_c;

// The undo step of a route component and the route sketch change that
// placed it. Without a component: a route feature and its sketch made by a
// route start in a route sub-assembly that already held components, and
// undoing takes the route (feature, sketch and route model) out of its route
// sub-assembly and keeps it; its redo puts that same route back. With a
// component (a splice): undoing undoes the sketch step
// and takes the component out of its model, with a folder that held only
// the component and its junction point; its redo puts them back and the
// sketch as the undo found it.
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
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;

private:
    // The component and the folders taken out with it, shared by a step and
    // its counterpart: freed with the last of them while they are out.
    struct held_s;
    std::shared_ptr<held_s> m_held;
    // A route start's route and the route sub-assembly it was taken from,
    // shared alike: freed with the last step while it is out.
    struct heldRoute_s;
    std::shared_ptr<heldRoute_s> m_heldRoute;
    int undoRouteStart();
    bool m_putsBack = false;
    uiModelDoc_c* m_doc;
    moFabricatedRoute_c* m_route;
    CString m_routeName;
    uiUndoObject_c* m_sketchStep;
};
