// Storage of the sketch: records, the point grid, uses, and the journal that
// snapshots restore from.
#include "sketch/sgSketchImpl.h"
#include "log/qmlAssert.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sgSolveStatusDefault.h"
#include "sketch/sgSplineHandle.h"

#include <algorithm>
#include <cmath>

using impl = sgSketch::impl_s;

bool impl::handleAlive(const sgEntHandle& h) const {
    if (h.getSketch() != self) return false;
    return h.getType() == sgEntHandle::typePoint ? pointAlive(h.getIndex()) : entAlive(h.getType(), h.getIndex());
}

const impl::pointRec_s* impl::pointOf(const sgEntHandle& h) const {
    return h.getSketch() == self && h.getType() == sgEntHandle::typePoint && pointAlive(h.getIndex())
               ? &points[h.getIndex()]
               : nullptr;
}

const impl::entRec_s* impl::entOf(const sgEntHandle& h) const {
    return h.getSketch() == self && entAlive(h.getType(), h.getIndex()) ? &ents[h.getType()][h.getIndex()] : nullptr;
}

int impl::flagsOf(const sgEntHandle& h) const {
    if (const pointRec_s* p = pointOf(h)) return p->flags;
    if (const entRec_s* e = entOf(h)) return e->flags;
    return 0;
}

// ---- grid -------------------------------------------------------------------

int64_t impl::cellOf(double v) {
    // Far-out positions share the border cells, which only costs a few more
    // distance checks there. A position that is no number (a transform gone
    // wrong) still gets a cell, so the point stays tracked until a save
    // refuses it.
    if (std::isnan(v)) return 0;
    double c = std::floor(v / kCell);
    if (c > 1e15) c = 1e15;
    if (c < -1e15) c = -1e15;
    return static_cast<int64_t>(c);
}

uint64_t impl::cellKey(int64_t x, int64_t y, int64_t z) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

void impl::gridAdd(int i, const mgPoint_c& p) {
    grid[cellKeyOf(p)].push_back(i);
}

void impl::gridRemove(int i, const mgPoint_c& p) {
    auto it = grid.find(cellKeyOf(p));
    if (it == grid.end()) return;
    auto& v = it->second;
    auto f = std::find(v.begin(), v.end(), i);
    if (f != v.end()) v.erase(f);
    if (v.empty()) grid.erase(it);
}

void impl::near(const mgPoint_c& p, double tol, std::vector<int>* out) const {
    out->clear();
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()) || !(tol >= 0)) return;
    double t2 = tol * tol;
    // A wide search would visit more cells than there are points.
    if (tol > 16 * kCell) {
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].alive && points[i].pos.distanceSquared(p) <= t2) out->push_back(static_cast<int>(i));
        return;
    }
    int64_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a) {
        lo[a] = cellOf(p[a] - tol);
        hi[a] = cellOf(p[a] + tol);
    }
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
        for (int64_t y = lo[1]; y <= hi[1]; ++y)
            for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                auto it = grid.find(cellKey(x, y, z));
                if (it == grid.end()) continue;
                for (int i : it->second)
                    if (points[i].pos.distanceSquared(p) <= t2) out->push_back(i);
            }
    // Two cells may share a key: keep each point once, in index order.
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
}

// ---- records ------------------------------------------------------------------

void impl::setPoint(int i, pointRec_s r) {
    // Callers check their handles first; an index out of range here would
    // write past the store and corrupt the sketch.
    QML_ASSERT(i >= 0 && static_cast<size_t>(i) < points.size(), "a sketch point written is in the store");
    pointRec_s& cur = points[i];
    // Most changes leave the point where it is (its uses, relations): its
    // grid cell stays as it was.
    const bool moved =
        cur.alive != r.alive || cur.pos.x() != r.pos.x() || cur.pos.y() != r.pos.y() || cur.pos.z() != r.pos.z();
    if (cur.alive && moved) gridRemove(i, cur.pos);
    if (cur.alive) indexWrappers(sPoint, i, cur.wrappers, false);
    alive[0] += r.alive - cur.alive;
    touch(sPoint, static_cast<size_t>(i));
    if (journaling() && needsRecord(sPoint, i)) {
        journal.push_back(entry_s{sPoint, eFull, i});
        oldPoints.push_back(std::move(cur));
    }
    cur = std::move(r);
    if (cur.alive && moved) gridAdd(i, cur.pos);
    if (cur.alive) indexWrappers(sPoint, i, cur.wrappers, true);
}

