#pragma once
#include "sketch/sgEntHandle.h"

class moFabricatedRoute_c;
class sgPointHandle;

// The host's splitter of re-used tube routes: a line that ends at fittings
// is cut in two at its middle. The piece from the middle to the named end
// is the new line; the line keeps its other end (with its relations,
// dimensions and route property) and now ends at the middle, and the two
// pieces are held tangent.
class QMLAPI rtReuseFittingDetachFromRoute_c {
public:
    // A line with fittings at both ends; point is the end whose piece
    // becomes the new line. The new line, or an invalid handle when the
    // line cannot be split (not a line of the route's sketch, point no end
    // of it, no length). The int is the host's and not used.
    static sgEntHandle splitSegment(const sgEntHandle& line, moFabricatedRoute_c* route, const sgPointHandle& point,
                                    int);
    // A line with a fitting at one end; point is its free end: the line
    // stays the stub at its fitting and the new line reaches on to point.
    // As above.
    static sgEntHandle singleSplitSegment(const sgEntHandle& line, moFabricatedRoute_c* route,
                                          const sgPointHandle& point, int);
};
