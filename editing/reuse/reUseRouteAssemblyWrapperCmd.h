#pragma once
#include "routing/RTGraph.h"
#include "ui/uiCommand.h"

#include <map>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class moJunction_c;
class moPropertySketchMap_c;
class uiAssemblyDoc_c;
class sgEntHandle;
struct sgRelation_s;

// What one re-used sketch entity must keep when its route is rebuilt in
// its new place: its length and the entities it is to be tangent to.
struct entityToGeometryData {
    std::vector<unsigned> relatedEntityIds;
    unsigned entityId = 0;
    double length = 0.0;  // 0: none recorded
};

// The command that wraps one re-use of a route assembly. The re-use page
// makes it and hands it to the drag-and-drop command, which records into it,
// per sketch entity of the dropped route, the lengths and neighbours the
// rebuilt geometry must keep. Its own run, done and abort do nothing.
class QMLAPI reUseRouteAssemblyWrapperCmd_c : public uiCommand_c {
public:
    reUseRouteAssemblyWrapperCmd_c(uiModelDoc_c* document, moFabricatedRoute_c* route);
    ~reUseRouteAssemblyWrapperCmd_c() override;

    int iRun() override { return 1; }
    void iDone() override {}
    void iAbort() override {}

    void setRoute(moFabricatedRoute_c* route) { m_route = route; }
    moFabricatedRoute_c* getRoute() const { return m_route; }
    void setAllowSettingFixedLengths(int allow) { m_allowSettingFixedLengths = allow; }
    int getAllowSettingFixedLengths() const { return m_allowSettingFixedLengths; }
    // Forgets the route and the entity records (segment lengths stay).
    void clearData();
    // Records an entity; an id recorded already keeps its first record.
    void setdataForEntity(unsigned id, double length, const std::vector<unsigned>& relatedIds);
    // The record of an entity id, or null.
    const entityToGeometryData* getData(unsigned id) const;
    // Segment lengths before a rebuild and the route segment of each split
    // entity; an id recorded already keeps its first value.
    std::map<unsigned, double>& segmentLengths() { return m_segmentLengths; }
    std::map<unsigned, unsigned>& entitySegments() { return m_entitySegments; }

    // The length an entity of the route is to have: its recorded length
    // (not on an electrical route), else its own curve length; 0 without a
    // route or sketch.
    double getParentEntityLength(const sgEntHandle* entity) const;
    // The route segment length of the edge's segment, read from the edges
    // of the route's graph that join the same two points (the last read,
    // stopping at the edge's own segment); 0 for no edge or no match.
    double getAndsetFixLength(const RTGraph::edge_s* edge) const;

    // ---- bending the dropped route into place (reUseRouteJunctions.cpp) ----
    // Moves every junction of the dropped route to where the fittings at the
    // ends of its branches put it, turns the recorded lengths into length
    // dimensions, makes the splines tangent to their neighbours, gives a
    // shape point to splines beside a dimension that goes, and applies the
    // fixed lengths again. 1 when the route sketch was processed.
    int repositionJunctionPointsAndAddTangents(moFabricatedRoute_c* route);

    // ---- spline tangency (reUseRouteTangents.cpp) ----
    // Makes the spline tangent to the other entity at their shared end: the
    // direction is the other's at that point (reversed at the spline's end),
    // scaled by the spline's first or last fit-point chord. Always null.
    const sgRelation_s* addTangentsToEntities(sgEntHandle* spline, sgEntHandle* other);
    // The point moved: each spline there held tangent to a line there takes
    // the line's direction as it is now, in the sense it left the point in.
    static void followMovedPoint(const sgPointHandle& point);
    // 1 when, in the wrapper's route, the segments that join the same point
    // pairs as edges a and b arrive at their common point from the same
    // side. Sets related to 1 (never to 0) when they are one segment or
    // their entities there are related (tangent, split join, collinear).
    int allignedTangents(const ArouteDirectedEdge_c* a, const ArouteDirectedEdge_c* b, int& related);
    // The splines at the far end of each fitting's stub line are made
    // tangent to it; collinear relations at the fitting are copied from the
    // wrapper's route.
    void addTangentsForfittings(moFabricatedRoute_c* route);

private:
    // The steps of repositionJunctionPointsAndAddTangents
    // (reUseRouteJunctions.cpp): one junction moved, the sketch dimensioned
    // (1 when the route has a sketch), and the fixed lengths applied again.
    static void placeJunction(moJunction_c* j, moFabricatedRoute_c* route, moPropertySketchMap_c* map,
                              const RTGraph& graph);
    int dimensionRouteSketch(moFabricatedRoute_c* route, uiAssemblyDoc_c* top, int type);
    void applyFixedLengths(moFabricatedRoute_c* route, moPropertySketchMap_c* map, const RTGraph& graph, int type);
    // getAndsetFixLength over a graph of the route already built: the edges
    // of each point pair, in graph order.
    double fixLengthFrom(const RTGraph::edge_s* edge,
                         const std::map<std::pair<int, int>, std::vector<const RTGraph::edge_s*>>& byEnds) const;

    std::map<unsigned, double> m_segmentLengths;
    std::map<unsigned, unsigned> m_entitySegments;
    moFabricatedRoute_c* m_route;
    std::map<unsigned, entityToGeometryData*> m_entityData;
    int m_allowSettingFixedLengths = 0;
};
