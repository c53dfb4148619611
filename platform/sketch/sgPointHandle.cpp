/*
 * Reads and changes a sketch point through its record: a change copies the record, alters the copy
 * and hands it back to the sketch's impl. The record also lists the point's uses, which the
 * queries here walk and which must agree with the start and end indexes stored in the segments.
 */
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketchImpl.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(sgPointHandle, sgEntHandle)

using impl = sgSketch::impl_s;

sgPointHandle::sgPointHandle(const sgEntHandle& h) : sgEntHandle(h.getSketch(), h.getIndex(), typePoint) {
    if (h.getType() != typePoint) m_index = -1;
}

mgPoint_c sgPointHandle::getPoint() const {
    const impl::pointRec_s* p = m_sketch ? m_sketch->impl().pointOf(*this) : nullptr;
    return p ? p->pos : mgPoint_c();
}

int sgPointHandle::set(const mgPoint_c& position, void*) {
    const impl::pointRec_s* p = m_sketch ? m_sketch->impl().pointOf(*this) : nullptr;
    // A NaN or infinite coordinate is refused before anything is written, so the point keeps its
    // old position.
    if (!p || !std::isfinite(position.x()) || !std::isfinite(position.y()) || !std::isfinite(position.z())) return 0;
    impl::pointRec_s r = *p;
    r.pos = position;
    m_sketch->impl().setPoint(m_index, r);
    return 1;
}

int sgPointHandle::getPointType() const {
    const impl::pointRec_s* p = m_sketch ? m_sketch->impl().pointOf(*this) : nullptr;
    return p ? p->ptype : 0;
}

int sgPointHandle::setType(int type) {
    const impl::pointRec_s* p = m_sketch ? m_sketch->impl().pointOf(*this) : nullptr;
    if (!p) return 0;
    impl::pointRec_s r = *p;
    r.ptype = type;
    m_sketch->impl().setPoint(m_index, r);
    return 1;
}

int sgPointHandle::getEntitiesUsingPoint(int type, int mode, sgEntFilter_f filter, suDynamicArray<sgEntHandle>* out,
                                         void* context) const {
    const impl::pointRec_s* p = m_sketch ? m_sketch->impl().pointOf(*this) : nullptr;
    if (!p || !out) return 0;
    // The filter may change the sketch; walk a copy of the uses, on the
    // stack for the usual few so that a query allocates nothing.
    constexpr size_t kInline = 8;
    impl::use_s inlineUses[kInline];
    std::vector<impl::use_s> spilled;
    const size_t useCount = p->uses.size();
    const impl::use_s* uses = inlineUses;
    if (useCount <= kInline) {
        std::copy(p->uses.begin(), p->uses.end(), inlineUses);
    } else {
        spilled.assign(p->uses.begin(), p->uses.end());
        uses = spilled.data();
    }
    int n = 0;
    // The copy isn't refreshed, so a use that the filter removes on the way is still offered to it
    // later.
    for (size_t i = 0; i < useCount; ++i) {
        const impl::use_s& u = uses[i];
        // Both -1 and 0 let all types through, since only a positive type narrows the list.
        if (type > 0 && u.type != type) continue;
        if (u.interior && mode != 8) continue;
        sgEntHandle h(m_sketch, u.index, u.type);
        if (filter && !filter(h, context)) continue;
        out->add(h);
        ++n;
    }
    return n;
}

int sgPointHandle::getAttachedEnts(int, int, suDynamicArray<sgEntHandle>* out) const {
    return getEntitiesUsingPoint(-1, 8, nullptr, out, nullptr);
}

// Two lines ending here and a spline passing through give 2, where getAttachedEnts lists 3.
int sgPointHandle::useCount() const {
    const impl::pointRec_s* p = m_sketch ? m_sketch->impl().pointOf(*this) : nullptr;
    if (!p) return 0;
    int n = 0;
    for (const auto& u : p->uses) n += u.interior ? 0 : 1;
    return n;
}

int sgPointHandle::useForSegment(const sgEntHandle& segment, int end) {
    if (!m_sketch || segment.getSketch() != m_sketch || !isValid()) return 0;
    const int type = segment.getType();
    if (type != typeLine && type != typeArc) return 0;
    impl& m = m_sketch->impl();
    const impl::entRec_s* e = m.entOf(segment);
    if (!e || !e->alive) return 0;
    const int old = end ? e->end : e->start;
    // Leaving early keeps the segment from being listed twice among this point's uses.
    if (old == m_index) return 1;
    // A segment from this point to itself is none.
    if ((end ? e->start : e->end) == m_index) return 0;
    impl::entRec_s r = *e;
    (end ? r.end : r.start) = m_index;
    // The segment's record and both use lists must change together. For a line from point 2 to 5,
    // calling this on point 7 with end 1 stores 7 as its end, takes the line off point 5's uses
    // and adds it to point 7's.
    m.setEnt(type, segment.getIndex(), r);
    m.removeUse(old, {type, segment.getIndex(), 0});
    m.addUse(m_index, {type, segment.getIndex(), 0});
    return 1;
}
