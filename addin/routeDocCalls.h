#pragma once

class uiAssemblyDoc_c;

// Operations of the route document that the add-in reaches through its
// table of virtual operations, and the guard that tells whether a route
// sketch is being edited.
int routeDocShowHideFixedLengthManipulators(uiAssemblyDoc_c* route, int show);
int routeDocIsDuctingForSketchEntity(uiAssemblyDoc_c* route);
int routeDocIsRibbonCableRoute(uiAssemblyDoc_c* route);
int routeDocIsFixedLengthRoute(uiAssemblyDoc_c* route);
int routeDocIsSplicePointSelected(uiAssemblyDoc_c* route);
// Route kind (2, 1, 6, 9) of the route sketch being edited in the assembly,
// or -1 when none is.
int getSketchEditedRouteType(uiAssemblyDoc_c* doc);
