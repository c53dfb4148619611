#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgSketch.h"
#include <cmath>
#include <set>

namespace {
// The engine's harness layout (its kind 1).
constexpr int kHarnessLayout = 1;
}

rtmoSimplifiedFlattenRoute_c::rtmoSimplifiedFlattenRoute_c(moFabricatedRoute_c* route, moRefWrapper_c*,
                                                           sgPointHandle*, int, int)
    : m_route(route) {}

utStatus_c rtmoSimplifiedFlattenRoute_c::flatten(moFlattenedRoute_c*, double, double, int, int) {
    QmlSession_c* session = QmlSession_c::get();
    QmlConduvia_c* engine = session ? session->QmlConduvia() : nullptr;
    if (!m_route || !engine) return utStatus_c(utStatus_c::failed);
    std::set<int> breaks;
    for (auto& [ref, p] : m_route->connectorPoints()) breaks.insert(p);
    moRouteSegmentGraph_c graph(m_route->getRouteSketch(), m_route->getPropertySketchMap(), breaks);
    if (graph.segments().empty()) return utStatus_c();
    engine->ResetAutoLayout();
    for (const auto& s : graph.segments())
        engine->addFlatRouteSegment({static_cast<double>(s.id), static_cast<double>(s.from), static_cast<double>(s.to)},
                                    {s.length}, {});
    if (!engine->StartAutoLayout(kHarnessLayout, false, false, false, CString())) return utStatus_c(utStatus_c::failed);
    std::vector<double> out;
    engine->getOutputPoints(out);
    if (out.size() != 5 * graph.segments().size()) return utStatus_c(utStatus_c::failed);
    auto* flat = new moFlattenedRoute_c(m_route);
    auto* sketch = new sgSketch();
    flat->setFlatSketch(sketch);
    for (size_t i = 0; i + 4 < out.size(); i += 5) {
        int a = -1, b = -1;
        mgPoint_c p1(out[i + 1], out[i + 2], 0.0), p2(out[i + 3], out[i + 4], 0.0);
        if (!sketch->pointExists(p1, &a)) a = sketch->addNewPoint(p1);
        if (!sketch->pointExists(p2, &b)) b = sketch->addNewPoint(p2);
        int line = sketch->addLine(a, b);
        flat->setSketchEntitiesForRouteSegment(static_cast<unsigned>(std::lround(out[i])),
                                               {{sgEntHandle::typeLine, line}});
    }
    // One tube part holds the tube bodies, one body a flat segment.
    auto* tubes = new moComponent_c(CString(L"FlatTubes"), CString(L"FlatTubes.qmlprt"));
    tubes->setModel(new moModel_c(moModel_c::kindPart));
    flat->setTubeComponent(tubes);
    for (unsigned id : flat->getRouteSegmentIds()) {
        auto* tube = new moFabRouteTubeRef_c(m_route, tubes, flat->getSketchEntitiesForRouteSegment(id));
        tube->setRouteSegmentId(id);
        tube->regenerate(sketch);
        flat->addSmartTubeRef(tube);
    }
    m_route->adoptFlattenedRoute(flat);
    hostLogLine("route flattened segments " + std::to_string(graph.segments().size()));
    return utStatus_c();
}

int rtmoSimplifiedFlattenRoute_c::CreateDrawing() {
    hostLogLine("flattened route drawing");
    return 1;
}
