/*
 * Gives the guideline option record its defaulted virtual destructor out of line.
 */
#include "autoroute/rtuiRouteCompRatsData.h"

rtuiRouteCompRatsData_c::~rtuiRouteCompRatsData_c() = default;
