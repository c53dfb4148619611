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

    // The three planes every model starts with, through its origin: "Front"
    // (normal +Z), "Top" (normal +Y, the model's up) and "Right" (normal
    // +X); the name matched without case. Null for any other name.
    static moRefPlane_c* standardPlane(const CString& name);

private:
    CString m_name;
    mgPlane_c m_plane;
};
