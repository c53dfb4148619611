// Re-routing at clips: the clip lines detached from their clips are taken
// out of the route and the splines on either side close the gap, keeping
// their shape or straightened; and the insertion of a spline point next to
// one of its ends, which the flip through a clip shares.
#include "app/messageBox.h"
#include "electrical/uiRouteFabHarnessIds.h"
#include "model/moDisplayDim.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moBranchPointRef.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/gcCurve.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/modelDocSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

double uiRouteFab_c::endSideInsertParam(int n, double t0, double t1, double tp, bool atStart) {
    if (n == 2) return t0 + (t1 - t0) * 0.5;
    if (n < 2 || tp == -1.0) return -1.0;
    return atStart ? t0 + (tp - t0) * 0.5 : t1 - (t1 - tp) * 0.5;
}

double uiRouteFab_c::endSideInsertParam(const sgSplineHandle& spline, bool atStart) {
    gcCurve_w* curve = spline.getSplineCurve();
    if (!curve) return -1.0;
    double t0 = 0.0, t1 = 0.0;
    curve->getEndParams(&t0, &t1);
    gcCurve_w::destroy(curve);
    suDynamicArray<sgPointHandle> pts;
    const int n = spline.getPointList(&pts);
    double tp = -1.0;
    if (n > 2) {
        const sgPointHandle* next = pts.getAt(atStart ? 1 : n - 2);
        if (next) tp = spline.getParameterOfPoint(*next);
    }
    return endSideInsertParam(n, t0, t1, tp, atStart);
}

int uiRouteFab_c::insertPointAtSplineEnd(const sgSplineHandle& spline, bool atStart, const mgPoint_c& where) {
    sgSketch* sk = spline.getSketch();
    if (!sk) return 0;
    gcCurve_w* curve = spline.getSplineCurve();
    if (!curve) return 0;
    double t0 = 0.0, t1 = 0.0;
    curve->getEndParams(&t0, &t1);
    gcCurve_w::destroy(curve);
    const double t = endSideInsertParam(spline, atStart);
    if (!(t0 < t && t < t1)) return 0;
    suDynamicArray<sgPointHandle> pts;
    const int n = spline.getPointList(&pts);
    sgPointHandle p;
    if (sk->addNewPoint(where, kSplinePointType, 0, &p) < 0) return 0;
    p.makeSelfPermanent();
    if (sgSplineHandle(spline).insertSplinePoint(p, atStart ? 1 : n - 1, t, 0)) return 1;
    p.doDelete();
    return 0;
}

void uiRouteFab_c::getWireBundleIds(const std::vector<sgEntHandle*>& lines, const std::map<int, int>& pointToWire,
                                    int* startId, int* endId) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moDiscreteWire_c* dw = r ? r->getDiscreteWire() : nullptr;
    if (lines.empty() || !lines.front() || !dw) return;
    sgSegmentHandle first(*lines.front());
    auto bundleOf = [&](const sgPointHandle& p) {
        auto it = pointToWire.find(p.getIndex());
        return dw->getBundleIDFromPointIndex(it == pointToWire.end() ? -1 : it->second);
    };
    if (startId) *startId = bundleOf(first.getStartPointHandle());
    if (endId) *endId = bundleOf(first.getEndPointHandle());
}

namespace {
// Points closer than this stand on one another.
constexpr double kSamePointTol = 1e-9;

bool spliceAt(moPropertySketchMap_c* map, const sgPointHandle& p) {
    moJunction_c* j = map ? map->getJunction(&p) : nullptr;
    return j && j->isSplicePoint();
}

// The single neighbour at a point; every qualifying segment there is
// appended to candidates when asked.
std::optional<sgEntHandle> neighbourAt(uiRouteFab_c* doc, const sgPointHandle& pt, const sgEntHandle& except,
                                       int withLines, std::vector<sgEntHandle>* candidates = nullptr) {
    suDynamicArray<sgEntHandle> out, scratch;
    sgEntHandle* e = doc->getEntitiesAtPointExcept(&pt, &except, &out, &scratch, withLines);
    if (candidates)
        for (const sgEntHandle& c : out) candidates->push_back(c);
    if (!e) return std::nullopt;
    return *e;
}

// A splice sitting on the far point keeps its member on the spline that
// now ends there, instead of on the line that goes.
void repointSpliceMembers(moPropertySketchMap_c* map, const sgPointHandle& far, const sgEntHandle& gone,
                          const sgSplineHandle& a) {
    moJunction_c* j = map ? map->getJunction(&far) : nullptr;
    if (!j || !j->isSplicePoint()) return;
    const int atEnd = a.getEndPointHandle().getIndex() == far.getIndex() ? 1 : 0;
    for (size_t i = 0; i < j->getComponentList().size(); ++i) {
        const sgEntHandle& e = j->getComponentList()[i]->getEntity();
        if (e.getType() == gone.getType() && e.getIndex() == gone.getIndex())
            j->setMemberRef(i, std::make_unique<moBranchPointRef_w>(a, atEnd));
    }
}

}  // namespace

