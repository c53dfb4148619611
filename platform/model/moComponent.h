#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgXform.h"

class moModel_c;

// A component of an assembly: a named instance of a referenced model file.
class QMLAPI moComponent_c : public CObject {
    DECLARE_DYNAMIC(moComponent_c)
public:
    moComponent_c(const CString& name, const CString& file) : m_name(name), m_file(file) {}
    ~moComponent_c() override;
    moComponent_c(const moComponent_c&) = delete;
    moComponent_c& operator=(const moComponent_c&) = delete;

    const CString& name() const { return m_name; }
    const CString& file() const { return m_file; }
    // Resolved test: the referenced model is loaded.
    int isResolved() const { return m_model ? 1 : 0; }
    // The referenced model (null when unresolved).
    moModel_c* getModel(int) const { return m_model; }
    // Takes ownership.
    void setModel(moModel_c* m);
    moModel_c* parent() const { return m_parent; }
    void setParent(moModel_c* p) { m_parent = p; }

    // Placement of the component in the assembly that holds it: model
    // coordinates times this transform give assembly coordinates.
    const mgXform_c& getTransform() const { return m_xform; }
    void setTransform(const mgXform_c& x) { m_xform = x; }
    // Placement in the top model: this transform, then the parents'
    // components' transforms up to a model that is no component's.
    mgXform_c getTotalTransform() const;
    // The component's model does not belong to it (a model's self component).
    void setOwnsModel(bool owns) { m_ownsModel = owns; }

private:
    CString m_name;
    CString m_file;
    moModel_c* m_model = nullptr;
    moModel_c* m_parent = nullptr;
    mgXform_c m_xform;
    bool m_ownsModel = true;
};
