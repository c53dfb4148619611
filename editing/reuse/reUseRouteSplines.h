#pragma once
// What the re-use commands share when a dropped route is made ready to be
// bent into place (not exported).

class moFabricatedRoute_c;
class reUseRouteDragDropCmd_c;
class reUseTubingRouteDragDropCmd_c;
class uiModelDoc_c;

// Rebuilds the middle of every route segment as one spline between the
// straight pieces kept at fittings and open ends, recording the old lengths
// in the command's wrapper. With a tubing command, the tube variant: the
// segments are split at fittings first and the fittings set driving last.
void rebuildRouteSegmentsAsSplines(reUseRouteDragDropCmd_c* cmd, moFabricatedRoute_c* route,
                                   reUseTubingRouteDragDropCmd_c* tubing);

// The open document whose model holds the route (the preferred one first);
// null when none does.
uiModelDoc_c* reUseDocumentHoldingRoute(const moFabricatedRoute_c* route, uiModelDoc_c* preferred);
