#pragma once
#include "afx/CObject.h"
#include "geom/mgPlane.h"

// A face of a body as it is selected: its surface is a plane or some other
// surface (a cylinder, a torus...); only a planar face has a plane.
class QMLAPI moFace_c : public CObject {
    DECLARE_DYNAMIC(moFace_c)
public:
    // A face whose surface is not a plane.
    moFace_c() = default;
    // A planar face.
    explicit moFace_c(const mgPlane_c& plane) : m_plane(plane), m_planar(1) {}

    int isPlanar() const { return m_planar; }
    // The plane of a planar face: 1 and *out set; 0 for another surface.
    int getPlane(mgPlane_c* out) const;

private:
    mgPlane_c m_plane;
    int m_planar = 0;
};