// The permanent external lines of the route sketch (the clips' own
// geometry brought in) by the cell of each end point: one walk of the
// sketch's lines per unhook, so that each clip line looks only at the
// lines that end where it was. External lines are the components'
// geometry, which neither the solve nor the unhook moves; a line that
// went or changed is checked again where it is used.
class uiRouteFab_c::externalLineEnds_c {
public:
    explicit externalLineEnds_c(sgSketch* sk) {
        if (!sk) return;
        for (sgEntHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h)) {
            const sgLineHandle l(h);
            if (!l.isValid() || l.isNotPermanent() || !l.isExternal()) continue;
            for (const mgPoint_c& at : {l.getStartPointHandle().getPoint(), l.getEndPointHandle().getPoint()})
                for (const cell_t& c : cellsNear(at)) m_byCell[c].push_back(l.getIndex());
        }
    }
    // Indexes of the lines with an end within tol of at (and perhaps some
    // further off, which the caller's own test passes over).
    void linesNear(const mgPoint_c& at, std::set<int>* out) const {
        for (const cell_t& c : cellsNear(at)) {
            auto it = m_byCell.find(c);
            if (it != m_byCell.end()) out->insert(it->second.begin(), it->second.end());
        }
    }

private:
    using cell_t = std::array<long long, 3>;
    // Cells far wider than the tolerance of one point on another: two such
    // points share at least one of the cells each is filed under.
    static constexpr double kCell = 1e-6;
    // A coordinate no cell can hold (not finite, or beyond the reach of a
    // cell number) files under one cell of its own, so nothing is lost.
    static constexpr double kReach = 1e15;
    static std::vector<cell_t> cellsNear(const mgPoint_c& p) {
        const double xyz[3] = {p.x(), p.y(), p.z()};
        long long lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            const double a = (xyz[k] - kSamePointTol) / kCell, b = (xyz[k] + kSamePointTol) / kCell;
            if (!(std::fabs(a) < kReach && std::fabs(b) < kReach)) return {cell_t{kFar, kFar, kFar}};
            lo[k] = static_cast<long long>(std::floor(a));
            hi[k] = static_cast<long long>(std::floor(b));
        }
        std::vector<cell_t> cells;
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z) cells.push_back({x, y, z});
        return cells;
    }
    static constexpr long long kFar = std::numeric_limits<long long>::max();
    std::map<cell_t, std::vector<int>> m_byCell;
};

