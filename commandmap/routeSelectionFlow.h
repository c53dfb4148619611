#pragma once
#include "qmlexport.h"

#include <vector>

class filterRouteAssem_c;
class moModel_c;
class suObList;

// The select-route flow and the selection operations the command map's
// handlers use. Route types are moRouteType_e ints (moRouteAny: any type);
// sub-types are moRouteSubType_e ints.

// Select flags 1 to 10 as the select-route page reads them (flag 8 is not
// stored: it makes the collection skip routes that carry a unique id).
struct selectFlags_s {
    int f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0, f7 = 0, f8 = 0, f9 = 0;
    unsigned char f10 = 0;
};

// 1 when the page was opened or the command may go on without it, 0 when the
// command must stop (edit tests failed: messages 12603 / 25270; nothing to
// choose from).
int selectRouteForCommand(const std::vector<int>& routeTypes, const selectFlags_s& flags);
// The same for electrical sub-types: flags 1 to 7, unique-id check, an
// optional filter and select flag 11.
int selectRouteForCommandSubType(const std::vector<int>& subTypes, const selectFlags_s& flags, int uniqueIdCheck,
                                 filterRouteAssem_c* filter, int flag11);
// Collects the references of route sub-assemblies of the model (and its
// sub-assemblies) holding a route of the type; 1 when the list is not empty.
int collectRoutesOfType(moModel_c* model, suObList* candidates, int routeType, int stopAtFirst, int uniqueIdCheck);
int collectRoutesOfSubType(moModel_c* model, suObList* candidates, int subType, int stopAtFirst, int uniqueIdCheck);
int selectElectricalRoute(int a, int b, int c, int d, int e, filterRouteAssem_c* filter);
// 0 when nothing of the requested selection type is selected, or when the
// last selected item is a component whose model is not a route assembly.
int isSelectionInRoute(int selType);
