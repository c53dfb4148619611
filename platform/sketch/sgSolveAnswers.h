#pragma once
#include "qmlexport.h"

class sgEntHandle;
class sgSketch;

// The solver's answer for `entity` at the first update of the sketch made
// while `held` is held (a hold that leaves the entity where nothing can
// move it, say): its status becomes `status` then.
QMLAPI void sgSetEntityStatusWhileHeld(sgSketch* sketch, const sgEntHandle& held, const sgEntHandle& entity,
                                       int status);
