#pragma once
#include "ui/skUndoObject.h"

// The undo step of a component wired in by route on drop: the route sketch
// as it was before the spline to the component; undoing also solves the
// sketch again so that its curves are up to date.
class QMLAPI skAutoRouteOnDropUndoObject : public skUndoObject {
    DECLARE_DYNAMIC(skAutoRouteOnDropUndoObject)
public:
    skAutoRouteOnDropUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int n, void* list, int last)
        : skUndoObject(doc, sketch, name, n, list, last) {}

    // The base sketch undo, then a full update of the sketch; answers the
    // base undo's result.
    int doUndo();
    int undo() override { return doUndo(); }
};