int impl::appendPoint(const pointRec_s& r) {
    int i = static_cast<int>(points.size());
    if (journaling()) recordAppended(sPoint, i);
    touch(sPoint, static_cast<size_t>(i));
    points.push_back(r);
    alive[0] += r.alive;
    if (r.alive) gridAdd(i, r.pos);
    if (r.alive) indexWrappers(sPoint, i, r.wrappers, true);
    return i;
}

void impl::setEnt(int type, int i, entRec_s r) {
    QML_ASSERT(type >= sgEntHandle::typeLine && type <= sgEntHandle::typePlane, "a sketch entity has a known kind");
    QML_ASSERT(i >= 0 && static_cast<size_t>(i) < ents[type].size(), "a sketch entity written is in the store");
    entRec_s& cur = ents[type][i];
    if (cur.alive) indexWrappers(type, i, cur.wrappers, false);
    alive[type] += r.alive - cur.alive;
    touch(type, static_cast<size_t>(i));
    if (journaling() && needsRecord(type, i)) {
        journal.push_back(entry_s{static_cast<uint8_t>(type), eFull, i});
        oldEnts.push_back(std::move(cur));
    }
    cur = std::move(r);
    if (cur.alive) indexWrappers(type, i, cur.wrappers, true);
}

int impl::appendEnt(int type, const entRec_s& r) {
    int i = static_cast<int>(ents[type].size());
    if (journaling()) recordAppended(type, i);
    touch(type, static_cast<size_t>(i));
    ents[type].push_back(r);
    alive[type] += r.alive;
    if (r.alive) indexWrappers(type, i, r.wrappers, true);
    return i;
}

void impl::setRelation(int i, const sgRelation_s& r) {
    QML_ASSERT(i >= 0 && static_cast<size_t>(i) < relations.size(), "a relation written is in the store");
    if (journaling() && needsRecord(sRelation, i)) {
        journal.push_back(entry_s{sRelation, eFull, i});
        oldRelations.push_back(relations[i]);
    }
    touch(sRelation, static_cast<size_t>(i));
    relations[i] = r;
    ++arraysChanged;
}

int impl::appendRelation(const sgRelation_s& r) {
    int i = static_cast<int>(relations.size());
    if (journaling()) recordAppended(sRelation, i);
    touch(sRelation, static_cast<size_t>(i));
    relations.push_back(r);
    ++arraysChanged;
    return i;
}

void impl::setDim(int i, const sgDimension_s& r) {
    QML_ASSERT(i >= 0 && static_cast<size_t>(i) < dims.size(), "a dimension written is in the store");
    if (journaling() && needsRecord(sDim, i)) {
        journal.push_back(entry_s{sDim, eFull, i});
        oldDims.push_back(dims[i]);
    }
    touch(sDim, static_cast<size_t>(i));
    // A new value is the solver's to take; a dimension deleted, put back
    // or moved to other entities changes what it was built with.
    bool moved = dims[i].deleted != r.deleted || dims[i].entCount != r.entCount;
    for (int k = 0; !moved && k < r.entCount; ++k)
        moved = dims[i].ents[k].getType() != r.ents[k].getType() || dims[i].ents[k].getIndex() != r.ents[k].getIndex();
    dims[i] = r;
    if (moved) ++arraysChanged;
}

int impl::appendDim(const sgDimension_s& r) {
    int i = static_cast<int>(dims.size());
    if (journaling()) recordAppended(sDim, i);
    touch(sDim, static_cast<size_t>(i));
    dims.push_back(r);
    ++arraysChanged;
    // A distance between two entities stands on the host's distance value
    // dimension, however the record came (made, read or put back).
    sgDimension_s& d = dims.back();
    if (d.valueType == sgValueDimNone && d.kind == sgDimension_s::distance && d.entCount == 2)
        d.valueType = sgValueDimDistance;
    return i;
}

