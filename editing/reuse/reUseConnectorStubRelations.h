#pragma once
#include "qmlexport.h"
#include "sketch/suDynamicArray.h"

class moFabRouteCompFactory_c;
class moFabricatedRoute_c;
class sgEntHandle;
class sgSegmentHandle;

// What the connector drop of a re-used route puts back on a stub line it
// lays again at one of the moved component's fittings.

// The fitting whose driving relations the stub gets: for a line between two
// fittings the driving one of its ends (its start first), else the visited
// fitting.
QMLAPI moFabRouteCompFactory_c* reUseDrivingFittingFor(moFabricatedRoute_c* route, const sgSegmentHandle& entity,
                                                       moFabRouteCompFactory_c* visited);

// Tubing: the entity against the other entities at the fitting's route
// point. An other line not yet held by two relations of kinds parallel,
// perpendicular or collinear gets parallel to the entity when the fitting's
// connection points for the two lines face opposite ways, perpendicular
// when they are square. Once an other entity that runs between two fittings
// is met, the point is settled: `settled` is set and later calls relate
// nothing. The number of relations added.
QMLAPI int reUseRelateTubingStubs(moFabricatedRoute_c* route, moFabRouteCompFactory_c* fitting,
                                  const sgEntHandle& entity, const suDynamicArray<sgEntHandle>& atPoint, int& settled);
