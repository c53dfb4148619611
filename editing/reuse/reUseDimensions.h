#pragma once
#include "qmlexport.h"

class moDisplayDim_c;
class sgEntHandle;
class uiAssemblyDoc_c;

// Lengths given back to the lines of a re-used route, in the sketch the
// document is editing.

// A length dimension on the entity, its text at the entity's middle, with
// the length as its value (a negative length: the entity's own curve
// length) and its display suppressed (3). The display dimension made, or
// null (no entity, no document, nothing in edit).
QMLAPI moDisplayDim_c* addEntityLengthDimension(sgEntHandle* entity, uiAssemblyDoc_c* doc, double length);
// A suppressed point-to-point distance across two entities, from the end of
// the first that the second does not use to the far end of the second (with
// reachNext, on to the far end of the one other entity at that end when
// exactly two meet there). Without a second entity: a length dimension on
// the first. Nothing without a sketch in edit.
QMLAPI void addSpanDistanceDimension(sgEntHandle* first, sgEntHandle* second, uiAssemblyDoc_c* doc, double length,
                                     int reachNext);
// The curve length of the entity; 0 for one without geometry.
QMLAPI double entityCurveLength(const sgEntHandle* entity);