namespace {
// What a solve of a sketch nobody set a status for answers.
int g_defaultSolveStatus = 0;
}  // namespace

void sg_SolveStatusFrom(int status) {
    g_defaultSolveStatus = status;
}

int impl::status() const {
    return solveStatus >= 0 ? solveStatus : g_defaultSolveStatus;
}

void impl::setStatus(int s) {
    if (journaling()) {
        journal.push_back(entry_s{sStatus, eFull, 0});
        oldStatus.push_back(solveStatus);
    }
    solveStatus = s;
}

int impl::setFlag(const sgEntHandle& h, int flag, bool on) {
    if (const pointRec_s* p = pointOf(h)) {
        pointRec_s r = *p;
        r.flags = on ? r.flags | flag : r.flags & ~flag;
        if (r.flags != p->flags) setPoint(h.getIndex(), std::move(r));
        return 1;
    }
    if (const entRec_s* e = entOf(h)) {
        entRec_s r = *e;
        r.flags = on ? r.flags | flag : r.flags & ~flag;
        if (r.flags != e->flags) setEnt(h.getType(), h.getIndex(), std::move(r));
        return 1;
    }
    return 0;
}

int impl::setEntStatus(const sgEntHandle& h, int status) {
    if (const pointRec_s* p = pointOf(h)) {
        pointRec_s r = *p;
        r.status = status;
        setPoint(h.getIndex(), std::move(r));
        return 1;
    }
    if (const entRec_s* e = entOf(h)) {
        entRec_s r = *e;
        r.status = status;
        setEnt(h.getType(), h.getIndex(), std::move(r));
        return 1;
    }
    return 0;
}

int impl::setColor(const sgEntHandle& h, int color) {
    if (const pointRec_s* p = pointOf(h)) {
        pointRec_s r = *p;
        r.color = color;
        setPoint(h.getIndex(), std::move(r));
        return 1;
    }
    if (const entRec_s* e = entOf(h)) {
        entRec_s r = *e;
        r.color = color;
        setEnt(h.getType(), h.getIndex(), std::move(r));
        return 1;
    }
    return 0;
}

// ---- uses and references --------------------------------------------------------

void impl::addUse(int point, const use_s& u) {
    QML_ASSERT(point >= 0 && static_cast<size_t>(point) < points.size(),
               "a point's uses are those of a point in the store");
    auto& uses = points[point].uses;
    if (journaling()) recordEdit(sPoint, point, eUseAdded, static_cast<int>(uses.size()), u);
    touch(sPoint, static_cast<size_t>(point));
    uses.push_back(u);
}

void impl::removeUse(int point, const use_s& u) {
    if (!pointAlive(point)) return;
    auto& uses = points[point].uses;
    auto f = std::find(uses.begin(), uses.end(), u);
    if (f == uses.end()) return;
    if (journaling()) recordEdit(sPoint, point, eUseRemoved, static_cast<int>(f - uses.begin()), u);
    touch(sPoint, static_cast<size_t>(point));
    uses.erase(f);
}

// Adds `value` to h's list of relations (or dimensions), or takes every
// copy of it off, each change journalled as that edit.
void impl::editRefs(const sgEntHandle& h, int value, bool add, bool relations) {
    refs_t* v = nullptr;
    if (pointOf(h)) v = relations ? &points[h.getIndex()].rels : &points[h.getIndex()].dims;
    else if (entOf(h)) v = relations ? &ents[h.getType()][h.getIndex()].rels : &ents[h.getType()][h.getIndex()].dims;
    if (!v) return;
    const int store = h.getType() == sgEntHandle::typePoint ? sPoint : h.getType();
    touch(store, static_cast<size_t>(h.getIndex()));
    auto note = [&](bool added, int pos) {
        const entryKind_e kind = relations ? (added ? eRelAdded : eRelRemoved) : (added ? eDimAdded : eDimRemoved);
        if (journaling()) recordEdit(store, h.getIndex(), kind, pos, use_s{0, value, 0});
    };
    if (add) {
        note(true, static_cast<int>(v->size()));
        v->push_back(value);
        return;
    }
    for (auto f = std::find(v->begin(), v->end(), value); f != v->end(); f = std::find(f, v->end(), value)) {
        note(false, static_cast<int>(f - v->begin()));
        f = v->erase(f);
    }
}

