/*
 * Cuts lines loose at a fitting so that it can be dragged, and remembers enough to join them up
 * again. getLineToSplit picks the line to cut, passing over fittings that move along, and
 * splitSegment halves it and gives the far half a point of its own. Each cut lands in m_cut, which
 * both consult so that neither half is cut again, and in m_pairs for the later rejoining.
 * registerConstraints must run while the relations still stand in the sketch, since
 * restoreConstraints works from the copies it took.
 */
#include "routing/rtFittingDetachFromRoute.h"
#include "afx/suObList.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"

#include <algorithm>
#include <memory>

// Walks from point along the line, fitting by fitting, until one stays put, and answers a new
// handle that the caller owns. *fitting and detachedFittings are updated at each step, so they may
// have changed even when the answer is null.
sgEntHandle* rtFittingDetachFromRoute_c::getLineToSplit(moFabRouteCompFactory_c** fitting, moFabricatedRoute_c* route,
                                                        const sgEntHandle* line, const sgPointHandle* point,
                                                        suObList* splitLines, suObList* detachedFittings, int) {
    if (!line || line->getType() != sgEntHandle::typeLine || !line->isValid()) return nullptr;
    auto wasCut = [&](const sgEntHandle& l) {
        for (const auto& [kept, gone] : m_cut)
            if (kept == l.getIndex() || gone == l.getIndex()) return true;
        return false;
    };
    if (wasCut(*line)) return nullptr;
    const moFabRouteCompFactory_c* origin = fitting ? *fitting : nullptr;
    auto has = [](const auto& list, const moFabRouteCompFactory_c* f) {
        return std::find(list.begin(), list.end(), f) != list.end();
    };
    // A fitting goes with the drag when the detacher was told it moves, or
    // when the line is its own stub too: nothing lies between it and the
    // fitting the line leaves.
    auto goesAlong = [&](moFabRouteCompFactory_c* g, const sgEntHandle& l) {
        // The fitting this walk began at stops it, and so do those that earlier walks set out
        // from, so a walk from the other end does not run past them.
        if (!g || g == origin || has(m_walkedFrom, g)) return false;
        if (has(m_movable, g)) return true;
        return g->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
               static_cast<moFabRouteInLineFittingRef_c*>(g)->usesLine(l.getIndex());
    };
    std::unique_ptr<sgEntHandle> at(line->clone());
    bool walked = false;
    if (route && point && point->isValid()) {
        sgPointHandle from = *point;
        // The count ends the walk after 64 steps should the movable fittings form a closed loop.
        for (int guard = 0; guard < 64; ++guard) {
            sgSegmentHandle seg(*at);
            sgPointHandle s = seg.getStartPointHandle(), e = seg.getEndPointHandle();
            if (!s.isSame(from) && !e.isSame(from)) break;
            sgPointHandle far = s.isSame(from) ? e : s;
            moFabRouteCompFactory_c* g = route->findFitting(&far, 1);
            if (!goesAlong(g, *at)) break;
            suDynamicArray<sgEntHandle> users;
            far.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &users);
            // Points into users, which lasts for this pass only, so the line is cloned before the
            // pass ends. The first other line that is not construction geometry wins; with none
            // the walk stops at the current line.
            const sgEntHandle* beyond = nullptr;
            for (const sgEntHandle& u : users)
                if (!beyond && !u.isConstructionGeom() && u != *at) beyond = &u;
            if (!beyond) break;
            // Noted on the first step only: a walk that passes no fitting leaves its origin out of
            // m_walkedFrom.
            if (!walked && origin) m_walkedFrom.push_back(origin);
            walked = true;
            if (detachedFittings) {
                bool listed = false;
                for (POSITION pos = detachedFittings->GetHeadPosition(); pos && !listed;)
                    listed = detachedFittings->GetNext(pos) == g;
                if (!listed) detachedFittings->AddTail(g);
            }
            if (fitting) *fitting = g;
            at.reset(beyond->clone());
            from = far;
            if (wasCut(*at)) return nullptr;
        }
    }
    // The lines beyond a fitting that goes along are the caller's to cut.
    if (splitLines && !walked) {
        bool listed = false;
        for (POSITION pos = splitLines->GetHeadPosition(); pos && !listed;)
            listed = *static_cast<sgEntHandle*>(splitLines->GetNext(pos)) == *at;
        // The list gets a clone apart from the one returned, so each has its own owner.
        if (!listed) splitLines->AddTail(at->clone());
    }
    return at.release();
}

