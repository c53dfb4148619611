#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class moBaseRouteProperty_c;
class moComponent_c;
class moConnectionPoint_c;
class moFabricatedRoute_c;
class moFabRouteInLineFittingRef_c;
class moJunction_c;
class moRouteSegmentGraph_c;
class StdCableData_c;
class rtmoRibbonCableMgrBase_c;
class sgEntHandle;
class sgPointHandle;
class suObList;

// The route's property map: the route property of each route sketch
// entity, the route's default property, and its junctions. It owns them.
class QMLAPI moPropertySketchMap_c : public CObject {
    DECLARE_DYNAMIC(moPropertySketchMap_c)
public:
    explicit moPropertySketchMap_c(moFabricatedRoute_c* route);
    ~moPropertySketchMap_c() override;
    moPropertySketchMap_c(const moPropertySketchMap_c&) = delete;
    moPropertySketchMap_c& operator=(const moPropertySketchMap_c&) = delete;

    moFabricatedRoute_c* route() const { return m_route; }

    // Route property of a sketch entity, or null.
    moBaseRouteProperty_c* getProperty(const sgEntHandle* ent) const;
    // The same, falling back to the property of the entity's route segment
    // when the entity has none of its own.
    moBaseRouteProperty_c* getPropertyEx(const sgEntHandle* ent) const;
    // The entity property of that id (getId), or null.
    moBaseRouteProperty_c* getPropertyById(int id) const;
    // Takes ownership; replaces a property the entity had. A property
    // without an id, or with one another property of the map has, is
    // given a new id.
    void setProperty(const sgEntHandle& ent, moBaseRouteProperty_c* prop);
    void setProperty(int type, int index, moBaseRouteProperty_c* prop);
    // The route's default property (owned), or null.
    moBaseRouteProperty_c* getDefaultProperty() const { return m_default; }
    void setDefaultProperty(moBaseRouteProperty_c* p);
    // The map's default properties by slot: 0 is the route's default,
    // 1 to 3 are defaults of other route kinds met in the route (owned;
    // null when unset or out of range).
    moBaseRouteProperty_c* getDefaultProperty(int slot) const;
    void setDefaultProperty(int slot, moBaseRouteProperty_c* p);

    // Junction at a sketch point, or null.
    moJunction_c* getJunction(const sgPointHandle* pt) const;
    moJunction_c* getJunction(int pointIndex) const;
    // The junction at the point, made when missing; null for a null point.
    moJunction_c* insertPermanentJunction(const sgPointHandle* pt);
    moJunction_c* insertPermanentJunction(int pointIndex, const CString& name);
    // From now on a junction is made permanent (1) or refused (0, as when
    // the host cannot store one); existing junctions are still answered.
    void setJunctionsStorable(int on) { m_junctionsStorable = on; }

    // The in-line fitting at a sketch point index, or null.
    moFabRouteInLineFittingRef_c* getInlineFitting(int pointIndex) const;

    // Sketch entities (type, index) of a route segment, in sketch order.
    std::vector<std::pair<int, int>> getSketchEntitiesForRouteSegment(unsigned segmentId, int) const;

    // A connection point already joins the route: a fitting of the route
    // keeps a stub line for it that is still in the route sketch. The
    // component (a chain form or the component itself) may be null.
    int isConnectionPointAlreadyUtilised(const moConnectionPoint_c* cp, const moComponent_c* comp) const;
    // Appends the route sketch entities (stub lines) that join the
    // connection point to the route, as new handles the caller deletes;
    // answers how many.
    int getEntitiesForAlreadyUtilisedConnectionPoint(const moConnectionPoint_c* cp, const moComponent_c* comp,
                                                     std::vector<sgEntHandle*>* out) const;
    // The in-line fittings the map looks at in its next update: taken from
    // the route, and dropped again.
    void addInlineFittingsToList();
    void clearInlineFittingList() { m_inlineList.clear(); }
    const std::vector<moFabRouteInLineFittingRef_c*>& inlineFittingList() const { return m_inlineList; }

    // Refreshes the map after a change of the route: the properties of
    // entities gone from the route sketch are dropped, and the change mark
    // is cleared.
    void update();
    int updateCount() const { return m_updates; }
    // The route changed since the last update (set by the part deletions).
    void markChanged() { m_changed = 1; }
    int needsUpdate() const { return m_changed; }

    // Couplings at stock-length points, by sketch point index (components
    // are not owned).
    void registerCoupling(int pointIndex, moComponent_c* comp) { m_couplings[pointIndex] = comp; }
    moComponent_c* getCoupling(int pointIndex) const;
    void removeCoupling(int pointIndex) { m_couplings.erase(pointIndex); }

