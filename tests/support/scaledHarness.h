#pragma once
// A harness that grows with n, for checks and benchmarks that compare sizes:
// a trunk of n + 2 runs 0.1 m long along X (one free run at each end); from
// each of its n + 1 inner points a
// branch 0.05 m long to the connector "J<i>"; wire "W<i>" joins the
// neighbouring connectors J<i> and J<i+1>. Every route entity carries a
// route property with its segment's id; every tenth segment also a sleeve
// covering. The flattened copy lays each segment out as one flat line with
// its tube body in one tube part.
#include "geom/mgPoint.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/fromToData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgSketch.h"

#include <string>

namespace scaledHarness {

inline void build(moFabricatedRoute_c* r, int n) {
    sgSketch* sk = r->getRouteSketch();
    // A free run before the first trunk point and after the last makes every
    // trunk point a branch point.
    int previous = sk->addNewPoint(mgPoint_c(-0.1, 0, 0));
    for (int i = 0; i <= n; ++i) {
        const int t = sk->addNewPoint(mgPoint_c(0.1 * i, 0, 0));
        const int c = sk->addNewPoint(mgPoint_c(0.1 * i, 0.05, 0));
        if (previous >= 0) sk->addLine(previous, t);
        sk->addLine(t, c);
        r->setConnectorPoint(CString(L"J" + std::to_wstring(i)), c);
        previous = t;
    }
    sk->addLine(previous, sk->addNewPoint(mgPoint_c(0.1 * (n + 1), 0, 0)));
    moPropertySketchMap_c* map = r->getPropertySketchMap();
    const moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(r);
    for (const auto& seg : graph.segments())
        for (const auto& [type, index] : seg.entities) {
            auto* p = new moBaseRouteProperty_c();
            p->setRouteSegmentId(seg.id);
            p->setValue(moBaseRouteProperty_c::valDiameter, 0.004);
            if (seg.id % 10 == 0) p->addCovering({1, 0, 0.0, CString(L"Sleeve")});
            map->setProperty(type, index, p);
        }
    auto* wires = new fromToWireList_t;
    for (int i = 0; i < n; ++i) {
        auto* w = new fromToData_c();
        w->wireName = CString(L"W" + std::to_wstring(i));
        w->fromRef = CString(L"J" + std::to_wstring(i));
        w->fromPin = CString(L"1");
        w->toRef = CString(L"J" + std::to_wstring(i + 1));
        w->toPin = CString(L"1");
        w->diameter = 0.0016;
        wires->Add(w);
    }
    r->setWireList(wires, 1);
}

// The flattened copy, given to the route.
inline moFlattenedRoute_c* flatten(moFabricatedRoute_c* r) {
    auto* flat = new moFlattenedRoute_c(r);
    auto* sketch = new sgSketch();
    flat->setFlatSketch(sketch);
    auto* tubes = new moComponent_c(CString(L"FlatTubes"), CString(L"FlatTubes.qmlprt"));
    tubes->setModel(new moModel_c(moModel_c::kindPart));
    flat->setTubeComponent(tubes);
    const moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(r);
    double y = 0.0;
    for (const auto& seg : graph.segments()) {
        const int a = sketch->addNewPoint(mgPoint_c(0, y, 0)), b = sketch->addNewPoint(mgPoint_c(seg.length, y, 0));
        const int line = sketch->addLine(a, b);
        y += 0.01;
        flat->setSketchEntitiesForRouteSegment(seg.id, {{sgEntHandle::typeLine, line}});
        auto* tube = new moFabRouteTubeRef_c(r, tubes, {sgEntHandle(sketch, line, sgEntHandle::typeLine)});
        tube->setRouteSegmentId(seg.id);
        tube->regenerate();
        flat->addSmartTubeRef(tube);
    }
    r->adoptFlattenedRoute(flat);
    return flat;
}

}  // namespace scaledHarness
