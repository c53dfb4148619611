#pragma once

class uiAssemblyDoc_c;

// Operations of the route document that the add-in reaches through its
// table of virtual operations.
int routeDocShowHideFixedLengthManipulators(uiAssemblyDoc_c* route, int show);
int routeDocIsDuctingForSketchEntity(uiAssemblyDoc_c* route);
int routeDocIsRibbonCableRoute(uiAssemblyDoc_c* route);
int routeDocIsFixedLengthRoute(uiAssemblyDoc_c* route);
int routeDocIsSplicePointSelected(uiAssemblyDoc_c* route);