    // In-line fittings of the route whose connection points still wait for
    // their properties.
    std::vector<moFabRouteInLineFittingRef_c*> getFittingsWhichNeedUIupdate() const;
    // The entities shown with an entity's property: those of its route
    // segment (the entity alone when it has none), as new handles the
    // caller deletes.
    void getEntitiesToHighlight(const sgEntHandle* ent, std::vector<sgEntHandle*>* out) const;
    // The route lines at a connection point of a component, as new handles
    // the caller deletes: the stub lines its fittings keep for the point;
    // without any, the route lines (not construction) that end where the
    // component places the point, else those it lies on, in sketch order.
    // With no component, the stubs of any fitting.
    void getEntityForCPoint(const moConnectionPoint_c* cp, const moComponent_c* comp,
                            std::vector<sgEntHandle*>* out) const;
    // The entity's property does not fit the fittings at its ends (marked
    // by the route's checks, cleared by the next update).
    int isEntAMisMatch(const sgEntHandle* ent) const;
    void markMisMatch(const sgEntHandle& ent);
    // The fitting at a sketch point entity, or null.
    moFabRouteInLineFittingRef_c* getPointRef(const sgEntHandle* ent) const;
    // Arcs among the entities drawn with bend radius `from` get `to`.
    void updateBendRadius(const std::vector<sgEntHandle*>& ents, double from, double to);
    // Junctions go when the route holds no fitting.
    void clearJunctionsIfNoFittingsInRoute();

    // The first property of a route segment id, or null.
    moBaseRouteProperty_c* getPropertyFromSegID(unsigned segmentId) const;
    // Length of a route segment: the lengths of its sketch entities added
    // to the start value.
    double getRouteSegmentLength(unsigned segmentId, double start) const;
    // The properties of the map's entities, in entity order.
    int getConnToPropMap(std::vector<moBaseRouteProperty_c*>* out) const;

    // Copies of the junctions, by point index (for undo), and the junctions
    // put back from such copies (those made since go).
    std::map<int, moJunction_c> copyJunctions() const;
    // Copies of the entities' own properties, and putting such copies back;
    // a property in both keeps its object (callouts hold it) and takes the
    // copy's values.
    std::map<std::pair<int, int>, moBaseRouteProperty_c> copyProperties() const;
    void restoreProperties(const std::map<std::pair<int, int>, moBaseRouteProperty_c>& copies);
    void restoreJunctions(const std::map<int, moJunction_c>& copies);
    int junctionCount() const { return static_cast<int>(m_junctions.size()); }
    // The entities' own properties by (type, index) and the junctions by
    // point index, in key order: a caller that needs them all walks them
    // once instead of looking each one up.
    const std::map<std::pair<int, int>, moBaseRouteProperty_c*>& propertiesByEntity() const { return m_props; }
    const std::map<int, moJunction_c*>& junctionsByPoint() const { return m_junctions; }

    // ---- route segments (chains of route entities between branch points,
    // ends, junctions and connector points; see moRouteSegmentGraph_c) ----
    // Mode 1 counts into *count (ids may be null); mode 0 also fills ids,
    // which must hold *count entries. Answers the number of segments.
    int getAllRouteSegmentIds(int* count, unsigned* ids, int mode) const;
    // Route segment id of an entity; kNoSegment when it is in none.
    unsigned getSegmentID(const sgEntHandle* ent) const;
    // Appends new handles (the caller deletes them) of the entities of the
    // segment that holds ent, in path order; the remaining arguments are
    // the host's and not used.
    void getEntitiesOnRouteSegment(const sgEntHandle& ent, suObList* out, const sgEntHandle* second, int mode,
                                   sgPointHandle* first, sgPointHandle* last) const;
    // Length of a route segment along its entities as the route sketch
    // chains them (metres); 0 when unknown.
    double getRouteSegmentLength(unsigned segmentId) const;
    // The map takes note of a standard cable added on the entity's segment:
    // 0 when the entity has no route property to carry it.
    int updateAddedCableProps(const sgEntHandle* ent, const StdCableData_c* cable) const {
        return cable && getPropertyEx(ent) ? 1 : 0;
    }
    // The route segment's entity first in sketch order (an invalid handle
    // for an unknown id): the entity whose property the segment shows.
    sgEntHandle getFirstEntityOfSegment(unsigned segmentId) const;
    // The route's segments as the sketch chains them now: while a hold is
    // in force the one graph made when it began, else made anew.
    std::shared_ptr<const moRouteSegmentGraph_c> segmentGraph() const;
    // Keeps one segment graph for the readers of the map while it lives: an
    // update that reads segment ids, lengths and entities many times while
    // the route sketch stays as it is builds the graph once. Holds nest.
    // The stand-in's own cache: the host takes it around the route
    // document's calls it makes (hostRouteHooks_c); the routing library
    // never names it.
    class QMLAPI segmentGraphHold_c {
    public:
        explicit segmentGraphHold_c(moPropertySketchMap_c* map);
        ~segmentGraphHold_c();
        segmentGraphHold_c(const segmentGraphHold_c&) = delete;
        segmentGraphHold_c& operator=(const segmentGraphHold_c&) = delete;

