/*
 * Turns a route's segments into a flat 2D sketch by way of the session's layout engine, and moves
 * that sketch when the route changes. Both flatten and relayout start from layout, which gives
 * five numbers a segment: the id and the two end points. flatten builds a new sketch, segment map
 * and tube bodies from them and hands the result to the route, while relayout moves the points of
 * the lines already there. The segment ids tie the route, the flat lines and the clips together.
 */
#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRefWrapper.h"
#include "routing/flatRouteMap.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {
// The engine's harness layout (its kind 1).
constexpr int kHarnessLayout = 1;

// The clips a route segment passes through: the clips whose geometry,
// brought into the route sketch, one of the segment's entities is tied to.
std::vector<moComponent_c*> clipsAlong(const sgSketch* sketch, const moRouteSegmentGraph_c::segment_s& seg) {
    // Goes from each entity of the segment through its relations to the external entities tied to
    // it, and from their reference wrappers to the owning component. Clips come out in the order
    // found, each once, however many relations lead to them.
    std::vector<moComponent_c*> clips;
    for (const auto& [type, index] : seg.entities) {
        const sgEntHandle ent(sketch, index, type);
        std::vector<int> relations;
        sketch->getConstraints(ent, &relations);
        for (int r : relations) {
            const sgRelation_s* rel = sketch->getRelation(r);
            if (!rel || rel->deleted) continue;
            for (int k = 0; k < rel->entCount; ++k) {
                const sgEntHandle& other = rel->ents[k];
                if (other == ent || !other.isValid() || !other.isExternal(1)) continue;
                for (const sgRefWrapper_s& w : other.getRefWrappers()) {
                    if (!w.component || !w.component->IsKindOf(RUNTIME_CLASS(moComponent_c))) continue;
                    moComponent_c* clip = static_cast<moComponent_c*>(w.component)->getOwningComponent(0);
                    if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
                }
            }
        }
    }
    return clips;
}
}  // namespace

rtmoSimplifiedFlattenRoute_c::rtmoSimplifiedFlattenRoute_c(moFabricatedRoute_c* route, moRefWrapper_c* plane,
                                                           sgPointHandle*, int, int)
    : m_route(route), m_plane(plane) {}

// A route without segments is a success with *segments at 0, so a caller that needs geometry has
// to look at the count as well as the answer.
int rtmoSimplifiedFlattenRoute_c::layout(std::vector<double>* out, size_t* segments) {
    QmlSession_c* session = QmlSession_c::get();
    QmlConduvia_c* engine = session ? session->QmlConduvia() : nullptr;
    *segments = 0;
    if (!m_route || !engine) return 0;
    moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(m_route);
    *segments = graph.segments().size();
    if (graph.segments().empty()) return 1;
    // The engine belongs to the session and outlives this call, so it is reset before the segments
    // of this route are added.
    engine->ResetAutoLayout();
    for (const auto& s : graph.segments())
        engine->addFlatRouteSegment({static_cast<double>(s.id), static_cast<double>(s.from), static_cast<double>(s.to)},
                                    {s.length}, {});
    if (!engine->StartAutoLayout(kHarnessLayout, false, false, false, CString())) return 0;
    engine->getOutputPoints(*out);
    // Callers read the output in steps of five and rely on this check: 3 segments must give 15
    // numbers, and any other count is a failure.
    return out->size() == 5 * graph.segments().size() ? 1 : 0;
}

int rtmoSimplifiedFlattenRoute_c::relayout() {
    return relayout(m_route ? m_route->getFlattenedRoute() : nullptr);
}

int rtmoSimplifiedFlattenRoute_c::relayout(moFlattenedRoute_c* flat) {
    sgSketch* sketch = flat ? flat->getFlatSketch() : nullptr;
    std::vector<double> out;
    size_t segments = 0;
    if (!sketch || !layout(&out, &segments)) return 0;
    // Every segment laid out must have its one flat line before any moves:
    // a layout the flat sketch cannot take leaves the sketch as it was.
    std::vector<sgSegmentHandle> lines;
    // Each group is id, x1, y1, x2, y2. With 10 numbers, i is 0 and then 5, and the loop ends at
    // 10.
    for (size_t i = 0; i + 4 < out.size(); i += 5) {
        auto ents = flat->getSketchEntitiesForRouteSegment(static_cast<unsigned>(std::lround(out[i])));
        if (ents.size() != 1) {
            hostLogLine("flattened route not laid out again: segment " + std::to_string(std::lround(out[i])) +
                        " has no flat line");
            return 0;
        }
        lines.emplace_back(sketch, ents[0].second, ents[0].first);
    }
    // Here k counts segments while i counts numbers, so lines[k] is the line found for the group
    // at i. The first pair goes to the start point because flatten draws its lines from the first
    // pair to the second. Where segments meet, the shared point is set once for each of them.
    for (size_t i = 0, k = 0; i + 4 < out.size(); i += 5, ++k) {
        lines[k].getStartPointHandle().set(mgPoint_c(out[i + 1], out[i + 2], 0.0));
        lines[k].getEndPointHandle().set(mgPoint_c(out[i + 3], out[i + 4], 0.0));
    }
    // What the person moved on the form board stays where it was put.
    flat->applyUserPointMoves();
    hostLogLine("flattened route laid out again");
    return 1;
}

