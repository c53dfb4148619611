#include "model/moCompRefAxis.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

#include <vector>

IMPLEMENT_DYNAMIC(moCompRefAxis_c, CObject)

int moCompRefAxis_c::addExternalEntity(sgSketch* sketch, const mgXform_c& toSketch, sgEntHandle* out) {
    if (!sketch) return 0;
    // The line made for this axis before, if any: its wrapper names the axis
    // with its component, so the sketch's index by component finds it
    // without walking every line.
    auto madeBefore = [&](const sgEntHandle& h) {
        if (h.getType() != sgEntHandle::typeLine || !h.isExternal()) return false;
        for (const sgRefWrapper_s& w : h.getRefWrappers())
            if (w.object == this) return true;
        return false;
    };
    if (m_comp) {
        std::vector<sgEntHandle> tied;
        sketch->getEntitiesOfComponent(m_comp, &tied);
        for (const sgEntHandle& h : tied)
            if (madeBefore(h)) {
                if (out) out->assign(h);
                return 1;
            }
    } else {
        for (sgLineHandle h = sketch->lineBegin(); h != sketch->lineEnd(); sketch->nextHandle(h))
            if (madeBefore(h)) {
                if (out) out->assign(h);
                return 1;
            }
    }
    const int i = sketch->addExternalLine(toSketch.transform(m_start), toSketch.transform(m_end), this);
    if (i < 0) return 0;
    sgLineHandle made(sketch, i);
    sketch->addRefWrapper(made, m_comp, this);
    if (out) out->assign(made);
    return 1;
}