namespace {
// The spline leaves the anchor: the permanent external lines that start or
// end there (the clip's own geometry brought into the sketch, which may
// have a point of its own on the anchor) take the anchor as their end, so
// that the point stays where the clip was.
void handExternalLinesTo(sgSketch* sk, sgPointHandle& anchor, const uiRouteFab_c::externalLineEnds_c& ends) {
    const mgPoint_c at = anchor.getPoint();
    auto onAnchor = [&](const sgPointHandle& p) {
        return p.getIndex() == anchor.getIndex() || p.getPoint().distance(at) <= kSamePointTol;
    };
    // Only lines with an end on the anchor can qualify: they come from the
    // unhook's index of external line ends and the anchor's own users, not
    // from a walk of every line of the sketch, and are visited in the
    // sketch's own order of lines.
    std::set<int> lines;
    ends.linesNear(at, &lines);
    suDynamicArray<sgEntHandle> users;
    anchor.getAttachedEnts(0, 0, &users);
    for (const sgEntHandle& u : users)
        if (u.getType() == sgEntHandle::typeLine) lines.insert(u.getIndex());
    std::vector<int> left;
    for (int index : lines) {
        sgLineHandle l(sk, index);
        if (!l.isValid() || l.isNotPermanent() || !l.isExternal()) continue;
        for (int end : {0, 1}) {
            const sgPointHandle p = end ? l.getEndPointHandle() : l.getStartPointHandle();
            if (!onAnchor(p)) continue;
            if (p.getIndex() != anchor.getIndex() && anchor.useForSegment(l, end)) left.push_back(p.getIndex());
            break;
        }
    }
    // A point of the line's own that nothing uses any more goes: the
    // sketch keeps no stray point where the clip was. One a spline passes
    // through, or a relation or dimension holds, stays with them.
    for (int i : left) {
        sgPointHandle p(sk, i);
        if (!p.isValid()) continue;
        suDynamicArray<sgEntHandle> users;
        if (p.getAttachedEnts(0, 0, &users) || sk->getConstraints(p, nullptr) || sk->getDimensions(p, nullptr))
            continue;
        sk->deleteEntity(p);
    }
}

// The rest of one clip line's re-routing with its neighbours A (at the
// line's start) and B (at its end), or as the mated fitting chose them.
void reRouteClipLineWith(uiRouteFab_c* doc, const sgLineHandle& L, std::optional<sgEntHandle> A,
                         std::optional<sgEntHandle> B, bool chosen, bool straighten,
                         const uiRouteFab_c::externalLineEnds_c& ends) {
    moFabricatedRoute_c* route = doc->getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !L.isValid()) return;
    sgSketch* sk = L.getSketch();
    sgPointHandle PS = L.getStartPointHandle(), PE = L.getEndPointHandle();
    moBaseRouteProperty_c* prop = map ? map->getPropertyEx(&L) : nullptr;
    const bool fixed = prop && prop->isFixedLengthOn() && prop->fixedLength() > 0.0;

    if (B) {
        sgSegmentHandle b(*B);
        if (spliceAt(map, b.getStartPointHandle()) || spliceAt(map, b.getEndPointHandle())) {
            std::swap(A, B);
            std::swap(PS, PE);
        }
    }
    sgPointHandle anchor, far;
    if (chosen && B) {
        // The fitting's choice: A at the line's end, B beyond its start.
        anchor = PE;
        far = PS;
    } else if (A) {
        anchor = PS;
        far = PE;
    } else if (B) {
        anchor = PE;
        far = PS;
        A = B;
        B.reset();
    } else {
        return;
    }
    if (A->getType() != sgEntHandle::typeSpline) return;
    sgSplineHandle a(*A);
    const bool anchorIsStart = a.getStartPointHandle().getIndex() == anchor.getIndex();

    double noted = 0.0;
    sgEntHandle toDelete = L;
    const double lineLength = L.getLength();
    if (!straighten) {
        uiRouteFab_c::insertPointAtSplineEnd(a, anchorIsStart, anchor.getPoint());
    } else {
        if (fixed) noted = a.getLength();
        suDynamicArray<sgPointHandle> pts;
        const int n = a.getPointList(&pts);
        for (int i = n - 2; i >= 1; --i) a.removeSplinePoint(pts[i]);
        // The clip line's own length stays in the fixed length whenever the
        // line goes, with or without a segment beyond it.
        if (fixed) noted += lineLength;
        if (B) {
            if (fixed) noted += sgSegmentHandle(*B).getLength();
            sk->deleteEntity(L);
            far = sgSegmentHandle(*B).getOtherEndPointHandle(far);
            toDelete = *B;
            B.reset();
        }
    }

