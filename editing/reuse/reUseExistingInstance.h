#pragma once
#include "qmlexport.h"

class moComponent_c;
class moModel_c;

// The instance of a re-used route's source that the assembly already holds,
// at any depth: along the source's reference chains in tree order, the
// first whose tail is placed (a component, not a preview being dragged);
// else the tail of the first chain. Null when the assembly holds none.
QMLAPI moComponent_c* reUseExistingInstance(const moModel_c* assembly, const moModel_c* source);
