#pragma once
#include "ui/uiUndoObject.h"

#include <memory>

class moFabricatedRoute_c;
class moModel_c;

// An undo step that deleted route sketch lines, and with them the route's
// parts built on those lines. A pipe or tube on a deleted line has nothing
// left to lie on, so the route takes it off with the line instead of
// keeping it until the next rebuild; this step holds it. The undo puts the
// sketch back through the step it wraps, then those parts, in the route's
// and the assemblies' order; the redo takes them off again before the
// wrapped step's redo. A step and its counterpart share the parts, and free
// them with the last of them while they are off.
class QMLAPI rtuRoutePartsOffUndoObject_c : public uiUndoObject_c {
public:
    // step: the sketch step made before the lines went (owned).
    // top: the model whose folders may list the route's parts.
    rtuRoutePartsOffUndoObject_c(uiUndoObject_c* step, moFabricatedRoute_c* route, moModel_c* top);
    ~rtuRoutePartsOffUndoObject_c() override;
    rtuRoutePartsOffUndoObject_c(const rtuRoutePartsOffUndoObject_c&) = delete;
    rtuRoutePartsOffUndoObject_c& operator=(const rtuRoutePartsOffUndoObject_c&) = delete;

    // The step given, wrapped in one that takes the route's pipes and tubes
    // on deleted segments off the route (each component with them unless
    // another record of the route still uses it); the step itself when no
    // part lies on a deleted segment.
    static uiUndoObject_c* takingPartsOff(uiUndoObject_c* step, moFabricatedRoute_c* route, moModel_c* top);

    int undo() override;
    int redo() override { return undo(); }
    int isRedoSupported() const override;
    uiUndoObject_c* makeCounterpart() override;

private:
    struct held_s;
    int takeOffPartsOfDeletedSegments();
    void takeOff();
    void putBack();
    std::unique_ptr<uiUndoObject_c> m_step;
    moFabricatedRoute_c* m_route;  // not owned
    moModel_c* m_top;              // not owned
    std::shared_ptr<held_s> m_held;
};
