#pragma once
#include "geom/mgPoint.h"
#include "qmlexport.h"

class moDiscreteWire_c;
class sgEntHandle;

// Splits the discrete bundle the entity belongs to at the junction at the
// position, so that each piece carries the bundle's wires; 1 when it was
// split, 0 when nothing changed (the caller then takes the wire data for
// routing through a clip). Logged for a bundle spline as "discrete bundle
// <index> has no junction to split at".
QMLAPI int splitAllEntitiesInBundleAtJunctionPoint(moDiscreteWire_c* wires, const sgEntHandle* entity,
                                                   const mgPoint_c& position);
