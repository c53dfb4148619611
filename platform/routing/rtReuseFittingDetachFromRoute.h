#pragma once
#include "sketch/sgEntHandle.h"

class moFabricatedRoute_c;
class sgPointHandle;

// The host's splitter of re-used tube routes: a line that ends at fittings
// is cut in two at its middle so that the fitting at the named end keeps a
// stub of its own. The piece from the middle to the line's end is the new
// line; the old line keeps its start and now ends at the middle, and the
// two pieces are held tangent.
class QMLAPI rtReuseFittingDetachFromRoute_c {
public:
    // A line with fittings at both ends; point is the end whose fitting
    // keeps the piece there. The new line, or an invalid handle when the
    // line cannot be split (not a line of the route's sketch, point no end
    // of it, no length). The int is the host's and not used.
    static sgEntHandle splitSegment(const sgEntHandle& line, moFabricatedRoute_c* route, const sgPointHandle& point,
                                    int);
    // A line with a fitting at one end; point is its free end. As above.
    static sgEntHandle singleSplitSegment(const sgEntHandle& line, moFabricatedRoute_c* route,
                                          const sgPointHandle& point, int);
};
