#pragma once
#include "geom/mgVector.h"

#include <string>

class moComponent_c;
class uiAssemblyDoc_c;

// The host's move and rotate tools as a person drives them: the dragged
// component's drag customisation is asked of the route document (the
// active one of the top assembly), started, given each step's proposed
// transform (its answer places the component), the final transform and
// the end of the drag, then freed. A refused customisation shows its
// message and moves nothing. One drag is one undo step "Move Component".
// Each step is logged as "drag step K of N handed back DX DY DZ" or, for a
// turn, "rotate step K of N turned A" (degrees, about the turn's own axis).
class QMLAPI uiComponentMoveTool_c {
public:
    // Drags the component by delta in equal steps.
    static int translate(uiAssemblyDoc_c* top, moComponent_c* comp, const mgVector_c& delta, int steps,
                         std::string* why);
    // Turns the component by degrees about the axis through its origin, the
    // turn growing in equal steps.
    static int rotate(uiAssemblyDoc_c* top, moComponent_c* comp, const mgVector_c& axis, double degrees, int steps,
                      std::string* why);
};
