// Joining two pieces of a split segment back into one, and spline end
// tangencies to other entities.
#include "sketch/sgSketchImpl.h"

#include <algorithm>

using impl = sgSketch::impl_s;

// Decides whether a point joins exactly two lines or two splines end to end, rejoins them into one
// segment, and imposes end tangencies on splines. The merge relies on the check for its
// preconditions, then edits the kept record and the points' use lists together, since each must
// mirror the other.
int sgPointHandle::canMergeBackAfterSplit(sgEntHandle* first, sgEntHandle* second) const {
    if (!m_sketch || !isValid()) return 0;
    const impl& m = m_sketch->impl();
    const auto& uses = m.points[m_index].uses;
    if (uses.size() != 2) return 0;
    const impl::use_s& a = uses[0];
    const impl::use_s& b = uses[1];
    // Equal indexes mean one segment with both its ends here, which has no second piece to join.
    if (a.interior || b.interior || a.type != b.type || a.index == b.index) return 0;
    if (a.type != typeLine && a.type != typeSpline) return 0;
    if ((m.ents[a.type][a.index].flags | m.ents[b.type][b.index].flags) & impl::fConstruction) return 0;
    // The lower index comes first whatever the order of the uses: 7 and 3 give first 3, second 7.
    const bool inOrder = a.index < b.index;
    if (first) *first = sgEntHandle(m_sketch, inOrder ? a.index : b.index, a.type);
    if (second) *second = sgEntHandle(m_sketch, inOrder ? b.index : a.index, a.type);
    return 1;
}

int sgPointHandle::mergeSegmsBack(const sgEntHandle& a, const sgEntHandle& b) {
    sgEntHandle p, q;
    if (!canMergeBackAfterSplit(&p, &q)) return 0;
    if (!((a == p && b == q) || (a == q && b == p))) return 0;
    impl& m = m_sketch->impl();
    const int type = a.getType();
    // Keep the piece that ends here; the other starts here (either may run
    // the other way, in which case it is walked backwards).
    impl::entRec_s ra = m.ents[type][a.getIndex()], rb = m.ents[type][b.getIndex()];
    int keep = a.getIndex(), gone = b.getIndex();
    if (ra.end != m_index) {
        std::swap(ra, rb);
        std::swap(keep, gone);
    }
    if (ra.end != m_index) return 0;  // both start here: pieces of no split
    const bool reversed = rb.start != m_index;
    const int far = reversed ? rb.start : rb.end;
    if (far == ra.start) return 0;  // the two would close on themselves

    std::vector<int> tail = rb.pts.toVector();
    if (reversed) std::reverse(tail.begin(), tail.end());
    m.deleteSegment(type, gone);
    // Read again after the deletion, so that setEnt below does not write back what the earlier
    // copy held.
    impl::entRec_s merged = m.ents[type][keep];
    m.removeUse(merged.end, {type, keep, 0});
    if (type == typeSpline) {
        // Uses come off with their old roles before the list grows, because the last point turns
        // from an end (0) into an interior one (1).
        for (size_t k = 0; k < merged.pts.size(); ++k)
            m.removeUse(merged.pts[k], {type, keep, k == 0 || k + 1 == merged.pts.size() ? 0 : 1});
        // The tail's first point is the joint, already in the list: {4, 9} and {9, 12, 15} give
        // {4, 9, 12, 15}.
        merged.pts.insert(merged.pts.end(), tail.data() + 1, tail.data() + tail.size());
        const int w = reversed ? 0 : 1;
        merged.tan[1] = reversed ? rb.tan[0] * -1.0 : rb.tan[1];
        merged.tanWeight[1] = rb.tanWeight[w];
        // Bit 1 is the kept start, bit 2 the far end. With tanCond 3 kept and a reversed piece of
        // tanCond 2, w is 0 and the result is 1: the tangency at the joint is dropped.
        merged.tanCond = (merged.tanCond & 1) | ((rb.tanCond >> w) & 1 ? 2 : 0);
    }
    merged.end = far;
    m.setEnt(type, keep, merged);
    if (type == typeSpline) {
        for (size_t k = 0; k < merged.pts.size(); ++k)
            m.addUse(merged.pts[k], {type, keep, k == 0 || k + 1 == merged.pts.size() ? 0 : 1});
    } else {
        m.addUse(far, {type, keep, 0});
        // Only a line loses the joint; a spline keeps it as a defining point.
        m.deletePoint(m_index);
    }
    return 1;
}

int sgSketch::addSplineTangentConstraint(const sgSplineHandle& spline, const sgEntHandle* other,
                                         const mgVector_c& direction, const sgPointHandle* point, int) {
    const impl::entRec_s* e = m->entOf(spline);
    if (!e || spline.getType() != sgEntHandle::typeSpline || direction.isZero()) return 0;
    sgPointHandle end = point && point->isValid() ? *point : sgPointHandle();
    if (!end.isValid()) {
        // The end that touches the other entity.
        sgPointHandle s(this, e->start), t(this, e->end);
        // The start is the default; the end is taken only when the other entity touches it.
        end = s;
        if (other && other->isValid()) {
            sgSegmentHandle seg(*other);
            const bool touchesEnd = other->isPoint() ? sgPointHandle(*other).isSame(t)
                                                     : seg.isValid() && seg.isPointOnEnt(t.getPoint(), 1e-8);
            if (touchesEnd) end = t;
        }
    }
    // The tangent is imposed first, so a refusal leaves no relation behind.
    if (!sgSplineHandle(spline).addTangencyCondition(end, direction)) return 0;
    if (other && other->isValid()) addConstraint(sgConstraintTangent, &spline, other);
    return 1;
}
