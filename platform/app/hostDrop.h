#pragma once
#include "afx/CString.h"

#include <string>

class mgPoint_c;
class mgVector_c;
class moComponent_c;
class moFabricatedRoute_c;
class mgXform_c;
class moModel_c;
class sgPointHandle;
class uiAssemblyDoc_c;

// A library part dragged onto the route being edited and dropped at a
// point, as the headless host plays it.
class QMLAPI hostDrop_c {
public:
    // Drops the part file as component NAME at a position of the route
    // sketch (route sub-assembly coordinates). The host's drop aligner picks
    // the drop point: the route sketch point there; on a route line or
    // spline, a point that splits it there (for a part with only a reference
    // axis, or an olet, a point held on the segment instead); elsewhere no
    // point. It turns the part so that its first connection point (or its
    // axis) runs along the route there (an olet's stands square to it) with
    // its route point at the position, and calls the route document's drop
    // hook. The in-line fitting made keeps, for each of its connection
    // points, the route line that leaves its point that way as its stub, or
    // a new line out to a stub length beyond the connection point (a tee's
    // branch). The drop is one undo step; a refused drop leaves the route as it
    // was. Logged as "fitting dropped answered <n>". 1 when the route took
    // the part, else 0 with *why; *told (when given) says whether the route
    // showed the person its refusal in a message box.
    static int dropPart(uiAssemblyDoc_c* top, const CString& name, const CString& file, const mgPoint_c& at,
                        std::string* why, bool* told = nullptr);
    // Drops an elbow part file as component NAME at the end of the route
    // being edited: its first connection point at the route sketch point
    // at, facing back along the route line there, the part turned about
    // that line so that its other connection point points as near to
    // toward as it can. The component joins the route assembly and the
    // route takes it (the route document's add-connection-points hook);
    // logged as "elbow dropped answered <n>". 1 when the route took it, else
    // 0 with *why (and the component is taken away again).
    static int dropElbow(uiAssemblyDoc_c* top, const CString& name, const CString& file, const mgPoint_c& at,
                         const mgVector_c& toward, std::string* why);
    // The designer picks the route sketch point at (route sketch
    // coordinates) and asks to add a fitting there: the route document's
    // add-fitting hook runs with the picked point selected. 0 with *why when
    // no route is edited or no route sketch point lies there.
    static int addFittingAt(uiAssemblyDoc_c* top, const mgPoint_c& at, std::string* why);
    // The in-line fitting of a dropped component takes, for each connection
    // point, the route line that leaves its point that way as its stub, or
    // a new line out to a stub length beyond the connection point.
    static void attachStubs(moFabricatedRoute_c* route, moComponent_c* comp);
    // The placement of a part dropped at a point of the route, as the drop
    // aligner turns it.
    static mgXform_c placementAt(const moModel_c* part, const sgPointHandle& point, const mgPoint_c& at);
    // Whether a component of the plant already has the name a drop asks
    // for: the host names every component of a plant apart (*why says so).
    static bool nameTaken(uiAssemblyDoc_c* top, const CString& name, std::string* why);
};