    a.removeTangencyCondition(anchor);
    std::vector<sgEntHandle> others;
    if (L.isValid()) {
        std::vector<int> rels;
        sk->getConstraints(L, &rels);
        for (int i : rels) {
            const sgRelation_s* r = sk->getRelation(i);
            if (!r || r->deleted || r->entCount != 2 ||
                (r->kind != sgConstraintTangent && r->kind != sgConstraintSplitJoin))
                continue;
            const sgEntHandle g = r->ents[0] == L ? r->ents[1] : r->ents[0];
            if (g == *A) continue;
            others.push_back(g);
            const sgRelation_s copy = *r;
            sk->removeConstraint(copy.kind, &copy.ents[0], &copy.ents[1]);
        }
    }
    mgVector_c tangent;
    if (!others.empty() && others.front().isValid() && others.front().isSegment()) {
        sgSegmentHandle g(others.front());
        const bool farIsGStart = g.getStartPointHandle().getIndex() == far.getIndex();
        tangent = g.getDirectionAtEnd(farIsGStart ? 0 : 1);
        // A spline that already has a tangent at the far point gives its
        // magnitude.
        const mgVector_c fromA = a.getTangentAtPoint(far);
        if (!fromA.isZero()) tangent = tangent * fromA.length();
        if (farIsGStart == anchorIsStart) tangent = tangent * -1.0;
    }
    a.replaceEndPoint(anchor.getIndex(), far.getIndex(), 1);
    repointSpliceMembers(map, far, toDelete, a);
    handExternalLinesTo(sk, anchor, ends);
    if (!tangent.isZero()) a.addTangencyCondition(far, tangent);
    a.reParameterise();
    a.updateSplineCurve(1);
    sk->deleteEntity(toDelete);

    for (const sgEntHandle& g : others) {
        if (g == *A || !g.isValid()) continue;
        if (g.getType() == sgEntHandle::typeSpline) sgSplineHandle(g).removeTangencyCondition(far);
        if (!tangent.isZero()) sk->addSplineTangentConstraint(a, far, g, tangent, 1);
        if (anchorIsStart) break;
    }

    if (fixed && noted > 0.0) {
        std::vector<int> held;
        sk->getConstraints(far, &held);
        bool single = false;
        for (int i : held) {
            const sgRelation_s* r = sk->getRelation(i);
            single = single || (r && !r->deleted && r->entCount == 1);
        }
        const bool fixedHere = !single && sk->addConstraint(sgConstraintFixed, &far);
        if (fixedHere) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
        int dim = sk->getSplineLenDim(a);
        // Only a spline the person may reshape, or one of a single span,
        // takes a length dimension of its own.
        if (dim < 0 && (a.isModifiableSpline() || a.isSingleSpanSpline())) {
            dim = sk->makeSplineLenDim(a, a.evaluate(0.5));
            if (dim >= 0) {
                sk->setDimSuppressed(dim, 3);
                sk->validateAllConstraints();
                // A parameter of the sketch's feature, named as a person's
                // dimension is; the sketch being edited holds it.
                const CString name(L"D" + std::to_wstring(dim + 1));
                auto* shown = new moDisplayDim_c(sk, dim, name);
                shown->setFeatureOwner(sk->getOwner(), 1);
                shown->setName(name, 1);
                uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
                uoSketch* edited = top ? modelDocSketch_c::moSketchInProgr(top) : nullptr;
                if (edited && edited->getSketch() == sk) edited->getDisplayDims().AddTail(shown);
                else delete shown;
            }
        }
        if (dim >= 0) {
            sk->setDimSuppressed(dim, 3);
            sk->setDimDriving(dim, 1);
            sk->setDimValue(dim, noted);
            a.updateSplineCurve(1);
            sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
            // Not solved: the value is applied once more.
            const int status = a.getConstraintStatus();
            if (status != 1 && status != 2) {
                sk->setDimValue(dim, noted);
                sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
            }
        }
        if (fixedHere) sk->removeConstraint(sgConstraintFixed, &far);
    }

    if (B && B->isValid() && B->getType() == sgEntHandle::typeSpline) {
        far.mergeSegmsBack(a, *B);
        sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    }
}
}  // namespace