void impl::addRelRef(const sgEntHandle& h, int rel, bool add) {
    editRefs(h, rel, add, true);
}

void impl::addDimRef(const sgEntHandle& h, int dim, bool add) {
    editRefs(h, dim, add, false);
}

// Marks the relations and dimensions on h deleted and takes them off the
// other entities they name.
void impl::dropRelationsAndDims(const sgEntHandle& h) {
    std::vector<int> rels, ds;
    if (const pointRec_s* p = pointOf(h)) rels = p->rels.toVector(), ds = p->dims.toVector();
    else if (const entRec_s* e = entOf(h)) rels = e->rels.toVector(), ds = e->dims.toVector();
    for (int ri : rels) {
        if (relations[ri].deleted) continue;
        sgRelation_s r = relations[ri];
        r.deleted = 1;
        setRelation(ri, r);
        for (int k = 0; k < r.entCount; ++k) addRelRef(r.ents[k], ri, false);
    }
    for (int di : ds) {
        if (dims[di].deleted) continue;
        sgDimension_s d = dims[di];
        d.deleted = 1;
        setDim(di, d);
        for (int k = 0; k < d.entCount; ++k) addDimRef(d.ents[k], di, false);
    }
}

int impl::deleteSegment(int type, int i) {
    if (!entAlive(type, i)) return 0;
    dropRelationsAndDims(sgEntHandle(self, i, type));
    entRec_s r = ents[type][i];
    if (type == sgEntHandle::typeSpline) {
        for (size_t k = 0; k < r.pts.size(); ++k)
            removeUse(r.pts[k], {type, i, k == 0 || k + 1 == r.pts.size() ? 0 : 1});
    } else {
        removeUse(r.start, {type, i, 0});
        removeUse(r.end, {type, i, 0});
    }
    r.alive = 0;
    r.rels.clear();
    r.dims.clear();
    setEnt(type, i, std::move(r));
    return 1;
}

int impl::deletePoint(int i) {
    if (!pointAlive(i)) return 0;
    // What is built on the point goes with it; a lightweight routing spline
    // keeps its own shape and only lets go of a point it passes through.
    const std::vector<use_s> uses(points[i].uses.begin(), points[i].uses.end());
    for (const use_s& u : uses) {
        if (u.type == sgEntHandle::typeSpline && u.interior && (ents[u.type][u.index].flags & fLwsRouting) &&
            sgSplineHandle(self, u.index).removeSplinePoint(sgPointHandle(self, i)))
            continue;
        deleteSegment(u.type, u.index);
    }
    dropRelationsAndDims(sgEntHandle(self, i, sgEntHandle::typePoint));
    pointRec_s r = points[i];
    r.alive = 0;
    r.uses.clear();
    r.rels.clear();
    r.dims.clear();
    setPoint(i, std::move(r));
    return 1;
}

bool impl::isHeld(int point) const {
    if (!pointAlive(point)) return false;
    for (const use_s& u : points[point].uses)
        for (int ri : ents[u.type][u.index].rels)
            if (!relations[ri].deleted && relations[ri].kind == sgConstraintFixed) return true;
    return false;
}

