#pragma once
#include "afx/CObject.h"
#include "geom/mgPoint.h"

// A straight edge of a body as it is selected: the segment between its two
// vertices, in the coordinates of the part that has it.
class QMLAPI moEdge_c : public CObject {
    DECLARE_DYNAMIC(moEdge_c)
public:
    moEdge_c(const mgPoint_c& start, const mgPoint_c& end) : m_start(start), m_end(end) {}

    const mgPoint_c& getStart() const { return m_start; }
    const mgPoint_c& getEnd() const { return m_end; }

private:
    mgPoint_c m_start, m_end;
};
