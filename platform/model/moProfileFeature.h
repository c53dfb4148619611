#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgXform.h"

#include <map>
#include <memory>
#include <string>

class sgSketch;

// A sketch feature of a part (an elbow's centre-line arc, for instance):
// its name, its own sketch, the transform that carries sketch coordinates
// into the part's, and the values of its named dimensions, with values of
// a configuration taking the place of the feature's own.
class QMLAPI moProfileFeature_c : public CObject {
    DECLARE_DYNAMIC(moProfileFeature_c)
public:
    explicit moProfileFeature_c(const CString& name);
    ~moProfileFeature_c() override;
    moProfileFeature_c(const moProfileFeature_c&) = delete;
    moProfileFeature_c& operator=(const moProfileFeature_c&) = delete;

    const CString& getName() const { return m_name; }
    // The feature's sketch; the feature owns it.
    sgSketch* getSketch() const { return m_sketch.get(); }
    const mgXform_c& getXform() const { return m_xform; }
    void setXform(const mgXform_c& x) { m_xform = x; }

    // An empty configuration sets the feature's own value.
    void setDimension(const CString& name, double value, const CString& config = CString());
    // The dimension's value in the configuration (else the feature's own);
    // names compare without case. 1 and *value set when it has one.
    int getDimension(const CString& name, const CString& config, double* value) const;
    // configuration (lower case, "" for the feature's own) -> name (lower
    // case) -> value
    const std::map<std::wstring, std::map<std::wstring, double>>& dimensions() const { return m_dims; }

private:
    CString m_name;
    std::unique_ptr<sgSketch> m_sketch;
    mgXform_c m_xform;
    // configuration (lower case, "" for the feature's own) -> name (lower case) -> value
    std::map<std::wstring, std::map<std::wstring, double>> m_dims;
};
