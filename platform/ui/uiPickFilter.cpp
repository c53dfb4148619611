/*
 * Supplies the run-time type data that the filter's class declaration calls for.
 */
#include "ui/uiPickFilter.h"

IMPLEMENT_DYNAMIC(uiPickFilter_c, CObject)
