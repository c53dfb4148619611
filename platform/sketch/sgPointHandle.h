#pragma once
#include "geom/mgPoint.h"
#include "sketch/sgEntHandle.h"
#include "sketch/suDynamicArray.h"

// Filter handed to getEntitiesUsingPoint: called once per entity with the
// caller's context; the entity is kept when it answers nonzero.
typedef int (*sgEntFilter_f)(const sgEntHandle& entity, void* context);

// A sketch point.
class QMLAPI sgPointHandle : public sgEntHandle {
    DECLARE_DYNAMIC(sgPointHandle)
public:
    sgPointHandle() { m_type = typePoint; }
    sgPointHandle(const sgSketch* sketch, int index) : sgEntHandle(sketch, index, typePoint) {}
    // The same entity when h names a point; an invalid point otherwise.
    explicit sgPointHandle(const sgEntHandle& h);

    // Position; the origin for an invalid handle.
    mgPoint_c getPoint() const;
    // Moves the point (and the ends of what uses it). 1 done.
    int set(const mgPoint_c& position, void* = nullptr);
    // The host's point type (1 plain, 4 spline defining point, ...).
    int getPointType() const;
    int setType(int type);
    // Two handles name the same point when their indexes are equal.
    int isSame(const sgPointHandle& p) const { return isValid() && p.isValid() && m_index == p.m_index ? 1 : 0; }

    // Appends to out the entities that use this point, in the order they
    // were attached: lines, arcs and splines that start or end here (type -1
    // all, else only that type); mode 8 also lists splines that pass through
    // it as a defining point. A filter, when given, decides per entity.
    // Answers how many were appended. The elements are plain sgEntHandle
    // values: their kind is getType(), and sgLineHandle(h) etc. convert.
    int getEntitiesUsingPoint(int type, int mode, sgEntFilter_f filter, suDynamicArray<sgEntHandle>* out,
                              void* context = nullptr) const;
    // Every entity attached to the point, as getEntitiesUsingPoint(-1, 8).
    int getAttachedEnts(int, int, suDynamicArray<sgEntHandle>* out) const;
    // Number of entities that start or end here.
    int useCount() const;
    // The two pieces of a segment split here that can be joined again: two
    // live segments of one kind (lines or splines, not construction), and
    // nothing else, end here. 1 and the pieces in sketch order, else 0.
    int canMergeBackAfterSplit(sgEntHandle* first, sgEntHandle* second) const;
    // Joins the two pieces back into one: the one that ends here runs on
    // to the other's far end, the other goes and so does this point. A
    // spline keeps this point as a defining point. 1 done, 0 when the two
    // are not such pieces.
    int mergeSegmsBack(const sgEntHandle& a, const sgEntHandle& b);
    // Makes this point the start (end 0) or the end (end 1) of a line or
    // arc and lists the segment among the point's users; the point it used
    // there loses it. 1 done (also when it already used this point), 0 for
    // a segment that is not a live line or arc of this sketch.
    int useForSegment(const sgEntHandle& segment, int end);
};
