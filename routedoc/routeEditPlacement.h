#pragma once
#include "geom/mgXform.h"

class moComponent_c;

// Where a component is placed in the model being edited: its own transform,
// or, for a component placed in another model's context (whose transform
// places it in the top assembly), that transform carried back through the
// edit target's placement in the top assembly.
mgXform_c placementInEditTarget(const moComponent_c* comp);
