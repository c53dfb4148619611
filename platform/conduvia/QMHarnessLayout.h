#pragma once
#include "qmlexport.h"

#include <vector>

// Lays a harness out flat: the route segments become straight lines in the
// plane z = 0, each as long as the segment is in 3D. The walk starts at a
// free end of the first segment that has one and runs along the harness;
// at a junction the branches that leave it are fanned out evenly about the
// way the harness came in, so branches never lie on top of one another.
class QMHarnessLayout {
public:
    struct segment_s {
        long id;
        long from, to;  // end points (any ids that name the same point alike)
        double length;
    };
    struct placed_s {
        long id;
        double x1, y1, x2, y2;  // from end, then to end
    };
    // Segments in the order given; a segment whose ends cannot be reached
    // from the first one's part of the harness starts a part of its own,
    // placed beside the parts before it.
    static std::vector<placed_s> layout(const std::vector<segment_s>& segments);
};