    private:
        moPropertySketchMap_c* m_map;
    };
    // 1 when a component of the route has an electrical connection point.
    int CheckMapForElectricalConnectionPoint() const;
    // Flattening: the host's check of the whole route, and the member that
    // refuses it (a segment laid out by a form-board edit that cannot be
    // undone); both settable by a test.
    int isOKToFlatten() const { return m_okToFlatten; }
    void setOKToFlatten(int v) { m_okToFlatten = v; }
    int hasFlattenRefusal() const { return m_flattenRefusal; }
    void setFlattenRefusal(int v) { m_flattenRefusal = v; }
    // Branch points are the map's junction points: removing one drops the
    // junction there (a fitting now sits at the point). 1 when one went.
    int removeBrPtFromMap(const sgPointHandle* pt);
    // The junctions at the two ends of the route segment that holds the
    // entity (null where an end has none); answers how many were found.
    int getNearestJunctions(const sgEntHandle* ent, moJunction_c** first, moJunction_c** second) const;
    // Raised when the map's junctions changed; the host refreshes the map
    // and clears it.
    int m_refreshFlag = 0;
    // Gives the arc a new bend radius: it is made again tangent to the two
    // lines it joins (their corner stays; its ends slide along the lines).
    // 0 for an arc of half a turn or more, or a radius not above 0.
    int iSetBendRadiusOfArc(const sgEntHandle* arc, double radius);

    // A double route property of an entity by the host's property number
    // (1: the outside diameter); 0 when the entity has no property.
    double getDoubleProperty(const sgEntHandle* ent, int which) const;

    // The ribbon-cable manager of a ribbon route (made on first use, owned
    // by the map); null for any other route.
    rtmoRibbonCableMgrBase_c* getRibbonCableMgr();
    // A fitting was turned round on its point (realigned to an odd snap
    // orientation): the route properties of its connection points follow
    // it. Logged as "route properties realigned <component name>".
    void updatePropAfterRealignment(moFabRouteInLineFittingRef_c* fitting);

    // ---- the stand-in's record of changed properties, an index kept
    // beside them for its undo steps, which copy what changed instead of
    // comparing every property of the route ----
    // The entities whose property was given, replaced, taken away or
    // changed (by a setter or an assignment) since the take before, each
    // once and in key order. `whole` when the record was given up (it grew
    // past the map's size): any property may have changed. A take closes
    // the record and opens the next; `since` numbers the take before and
    // `mark` this one, so that a copy of the properties made at take
    // `since` with these keys copied again is the properties now.
    struct propertyChanges_s {
        std::vector<std::pair<int, int>> keys;
        bool whole = false;
        std::uint64_t since = 0, mark = 0;
    };
    propertyChanges_s takePropertyChanges();

private:
    friend class moBaseRouteProperty_c;
    // A property of the map changed in place: its entity is noted once per
    // record (`noted` is the property's own note of the record it is in).
    void notePropertyChanged(int type, int index, unsigned long long* noted);
    // The entity's property was given, replaced or taken away.
    void noteChangedKey(int type, int index);
    // The property stands at the entity from now on.
    void place(moBaseRouteProperty_c* p, int type, int index);

    moFabricatedRoute_c* m_route;
    std::map<std::pair<int, int>, moBaseRouteProperty_c*> m_props;
    std::vector<std::pair<int, int>> m_changedKeys;
    bool m_changesWhole = false;
    std::uint64_t m_changeTakes = 0;
    // Property id -> the entity that held it when last seen; checked on
    // every look-up and made again when stale.
    mutable std::map<int, std::pair<int, int>> m_propKeysById;
    int m_nextPropertyId = 1;
    moBaseRouteProperty_c* m_default = nullptr;
    moBaseRouteProperty_c* m_otherDefaults[3] = {nullptr, nullptr, nullptr};
    std::map<int, moJunction_c*> m_junctions;
    int m_updates = 0;
    int m_changed = 0;
    std::map<int, moComponent_c*> m_couplings;
    int m_okToFlatten = 1;
    int m_flattenRefusal = 0;
    std::vector<moFabRouteInLineFittingRef_c*> m_inlineList;  // not owned
    std::set<std::pair<int, int>> m_misMatches;
    std::shared_ptr<rtmoRibbonCableMgrBase_c> m_ribbonMgr;
    int m_junctionsStorable = 1;
    std::shared_ptr<const moRouteSegmentGraph_c> m_heldGraph;
    int m_graphHolds = 0;

public:
    // Route properties given to entities since the marks were last cleared
    // (an edit of the route's properties); the finished edit clears them.
    int propChangeUpdatePending() const { return m_propChanges; }
    void iClearPropChangeUpdate() { m_propChanges = 0; }

private:
    int m_propChanges = 0;
};
