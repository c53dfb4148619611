// Splitting a line or spline so that the segment itself keeps its end piece.
#include "sketch/sgSketchImpl.h"

using impl = sgSketch::impl_s;

int sgSketch::splitSegmentKeepingEnd(const sgEntHandle& seg, const mgPoint_c& position) {
    const int type = seg.getType(), index = seg.getIndex();
    const int added = splitSegment(seg, position);
    if (added < 0) return -1;
    // The pieces trade their geometry: the old index ends where the segment
    // ended, the new one starts where it started.
    const impl::entRec_s head = m->ents[type][static_cast<size_t>(index)];
    const impl::entRec_s tail = m->ents[type][static_cast<size_t>(added)];
    auto uses = [&](const impl::entRec_s& e, int i, bool add) {
        std::vector<int> pts = type == sgEntHandle::typeSpline ? e.pts.toVector() : std::vector<int>{e.start, e.end};
        for (size_t k = 0; k < pts.size(); ++k) {
            const impl::use_s u{type, i, k == 0 || k + 1 == pts.size() ? 0 : 1};
            if (add) m->addUse(pts[k], u);
            else m->removeUse(pts[k], u);
        }
    };
    uses(head, index, false);
    uses(tail, added, false);
    auto takeShape = [](impl::entRec_s to, const impl::entRec_s& from) {
        to.start = from.start;
        to.end = from.end;
        to.pts = from.pts;
        to.tan[0] = from.tan[0];
        to.tan[1] = from.tan[1];
        to.tanCond = from.tanCond;
        to.tanWeight[0] = from.tanWeight[0];
        to.tanWeight[1] = from.tanWeight[1];
        return to;
    };
    const impl::entRec_s endPiece = takeShape(head, tail), startPiece = takeShape(tail, head);
    m->setEnt(type, index, endPiece);
    m->setEnt(type, added, startPiece);
    uses(endPiece, index, true);
    uses(startPiece, added, true);
    return added;
}