utStatus_c rtmoSimplifiedFlattenRoute_c::flatten(moFlattenedRoute_c*, double, double, int, int) {
    std::vector<double> out;
    size_t segments = 0;
    // An unresolved plane fails before the engine is run or anything is built.
    if (m_plane && !m_plane->isResolved()) return utStatus_c(utStatus_c::failed);
    if (m_plane)
        hostLogLine("flat sketch plane " + m_plane->describe() +
                    (m_plane->hasExternalContext() ? " in its component's context" : ""));
    if (!layout(&out, &segments)) return utStatus_c(utStatus_c::failed);
    // Nothing to flatten is not an error: the status is OK and the route's present flattened copy
    // is not touched.
    if (!segments) return utStatus_c();
    // There is no early return from here on, so the new objects reach adoptFlattenedRoute at the
    // end.
    auto* flat = new moFlattenedRoute_c(m_route);
    // The flat sketch lies in the plane it was given: its normal is the
    // flattened route's.
    // Without one the layout is made in the XY plane, the Front plane's.
    flat->setPlaneName(m_plane ? m_plane->getEntityName() : CString(L"Front"));
    auto* sketch = new sgSketch();
    flat->setFlatSketch(sketch);
    auto* map = new flatRouteMap_c();
    flat->setFlatRouteMap(map);
    for (size_t i = 0; i + 4 < out.size(); i += 5) {
        int a = -1, b = -1;
        mgPoint_c p1(out[i + 1], out[i + 2], 0.0), p2(out[i + 3], out[i + 4], 0.0);
        // An existing point at the same place is used again, which is what joins the lines.
        // Segments (0, 0) to (0.1, 0) and (0.1, 0) to (0.1, 0.05) give three points, not four.
        if (!sketch->pointExists(p1, &a)) a = sketch->addNewPoint(p1);
        if (!sketch->pointExists(p2, &b)) b = sketch->addNewPoint(p2);
        int line = sketch->addLine(a, b);
        // The engine hands ids back as doubles, so they are rounded; a plain cast would turn
        // 2.9999 into 2.
        const auto id = static_cast<unsigned>(std::lround(out[i]));
        // The line is recorded twice: the flattened route's record serves relayout and the tubes
        // below, and the map's also holds the end points.
        flat->setSketchEntitiesForRouteSegment(id, {{sgEntHandle::typeLine, line}});
        map->addRouteSeg2D({id, a, b, {{sgEntHandle::typeLine, line}}});
    }
    // The layout knows the clips along each segment.
    const moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(m_route);
    for (const auto& seg : graph.segments())
        for (moComponent_c* clip : clipsAlong(m_route->getRouteSketch(), seg)) map->addConnectedComponent(seg.id, clip);
    // One tube part holds the tube bodies, one body a flat segment.
    auto* tubes = new moComponent_c(CString(L"FlatTubes"), CString(L"FlatTubes.qmlprt"));
    tubes->setModel(new moModel_c(moModel_c::kindPart));
    flat->setTubeComponent(tubes);
    for (unsigned id : flat->getRouteSegmentIds()) {
        auto* tube = new moFabRouteTubeRef_c(m_route, tubes, {});
        for (auto& [t, i] : flat->getSketchEntitiesForRouteSegment(id)) tube->addTubeSegment(sgEntHandle(sketch, i, t));
        tube->setRouteSegmentId(id);
        // The body is regenerated once its flat lines and segment id are set, and before the
        // flattened route receives it.
        tube->regenerate();
        flat->addSmartTubeRef(tube);
    }
    // m_mode is only recorded here; the engine is run with the harness layout whatever its value.
    flat->setLayoutKind(m_mode);
    // The route gets the flattened copy last, when its sketch, map and tubes are complete.
    m_route->adoptFlattenedRoute(flat);
    m_route->m_flattenedMark = 2;
    hostLogLine("route flattened segments " + std::to_string(segments));
    return utStatus_c();
}

int rtmoSimplifiedFlattenRoute_c::CreateDrawing() {
    // The environment's drawing flag tells the drawing it is made for the
    // automation.
    hostLogLine("flattened route drawing, drawing flag " + std::to_string(uiEnvironment_c::get()->m_drawingFlag));
    return 1;
}

int rtmoSimplifiedFlattenRoute_c::createSegmentComponentMap(moFabricatedRoute_c* route,
                                                            std::map<long, std::wstring>* map) {
    if (!map) return 0;
    // Cleared before the route is looked at, so a failed call leaves an empty map and not old
    // entries.
    map->clear();
    moFlattenedRoute_c* flat = route ? route->getFlattenedRoute() : nullptr;
    const flatRouteMap_c* layout = flat ? flat->getFlatRouteMap() : nullptr;
    if (!layout) return 0;
    for (unsigned id : flat->getRouteSegmentIds()) {
        std::vector<moComponent_c*> comps = layout->getConnectedComponentsList(id);
        // Only the first component names the segment: with clips A and B listed in that order, the
        // entry is A. The answer is 1 even when no segment has a component.
        if (!comps.empty() && comps.front()) (*map)[static_cast<long>(id)] = comps.front()->name().str();
    }
    return 1;
}
