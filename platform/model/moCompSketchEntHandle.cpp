/*
 * Turns a stored component serial and sketch entity into a curve reference for the component that
 * asks, and gives null when the serial or the entity no longer fits.
 */
#include "model/moCompSketchEntHandle.h"
#include "model/moComponent.h"
#include "model/moRefWrapper.h"

IMPLEMENT_DYNAMIC(moCompSketchEntHandle_c, CObject)

moCompSketchEntHandle_c::moCompSketchEntHandle_c(moComponent_c* comp, sgSketch* feature, const sgEntHandle& entity, int)
    : m_serial(comp ? comp->getSerial() : 0), m_feature(feature), m_entity(entity) {}

moComponent_c* moCompSketchEntHandle_c::getComponent() const {
    return m_serial ? moComponent_c::fromSerial(m_serial) : nullptr;
}

moRefWrapper_c* moCompSketchEntHandle_c::getReferenceInContext(moComponent_c* context) const {
    if (!context || (m_serial && m_serial != context->getSerial())) return nullptr;
    if (!m_entity.isValid() || m_entity.isDeleted()) return nullptr;
    // The host's sketch entity id: index × 3 + type − 1.
    const unsigned id =
        static_cast<unsigned>(m_entity.getIndex()) * 3u + static_cast<unsigned>(m_entity.getType()) - 1u;
    // Index 4 with type 2 gives id 4 × 3 + 2 − 1 = 13.
    return new moCurveRef_w(context, id);
}
