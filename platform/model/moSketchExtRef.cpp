/*
 * Brings the axis or plane of a reference into a sketch as an external entity. An axis does this
 * itself; a plane is first sought among the sketch's planes by its geometry pointer, and is
 * transformed and added only when none matches. The answer is 1 with the handle in out, if given,
 * and 0 for any other kind or without a sketch or geometry.
 */
#include "geom/mgXform.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moRefPlane.h"
#include "model/moRefWrapper.h"
#include "sketch/sg3DPlaneHandle.h"
#include "sketch/sgSketch.h"

int moSketchExtRef_w::addExternalEntity(sgSketch* sketch, const mgXform_c& toSketch, sgEntHandle* out) const {
    if (!sketch || !m_geometry) return 0;
    if (getKind() == kindAxis && m_geometry->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c)))
        return static_cast<moCompRefAxis_c*>(m_geometry)->addExternalEntity(sketch, toSketch, out);
    if (getKind() != kindPlane || !m_geometry->IsKindOf(RUNTIME_CLASS(moRefPlane_c))) return 0;
    // A plane this reference brought in before keeps serving: a second
    // dimension to the same plane measures from the same entity.
    for (int i = 0; i < sketch->slotCount(sgEntHandle::typePlane); ++i) {
        const sg3DPlaneHandle h(sketch, i);
        if (!h.isValid() || sketch->getExternalReference(h) != m_geometry) continue;
        if (out) out->assign(h);
        return 1;
    }
    const mgPlane_c plane = static_cast<moRefPlane_c*>(m_geometry)->getPlane();
    const int i = sketch->addPlane(
        mgPlane_c(toSketch.transform(plane.origin()), toSketch.transform(mgVector_c(plane.normal()))), m_geometry);
    // A negative index means no plane was added, so there is nothing to wrap.
    if (i < 0) return 0;
    const sg3DPlaneHandle made(sketch, i);
    sketch->addRefWrapper(made, getComponent(), m_geometry);
    if (out) out->assign(made);
    return 1;
}
