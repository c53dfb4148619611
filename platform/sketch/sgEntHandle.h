#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "sketch/sgRefWrapper.h"

#include <vector>

class sgSketch;
class sgPointHandle;
class mgPoint_c;

// Names one entity of a sketch: a point (type 0), line (1), arc (2) or
// spline (3), or a plane brought into a 3D sketch (8), by its index among
// the entities of its type. A small value: it
// does not own the entity, and it may be invalid (no sketch, index out of
// range, deleted slot, or a different type there); every query on an invalid
// handle answers nothing (0, an invalid handle, a zero value).
class QMLAPI sgEntHandle : public CObject {
    DECLARE_DYNAMIC(sgEntHandle)
public:
    enum type_e { typeNone = -1, typePoint = 0, typeLine = 1, typeArc = 2, typeSpline = 3, typePlane = 8 };

    sgEntHandle() = default;
    sgEntHandle(const sgSketch* sketch, int index, int type);
    sgEntHandle(const sgEntHandle&) = default;
    sgEntHandle& operator=(const sgEntHandle&) = default;
    ~sgEntHandle() override = default;

    sgSketch* getSketch() const { return m_sketch; }
    void setSketch(const sgSketch* s) { m_sketch = const_cast<sgSketch*>(s); }
    // Index among the entities of this type (the handle's id).
    int getIndex() const { return m_index; }
    int getId() const { return m_index; }
    int getType() const { return m_type; }
    // Takes the other's sketch, index and type (not its C++ kind).
    void assign(const sgEntHandle& h);
    // A heap copy of the right kind (sgPointHandle, sgLineHandle, sgArcHandle,
    // sgSplineHandle); the caller deletes it.
    sgEntHandle* clone() const;
    // Same sketch, type and index.
    bool operator==(const sgEntHandle& h) const;
    bool operator!=(const sgEntHandle& h) const { return !(*this == h); }

    int isValid() const;
    int isDeleted() const;
    int isPoint() const { return isValid() && m_type == typePoint ? 1 : 0; }
    // A line, arc or spline.
    int isSegment() const { return isValid() && m_type >= typeLine ? 1 : 0; }
    int isConstructionGeom() const;
    // External (referenced) geometry; the argument is the host's and not used.
    int isExternal(int = 1) const;
    // The references an external entity was brought in by (none for the
    // sketch's own geometry).
    std::vector<sgRefWrapper_s> getRefWrappers() const;
    int isNotPermanent() const;
    int isTempRatsEnt() const;
    int isContour() const;
    int getColor() const;

    int makeConstructGeom(int on = 1);
    int makeSelfPermanent();
    int setTempRatsEnt(int on);
    int setAsContour(int on);
    int setColor(int color);
    // The solver's state of this entity: 0 under-defined, 1 fully defined,
    // 2 over-defined, 3 not solved. The sketch's status unless a test set one.
    int getConstraintStatus() const;
    // Removes the entity from its sketch (a point takes the segments that use
    // it along); the slot stays empty so other ids keep their meaning.
    int doDelete();
    // Splits a line or spline at the point (sgSketch::splitSegment): a new
    // handle of the new piece that the caller deletes, or null. The two ints
    // are the host's and not used.
    sgEntHandle* makeSplit(const mgPoint_c& at, int, int);

    // The entity's name in its sketch ("Line3": kind and number from 1);
    // empty for an invalid handle.
    CString getStringID() const;
    // 1 when the entity is a spline that a routing operation may change:
    // one of this sketch's own (not external, not a construction curve).
    int isModifiableSpline() const;

protected:
    sgSketch* m_sketch = nullptr;
    int m_index = -1;
    int m_type = typeNone;
};
