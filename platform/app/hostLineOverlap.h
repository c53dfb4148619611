#pragma once
// The sketch tools' check that a new or moved route line does not lie along
// one the route sketch has: the person's line tool, spline tool and point
// drag refuse what would put a second route over the same run.
#include "geom/mgPoint.h"

#include <vector>

class moFabricatedRoute_c;

// The line would lie along line %1 of the route sketch.
constexpr int kMsgLineAlongLine = 90008;
// The drag would lay line %1 along line %2 of the route sketch.
constexpr int kMsgDragLaysLineAlong = 90009;

class sgSketch;

// The live line of the sketch that the straight piece from a to b would lie
// along over some length (on it, or for a pipe or tube so close beside it
// that their bodies would share the run); -1 when there is none. Lines
// listed in `skip` (by index) are not looked at.
int hostLineOverlapped(moFabricatedRoute_c* route, sgSketch* sk, const mgPoint_c& a, const mgPoint_c& b,
                       const std::vector<int>& skip = {});
