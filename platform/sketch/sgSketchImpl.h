#pragma once
// The sketch's storage, shared by the sketch and its handles only.
#include "sketch/sgDimension.h"
#include "sketch/sgInlineList.h"
#include "sketch/sgRefWrapper.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

// A queue that is used mostly as a stack: the journal and its record pools
// grow at the back, shrink at the back when rolled back and at the front when
// trimmed. It is kept in chunks of fixed size, so that growing never moves
// the records already held: an edit costs the same whatever the length of
// the history before it, instead of now and then a move of the whole history
// to a larger block. Its chunks stay for the next edit, which then writes
// into memory it has touched before instead of fresh allocations.
template <class T> class sgJournalQueue_c {
    static constexpr size_t kChunk = 256;

public:
    void push_back(T&& v) { slotForPush() = std::move(v); }
    void push_back(const T& v) { slotForPush() = v; }
    T& back() { return at(m_end - 1); }
    const T& front() const { return at(m_head); }
    void pop_back() {
        // The record's own storage goes with it; its slot stays for the next.
        at(--m_end) = T();
        if (m_end == m_head) m_head = m_end = 0;
    }
    void pop_front() {
        at(m_head) = T();
        if (++m_head == m_end) {
            m_head = m_end = 0;
        } else if (m_head >= kChunk) {
            // The first chunk is spent: it goes behind the others for reuse.
            std::unique_ptr<T[]> spent = std::move(m_chunks.front());
            m_chunks.erase(m_chunks.begin());
            m_chunks.push_back(std::move(spent));
            m_head -= kChunk;
            m_end -= kChunk;
        }
    }
    size_t size() const { return m_end - m_head; }
    bool empty() const { return size() == 0; }
    void clear() {
        for (size_t i = m_head; i < m_end; ++i) at(i) = T();
        m_head = m_end = 0;
    }

private:
    T& at(size_t i) { return m_chunks[i / kChunk][i % kChunk]; }
    const T& at(size_t i) const { return m_chunks[i / kChunk][i % kChunk]; }
    T& slotForPush() {
        if (m_end == m_chunks.size() * kChunk) m_chunks.push_back(std::make_unique<T[]>(kChunk));
        return at(m_end++);
    }
    std::vector<std::unique_ptr<T[]>> m_chunks;
    size_t m_head = 0, m_end = 0;  // positions over the chunks, the first at m_head
};

struct sgSketchStateCopy_s;
class sgSketchSnapshot_c;

struct sgSketch::impl_s {
    enum flag_e {
        fConstruction = 1,
        fExternal = 2,
        fPermanent = 4,
        fTempRats = 8,
        fContour = 16,
        fMarked = 32,
        fPasteCopy = 64,
        fLwsRouting = 128,
        fOldSpline = 256,
        fNoManipulatorCheck = 512
    };
    // What a journal entry or a slot refers to: 0 points, 1 lines, 2 arcs,
    // 3 splines, 4 relations, 5 dimensions, 6 the solve status, 8 planes.
    enum store_e { sPoint = 0, sLine = 1, sArc = 2, sSpline = 3, sRelation = 4, sDim = 5, sStatus = 6, sPlane = 8 };