// The segments of `gone` take `keep` instead; `gone` is deleted.
int impl::mergePoints(int keep, int gone) {
    if (!pointAlive(keep) || !pointAlive(gone) || keep == gone) return 0;
    const std::vector<use_s> uses(points[gone].uses.begin(), points[gone].uses.end());
    for (const use_s& u : uses) {
        entRec_s e = ents[u.type][u.index];
        bool usesKeep = e.start == keep || e.end == keep || std::find(e.pts.begin(), e.pts.end(), keep) != e.pts.end();
        if (usesKeep) {
            // It would run from the point to itself.
            deleteSegment(u.type, u.index);
            continue;
        }
        removeUse(gone, u);
        if (e.start == gone) e.start = keep;
        if (e.end == gone) e.end = keep;
        for (int& p : e.pts)
            if (p == gone) p = keep;
        setEnt(u.type, u.index, std::move(e));
        addUse(keep, u);
    }
    // Relations on the gone point now name the kept one.
    const std::vector<int> rels = points[gone].rels.toVector();
    for (int ri : rels) {
        sgRelation_s r = relations[ri];
        if (r.deleted) continue;
        for (int k = 0; k < r.entCount; ++k)
            if (r.ents[k].getType() == sgEntHandle::typePoint && r.ents[k].getIndex() == gone)
                r.ents[k] = sgEntHandle(self, keep, sgEntHandle::typePoint);
        setRelation(ri, r);
        addRelRef(sgEntHandle(self, keep, sgEntHandle::typePoint), ri, true);
    }
    pointRec_s g = points[gone];
    g.rels.clear();
    setPoint(gone, std::move(g));
    // So do its dimensions: a stub grown onto another point keeps its length
    // dimension.
    for (int di : points[gone].dims.toVector()) reattachDim(di, gone, keep);
    deletePoint(gone);
    return 1;
}

void impl::reattachDim(int di, int from, int to) {
    if (di < 0 || static_cast<size_t>(di) >= dims.size() || dims[di].deleted) return;
    const sgEntHandle fromH(self, from, sgEntHandle::typePoint), toH(self, to, sgEntHandle::typePoint);
    const sgDimension_s& d = dims[di];
    for (int k = 0; k < d.entCount; ++k)
        if (d.ents[k].getType() == sgEntHandle::typePoint && d.ents[k].getIndex() == to) {
            self->deleteDispDim(di);
            return;
        }
    if (self->substituteDimGeom(di, fromH, toH)) self->setDimValue(di, self->measureDim(di));
}

// ---- journal ------------------------------------------------------------------------

void impl::recordAppended(int store, int index) {
    journal.push_back(entry_s{static_cast<uint8_t>(store), eAppended, index});
    needsRecord(store, index);
}

void impl::recordEdit(int store, int index, entryKind_e kind, int pos, const use_s& use) {
    if (isRecorded(store, index)) return;
    journal.push_back(entry_s{static_cast<uint8_t>(store), kind, index, pos, use});
}

namespace {
// Takes off the element an edit added at `pos`, or puts back the one it
// removed there; rolling back in order, the list is as the edit left it.
template <class List, class T> void undoListEdit(List& v, bool added, size_t pos, const T& value) {
    if (added) {
        if (pos < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(pos));
    } else {
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(std::min(pos, v.size())), value);
    }
}
}  // namespace

void impl::undoEdit(const entry_s& e) {
    touch(e.store, static_cast<size_t>(e.index));
    const size_t pos = static_cast<size_t>(e.pos);
    const bool added = e.kind == eUseAdded || e.kind == eRelAdded || e.kind == eDimAdded;
    if (e.kind == eUseAdded || e.kind == eUseRemoved) {
        undoListEdit(points[e.index].uses, added, pos, e.use);
        return;
    }
    const bool rels = e.kind == eRelAdded || e.kind == eRelRemoved;
    refs_t& refs = e.store == sPoint ? (rels ? points[e.index].rels : points[e.index].dims)
                                     : (rels ? ents[e.store][e.index].rels : ents[e.store][e.index].dims);
    undoListEdit(refs, added, pos, e.use.index);
}

