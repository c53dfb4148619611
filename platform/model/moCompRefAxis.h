#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgLine.h"

class mgXform_c;
class moComponent_c;
class moRefAxis_c;
class sgEntHandle;
class sgSketch;

// A reference axis as it is selected: a straight axis shown between two
// points, and the component whose model holds it (a clip's axis, say), null
// for an axis of the assembly itself.
class QMLAPI moCompRefAxis_c : public CObject {
    DECLARE_DYNAMIC(moCompRefAxis_c)
public:
    moCompRefAxis_c(const CString& name, const mgPoint_c& start, const mgPoint_c& end, moComponent_c* comp = nullptr)
        : m_name(name), m_start(start), m_end(end), m_comp(comp) {}

    const CString& getName() const { return m_name; }
    const mgPoint_c& getStart() const { return m_start; }
    const mgPoint_c& getEnd() const { return m_end; }
    mgLine_c getLine() const { return mgLine_c(m_start, m_end - m_start); }
    moComponent_c* getComponent() const { return m_comp; }
    // A component's reference axis (not one of the assembly itself).
    int isRefAxis() const { return m_comp ? 1 : 0; }
    // The axis data of the part's own axis (its points in the part), null
    // for an axis known only by its shown points.
    moRefAxis_c* getRefGeom() const { return m_refGeom; }
    void setRefGeom(moRefAxis_c* axis) { m_refGeom = axis; }
    // The geometry the axis is the axis of, when it is some feature's (a
    // connection point's axis answers that connection point); null for a
    // plain reference axis. Not owned.
    CObject* getReferenceGeometry() const { return m_refObject; }
    void setReferenceGeometry(CObject* g) { m_refObject = g; }
    // The axis brought into a sketch as an external line between its two
    // points taken by toSketch (assembly to sketch space; in context, the
    // inverse of the edited component's placement), with a reference
    // wrapper of its component and this axis. An external line this axis
    // brought in before is answered again. 1 and *out set, 0 without a
    // sketch.
    int addExternalEntity(sgSketch* sketch, const mgXform_c& toSketch, sgEntHandle* out);

private:
    CString m_name;
    mgPoint_c m_start;
    mgPoint_c m_end;
    moComponent_c* m_comp;             // not owned
    moRefAxis_c* m_refGeom = nullptr;  // not owned
    CObject* m_refObject = nullptr;    // not owned
};