// Keeps whole records rather than indices, so they outlast the removal of the relations. A
// relation between two registered lines is met once from each; comparing kind and entities in
// order keeps it once.
void rtFittingDetachFromRoute_c::registerConstraints(const sgEntHandle& entity) {
    sgSketch* sk = entity.isValid() ? entity.getSketch() : nullptr;
    if (!sk) return;
    std::vector<int> rels;
    sk->getConstraints(entity, &rels);
    for (int ri : rels) {
        const sgRelation_s* r = sk->getRelation(ri);
        if (!r || r->deleted) continue;
        bool known = false;
        for (const sgRelation_s& k : m_kept) {
            bool same = k.kind == r->kind && k.entCount == r->entCount;
            for (int i = 0; same && i < k.entCount; ++i) same = k.ents[i] == r->ents[i];
            known = known || same;
        }
        if (!known) m_kept.push_back(*r);
    }
}

// Answers 0 for an entity that is no valid line or was cut before. For a line from (0,0) to (4,0)
// with point at its start, the cut falls at (2,0): the half at (0,0) stays with the fitting, and
// the other gets a new point, also at (2,0).
int rtFittingDetachFromRoute_c::splitSegment(const sgEntHandle& line, moFabricatedRoute_c*, const sgPointHandle* point,
                                             int) {
    if (line.getType() != sgEntHandle::typeLine || !line.isValid()) return 0;
    for (const auto& [kept, gone] : m_cut)
        if (kept == line.getIndex() || gone == line.getIndex()) return 0;
    sgSketch* sk = line.getSketch();
    sgSegmentHandle seg(line);
    mgPoint_c mid = seg.getStartPoint() + (seg.getEndPoint() - seg.getStartPoint()) * 0.5;
    int piece = sk->splitSegment(line, mid);
    if (piece < 0) return 0;
    sgLineHandle kept(sk, line.getIndex()), gone(sk, piece);
    // The piece at the fitting keeps the line; the other goes with the far end.
    bool fittingAtStart = point && seg.getStartPointHandle().isSame(*point);
    // A point that matches none of these ends is taken as lying at the start. With no point at
    // all, the swap below makes the new piece the fitting's side.
    if (!fittingAtStart && point && !sgSegmentHandle(gone).getEndPointHandle().isSame(*point) &&
        !seg.getEndPointHandle().isSame(*point))
        fittingAtStart = true;
    if (!fittingAtStart) std::swap(kept, gone);
    // Left in place, a tangent would hold the two halves in line while one of them is dragged.
    sk->removeConstraint(sgConstraintTangent, &kept, &gone);
    // The piece let go gets a point of its own at the cut.
    sgPointHandle cut = sgSegmentHandle(kept).getStartPointHandle();
    if (!sgSegmentHandle(gone).getStartPointHandle().isSame(cut) &&
        !sgSegmentHandle(gone).getEndPointHandle().isSame(cut))
        cut = sgSegmentHandle(kept).getEndPointHandle();
    auto& m = sk->impl();
    int own = sk->addNewPoint(cut.getPoint(), 1, 0);
    if (own < 0) return 0;
    m.setFlag(sgPointHandle(sk, own), sgSketch::impl_s::fPermanent, true);
    // Until here both halves share the cut point and would move together. Three changes must
    // agree: the old point forgets the line, the new point learns of it, and the line's record
    // names the new point.
    sgSketch::impl_s::entRec_s r = m.ents[1][gone.getIndex()];
    sgSketch::impl_s::use_s u{1, gone.getIndex(), 0};
    if (r.start == cut.getIndex()) r.start = own;
    else r.end = own;
    m.removeUse(cut.getIndex(), u);
    m.addUse(own, u);
    m.setEnt(1, gone.getIndex(), r);
    m_pairs.emplace_back(cut, sgPointHandle(sk, own));
    m_cut.emplace_back(kept.getIndex(), gone.getIndex());
    ++m_splits;
    return 1;
}

// m_kept stays filled, so a second call passes over what is already back in the sketch. The answer
// counts relations added here, not those found in place or skipped because an entity is gone.
int rtFittingDetachFromRoute_c::restoreConstraints() {
    int n = 0;
    for (sgRelation_s& r : m_kept) {
        bool alive = r.entCount > 0;
        for (int i = 0; i < r.entCount; ++i) alive = alive && r.ents[i].isValid();
        if (!alive) continue;
        sgSketch* sk = r.ents[0].getSketch();
        if (sk->findConstraint(r.kind, &r.ents[0], r.entCount > 1 ? &r.ents[1] : nullptr,
                               r.entCount > 2 ? &r.ents[2] : nullptr) >= 0)
            continue;
        n += sk->addConstraint(r.kind, &r.ents[0], r.entCount > 1 ? &r.ents[1] : nullptr,
                               r.entCount > 2 ? &r.ents[2] : nullptr)
                 ? 1
                 : 0;
    }
    return n;
}

int rtFittingDetachFromRoute_c::restoreConstraintsWithoutCheckforMoving() {
    return restoreConstraints();
}
