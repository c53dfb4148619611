/*
 * Brings a selected plane, planar face, axis or line into a sketch. The kind of the item's object
 * decides which geometry is added, and the index the sketch answers is wrapped in a new handle. A
 * negative index or an object of another kind leaves the answer null and nothing logged.
 */
#include "ui/uiSketchAddConstraintCommand.h"
#include "log/hostLog.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moFace.h"
#include "model/moRefPlane.h"
#include "sketch/sg3DPlaneHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <string>

sgEntHandle* uiSketchAddConstraintCommand_c::doConvertSelection(uoSketch* sk, uoSelectedObj_c* item) {
    sgSketch* sketch = sk ? sk->getSketch() : nullptr;
    CObject* o = item ? item->getObject() : nullptr;
    if (!sketch || !o) return nullptr;
    sgEntHandle* made = nullptr;
    if (o->IsKindOf(RUNTIME_CLASS(moRefPlane_c))) {
        int i = sketch->addPlane(static_cast<moRefPlane_c*>(o)->getPlane(), o);
        if (i >= 0) made = new sg3DPlaneHandle(sketch, i);
    } else if (o->IsKindOf(RUNTIME_CLASS(moFace_c))) {
        mgPlane_c plane;
        if (!static_cast<moFace_c*>(o)->getPlane(&plane)) return nullptr;
        int i = sketch->addPlane(plane, o);
        if (i >= 0) made = new sg3DPlaneHandle(sketch, i);
    } else if (o->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c))) {
        auto* axis = static_cast<moCompRefAxis_c*>(o);
        int i = sketch->addExternalLine(axis->getStart(), axis->getEnd(), o);
        if (i >= 0) {
            made = new sgLineHandle(sketch, i);
            // Only an axis is also registered with its component, using the handle just made.
            sketch->addRefWrapper(*made, axis->getComponent(), axis);
        }
    } else if (o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) {
        // A handle that does not work as a line is invalid here, and the conversion ends before
        // the sketch is changed.
        sgLineHandle src(*static_cast<sgEntHandle*>(o));
        if (!src.isValid()) return nullptr;
        // The last argument is the source sketch, where the other kinds pass the selected object
        // itself.
        int i = sketch->addExternalLine(src.getStartPoint(), src.getEndPoint(), src.getSketch());
        if (i >= 0) made = new sgLineHandle(sketch, i);
    }
    if (made) hostLogLine("selection converted " + std::to_string(item->getSelType()));
    return made;
}
