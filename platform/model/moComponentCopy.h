#pragma once
#include "qmlexport.h"

class moComponent_c;

// The host's copy operation of a component: a new component object for the
// same instance (name, file, placement, the assembly that holds it), over
// the same model, which it does not own. The caller deletes it; null for
// null. The int is the host's.
QMLAPI moComponent_c* moComponentCopy(const moComponent_c* comp, int);
