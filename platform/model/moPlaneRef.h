#pragma once
#include "afx/CString.h"
#include "geom/mgPlane.h"

// A reference to a plane picked in the model (a reference plane or a planar
// face), as a command receives it: its name and the plane.
class QMLAPI moPlaneRef_w {
public:
    moPlaneRef_w(const CString& name, const mgPlane_c& plane) : m_name(name), m_plane(plane) {}
    const CString& getName() const { return m_name; }
    mgUnitVector_c getNormal() const { return m_plane.normal(); }
    mgPlane_c getPlane() const { return m_plane; }

private:
    CString m_name;
    mgPlane_c m_plane;
};