int uiRouteFab_c::reRouteOnRemoveClipFromRoute(int sketchEdit, int presetAnswer, int noQuestion,
                                               moFabRouteMatedInlineFittingRef* mated) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!route || route->getClipConstrainedEntList().empty() || !sk || !topDocument()) return 1;
    moPropertySketchMap_c* map = route->getPropertySketchMap();

    int yes = presetAnswer;
    if (!noQuestion)
        yes = ui_MessageBoxId(sketchEdit ? kMsgStraightenAtSketchEdit : kMsgStraightenAfterUnhook,
                              MB_ICONQUESTION | MB_YESNO) == IDYES
                  ? 1
                  : 0;

    // Groups in the order of the list: a line alone, or the lines of its
    // bundle that pass through the same clip.
    moDiscreteWire_c* dw = route->getDiscreteWire();
    struct group_s {
        std::vector<sgEntHandle> lines;
        bool bundle = false;
    };
    std::vector<group_s> groups;
    std::vector<sgEntHandle> grouped;
    for (const sgEntHandle* e : route->getClipConstrainedEntList()) {
        if (!e) continue;
        if (!dw || !dw->isEntityInDiscreteBundle(e)) {
            groups.push_back({{*e}, false});
            continue;
        }
        if (std::find(grouped.begin(), grouped.end(), *e) != grouped.end()) continue;
        suDynamicArray<sgEntHandle> lines;
        dw->getAllTheLinesPassingThroughClipInBundle(e, &lines);
        if (!lines.count()) continue;
        group_s g;
        g.bundle = true;
        for (const sgEntHandle& l : lines)
            if (std::find(g.lines.begin(), g.lines.end(), l) == g.lines.end()) g.lines.push_back(l);
        grouped.insert(grouped.end(), g.lines.begin(), g.lines.end());
        groups.push_back(g);
    }

    const externalLineEnds_c ends(sk);
    for (size_t k = 0; k < groups.size(); ++k) {
        const group_s& g = groups[k];
        int startId = -1, endId = -1;
        if (g.bundle && yes && dw) {
            suDynamicArray<sgEntHandle> lines, extra;
            for (const sgEntHandle& l : g.lines) lines.add(l);
            std::multimap<int, mgPoint_c> points;
            std::map<int, int> wirePointOfPoint;
            dw->createDiscreteWireDataForRouteThroughClip(lines, &extra, &points, &wirePointOfPoint, false);
            std::vector<sgEntHandle*> handles;
            for (const sgEntHandle& l : g.lines) handles.push_back(const_cast<sgEntHandle*>(&l));
            getWireBundleIds(handles, wirePointOfPoint, &startId, &endId);
        }
        for (const sgEntHandle& l : g.lines) reRouteClipLine(l, yes && !g.bundle, mated, ends);
        if (g.bundle && dw && yes) dw->postProcessDiscreteWireDataForUnhookFromClip(startId, endId);
    }
    (void)map;
    if (mated) mated->updateAfterReRoute();
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    route->clearClipConstrainedEntList();
    return 1;
}

void uiRouteFab_c::reRouteClipLine(const sgEntHandle& lineEnt, bool straighten, moFabRouteMatedInlineFittingRef* mated,
                                   const externalLineEnds_c& ends) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgLineHandle L(lineEnt);
    if (!route || !L.isValid()) return;
    const sgPointHandle PS = L.getStartPointHandle(), PE = L.getEndPointHandle();
    const int withLines = mated ? 1 : 0;
    std::vector<sgEntHandle> atStart, atEnd;
    const std::optional<sgEntHandle> A = neighbourAt(this, PS, L, withLines, mated ? &atStart : nullptr);
    const std::optional<sgEntHandle> B = neighbourAt(this, PE, L, withLines, mated ? &atEnd : nullptr);
    // Without a segment beyond the line the fitting has nothing to choose
    // from: the line is bridged as without it, not left in the route.
    if (!mated || atEnd.empty()) {
        reRouteClipLineWith(this, L, A, B, false, straighten, ends);
        return;
    }
    // The mated fitting picks the segments it keeps, once for each candidate
    // at the line's end; once the line is gone there is nothing left to do.
    for (size_t k = 0; k < atEnd.size() && L.isValid(); ++k) {
        const sgEntHandle* first = nullptr;
        const sgEntHandle* second = nullptr;
        const sgEntHandle* s = k < atStart.size() ? &atStart[k] : nullptr;
        const bool chose = mated->getMatedFittingEntityHandles(&first, &second, s, &atEnd[k]) != 0;
        std::optional<sgEntHandle> a = A, b = B;
        if (chose) {
            a = first ? std::optional<sgEntHandle>(*first) : std::nullopt;
            b = second ? std::optional<sgEntHandle>(*second) : std::nullopt;
        }
        reRouteClipLineWith(this, L, a, b, chose, straighten, ends);
    }
}
