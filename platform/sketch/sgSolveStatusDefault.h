#pragma once
#include "qmlexport.h"

// For every sketch of the process whose status no one set: what a solve
// answers from now on (0 under-defined, 1 fully defined, 2 over-defined,
// 3 no solution), as a solver would find it; 0 is the default.
QMLAPI void sg_SolveStatusFrom(int status);
