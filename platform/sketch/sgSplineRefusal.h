#pragma once
#include "qmlexport.h"

// For every sketch of the process: n - 1 more splines are made and every
// one after is refused, as by a solver that cannot; 0 ends it.
QMLAPI void sg_RefuseSplinesFrom(int n);
