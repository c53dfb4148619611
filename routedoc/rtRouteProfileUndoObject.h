#pragma once
#include "ui/uiUndoObject.h"

class moFabricatedRoute_c;
class sgSketch;

// The undo step of a route given another of its profile features as its
// own (an edit of a route whose own sketch is suppressed takes up the next
// one): its undo gives the route back the profile it had, its redo the one
// it took up.
class QMLAPI rtRouteProfileUndoObject_c : public uiUndoObject_c {
    DECLARE_DYNAMIC(rtRouteProfileUndoObject_c)
public:
    // `profile`: the profile the undo gives back to the route.
    rtRouteProfileUndoObject_c(moFabricatedRoute_c* route, sgSketch* profile);
    int undo() override;
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    // The step back to the profile the route has now.
    uiUndoObject_c* makeCounterpart() override;

private:
    moFabricatedRoute_c* m_route;
    sgSketch* m_profile;
};
