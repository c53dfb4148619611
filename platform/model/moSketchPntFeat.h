#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPoint.h"

class moModel_c;
class moComponent_c;
class mgXform_c;

// A point feature of a part model (connection point, route point): a named
// position in the model's own coordinates.
class QMLAPI moSketchPntFeat_c : public CObject {
    DECLARE_DYNAMIC(moSketchPntFeat_c)
public:
    moSketchPntFeat_c() = default;
    moSketchPntFeat_c(const CString& name, const mgPoint_c& position) : m_name(name), m_position(position) {}
    moSketchPntFeat_c(const moSketchPntFeat_c&) = delete;
    moSketchPntFeat_c& operator=(const moSketchPntFeat_c&) = delete;

    const CString& getName() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    // Position in model coordinates.
    mgPoint_c getPoint() const { return m_position; }
    void setPoint(const mgPoint_c& p) { m_position = p; }
    // The model that holds the feature (set when it is added to one).
    moModel_c* getModel() const { return m_model; }
    void setModel(moModel_c* m) { m_model = m; }
    // The component whose model holds the feature; null for a model that is
    // no component's (a document's own model).
    moComponent_c* getComponent() const;
    // Position in the coordinates of the assembly that holds the component
    // (model coordinates without a component).
    mgPoint_c getPointInAssembly() const;
    // Position in the coordinates of the top model above the component.
    mgPoint_c getPointInTop() const;

private:
    CString m_name;
    mgPoint_c m_position;
    moModel_c* m_model = nullptr;
};
