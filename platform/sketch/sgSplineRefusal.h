#pragma once
#include "qmlexport.h"

// From now on every sketch of the process, each on its own count, makes
// n - 1 more splines and refuses every one after, as a sketch whose solver
// cannot; 0 ends it.
QMLAPI void sg_RefuseSplinesFrom(int n);