void impl::rollBack(size_t position) {
    if (position < journalBase) return;
    replaying = true;
    while (journalEnd() > position) {
        const entry_s e = journal.back();
        journal.pop_back();
        if (e.store == sRelation || e.store == sDim) ++arraysChanged;
        if (e.kind == eRemoved) {
            // The slot comes back (dead, as it was taken off; the full
            // entry before it gives it its record).
            switch (e.store) {
            case sPoint:
                touch(sPoint, points.size());
                points.push_back(std::move(oldPoints.back()));
                oldPoints.pop_back();
                break;
            case sRelation:
                touch(sRelation, relations.size());
                relations.push_back(oldRelations.back());
                oldRelations.pop_back();
                break;
            case sDim:
                touch(sDim, dims.size());
                dims.push_back(std::move(oldDims.back()));
                oldDims.pop_back();
                break;
            default:
                touch(e.store, ents[e.store].size());
                ents[e.store].push_back(std::move(oldEnts.back()));
                oldEnts.pop_back();
                break;
            }
            continue;
        }
        if (e.kind != eFull && e.kind != eAppended) {
            undoEdit(e);
            continue;
        }
        switch (e.store) {
        case sPoint:
            if (e.kind == eAppended) {
                pointRec_s& cur = points.back();
                if (cur.alive) gridRemove(static_cast<int>(points.size()) - 1, cur.pos);
                if (cur.alive) indexWrappers(sPoint, static_cast<int>(points.size()) - 1, cur.wrappers, false);
                alive[0] -= cur.alive;
                touch(sPoint, points.size() - 1);
                points.pop_back();
            } else {
                setPoint(e.index, std::move(oldPoints.back()));
                oldPoints.pop_back();
            }
            break;
        case sLine:
        case sArc:
        case sSpline:
        case sPlane:
            if (e.kind == eAppended) {
                const entRec_s& last = ents[e.store].back();
                if (last.alive)
                    indexWrappers(e.store, static_cast<int>(ents[e.store].size()) - 1, last.wrappers, false);
                alive[e.store] -= last.alive;
                touch(e.store, ents[e.store].size() - 1);
                ents[e.store].pop_back();
            } else {
                setEnt(e.store, e.index, std::move(oldEnts.back()));
                oldEnts.pop_back();
            }
            break;
        case sRelation:
            if (e.kind == eAppended) {
                touch(sRelation, relations.size() - 1);
                relations.pop_back();
            } else {
                touch(sRelation, static_cast<size_t>(e.index));
                relations[e.index] = oldRelations.back();
                oldRelations.pop_back();
            }
            break;
        case sDim:
            if (e.kind == eAppended) {
                touch(sDim, dims.size() - 1);
                dims.pop_back();
            } else {
                touch(sDim, static_cast<size_t>(e.index));
                dims[e.index] = std::move(oldDims.back());
                oldDims.pop_back();
            }
            break;
        case sStatus:
            solveStatus = oldStatus.back();
            oldStatus.pop_back();
            break;
        }
    }
    replaying = false;
    newEpoch();
    // Snapshots taken after this point describe a history that is gone.
    for (auto it = snapshots.begin(); it != snapshots.end();) {
        if ((*it)->position() > position) {
            (*it)->detach();
            it = snapshots.erase(it);
        } else {
            ++it;
        }
    }
    trimJournal();
}

bool impl::needsRecord(int store, int index) {
    std::vector<uint32_t>& stamps = recorded[store];
    const size_t i = static_cast<size_t>(index);
    if (i >= stamps.size()) stamps.resize(i + 1, 0);
    if (stamps[i] == epoch) return false;
    stamps[i] = epoch;
    return true;
}

void impl::newEpoch() {
    if (++epoch == 0) {
        // Wrapped: no slot may look journalled in the new epoch.
        for (std::vector<uint32_t>& stamps : recorded) std::fill(stamps.begin(), stamps.end(), 0);
        epoch = 1;
    }
}

