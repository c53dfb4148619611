// The route document's front of the pipe slope: the selection becomes the
// slope command's input.
#include "fabrication/pipeSlopeInput.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/utStatus.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

int uiRouteFab_c::addSlope(CString& slope, int flip, utStatus_c* status) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!sel) return 0;
    pipeSlopeInput_s in(sel);
    rtuiPipeSlopeCmd_c* cmd = new rtuiPipeSlopeCmd_c(top);
    // A refused start frees the command.
    if (!cmd->run()) return 0;
    unsigned error = 0;
    // Only the runs of pipes and tubes fall: a wire's line held tangent to
    // its connector's stub would turn away from it. Lines of another kind
    // are no pipe lines to slope.
    int done = 0;
    if (moFabricatedRoute_c* route = getMoFabricatedRoute())
        for (POSITION pos = in.lines.GetHeadPosition(); pos && !error;) {
            auto* line = static_cast<sgLineHandle*>(in.lines.GetNext(pos));
            const int type = line ? route->getRouteTypeForSketchEntity(line) : 0;
            if (type != moRoutePiping && type != moRouteTubing) error = 1;
        }
    if (!error) done = cmd->addSlope(in.lines, in.plane.get(), in.base, slope, flip, error);
    if (!done) cmd->setPipeSlopeError(error, status);
    cmd->done();
    return done;
}
