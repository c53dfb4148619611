#pragma once
// A drag refused because a moved segment end would come to rest on another
// end it was not joined to: which end that was, for the refusal's message.
#include "qmlexport.h"

class sgSketch;

// The point a moved end of the last drag of the sketch would have lain on
// (a refused drag leaves the sketch as it was), or -1 when none would.
QMLAPI int sgDragMeetsPoint(const sgSketch& sketch);
