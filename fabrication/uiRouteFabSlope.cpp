// The route document's front of the pipe slope: the selection becomes the
// slope command's input.
#include "afx/suObList.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "model/moFace.h"
#include "model/moPlaneRef.h"
#include "model/moRefPlane.h"
#include "routedoc/uiRouteFab.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/utStatus.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <memory>
#include <vector>

int uiRouteFab_c::addSlope(CString& slope, int flip, utStatus_c* status) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!sel) return 0;
    std::vector<std::unique_ptr<sgLineHandle>> owned;
    suObList lines;
    std::unique_ptr<moPlaneRef_w> plane;
    sgPointHandle base;
    for (uoSelectedObj_c* item : sel->items()) {
        sgEntHandle* e = item->getSketchEntity();
        if (item->getSelType() == uoSelType_sketchSegment && e && e->getType() == sgEntHandle::typeLine) {
            owned.push_back(std::make_unique<sgLineHandle>(*e));
            lines.AddTail(owned.back().get());
        } else if (item->getSelType() == uoSelType_sketchPoint && e) {
            base = sgPointHandle(*e);
        } else if (item->getSelType() == uoSelType_datumPlane && item->getObject() &&
                   item->getObject()->IsKindOf(RUNTIME_CLASS(moRefPlane_c))) {
            auto* p = static_cast<moRefPlane_c*>(item->getObject());
            plane = std::make_unique<moPlaneRef_w>(p->getName(), p->getPlane());
        }
    }
    rtuiPipeSlopeCmd_c* cmd = new rtuiPipeSlopeCmd_c(top);
    // A refused start frees the command.
    if (!cmd->run()) return 0;
    unsigned error = 0;
    const int done = cmd->addSlope(lines, plane.get(), base, slope, flip, error);
    if (!done) cmd->setPipeSlopeError(error, status);
    cmd->done();
    return done;
}
