#pragma once
#include "afx/CString.h"
#include "sketch/utStatus.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class moFabricatedRoute_c;
class moFlattenedRoute_c;
class moRefWrapper_c;
class sgPointHandle;

// The host's flattener of an electrical route: it hands the route's
// segments to the auto-layout engine of the route-function interface, builds
// the flattened route's 2D sketch from the layout (a line a segment, joined
// where the segments meet) and gives the flattened route to the route model.
class QMLAPI rtmoSimplifiedFlattenRoute_c {
public:
    // plane: the plane the flat sketch is laid in (not owned, may be null:
    // the route's own XY plane).
    rtmoSimplifiedFlattenRoute_c(moFabricatedRoute_c* route, moRefWrapper_c* plane, sgPointHandle* point, int a, int b);
    // Flattens into a new flattened route (the first argument is the host's
    // and not used). The status is not OK when there is no route, the plane
    // given cannot be found, there is no route-function interface or the
    // layout failed; it is OK without a
    // flattened route when the route has no segment. Logs "route flattened
    // segments <n>".
    utStatus_c flatten(moFlattenedRoute_c* unused, double d1, double d2, int a5, int);
    // Lays the route's flattened copy out again after the 3D route changed:
    // the flat points move so that each flat segment has its segment's new
    // length; entities keep their indexes. 0 when the route has no flattened
    // copy, the engine is missing or the segments no longer match.
    int relayout();
    // The same for one of the route's flattened routes (another
    // configuration's, kept aside).
    int relayout(moFlattenedRoute_c* flat);
    // The drawing of the last flattened route. Logs "flattened route drawing".
    int CreateDrawing();
    // Route segment id -> name of the component the flat layout connects
    // to the segment first (segments without one are left out); the map is
    // cleared first. 0 without the route's flattened layout.
    static int createSegmentComponentMap(moFabricatedRoute_c* route, std::map<long, std::wstring>* map);

    // Fields the caller sets before flatten: the layout mode, the spacing
    // left for components and the flag.
    int m_mode = 0;
    double m_componentSpacing = 0.0;
    int m_flag = 0;

private:
    // The engine's layout of the route's segments: {id, x1, y1, x2, y2} each.
    int layout(std::vector<double>* out, size_t* segments);
    moFabricatedRoute_c* m_route;
    moRefWrapper_c* m_plane;
};
