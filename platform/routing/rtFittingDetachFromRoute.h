#pragma once
#include "sketch/sgPointHandle.h"
#include "sketch/sgRelation.h"

#include <utility>
#include <vector>

class moFabRouteCompFactory_c;
class moFabricatedRoute_c;
class suObList;
class sgEntHandle;

// The host's helper that cuts a fitting loose from its route for a drag:
// a route line that ties the fitting to the rest of the route is split in
// the middle and its far piece let go, the relations of the entities it is
// told about are kept to be put back, and each cut is kept as a pair of
// points to be joined again.
class QMLAPI rtFittingDetachFromRoute_c {
public:
    rtFittingDetachFromRoute_c() = default;

    void setRouteSegmentsForMultipleSelection(const std::vector<unsigned>& ids) { m_pathIds = ids; }
    // The fittings that move with the drag (not owned).
    void setMovableFittingList(const std::vector<moFabRouteCompFactory_c*>& fittings) { m_movable = fittings; }
    // The line to split for the fitting (*fitting) at point. A fitting at
    // the line's far end that goes with the drag (one of the movable
    // fittings, or one joined straight to the line as its own stub) is
    // detached: it joins detachedFittings, becomes *fitting, and the walk
    // goes on along the next route line beyond it; that line is the answer.
    // A fitting the walk started from is never walked past. Without a walk
    // the answer is the line itself, and a copy joins splitLines (when given
    // and not there yet). Null when the answer was split already.
    sgEntHandle* getLineToSplit(moFabRouteCompFactory_c** fitting, moFabricatedRoute_c* route, const sgEntHandle* line,
                                const sgPointHandle* point, suObList* splitLines, suObList* detachedFittings, int);
    // Keeps the entity's relations to be put back by restoreConstraints.
    void registerConstraints(const sgEntHandle& entity);
    // Splits the line in the middle and lets the piece away from point go:
    // it gets a point of its own there, and the pair of the two points is
    // kept to be joined again. 1 when split.
    int splitSegment(const sgEntHandle& line, moFabricatedRoute_c* route, const sgPointHandle* point, int);
    // Puts back the kept relations whose entities are all still there;
    // their number. The second form also puts back those on entities that
    // moved.
    int restoreConstraints();
    int restoreConstraintsWithoutCheckforMoving();
    const std::vector<std::pair<sgPointHandle, sgPointHandle>>& getConnectioList() const { return m_pairs; }
    void clearConnectioList() { m_pairs.clear(); }
    int splitCount() const { return m_splits; }

private:
    std::vector<unsigned> m_pathIds;
    std::vector<moFabRouteCompFactory_c*> m_movable;
    std::vector<const moFabRouteCompFactory_c*> m_walkedFrom;
    std::vector<sgRelation_s> m_kept;
    std::vector<std::pair<sgPointHandle, sgPointHandle>> m_pairs;
    std::vector<std::pair<int, int>> m_cut;  // (line kept at the fitting, piece let go)
    int m_splits = 0;
};
