#include "model/moCompRefAxis.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

IMPLEMENT_DYNAMIC(moCompRefAxis_c, CObject)

int moCompRefAxis_c::addExternalEntity(sgSketch* sketch, const mgXform_c& toSketch, sgEntHandle* out) {
    if (!sketch) return 0;
    for (sgLineHandle h = sketch->lineBegin(); h != sketch->lineEnd(); sketch->nextHandle(h)) {
        if (!h.isExternal()) continue;
        for (const sgRefWrapper_s& w : h.getRefWrappers())
            if (w.object == this) {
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
