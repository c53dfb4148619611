#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPoint.h"

class moModel_c;

// A reference axis feature of a part: a straight axis through two points in
// the part's own coordinates.
class QMLAPI moRefAxis_c : public CObject {
    DECLARE_DYNAMIC(moRefAxis_c)
public:
    moRefAxis_c(const CString& name, const mgPoint_c& start, const mgPoint_c& end)
        : m_name(name), m_start(start), m_end(end) {}

    const CString& getName() const { return m_name; }
    const mgPoint_c& getStart() const { return m_start; }
    const mgPoint_c& getEnd() const { return m_end; }
    moModel_c* getModel() const { return m_model; }
    void setModel(moModel_c* m) { m_model = m; }

private:
    CString m_name;
    mgPoint_c m_start;
    mgPoint_c m_end;
    moModel_c* m_model = nullptr;
};
