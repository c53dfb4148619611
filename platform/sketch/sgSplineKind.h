#pragma once
#include "qmlexport.h"

// From now on (on != 0) every sketch of the process makes its splines of
// the older kind, as a host of an earlier release drew them: their end
// tangency is a relation of its own rather than part of the curve. 0 goes
// back to the current kind. Splines made before keep their kind.
QMLAPI void sg_MakeOldSplines(int on);
