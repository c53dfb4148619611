#pragma once
#include "qmlexport.h"

class moBaseRouteProperty_c;
class moFabRoutePipeRef_c;

// Gives a pipe the part data it is made with: the library part (file name
// without folder) of its route property, the identifier the property names
// (else the one its part's active configuration carries), and its
// component's part file (that alone without a property). A pipe read back
// from its document needs them as much as a new one: its cut length goes
// to that part file.
QMLAPI void setPipePartDataFromProperty(moFabRoutePipeRef_c* pipe, const moBaseRouteProperty_c* p);
