#pragma once
#include "qmlexport.h"

class sgPointHandle;

// Whether the pipe along a route line ends at the line's end `end`: at a
// bend, a part held there (`partHeld`, as the caller counts its parts) or
// the run's free end, not where another line takes the run further. A port
// short of such an end leaves at least the shortest pipe, or none: the drop
// of an in-line fitting and its drag in an edited route both keep it.
QMLAPI bool runStopsAt(const sgPointHandle& end, bool partHeld);
