#pragma once
// What this host's sketch keeps of the splits asked of it, for its tests: the
// split looks for the segment's point nearest the position it is handed, so
// only the record shows whether a caller handed it a point of the curve.
#include "qmlexport.h"

class mgPoint_c;
class sgSketch;

// The position the sketch's last split was asked at, as handed in; 0 (at
// untouched) when no split has been asked of it.
QMLAPI int sgLastSplitAskedAt(const sgSketch& sketch, mgPoint_c* at);