    struct use_s {
        int type;
        int index;
        int interior;  // a spline passing through, not ending here
        bool operator==(const use_s& u) const { return type == u.type && index == u.index && interior == u.interior; }
    };
    // A record's relations or dimensions (their indexes), and the references
    // an external entity was brought in through.
    using refs_t = sgInlineList_c<int, 2>;
    using wrappers_t = sgInlineList_c<sgRefWrapper_s, 1>;
    struct pointRec_s {
        mgPoint_c pos;
        int alive = 0;
        int flags = 0;
        int ptype = 1;
        int color = -1;
        CString description;
        int status = -1;
        const void* ref = nullptr;
        wrappers_t wrappers;
        sgInlineList_c<use_s, 3> uses;
        refs_t rels;
        refs_t dims;
    };
    struct entRec_s {
        int alive = 0;
        int flags = 0;
        int color = -1;
        int status = -1;
        const void* ref = nullptr;
        wrappers_t wrappers;
        int start = -1;
        int end = -1;
        mgPoint_c centre;                  // arcs; planes: their origin
        mgVector_c normal;                 // arcs, planes
        sgInlineList_c<int, 4> pts;        // splines: defining points, start to end
        mgVector_c tan[2];                 // splines: imposed end tangents
        int tanCond = 0;                   // splines: 1 start, 2 end
        double tanWeight[2] = {1.0, 1.0};  // splines: the imposed tangents' weights (gcCurve_w)
        refs_t rels;
        refs_t dims;
    };
    // One change in the journal. A changed slot's old record goes to the
    // pool of its store (a full entry); adding or removing one use,
    // relation or dimension reference is journalled as that edit alone, so
    // the usual small change of a point or segment costs a few words, not a
    // copy of its record.
    enum entryKind_e : uint8_t {
        eFull,
        eAppended,
        eRemoved,  // the last slot taken off (its record to the pool)
        eUseAdded,
        eUseRemoved,
        eRelAdded,
        eRelRemoved,
        eDimAdded,
        eDimRemoved
    };
    struct entry_s {
        uint8_t store;
        uint8_t kind;
        int index;    // the slot
        int pos = 0;  // where in its list an edit added or removed an element
        use_s use{};  // the use added or removed; a reference's index is in use.index
    };
    sgSketch* self = nullptr;
    std::vector<pointRec_s> points;
    std::vector<entRec_s> ents[9];  // by type 1..3 and 8; the others unused
    std::vector<sgRelation_s> relations;
    std::vector<sgDimension_s> dims;
    int alive[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int solveStatus = -1;  // -1 until set: the process's (sg_SolveStatusFrom)
    // The position the last split was asked at (sgSplitRecord.h).
    mgPoint_c splitAskedAt;
    int splitsAsked = 0;
    int status() const;
    // Solver answers a test set for an entity, taking effect at the first
    // update made while another entity is held (sgSetEntityStatusWhileHeld).
    struct statusWhileHeld_s {
        int heldType, heldIndex, type, index, status;
    };
    std::vector<statusWhileHeld_s> statusWhileHeld;
    // The bend radius each lightweight routing spline was made with, by
    // spline index; a slot made again as a plain spline drops its entry.
    std::unordered_map<int, double> lwsBendRadius;
    // The host's spline refusal as this sketch counts it: the setting it
    // last saw (sg_RefuseSplinesFrom) and the splines it may still make
    // under it (-1 without a limit). Each sketch counts on its own.
    unsigned refusalSeen = 0;
    int splinesLeft = -1;
    // A count of the changes to the relation and dimension arrays (one
    // added, deleted, re-pointed or put back by a roll back), and its value
    // when the kept solver was built: the solver stands for the arrays only
    // while the two agree, whatever their sizes.
    uint64_t arraysChanged = 0, solverArrays = 0;

    // Hash grid over point positions: cell -> point indexes.
    static constexpr double kCell = 1e-3;
    std::unordered_map<uint64_t, std::vector<int>> grid;

    // Journal of changes, kept while snapshots are alive; positions are
    // absolute (base + offset) so trimming the front keeps them stable. The
    // old records of full entries sit in their store's pool in journal order.
    sgJournalQueue_c<entry_s> journal;
    size_t journalBase = 0;
    sgJournalQueue_c<pointRec_s> oldPoints;
    sgJournalQueue_c<entRec_s> oldEnts;
    sgJournalQueue_c<sgRelation_s> oldRelations;
    sgJournalQueue_c<sgDimension_s> oldDims;
    sgJournalQueue_c<int> oldStatus;
    std::vector<sgSketchSnapshot_c*> snapshots;
    bool replaying = false;
    // The curve last computed for a spline (sgSplineHandle::updateSplineCurve),
    // by spline index: the defining positions and end tangents it was made
    // from. Not journalled: a kept curve only answers whether it is current.
    struct keptCurve_s {
        std::vector<mgPoint_c> fit;
        mgVector_c tan[2];
        int tanCond = 0;
        double tanWeight[2] = {1.0, 1.0};
    };
    std::unordered_map<int, keptCurve_s> keptCurves;

    // ---- records --------------------------------------------------------
    bool pointAlive(int i) const { return i >= 0 && static_cast<size_t>(i) < points.size() && points[i].alive; }
    bool entAlive(int type, int i) const {
        return ((type >= 1 && type <= 3) || type == sPlane) && i >= 0 && static_cast<size_t>(i) < ents[type].size() &&
               ents[type][i].alive;
    }
    bool handleAlive(const sgEntHandle& h) const;
    const pointRec_s* pointOf(const sgEntHandle& h) const;
    const entRec_s* entOf(const sgEntHandle& h) const;
    // Flags and colour of any live entity, point or segment.
    int flagsOf(const sgEntHandle& h) const;

    // Every change goes through these, so the journal and the grid stay right.
    void setPoint(int i, pointRec_s r);
    int appendPoint(const pointRec_s& r);
    void setEnt(int type, int i, entRec_s r);
    int appendEnt(int type, const entRec_s& r);
    void setRelation(int i, const sgRelation_s& r);
    int appendRelation(const sgRelation_s& r);
    void setDim(int i, const sgDimension_s& r);
    int appendDim(const sgDimension_s& r);
    void setStatus(int s);
    int setFlag(const sgEntHandle& h, int flag, bool on);
    int setEntStatus(const sgEntHandle& h, int status);
    int setColor(const sgEntHandle& h, int color);

    // Uses and cross references.
    void addUse(int point, const use_s& u);
    void removeUse(int point, const use_s& u);
    void addRelRef(const sgEntHandle& h, int rel, bool add);
    void addDimRef(const sgEntHandle& h, int dim, bool add);
    void editRefs(const sgEntHandle& h, int value, bool add, bool relations);
    void dropRelationsAndDims(const sgEntHandle& h);
    int deleteSegment(int type, int i);
    int deletePoint(int i);
    int mergePoints(int keep, int gone);
    // Makes a dimension on point `from` measure point `to` instead, its value
    // what it then measures; one left measuring a point to itself goes.
    void reattachDim(int dim, int from, int to);
    bool isHeld(int point) const;

    // ---- curves (sgCurves.cpp) ---------------------------------------------
    // Point at t in [0, 1] of a segment, and its tangent (not unit) in the
    // segment's own sense.
    mgPoint_c evalSegment(int type, const entRec_s& e, double t, mgVector_c* tangent) const;
    double segmentLength(int type, const entRec_s& e) const;
    // Parameter of t nearest to p (by sampling, then refined).
    double nearestParam(int type, const entRec_s& e, const mgPoint_c& p) const;
    // Swept angle of an arc, (0, 2 pi].
    double arcAngle(const entRec_s& e) const;
    // Chord-length parameters of a spline's defining points.
    std::vector<double> splineParams(const entRec_s& e) const;

    // ---- grid -------------------------------------------------------------
    static uint64_t cellKey(int64_t x, int64_t y, int64_t z);
    static int64_t cellOf(double v);
    static uint64_t cellKeyOf(const mgPoint_c& p) { return cellKey(cellOf(p.x()), cellOf(p.y()), cellOf(p.z())); }
    void gridAdd(int i, const mgPoint_c& p);
    void gridRemove(int i, const mgPoint_c& p);
    void near(const mgPoint_c& p, double tol, std::vector<int>* out) const;

    // ---- journal ------------------------------------------------------------
    bool journaling() const { return !snapshots.empty() && !replaying; }
    size_t journalEnd() const { return journalBase + journal.size(); }
    // Journals an appended slot, stamping it so that its later changes in
    // this stretch need no entry (rolling back removes it whole).
    void recordAppended(int store, int index);
    // Journals the edit of one element of a slot's use or reference list,
    // unless the slot's old record is journalled in this stretch already.
    void recordEdit(int store, int index, entryKind_e kind, int pos, const use_s& use);
    // Undoes one edit entry on its list.
    void undoEdit(const entry_s& e);
    // Whether a change to a slot needs its old record journalled. Rolling
    // back to any live snapshot undoes every entry after it, so once a slot's
    // old record is in the journal after the newest snapshot, its later
    // changes (until the next snapshot or roll back) need no entry of their
    // own: an edit touching one point many times journals it once.
    bool needsRecord(int store, int index);
    bool isRecorded(int store, int index) const {
        const std::vector<uint32_t>& stamps = recorded[store];
        return static_cast<size_t>(index) < stamps.size() && stamps[static_cast<size_t>(index)] == epoch;
    }
    // Starts a new stretch of the journal: called when a snapshot is taken
    // and after a roll back.
    void newEpoch();
    uint32_t epoch = 1;
    std::vector<uint32_t> recorded[9];  // per store: the epoch a slot's set was last journalled in
    void rollBack(size_t position);
    void trimJournal();
    // Copies of the records (held-copy snapshots), and putting one back
    // through the setters above, so the journal's snapshots stay right. A
    // copy keeps its records in runs of kRun slots; a run no change touched
    // since a copy made or put it back is that copy's run, shared. A copy
    // put back writes only the runs it does not share with the sketch, and
    // there only the slots changed since it was made. So a redo list holding
    // one copy per undone step grows with what the steps changed, not with
    // the sketch per step.
    static constexpr size_t kRun = 32;
    static constexpr int kEntStores[] = {sLine, sArc, sSpline, sPlane};
    sgSketchStateCopy_s* copyState() const;
    void applyState(const sgSketchStateCopy_s& copy);
    // Takes off the (emptied) slots past the given counts, last first,
    // journalled so a roll back puts them back.
    void removeSlotsPast(size_t points, const size_t (&ents)[9], size_t relations, size_t dims);
    std::vector<sgSketchSnapshot_c*> copies;
    // Every change to a slot (set, appended, taken off, rolled back) stamps
    // it and its run with a count that only grows.
    uint64_t changeCount = 0;
    std::vector<uint64_t> slotStamps[9], runStamps[9];
    void touch(int store, size_t index);
    // Per store and run: the copy's run the sketch's run was equal to when
    // its stamp was `at` (so while the stamp is still `at`).
    struct runSource_s {
        std::weak_ptr<const void> run;
        uint64_t at = 0;
    };
    mutable std::vector<runSource_s> runSources[9];
    // The count of the last change to a slot (0: none since it was made).
    uint64_t stampOf(int store, size_t index) const {
        return index < slotStamps[store].size() ? slotStamps[store][index] : 0;
    }

    // ---- external entities by component (sgSketchComponents.cpp) -----------
    // The live entities whose reference wrappers name a component, as
    // (type, index) in the order they came; kept by the record setters, so
    // a component's ties are found without walking the sketch.
    std::unordered_map<const CObject*, std::vector<std::pair<int, int>>> byComponent;
    void indexWrappers(int type, int index, const wrappers_t& wrappers, bool add);

    // ---- points set outside a drag (sgSketchDrag.cpp) -----------------------
    // Entities the host was asked to ready for their points to be set, as
    // (type, index); the points so set, which the next drag clean-up checks
    // with the drag's own and lets go; and how many clean-ups took so far.
    std::set<std::pair<int, int>> prepared;
    std::vector<int> movedPoints;
    int movedPointsTaken = 0;
    // The end a moved segment end of the last drag would have come to rest
    // on, unjoined (sgDragMeetsPoint), or -1.
    int dragMeets = -1;
};

// The records of one store as they were, in runs of kRun slots that copies
// of the same sketch share while the runs are unchanged.
template <class Rec> struct sgSharedRuns_s {
    std::vector<std::shared_ptr<const std::vector<Rec>>> runs;
    size_t count = 0;
    size_t size() const { return count; }
    const Rec& operator[](size_t i) const { return (*runs[i / sgSketch::impl_s::kRun])[i % sgSketch::impl_s::kRun]; }
};

// The records of a sketch as they were, for a held-copy snapshot; `madeAt`
// is the sketch's change count when the copy was made.
struct sgSketchStateCopy_s {
    uint64_t madeAt = 0;
    sgSharedRuns_s<sgSketch::impl_s::pointRec_s> points;
    sgSharedRuns_s<sgSketch::impl_s::entRec_s> ents[9];
    sgSharedRuns_s<sgRelation_s> relations;
    sgSharedRuns_s<sgDimension_s> dims;
    int solveStatus = 0;
};
