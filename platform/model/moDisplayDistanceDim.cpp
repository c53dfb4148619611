/*
 * Registers the dimension's runtime class and hands construction on to moDisplayDim_c.
 */
#include "model/moDisplayDistanceDim.h"

IMPLEMENT_DYNAMIC(moDisplayDistanceDim_c, moDisplayDim_c)

moDisplayDistanceDim_c::moDisplayDistanceDim_c(sgSketch* sketch, int index, const CString& name)
    : moDisplayDim_c(sketch, index, name) {}
