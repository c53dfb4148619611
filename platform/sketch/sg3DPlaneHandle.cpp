/*
 * Reads a plane's point and normal from the record its sketch holds, looked up at each call.
 * Converting a handle of another type keeps the sketch but sets the index to -1.
 */
#include "sketch/sg3DPlaneHandle.h"
#include "sketch/sgSketchImpl.h"

IMPLEMENT_DYNAMIC(sg3DPlaneHandle, sgEntHandle)

sg3DPlaneHandle::sg3DPlaneHandle(const sgEntHandle& h)
    : sgEntHandle(h.getSketch(), h.getType() == typePlane ? h.getIndex() : -1, typePlane) {}

mgPoint_c sg3DPlaneHandle::origin() const {
    const auto* e = m_sketch ? m_sketch->impl().entOf(*this) : nullptr;
    return e ? e->centre : mgPoint_c();
}

mgUnitVector_c sg3DPlaneHandle::normal() const {
    const auto* e = m_sketch ? m_sketch->impl().entOf(*this) : nullptr;
    return e ? mgUnitVector_c(e->normal) : mgUnitVector_c();
}
