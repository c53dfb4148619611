#pragma once
#include "afx/CString.h"
#include "geom/mgXform.h"

// A view of a model that holds notes: named after the model view it looks
// along, with that view's model-to-view transform and a zoom of its own.
class moAnnotationView_c {
public:
    moAnnotationView_c(const CString& name, int id) : m_name(name), m_id(id) {}
    const CString& getName() const { return m_name; }
    int getId() const { return m_id; }
    const mgXform_c& getModelToView() const { return m_modelToView; }
    void setModelToView(const mgXform_c& x) { m_modelToView = x; }
    // The pan-zoom's scale (the host's transforms are rigid here).
    double getZoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }

private:
    CString m_name;
    int m_id;
    mgXform_c m_modelToView = mgXform_c::identity();
    double m_zoom = 1.0;
};
