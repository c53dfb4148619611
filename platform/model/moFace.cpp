#include "model/moFace.h"

IMPLEMENT_DYNAMIC(moFace_c, CObject)

int moFace_c::getPlane(mgPlane_c* out) const {
    if (!m_planar) return 0;
    if (out) *out = m_plane;
    return 1;
}
