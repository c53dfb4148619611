#pragma once
#include "afx/CObject.h"
#include "geom/mgXform.h"
#include "sketch/sgEntHandle.h"
#include "sketch/suDynamicArray.h"

#include <vector>

class moComponent_c;
class moFabRouteCompFactory_c;
class moFabricatedRoute_c;
class suObList;

// The host's helper for moving fittings of a route: the sketch entities of a
// fitting, the relations that keep a fitting's lines together, and which
// fitting sits on which line. A scoped object; it changes only what its
// operations name.
class QMLAPI rtFittingMoveHelper_c {
public:
    rtFittingMoveHelper_c() = default;
    // Route segments of the path between two dragged fittings (kept).
    void setRouteSegmentsForMultipleSelection(const std::vector<unsigned>& ids) { m_pathIds = ids; }
    const std::vector<unsigned>& getRouteSegments() const { return m_pathIds; }

    // The fitting's sketch entities: the route lines at its route point that
    // are not construction geometry (with withSplines 1, its splines too).
    static int getEntitisForFitting(const moFabRouteCompFactory_c* fitting, suDynamicArray<sgEntHandle>* out,
                                    int withSplines);
    // A relation that keeps two lines of a fitting together: parallel (kind
    // 7) when they run parallel, perpendicular (8) when square, none
    // otherwise or when it is there already. 1 when one was added.
    static int addConstraints(const sgEntHandle& first, const sgEntHandle& second, int driving);
    // The fitting's connection point on the entity runs along it once the
    // component is carried by xform.
    static int isAlignedWithEntity(const moFabRouteCompFactory_c* fitting, const sgEntHandle& entity,
                                   const mgXform_c& xform);
    // The fittings of a component in the route, in the route's order.
    static int findFittings(moFabricatedRoute_c* route, const moComponent_c* component, suObList* out);
    // The fitting of the list on a line (its route point an end of the line,
    // or the line one of its own), or null.
    static moFabRouteCompFactory_c* findFittingForEntity(const suObList* fittings, const sgEntHandle& line);
    // Frees an entity of its relations; their number.
    static int deleteConstraints(const sgEntHandle& entity, int);
    // Deletes the display dimensions on an entity; their number.
    static int deleteDisplayDimConstraints(const sgEntHandle& entity);
    // A driving fitting keeps the line as its driving stub and ties it to
    // its route point (kind 9). The number of relations added.
    static int addDrivingFittingConstraints(moFabRouteCompFactory_c* fitting, const sgEntHandle& line);
    // The same for a re-used route: the stub is kept for the fitting's
    // connection point on that line (its own when the line has none).
    static int addDrivingFittingConstraintsForReuse(moFabRouteCompFactory_c* fitting, const sgEntHandle& line);

private:
    std::vector<unsigned> m_pathIds;
};
