#pragma once
#include "qmlexport.h"

#include <vector>

class CCmdTarget;
class filterRouteAssem_c;
class uiAssemblyDoc_c;

// Plain exports of the routing user-interface library, found by name.

// The command map of an assembly document; the host puts it into the
// document's command routing and frees it. Null when it cannot be made.
QML_EXTERN_C CCmdTarget* createRouteUIMap(uiAssemblyDoc_c* doc);

QML_EXTERN_C int hasAtLeastOneRouteAssem(int* routeType);
QML_EXTERN_C int hasAtLeastOneRouteAssemSubType(std::vector<int>* subTypes);
QML_EXTERN_C int hasElectricalConduitAssem(void*);
QML_EXTERN_C int hasGuidelinesData(void*);
QML_EXTERN_C int isDuctingRouteSpecificItem(void*);
QML_EXTERN_C int isEditingRoute();
QML_EXTERN_C int isEditingRouteExcept(int* routeType);
QML_EXTERN_C int isSplitRtCmdRunning(void*);
QML_EXTERN_C int isSpoolFolderSelected(void*);
QML_EXTERN_C int isValidRouteSegmentSelection(void*);
// The select-route flow for route types: 1 when the command may go on (a
// route is edited, or the page was shown and has closed), 0 when it must stop.
QML_EXTERN_C int manageRouteAssemSelection(std::vector<int>* routeTypes, int a, int b, int c,
                                           filterRouteAssem_c* filter);
QML_EXTERN_C int manageRouteAssemSelectionSubType(std::vector<int>* subTypes, int s1, int s2, int s3, int s4, int s5,
                                                  int s6, int s7, filterRouteAssem_c* filter, int s8);