void impl::trimJournal() {
    if (snapshots.empty()) {
        journalBase += journal.size();
        journal.clear();
        oldPoints.clear();
        oldEnts.clear();
        oldRelations.clear();
        oldDims.clear();
        oldStatus.clear();
        return;
    }
    size_t first = journalEnd();
    for (auto* s : snapshots) first = std::min(first, s->position());
    while (journalBase < first && !journal.empty()) {
        const entry_s& e = journal.front();
        if (e.kind == eFull || e.kind == eRemoved) {
            switch (e.store) {
            case sPoint: oldPoints.pop_front(); break;
            case sRelation: oldRelations.pop_front(); break;
            case sDim: oldDims.pop_front(); break;
            case sStatus: oldStatus.pop_front(); break;
            default: oldEnts.pop_front(); break;
            }
        }
        journal.pop_front();
        ++journalBase;
    }
}

void impl::touch(int store, size_t index) {
    ++changeCount;
    std::vector<uint64_t>& slots = slotStamps[store];
    if (index >= slots.size()) slots.resize(index + 1, 0);
    slots[index] = changeCount;
    std::vector<uint64_t>& runs = runStamps[store];
    if (index / kRun >= runs.size()) runs.resize(index / kRun + 1, 0);
    runs[index / kRun] = changeCount;
}

namespace {
// The runs of `live` for a copy made now: the copy's run a run is known to
// equal (no change stamped it since), a new one where none is.
template <class Rec> sgSharedRuns_s<Rec> runsOf(const std::vector<Rec>& live, const std::vector<uint64_t>& runStamps,
                                                std::vector<sgSketch::impl_s::runSource_s>& sources) {
    constexpr size_t kRun = sgSketch::impl_s::kRun;
    sgSharedRuns_s<Rec> out;
    out.count = live.size();
    const size_t n = (live.size() + kRun - 1) / kRun;
    out.runs.reserve(n);
    sources.resize(n);
    for (size_t r = 0; r < n; ++r) {
        const uint64_t stamped = r < runStamps.size() ? runStamps[r] : 0;
        sgSketch::impl_s::runSource_s& source = sources[r];
        std::shared_ptr<const void> known = source.at == stamped ? source.run.lock() : nullptr;
        if (!known) {
            const auto from = live.begin() + static_cast<std::ptrdiff_t>(r * kRun);
            const auto to = live.begin() + static_cast<std::ptrdiff_t>(std::min(live.size(), (r + 1) * kRun));
            known = std::make_shared<const std::vector<Rec>>(from, to);
            source = {known, stamped};
        }
        out.runs.push_back(std::static_pointer_cast<const std::vector<Rec>>(known));
    }
    return out;
}

// Whether run r of the sketch is known to be the copy's run r.
template <class Rec> bool runIsCopys(const sgSharedRuns_s<Rec>& copy, size_t r, const std::vector<uint64_t>& runStamps,
                                     const std::vector<sgSketch::impl_s::runSource_s>& sources) {
    if (r >= copy.runs.size() || r >= sources.size()) return false;
    const uint64_t stamped = r < runStamps.size() ? runStamps[r] : 0;
    return sources[r].at == stamped && sources[r].run.lock() == copy.runs[r];
}

// After the sketch took a copy's records: each of its runs is the copy's.
template <class Rec> void runsAreCopys(const sgSharedRuns_s<Rec>& copy, const std::vector<uint64_t>& runStamps,
                                       std::vector<sgSketch::impl_s::runSource_s>& sources) {
    sources.assign(copy.runs.size(), {});
    for (size_t r = 0; r < copy.runs.size(); ++r) sources[r] = {copy.runs[r], r < runStamps.size() ? runStamps[r] : 0};
}
}  // namespace

sgSketchStateCopy_s* impl::copyState() const {
    auto* c = new sgSketchStateCopy_s;
    c->madeAt = changeCount;
    c->points = runsOf(points, runStamps[sPoint], runSources[sPoint]);
    // The other stores' numbers name no entity store (and have stamps of
    // their own).
    for (int t : kEntStores) c->ents[t] = runsOf(ents[t], runStamps[t], runSources[t]);
    c->relations = runsOf(relations, runStamps[sRelation], runSources[sRelation]);
    c->dims = runsOf(dims, runStamps[sDim], runSources[sDim]);
    c->solveStatus = solveStatus;
    return c;
}

