#pragma once
// What the re-use commands share when a dropped route is made ready to be
// bent into place (not exported).

class moComponent_c;
class moFabricatedRoute_c;
class moModel_c;
class reUseRouteDragDropCmd_c;
class reUseTubingRouteDragDropCmd_c;
class sgSketch;
class uiModelDoc_c;
class uoSketch;

// Rebuilds the middle of every route segment as one spline between the
// straight pieces kept at fittings and open ends, recording the old lengths
// in the command's wrapper. With a tubing command, the tube variant: the
// segments are split at fittings first and the fittings set driving last.
void rebuildRouteSegmentsAsSplines(reUseRouteDragDropCmd_c* cmd, moFabricatedRoute_c* route,
                                   reUseTubingRouteDragDropCmd_c* tubing);

// The open document whose model holds the route (the preferred one first);
// null when none does.
uiModelDoc_c* reUseDocumentHoldingRoute(const moFabricatedRoute_c* route, uiModelDoc_c* preferred);

// The route's sketch in edit in the document for the length of a re-use
// step, edited through the component given, as a person editing the route
// has it: the route document bends a spline to a port only in the sketch in
// edit. A sketch in edit there already stays so afterwards.
class reUseRouteSketchInEdit_c {
public:
    reUseRouteSketchInEdit_c(uiModelDoc_c* doc, moComponent_c* through, sgSketch* sketch);
    ~reUseRouteSketchInEdit_c();
    reUseRouteSketchInEdit_c(const reUseRouteSketchInEdit_c&) = delete;
    reUseRouteSketchInEdit_c& operator=(const reUseRouteSketchInEdit_c&) = delete;

private:
    uiModelDoc_c* m_doc = nullptr;   // set when this step put the sketch in edit
    uoSketch* m_setAside = nullptr;  // the edit of another sketch, until it is given back
};

// The component of the model (at any depth) whose model is the route's
// route assembly; null when none is.
moComponent_c* reUseComponentHoldingRoute(moModel_c* model, const moFabricatedRoute_c* route);
