#pragma once
#include "qmlexport.h"

#include <map>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class moPropertySketchMap_c;
class sgPointHandle;

// The route as a graph: a node at each end of a route segment (a sketch
// point), an edge for each route segment between its two end nodes.
class QMLAPI RTGraph {
public:
    struct node_s {
        int pointIndex = -1;
    };
    struct edge_s {
        unsigned segmentId = 0;
        const node_s* nodes[2] = {nullptr, nullptr};
        // The segment's sketch entities (type, index), from its start node
        // to its end node.
        std::vector<std::pair<int, int>> entities;
        double length = 0.0;  // metres, along the entities
    };

    RTGraph(const moFabricatedRoute_c* route, const moPropertySketchMap_c* map);
    RTGraph(const RTGraph&) = delete;
    RTGraph& operator=(const RTGraph&) = delete;

    // The node at a sketch point, or null.
    const node_s* getNodeFromPointHandleIndex(int pointIndex) const;
    // The edge of a route segment, or null.
    const edge_s* getEdgefromSegID(unsigned segmentId) const;
    int nodeCount() const { return static_cast<int>(m_nodes.size()); }
    // The edges in order of their segment ids.
    std::vector<const edge_s*> edges() const {
        std::vector<const edge_s*> out;
        for (const auto& [id, e] : m_edges) out.push_back(&e);
        return out;
    }

    // The edge that holds the sketch entity (type, index), or null.
    const edge_s* getEdgeOfEntity(int type, int index) const;

private:
    std::map<int, node_s> m_nodes;
    std::map<unsigned, edge_s> m_edges;
    std::map<std::pair<int, int>, unsigned> m_byEntity;
};

// Walks the route from point to point through its route entities (neither
// construction nor external geometry).
class QMLAPI ValidatorVisitor_c {
public:
    explicit ValidatorVisitor_c(const moFabricatedRoute_c* route) : m_route(route) {}
    // 1 when the route joins the two points; *segmentIds then holds the route
    // segment ids along the shortest such way, each once, in order.
    int ConnectionExists(const sgPointHandle& from, const sgPointHandle& to, std::vector<unsigned>* segmentIds) const;

private:
    const moFabricatedRoute_c* m_route;
};

// The host's name of a route graph edge: a route segment between two nodes.
using ArouteDirectedEdge_c = RTGraph::edge_s;
