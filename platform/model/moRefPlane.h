#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPlane.h"

// A reference plane feature of a model: a named infinite plane.
class QMLAPI moRefPlane_c : public CObject {
    DECLARE_DYNAMIC(moRefPlane_c)
public:
    moRefPlane_c(const CString& name, const mgPlane_c& plane) : m_name(name), m_plane(plane) {}

    const CString& getName() const { return m_name; }
    mgUnitVector_c getNormal() const { return m_plane.normal(); }
    mgPlane_c getPlane() const { return m_plane; }

private:
    CString m_name;
    mgPlane_c m_plane;
};
