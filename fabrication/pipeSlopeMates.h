#pragma once
#include "model/moCompSketchEntHandle.h"

class moFabricatedRoute_c;
class sgEntHandle;
class uiModelDoc_c;

// A line of the route sketch as this library names it for the route's
// component (the kind of handle the slope's own steps make).
class QMLAPI rtmoCompSketchEntHandle_c : public moCompSketchEntHandle_c {
    DECLARE_DYNAMIC(rtmoCompSketchEntHandle_c)
public:
    using moCompSketchEntHandle_c::moCompSketchEntHandle_c;
};

// The route's component in the document: the component of the edited route
// assembly that holds the route, or null.
QMLAPI moComponent_c* slopeRouteComponent(uiModelDoc_c* document, moFabricatedRoute_c* route);

// The mates that hold the route's component on a route line, moved with a
// slope. toSloped 1: the coincident mates on the selected line go to the
// sloped line, taking their reference from the slope entry's sloped-line
// handle, and the entry gets a fresh handle of the selected line. toSloped
// 0: every mate on the sloped line goes back, from the selected-line
// handle, and the entry gets a fresh sloped-line handle. The entry is the
// one of the sloped line in the route's slope store; its handle must be of
// handleKind. Answers how many mate entities moved.
QMLAPI int moveSlopeMates(uiModelDoc_c* document, moFabricatedRoute_c* route, const sgEntHandle& selectedLine,
                          const sgEntHandle& slopedLine, int toSloped, CRuntimeClass* handleKind);