void impl::applyState(const sgSketchStateCopy_s& c) {
    // A run known to be the copy's, and a slot no change stamped since the
    // copy was made, hold the copy's records already. Slots the copy does
    // not have are emptied (slots are never taken off the end but by a roll
    // back); the others take the copy's records.
    const auto changed = [&](int store, size_t i, const auto& copy) {
        return i >= copy.size() ||
               (stampOf(store, i) > c.madeAt && !runIsCopys(copy, i / kRun, runStamps[store], runSources[store]));
    };
    for (size_t i = 0; i < points.size(); ++i)
        if (changed(sPoint, i, c.points))
            setPoint(static_cast<int>(i), i < c.points.size() ? c.points[i] : pointRec_s());
    for (size_t i = points.size(); i < c.points.size(); ++i) appendPoint(c.points[i]);
    for (int t = 0; t < 9; ++t) {
        for (size_t i = 0; i < ents[t].size(); ++i)
            if (changed(t, i, c.ents[t]))
                setEnt(t, static_cast<int>(i), i < c.ents[t].size() ? c.ents[t][i] : entRec_s());
        for (size_t i = ents[t].size(); i < c.ents[t].size(); ++i) appendEnt(t, c.ents[t][i]);
    }
    sgRelation_s noRelation;
    noRelation.deleted = 1;
    for (size_t i = 0; i < relations.size(); ++i)
        if (changed(sRelation, i, c.relations))
            setRelation(static_cast<int>(i), i < c.relations.size() ? c.relations[i] : noRelation);
    for (size_t i = relations.size(); i < c.relations.size(); ++i) appendRelation(c.relations[i]);
    sgDimension_s noDim;
    noDim.deleted = 1;
    for (size_t i = 0; i < dims.size(); ++i)
        if (changed(sDim, i, c.dims)) setDim(static_cast<int>(i), i < c.dims.size() ? c.dims[i] : noDim);
    for (size_t i = dims.size(); i < c.dims.size(); ++i) appendDim(c.dims[i]);
    if (solveStatus != c.solveStatus) setStatus(c.solveStatus);
    // Slots past the copy's ends, emptied above, come off: the sketch has
    // the copy's slots, so what names entities by index counts the same.
    size_t entCounts[9];
    for (int t = 0; t < 9; ++t) entCounts[t] = c.ents[t].size();
    removeSlotsPast(c.points.size(), entCounts, c.relations.size(), c.dims.size());
    runsAreCopys(c.points, runStamps[sPoint], runSources[sPoint]);
    for (int t : kEntStores) runsAreCopys(c.ents[t], runStamps[t], runSources[t]);
    runsAreCopys(c.relations, runStamps[sRelation], runSources[sRelation]);
    runsAreCopys(c.dims, runStamps[sDim], runSources[sDim]);
    newEpoch();
}

void impl::removeSlotsPast(size_t nPoints, const size_t (&nEnts)[9], size_t nRelations, size_t nDims) {
    auto record = [&](int store, size_t index) {
        touch(store, index);
        if (journaling()) journal.push_back(entry_s{static_cast<uint8_t>(store), eRemoved, static_cast<int>(index)});
    };
    while (dims.size() > nDims) {
        record(sDim, dims.size() - 1);
        if (journaling()) oldDims.push_back(std::move(dims.back()));
        dims.pop_back();
        ++arraysChanged;
    }
    while (relations.size() > nRelations) {
        record(sRelation, relations.size() - 1);
        if (journaling()) oldRelations.push_back(relations.back());
        relations.pop_back();
        ++arraysChanged;
    }
    for (int t = 8; t >= 0; --t)
        while (ents[t].size() > nEnts[t]) {
            record(t, ents[t].size() - 1);
            if (journaling()) oldEnts.push_back(std::move(ents[t].back()));
            ents[t].pop_back();
        }
    while (points.size() > nPoints) {
        record(sPoint, points.size() - 1);
        if (journaling()) oldPoints.push_back(std::move(points.back()));
        points.pop_back();
    }
}
