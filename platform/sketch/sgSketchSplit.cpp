// Splitting a line or spline of a sketch in two at a point of it.
#include "sketch/sgSketchImpl.h"
#include "sketch/sgSplitRecord.h"

using impl = sgSketch::impl_s;

int sgLastSplitAskedAt(const sgSketch& sketch, mgPoint_c* at) {
    const sgSketch::impl_s& m = sketch.impl();
    if (m.splitsAsked && at) *at = m.splitAskedAt;
    return m.splitsAsked ? 1 : 0;
}

int sgSketch::splitSegment(const sgEntHandle& seg, const mgPoint_c& position) {
    m->splitAskedAt = position;
    ++m->splitsAsked;
    const int type = seg.getType();
    if (type != sgEntHandle::typeLine && type != sgEntHandle::typeSpline) return -1;
    const impl::entRec_s* found = m->entOf(seg);
    if (!found) return -1;
    const impl::entRec_s old = *found;
    const int index = seg.getIndex();
    const double t = m->nearestParam(type, old, position);
    const mgPoint_c at = m->evalSegment(type, old, t, nullptr);
    if (at.distance(m->points[old.start].pos) <= kPointTol || at.distance(m->points[old.end].pos) <= kPointTol)
        return -1;

    // The split point: a defining point of the spline that lies there, else
    // a new point with the flags of the segment's start.
    int mid = -1;
    std::vector<int> first, second;
    if (type == sgEntHandle::typeSpline) {
        std::vector<double> u = m->splineParams(old);
        for (size_t k = 0; k < old.pts.size(); ++k) {
            const int p = old.pts[k];
            if (m->points[p].pos.distance(at) <= kPointTol) mid = p;
            else if (u[k] < t) first.push_back(p);
            else second.push_back(p);
        }
    } else {
        first.push_back(old.start);
        second.push_back(old.end);
    }
    if (mid < 0) {
        impl::pointRec_s r;
        r.pos = at;
        r.alive = 1;
        r.flags = m->points[old.start].flags & (impl::fPermanent | impl::fConstruction);
        mid = m->appendPoint(r);
    }
    first.push_back(mid);
    second.insert(second.begin(), mid);

    // Uses are rebuilt for both pieces.
    auto dropUses = [&](const impl::entRec_s& e, int i) {
        if (type == sgEntHandle::typeSpline)
            for (size_t k = 0; k < e.pts.size(); ++k)
                m->removeUse(e.pts[k], {type, i, k == 0 || k + 1 == e.pts.size() ? 0 : 1});
        else {
            m->removeUse(e.start, {type, i, 0});
            m->removeUse(e.end, {type, i, 0});
        }
    };
    auto addUses = [&](const std::vector<int>& pts, int i) {
        for (size_t k = 0; k < pts.size(); ++k) m->addUse(pts[k], {type, i, k == 0 || k + 1 == pts.size() ? 0 : 1});
    };
    dropUses(old, index);

    impl::entRec_s head = old;
    head.end = mid;
    if (type == sgEntHandle::typeSpline) {
        head.pts = first;
        head.tan[1] = mgVector_c();
        head.tanCond &= ~2;
        head.tanWeight[1] = 1.0;
    }
    m->setEnt(type, index, head);
    addUses(first, index);

    impl::entRec_s tail = old;
    tail.start = mid;
    tail.rels.clear();
    tail.dims.clear();
    if (type == sgEntHandle::typeSpline) {
        tail.pts = second;
        tail.tan[0] = mgVector_c();
        tail.tanCond &= ~1;
        tail.tanWeight[0] = 1.0;
    }
    const int added = m->appendEnt(type, tail);
    addUses(second, added);

    // A relation goes with the piece it ties: one with an entity that meets
    // the segment only at its old end point now ties the tail. Relations
    // with entities away from both ends stay with the segment's index for
    // its callers to hand on (a slope hands them to the nearest piece).
    sgEntHandle piece(this, added, type);
    auto meets = [&](const sgEntHandle& h, int p) {
        if (h.getType() == sgEntHandle::typePoint) return h.getIndex() == p;
        const impl::entRec_s* e = m->entOf(h);
        return e && (e->start == p || e->end == p);
    };
    for (int rel : old.rels) {
        const sgRelation_s& r = m->relations[static_cast<size_t>(rel)];
        bool atEnd = false, atStart = false;
        for (int k = 0; k < r.entCount; ++k) {
            const sgEntHandle& h = r.ents[k];
            if (h.getType() == type && h.getIndex() == index) continue;
            atEnd = atEnd || meets(h, old.end);
            atStart = atStart || meets(h, old.start);
        }
        if (atEnd && !atStart) substituteGeom(rel, seg, piece);
    }
    addConstraint(sgConstraintTangent, &seg, &piece);
    return added;
}

sgEntHandle* sgEntHandle::makeSplit(const mgPoint_c& at, int, int) {
    if (!m_sketch || !isValid()) return nullptr;
    int added = m_sketch->splitSegment(*this, at);
    if (added < 0) return nullptr;
    return sgEntHandle(m_sketch, added, m_type).clone();
}
