/*
 * Supplies the runtime class data that lets IsKindOf recognise route component records.
 */
#include "ui/uiRouteCompData.h"

IMPLEMENT_DYNAMIC(uiRouteCompData_c, CObject)
