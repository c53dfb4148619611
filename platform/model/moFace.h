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
    // A planar face (unbounded).
    explicit moFace_c(const mgPlane_c& plane) : m_plane(plane), m_planar(1) {}

    int isPlanar() const { return m_planar; }
    // The plane of a planar face: 1 and *out set; 0 for another surface.
    int getPlane(mgPlane_c* out) const;

    // ---- faces with a bounded shape (the faces of a tube's body) ----
    // The side of a cylinder of that radius round the axis from one point
    // to the other.
    void setCylinder(const mgPoint_c& from, const mgPoint_c& to, double radius);
    // A planar disc of that radius round the centre.
    void setDisc(const mgPoint_c& centre, const mgVector_c& normal, double radius);
    int isCylindrical() const { return m_cylinder; }
    // Where a ray from the point along the direction first meets the face:
    // 1 and *out set, 0 when it misses (a face without a shape misses).
    int getPointOnFace(const mgPoint_c& from, const mgVector_c& along, mgPoint_c* out) const;

private:
    mgPlane_c m_plane;
    int m_planar = 0;
    int m_cylinder = 0;
    mgPoint_c m_from, m_to;
    double m_radius = 0.0;  // of a cylinder or a disc (0: an unbounded plane)
};
