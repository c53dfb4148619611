#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "afx/CString.h"
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "fabrication/rtRoutingSpoolFolderUndoObject.h"
#include "fabrication/spoolIds.h"
#include "fabrication/uoSelRoutingSpool.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moFolderFiling.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "resources/stringTable.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/utStatus.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

IMPLEMENT_DYNAMIC(uiCreateOrEditSpoolCmd_c, uiBaseCommand_c)

namespace {
template <class T> bool listed(const std::vector<T*>& v, const T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

constexpr double kSamePoint = 1e-6;
}  // namespace

// What the checks read of the route, gathered once per check: each
// fitting's points in the route sketch, the fitting at each point, and the
// route segments as the spool sees them (split at in-line fittings, so a
// valve ends the spools on either side of it).
class spoolRouteView_c {
public:
    explicit spoolRouteView_c(moFabricatedRoute_c* route) : m_route(route) {
        sgSketch* sk = route ? route->getRouteSketch() : nullptr;
        if (!sk) return;
        std::set<int> breaks;
        for (auto& [ref, p] : route->connectorPoints()) breaks.insert(p);
        suObArray& fittings = route->getSkConArray();
        // Sketch points by position, for fittings known only by their ports.
        std::vector<std::pair<mgPoint_c, int>> points;
        auto sketchPoints = [&]() -> const std::vector<std::pair<mgPoint_c, int>>& {
            if (points.empty())
                for (int i = 0; i < sk->slotCount(sgEntHandle::typePoint); ++i) {
                    sgPointHandle p(sk, i);
                    if (p.isValid()) points.emplace_back(p.getPoint(), i);
                }
            return points;
        };
        for (int i = 0; i < fittings.GetSize(); ++i) {
            CObject* o = fittings.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
            auto* f = static_cast<moFabRouteFittingRef_c*>(o);
            std::vector<int>& pts = m_points[f];
            const sgEntHandle* h = f->getHandle();
            if (h && h->isPoint()) {
                pts.push_back(h->getIndex());
                breaks.insert(h->getIndex());
            } else if (h && h->isSegment()) {
                sgSegmentHandle s(*h);
                pts.push_back(s.getStartPointHandle().getIndex());
                pts.push_back(s.getEndPointHandle().getIndex());
            } else if (moComponent_c* c = f->getComponent(); c && c->getModel(0)) {
                const mgXform_c x = c->getTotalTransform();
                for (moConnectionPoint_c* cp : c->getModel(0)->getConnectionPoints()) {
                    const mgPoint_c at = cp->getPoint() * x;
                    for (auto& [q, idx] : sketchPoints())
                        if (q.isSame(at, kSamePoint)) {
                            pts.push_back(idx);
                            break;
                        }
                }
            }
            for (int p : pts) m_fittingAt.emplace(p, f);
            m_entries[f->getComponent()].push_back(f);
            if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c))) m_olets.push_back(f);
        }
        m_graph = std::make_unique<moRouteSegmentGraph_c>(sk, route->getPropertySketchMap(), breaks);
        moPropertySketchMap_c* map = route->getPropertySketchMap();
        // Each entity's segment and property, looked up in constant time by
        // the walk, so its work per segment stays the same on long routes.
        for (const auto& s : m_graph->segments()) {
            // A line of a route segment without a property of its own (the
            // stub a route starts with) carries its segment's: only a line
            // whose whole segment has none joins two fittings inside.
            moBaseRouteProperty_c* ofSegment = nullptr;
            for (auto [t, i] : s.entities) {
                sgEntHandle e(sk, i, t);
                moBaseRouteProperty_c* prop = map ? map->getProperty(&e) : nullptr;
                m_byEntity.emplace(key(t, i), entity_s{&s, prop});
                if (prop) m_segmentOf.emplace(prop, s.id);
                if (!ofSegment) ofSegment = prop;
            }
            if (ofSegment)
                for (auto [t, i] : s.entities)
                    if (entity_s& e = m_byEntity[key(t, i)]; !e.property) e.property = ofSegment;
        }
    }

    moFabricatedRoute_c* route() const { return m_route; }
    sgSketch* sketch() const { return m_route ? m_route->getRouteSketch() : nullptr; }
    const std::vector<int>& pointsOf(const moFabRouteFittingRef_c* f) const {
        static const std::vector<int> none;
        auto it = m_points.find(f);
        return it == m_points.end() ? none : it->second;
    }
    moFabRouteFittingRef_c* fittingAt(int point) const {
        auto it = m_fittingAt.find(point);
        return it == m_fittingAt.end() ? nullptr : it->second;
    }
    // The route's fitting entries of a component, each once.
    const std::vector<moFabRouteFittingRef_c*>& entriesOf(const moComponent_c* c) const {
        static const std::vector<moFabRouteFittingRef_c*> none;
        auto it = c ? m_entries.find(c) : m_entries.end();
        return it == m_entries.end() ? none : it->second;
    }
    // The route property of a route entity, its own or its segment's; null
    // for none.
    moBaseRouteProperty_c* propertyOf(const sgEntHandle& e) const {
        auto it = m_byEntity.find(key(e.getType(), e.getIndex()));
        if (it != m_byEntity.end()) return it->second.property;
        moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
        return map ? map->getProperty(&e) : nullptr;
    }
    bool hasOlets() const { return !m_olets.empty(); }
    // Segment id of a route property's entities; kNoSegment for none.
    unsigned segmentOfProperty(const moBaseRouteProperty_c* p) const {
        auto it = m_segmentOf.find(p);
        return it == m_segmentOf.end() ? moBaseRouteProperty_c::kNoSegment : it->second;
    }
    const moRouteSegmentGraph_c::segment_s* segmentOf(const sgEntHandle& e) const {
        auto it = m_byEntity.find(key(e.getType(), e.getIndex()));
        return it == m_byEntity.end() ? nullptr : it->second.segment;
    }
    const moRouteSegmentGraph_c::segment_s* segment(unsigned id) const { return m_graph ? m_graph->find(id) : nullptr; }
    // Non-construction entities that start or end at the point.
    std::vector<sgEntHandle> entitiesAt(int point) const {
        std::vector<sgEntHandle> out;
        suDynamicArray<sgEntHandle> ents;
        sgPointHandle(sketch(), point).getEntitiesUsingPoint(-1, -2, nullptr, &ents);
        for (int i = 0; i < ents.count(); ++i)
            if (!ents[i].isConstructionGeom()) out.push_back(ents[i]);
        return out;
    }
    // The route lines an olet sits on: lines through its point that do not
    // end there.
    std::vector<sgEntHandle> oletEntities(const moComponent_c* c) const {
        std::vector<sgEntHandle> out;
        for (moFabRouteFittingRef_c* f : m_olets) {
            if (f->getComponent() != c || !f->getHandle() || !f->getHandle()->isPoint()) continue;
            const int p = f->getHandle()->getIndex();
            const mgPoint_c at = sgPointHandle(sketch(), p).getPoint();
            for (int i = 0; i < sketch()->slotCount(sgEntHandle::typeLine); ++i) {
                sgLineHandle l(sketch(), i);
                if (!l.isValid() || l.isConstructionGeom()) continue;
                if (l.getStartPointHandle().getIndex() == p || l.getEndPointHandle().getIndex() == p) continue;
                const mgPoint_c a = l.getStartPointHandle().getPoint(), b = l.getEndPointHandle().getPoint();
                const double len = (b - a).length();
                if (len > 0 && std::fabs((at - a).length() + (b - at).length() - len) < kSamePoint) {
                    sgEntHandle e(sketch(), i, sgEntHandle::typeLine);
                    if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
                }
            }
        }
        return out;
    }
    // The olets that sit on the entity, among the given components.
    std::vector<moFabRouteFittingRef_c*> oletFittingsOn(const sgEntHandle& e,
                                                        const std::unordered_set<const moComponent_c*>& among) const {
        std::vector<moFabRouteFittingRef_c*> out;
        for (moFabRouteFittingRef_c* f : m_olets) {
            if (!among.count(f->getComponent())) continue;
            auto on = oletEntities(f->getComponent());
            if (std::find(on.begin(), on.end(), e) != on.end() && !listed(out, f)) out.push_back(f);
        }
        return out;
    }
    // A line without route property at the point leads to another fitting
    // at its other end: two fittings back to back.
    int pointHasBackToBackFitting(int point) const {
        for (const sgEntHandle& e : entitiesAt(point)) {
            if (propertyOf(e)) continue;
            const int other = sgSegmentHandle(e).getOtherEndPointHandle(sgPointHandle(sketch(), point)).getIndex();
            if (fittingAt(other)) return 1;
        }
        return 0;
    }

private:
    struct entity_s {
        const moRouteSegmentGraph_c::segment_s* segment;
        moBaseRouteProperty_c* property;
    };
    static long long key(int type, int index) { return static_cast<long long>(type) << 32 | unsigned(index); }

    moFabricatedRoute_c* m_route;
    std::unordered_map<long long, entity_s> m_byEntity;
    std::unordered_map<const moFabRouteFittingRef_c*, std::vector<int>> m_points;
    std::unordered_multimap<int, moFabRouteFittingRef_c*> m_fittingAt;
    std::unordered_map<const moComponent_c*, std::vector<moFabRouteFittingRef_c*>> m_entries;
    std::vector<moFabRouteFittingRef_c*> m_olets;
    std::unique_ptr<moRouteSegmentGraph_c> m_graph;
    std::unordered_map<const moBaseRouteProperty_c*, unsigned> m_segmentOf;
};

uiCreateOrEditSpoolCmd_c::uiCreateOrEditSpoolCmd_c(uiModelDoc_c* doc) : uiBaseCommand_c(doc) {
    editTargetModel = doc ? doc->getEditTargetModel() : nullptr;
    if (isRouteAssembly(editTargetModel)) routeModel = static_cast<moRouteAssembly_c*>(editTargetModel)->getRoute();
}

uiCreateOrEditSpoolCmd_c::~uiCreateOrEditSpoolCmd_c() = default;

int uiCreateOrEditSpoolCmd_c::iRun() {
    if (pageAttached && getDocument())
        pageStep = std::make_unique<rtRoutingSpoolFolderUndoObject>(getDocument(), getDocument()->getModel(), nullptr,
                                                                    CString(), routeModel);
    return 1;
}

uiUndoObject_c* uiCreateOrEditSpoolCmd_c::createUndoObject() {
    // An OK that changed nothing leaves no step.
    if (!pageStep || !fromPage || pageStep->changesNothing()) return nullptr;
    pageStep->setName(ut_LoadString(spoolFolder ? kTextEditSpool : kTextSpool));
    return pageStep.release();
}

int uiCreateOrEditSpoolCmd_c::addSpoolComponents(moComponent_c* comp) {
    if (!comp || listed(adjoiningComponents, comp)) return 0;
    if (!listed(spoolComponents, comp)) spoolComponents.push_back(comp);
    return 1;
}

int uiCreateOrEditSpoolCmd_c::addAdjoiningComponents(moComponent_c* comp) {
    if (!comp || listed(spoolComponents, comp)) return 0;
    if (!listed(adjoiningComponents, comp)) adjoiningComponents.push_back(comp);
    return 1;
}

int uiCreateOrEditSpoolCmd_c::addRouteSegment(moBaseRouteProperty_c* segment) {
    if (!segment) return 0;
    if (!listed(routeSegments, segment)) routeSegments.push_back(segment);
    return 1;
}

// ---- checks ----------------------------------------------------------------------

namespace {
std::unordered_set<unsigned> spoolSegmentIds(const spoolRouteView_c& view,
                                             const std::vector<moBaseRouteProperty_c*>& segs) {
    std::unordered_set<unsigned> ids;
    for (moBaseRouteProperty_c* p : segs)
        if (unsigned id = view.segmentOfProperty(p); id != moBaseRouteProperty_c::kNoSegment) ids.insert(id);
    return ids;
}

// How many of the entities at the entry's points lie on the spool's segments.
// The spool segments joined to a segment at points without a fitting (a
// junction splits a run of pipe into segments but does not end it), and the
// points where that stretch ends: at fittings, or at free ends.
struct stretch_s {
    std::vector<unsigned> ids;
    std::vector<int> ends;
};

stretch_s stretchOf(const spoolRouteView_c& view, const std::unordered_set<unsigned>& ids,
                    const moRouteSegmentGraph_c::segment_s* seg) {
    stretch_s out;
    std::vector<const moRouteSegmentGraph_c::segment_s*> open{seg};
    std::set<unsigned> seen{seg->id};
    std::set<int> endSeen;
    while (!open.empty()) {
        const auto* s = open.back();
        open.pop_back();
        out.ids.push_back(s->id);
        for (int end : {s->from, s->to}) {
            bool joined = false;
            if (!view.fittingAt(end))
                for (const sgEntHandle& e : view.entitiesAt(end)) {
                    const auto* next = view.segmentOf(e);
                    if (!next || next == s || !ids.count(next->id)) continue;
                    joined = true;
                    if (seen.insert(next->id).second) open.push_back(next);
                }
            if (!joined && endSeen.insert(end).second) out.ends.push_back(end);
        }
    }
    return out;
}

int touches(const spoolRouteView_c& view, const moFabRouteFittingRef_c* entry,
            const std::unordered_set<unsigned>& ids) {
    int n = 0;
    for (int p : view.pointsOf(entry))
        for (const sgEntHandle& e : view.entitiesAt(p))
            if (const auto* s = view.segmentOf(e); s && ids.count(s->id)) ++n;
    return n;
}
}  // namespace

int uiCreateOrEditSpoolCmd_c::AreValidSpoolComponents(utStatus_c* status) {
    const spoolRouteView_c view(routeModel);
    return validSpoolComponents(view, spoolSegmentIds(view, routeSegments), status);
}

int uiCreateOrEditSpoolCmd_c::AreValidAdjoiningComponents(utStatus_c* status) {
    const spoolRouteView_c view(routeModel);
    return validAdjoiningComponents(view, spoolSegmentIds(view, routeSegments), status);
}

int uiCreateOrEditSpoolCmd_c::AreValidRouteSegments(utStatus_c* status) {
    const spoolRouteView_c view(routeModel);
    return validRouteSegments(view, spoolSegmentIds(view, routeSegments), status);
}

int uiCreateOrEditSpoolCmd_c::validSpoolComponents(const spoolRouteView_c& view,
                                                   const std::unordered_set<unsigned>& ids, utStatus_c* status) {
    int ok = 1;
    if (spoolFolder && routeSegments.empty() && spoolComponents.empty()) {
        if (status) status->setMsg(kMsgSpoolEmpty);
        ok = 0;
    }
    for (moComponent_c* c : spoolComponents) {
        // Parts the route makes itself (pipes, couplings) have no fitting
        // entry and are not asked.
        const auto& entries = view.entriesOf(c);
        if (entries.empty()) continue;
        bool attached = false;
        for (const moFabRouteFittingRef_c* f : entries)
            if (touches(view, f, ids) > 0) attached = true;
        if (!attached) {
            if (status) status->setMsg(kMsgSpoolComponentOff);
            return 0;
        }
    }
    return ok;
}

int uiCreateOrEditSpoolCmd_c::validAdjoiningComponents(const spoolRouteView_c& view,
                                                       const std::unordered_set<unsigned>& ids, utStatus_c* status) {
    for (moComponent_c* c : adjoiningComponents) {
        bool once = false;
        for (const moFabRouteFittingRef_c* f : view.entriesOf(c))
            if (touches(view, f, ids) == 1) once = true;
        if (!once) {
            if (status) status->setMsg(kMsgAdjoiningTwice);
            return 0;
        }
    }
    return 1;
}

int uiCreateOrEditSpoolCmd_c::validRouteSegments(const spoolRouteView_c& view, const std::unordered_set<unsigned>& ids,
                                                 utStatus_c* status) {
    if (routeSegments.empty()) return 1;
    std::unordered_set<unsigned> traced;
    const unsigned firstId =
        routeSegments.front() ? view.segmentOfProperty(routeSegments.front()) : moBaseRouteProperty_c::kNoSegment;
    if (const auto* first = view.segment(firstId)) {
        // The first segment may end at junctions only (a slope keeps one at
        // each joint of its run): the walk starts at a fitting of its stretch.
        int start = -1;
        for (int end : stretchOf(view, ids, first).ends) {
            moFabRouteFittingRef_c* f = view.fittingAt(end);
            moComponent_c* c = f ? f->getComponent() : nullptr;
            if (c && (listed(spoolComponents, c) || listed(adjoiningComponents, c))) {
                start = end;
                break;
            }
        }
        if (start >= 0) {
            walk_s walk{view, ids, {}, {}, {}, traced};
            // Olets lead on only when they are the spool's or adjoin it.
            if (view.hasOlets()) {
                walk.among.insert(spoolComponents.begin(), spoolComponents.end());
                walk.among.insert(adjoiningComponents.begin(), adjoiningComponents.end());
            }
            traceFitting(walk, start);
        }
    }
    // Every listed segment must be reached, and no listed property may lie
    // off the route. Several lines of one segment carry a property each:
    // segments are counted, not properties.
    const bool allOnRoute = std::all_of(routeSegments.begin(), routeSegments.end(), [&](moBaseRouteProperty_c* p) {
        return view.segmentOfProperty(p) != moBaseRouteProperty_c::kNoSegment;
    });
    if (!traced.empty() && traced.size() == ids.size() && allOnRoute) return 1;
    if (status) status->setMsg(kMsgSegmentNotReached);
    return 0;
}

void uiCreateOrEditSpoolCmd_c::traceFitting(walk_s& w, int point) {
    const spoolRouteView_c& view = w.view;
    moFabRouteFittingRef_c* here = view.fittingAt(point);
    moComponent_c* c = here ? here->getComponent() : nullptr;
    // Walked from already: an olet reached a second time ends the walk.
    if (c && !w.walked.insert(c).second) return;
    if (c) {
        std::vector<sgEntHandle> ents;
        for (moFabRouteFittingRef_c* entry : view.entriesOf(c)) {
            ents.clear();
            for (int p : view.pointsOf(entry))
                for (const sgEntHandle& e : view.entitiesAt(p)) ents.push_back(e);
            for (const sgEntHandle& e : view.oletEntities(c)) ents.push_back(e);
            for (const sgEntHandle& e : ents) {
                const long long key = static_cast<long long>(e.getType()) << 32 | unsigned(e.getIndex());
                if (w.visited.count(key)) continue;
                if (!view.propertyOf(e)) {
                    // A connecting line inside a fitting: walked over only
                    // between fittings set back to back.
                    w.visited.insert(key);
                    if (view.pointHasBackToBackFitting(point)) {
                        sgSegmentHandle s(e);
                        const sgPointHandle other = s.getOtherEndPointHandle(sgPointHandle(view.sketch(), point));
                        if (other.isValid()) traceFitting(w, other.getIndex());
                    }
                    continue;
                }
                const auto* seg = view.segmentOf(e);
                if (!seg || !w.ids.count(seg->id) || w.traced.count(seg->id)) continue;
                // The fittings at the stretch's ends other than this one.
                const stretch_s stretch = stretchOf(view, w.ids, seg);
                w.traced.insert(stretch.ids.begin(), stretch.ids.end());
                for (int end : stretch.ends)
                    if (auto* f = view.fittingAt(end); f && f->getComponent() != c) traceFitting(w, end);
            }
        }
    }
    // Olets on the segments at this point lead on to their branches.
    if (!view.hasOlets()) return;
    for (const sgEntHandle& e : view.entitiesAt(point)) {
        const auto* seg = view.segmentOf(e);
        if (!seg) continue;
        for (auto [t, i] : seg->entities) {
            sgEntHandle on(view.sketch(), i, t);
            if (on.isConstructionGeom()) continue;
            for (moFabRouteFittingRef_c* olet : view.oletFittingsOn(on, w.among))
                for (int p : view.pointsOf(olet)) traceFitting(w, p);
        }
    }
}

int uiCreateOrEditSpoolCmd_c::isValidDataForSpool(utStatus_c* status) {
    int nameOk = 1;
    moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr;
    if (own && !spoolName.IsEmpty())
        for (moFtrFolder_c* f : own->getFeatureFolders())
            if (f != spoolFolder && f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) &&
                f->getName().CompareNoCase(spoolName.GetString()) == 0) {
                if (status) status->setMsg(kMsgSpoolNameTaken);
                nameOk = 0;
            }
    // One look at the route serves the three checks.
    const spoolRouteView_c view(routeModel);
    const std::unordered_set<unsigned> ids = spoolSegmentIds(view, routeSegments);
    const int components = validSpoolComponents(view, ids, status);
    const int adjoining = validAdjoiningComponents(view, ids, status);
    const int segments = validRouteSegments(view, ids, status);
    int valid = nameOk && components && adjoining && segments;
    if (routeSegments.empty() && spoolComponents.empty()) {
        if (status) status->setMsg(kMsgSpoolEmpty);
        valid = 0;
    }
    return valid;
}

// ---- the page's end --------------------------------------------------------------

void uiCreateOrEditSpoolCmd_c::iAbort() {
    // No spool is made: the segments the selection marked lose its name
    // and colour, and those given a property for it lose the property.
    if (moPropertySketchMap_c* map = routeModel && propertiesBefore ? routeModel->getPropertySketchMap() : nullptr) {
        map->restoreProperties(*propertiesBefore);
        map->update();
    }
    propertiesBefore.reset();
    if (pageAttached && !fromPage) {
        const int old = messageFromCmd;
        messageFromCmd = 1;
        abortable = 1;
        messageFromCmd = old;
    }
}

// The page's answer ends the command inside the call: run as a hook, so the
// command is freed only after it has put its flag back.
void uiCreateOrEditSpoolCmd_c::OnCancelFromDve() {
    runHook([this] {
        const int old = fromPage;
        fromPage = 1;
        abort();
        fromPage = old;
        return 1;
    });
}

void uiCreateOrEditSpoolCmd_c::OnOkFromDve() {
    runHook([this] {
        const int old = fromPage;
        fromPage = 1;
        done();
        fromPage = old;
        return 1;
    });
}

// ---- filing ----------------------------------------------------------------------

moRoutingSpoolFolder_c* uiCreateOrEditSpoolCmd_c::folderFor(int make, moFtrFolder_c** plain, moComponent_c* spanning) {
    *plain = nullptr;
    if (spoolFolder) return spoolFolder;
    // The spool folders live in the feature tree of the document's own
    // assembly, which holds the route sub-assembly.
    moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr;
    if (!own || spoolName.IsEmpty()) return nullptr;
    for (moFtrFolder_c* f : own->getFeatureFolders()) {
        if (f->getName().IsEmpty() || f->getName().CompareNoCase(spoolName.GetString()) != 0) continue;
        if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)))
            return spoolFolder = static_cast<moRoutingSpoolFolder_c*>(f);
        *plain = f;
        return nullptr;
    }
    // A new spool is made only while a route is edited: with the plant
    // itself as the edited model (the route's edit ended) nothing is filed.
    if (!make || !routeModel || !isRouteAssembly(editTargetModel)) return nullptr;
    // A new spool goes where the assembly's mates begin (where its route
    // sits when it has none); a part of the assembly itself that it is made
    // around moves there first.
    int position = own->getFirstMateGroupPosition(1);
    if (position < 0 && editTargetModel) position = own->getFeaturePosition(editTargetModel->getOwnerComponent());
    const bool moves = spanning && spanning->parent() == own && position >= 0;
    if (moves) own->moveFeatureTo(spanning, position);
    auto* f = new moRoutingSpoolFolder_c(spoolName);
    own->addFeatureFolder(f);
    // The folder spans the part moved there, else what sits there (the
    // mates, or the route).
    f->setTreePosition(moves ? own->getFeaturePosition(spanning) : position);
    hostLogLine("spool folder made " + toUtf8(spoolName.str()));
    return spoolFolder = f;
}

void uiCreateOrEditSpoolCmd_c::addComponentToFolder(moComponent_c* comp) {
    if (comp && comp->name().IsEmpty()) return;
    // The route edited now is the one whose parts are filed.
    uiAssemblyDoc_c* top = getDocument() ? uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0) : nullptr;
    if (!top || !top->getEditTargetModel()) return;
    editTargetModel = top->getEditTargetModel();
    if (spoolName.IsEmpty()) return;
    moFtrFolder_c* plain = nullptr;
    moRoutingSpoolFolder_c* f = folderFor(1, &plain, comp);
    moFtrFolder_c* into = f ? static_cast<moFtrFolder_c*>(f) : plain;
    if (!into || !comp || listed(into->getIncludedComponents(), comp)) return;
    // A component leaves the spool it was filed in before.
    for (moFtrFolder_c* other : getDocument()->getModel()->getFeatureFolders())
        if (other != into && listed(other->getIncludedComponents(), comp)) other->removeComponent(comp);
    moFileInFolder(getDocument()->getModel(), into, comp);
    // The tree shows the component in its folder at once.
    uiBrowserMgr_c::buildTree(getDocument(), nullptr, 0, 0, true);
    if (!f) return;
    f->addSpoolComponent(comp);
    // A folder found by its name ignoring case keeps its own spelling.
    if (f->getName().CompareNoCase(spoolName.GetString()) != 0) f->setName(spoolName);
    f->setColor(spoolColor);
    f->setAdjoiningColor(adjoiningColor);
    f->update();
}

void uiCreateOrEditSpoolCmd_c::addLineFittingsToFolder(const sgEntHandle& ent, std::vector<moComponent_c*>* collected) {
    moPropertySketchMap_c* map = routeModel ? routeModel->getPropertySketchMap() : nullptr;
    if (!map || !map->getProperty(&ent)) return;
    auto file = [&](moComponent_c* c) {
        if (!c) return;
        if (collected) collected->push_back(c);
        addComponentToFolder(c);
    };
    // Sloped means what the rebuild makes a sloped pipe on: a line of a
    // slope or one of its stubs. A plain line that only meets a sloped line
    // at an end gets plain pipes, and those must go into the spool too.
    bool sloped = false;
    if (ent.getType() == sgEntHandle::typeLine)
        if (moPipeSlopeMgr_c* slopes = routeModel->getPipeSlopeMgr()) {
            sgLineHandle l(ent);
            sloped = slopes->hasSlope(&l) || slopes->isSlopeSplitLine(&l);
        }
    if (ent.getType() != sgEntHandle::typeLine || sloped) {
        if (moFabRouteFittingRef_c* f = routeModel->findFitting(&ent, 1)) file(f->getComponent());
        return;
    }
    for (moFabRoutePipeRef_c* pipe : routeModel->getPipes())
        if (pipe && pipe->getLineHandle() && pipe->getLineHandle()->getIndex() == ent.getIndex())
            file(pipe->getComponent());
    sgLineHandle l(ent);
    const mgPoint_c a = l.getStartPointHandle().getPoint(), b = l.getEndPointHandle().getPoint();
    for (sgPointHandle* pt : routeModel->getStockLengthPoints()) {
        if (!pt) continue;
        // A coupling point kept without its sketch is one of the route's.
        if (!pt->getSketch()) pt->setSketch(routeModel->getRouteSketch());
        const mgPoint_c at = pt->getPoint();
        if (std::fabs((at - a).length() + (b - at).length() - (b - a).length()) < kSamePoint)
            file(map->getCoupling(pt->getIndex()));
    }
}

void uiCreateOrEditSpoolCmd_c::addSelection(uiSelectionMan_c* sel, const CString& name, unsigned long color) {
    moPropertySketchMap_c* map = routeModel ? routeModel->getPropertySketchMap() : nullptr;
    if (map && !propertiesBefore)
        propertiesBefore =
            std::make_unique<std::map<std::pair<int, int>, moBaseRouteProperty_c>>(map->copyProperties());
    if (sel && map)
        for (uoSelectedObj_c* item : sel->getSelectedObjects(uoSelType_sketchSegment)) {
            // The item's own handle: not ours to free.
            sgEntHandle* ent = item->getSketchEntity();
            if (!ent || ent->isConstructionGeom()) continue;
            // A segment drawn with the route's own property gets one of its
            // own to carry the spool's name and colour.
            if (!map->getProperty(ent) && ent->isSegment() && map->getDefaultProperty()) {
                map->setProperty(*ent, new moBaseRouteProperty_c(*map->getDefaultProperty()));
                map->update();
            }
            if (moBaseRouteProperty_c* prop = map->getProperty(ent)) {
                prop->setSpoolName(name);
                prop->setSpoolColor(color);
                addRouteSegment(prop);
            }
        }
    if (sel)
        for (uoSelectedObj_c* item : sel->getSelectedObjects(uoSelType_component))
            if (item->getObject() && item->getObject()->IsKindOf(RUNTIME_CLASS(moComponent_c)))
                addSpoolComponents(static_cast<moComponent_c*>(item->getObject()));
}

void uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(const CString& spool, unsigned long color, moComponent_c* comp) {
    if (spool.IsEmpty() || !comp) return;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return;
    uiCreateOrEditSpoolCmd_c cmd(top);
    cmd.setSpoolName(spool);
    cmd.setSpoolColor(color);
    // Filing sets both of the folder's colours: the adjoining components
    // keep the one the spool has, not the command's white.
    moFtrFolder_c* plain = nullptr;
    if (moRoutingSpoolFolder_c* existing = cmd.folderFor(0, &plain, nullptr))
        cmd.setAdjoiningCompColor(existing->getAdjoiningColor());
    cmd.addSpoolComponents(comp);
    cmd.addComponentToFolder(comp);
}

// ---- done ------------------------------------------------------------------------

std::vector<moRoutingSpoolFolder_c*> uiCreateOrEditSpoolCmd_c::spoolsGivingUp() const {
    std::vector<moRoutingSpoolFolder_c*> out;
    moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr;
    if (!own) return out;
    for (moFtrFolder_c* f : own->getFeatureFolders()) {
        if (f == spoolFolder || !f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c))) continue;
        if (f->getName().CompareNoCase(spoolName.GetString()) == 0) continue;  // this spool's own folder
        auto* other = static_cast<moRoutingSpoolFolder_c*>(f);
        const bool shares =
            std::any_of(routeSegments.begin(), routeSegments.end(),
                        [&](const moBaseRouteProperty_c* p) { return listed(other->getSegments(), p); }) ||
            std::any_of(spoolComponents.begin(), spoolComponents.end(), [&](const moComponent_c* c) {
                return listed(other->getSpoolComponents(), c) || listed(other->getIncludedComponents(), c);
            });
        if (shares) out.push_back(other);
    }
    return out;
}

void uiCreateOrEditSpoolCmd_c::releaseFromOtherSpools(const std::vector<moRoutingSpoolFolder_c*>& others) {
    for (moRoutingSpoolFolder_c* other : others) {
        for (const moBaseRouteProperty_c* p : routeSegments) other->removeSegment(p);
        for (moComponent_c* c : spoolComponents) other->removeComponent(c);
        if (!other->getSegments().empty() || !other->getSpoolComponents().empty() ||
            !other->getIncludedComponents().empty()) {
            other->update();
            continue;
        }
        uoSelRoutingSpool_c(getDocument(), other).dissolveSpoolFolder();
    }
}

void uiCreateOrEditSpoolCmd_c::iDone() {
    setDoneResult(1);
    if (spoolFolder) {
        spoolFolder->setSpoolComponents(spoolComponents);
        spoolFolder->setSegments(routeSegments);
        spoolFolder->setAdjoiningComponents(adjoiningComponents);
    }
    if (!editTargetModel) return;
    // Filing parts that another spool holds changes that spool too (it may
    // be left empty and dissolve): one undo step takes both back.
    const std::vector<moRoutingSpoolFolder_c*> others = spoolsGivingUp();
    if (!others.empty() && getDocument()) {
        // From the page, the step taken when it started also has the
        // segments as they were before the selection marked them.
        uiUndoObject_c* step = pageStep && fromPage ? pageStep.release()
                                                    : new rtRoutingSpoolFolderUndoObject(
                                                          getDocument(), getDocument()->getModel(), nullptr, CString());
        step->setName(ut_LoadString(kTextEditSpool));
        getDocument()->getUndoStack()->push(step);
    }
    const CString configuration = editTargetModel->getCurrentConfiguration();
    // Without a typed name the spool gets the default name; its members are
    // filed under that name too.
    if (spoolName.IsEmpty()) {
        CString name;
        name.Format(L"<%s>_%s %s", configuration.GetString(), ut_LoadString(kTextSpool).GetString(),
                    ut_LoadString(kTextFolder).GetString());
        spoolName = name;
    }
    QmlVisualState_c* visual = QmlSession_c::get()->QmlVisualState();
    CString text;
    int position = -1;
    visual->positionQuery(configuration, &text, &position, 0);
    auto notifyTree = [&]() {
        visual->tree()->itemsChanged(configuration, {spoolName});
        visual->tree()->refresh(configuration);
    };
    if (!spoolFolder) {
        if (!routeSegments.empty() || !spoolComponents.empty()) {
            moFtrFolder_c* plain = nullptr;
            // A refused folder files nothing: done answers 0.
            const int answer = visual->folderRequest(configuration, spoolName, 1, 1, position, 1, 0);
            if (!answer || (!folderFor(1, &plain) && !plain)) {
                setDoneResult(0);
                notifyTree();
                return;
            }
            visual->positionQuery(configuration, &text, &position, 1);
        }
    } else if (spoolFolder->getName() != spoolName) {
        visual->renameRequest(configuration, spoolFolder->getName(), spoolName);
        spoolFolder->setName(spoolName);
    }
    notifyTree();
    if (spoolComponents.empty()) {
        if (!routeSegments.empty()) addComponentToFolder(nullptr);
    } else {
        for (moComponent_c* c : spoolComponents) addComponentToFolder(c);
    }
    if (spoolFolder)
        for (moComponent_c* c : adjoiningComponents) spoolFolder->addAdjoiningComponent(c);
    moPropertySketchMap_c* map = routeModel ? routeModel->getPropertySketchMap() : nullptr;
    if (!routeSegments.empty() && !map) {
        setDoneResult(0);
        notifyTree();
        return;
    }
    if (map) {
        // Each segment's entities, gathered in one pass over the sketch.
        sgSketch* sk = routeModel->getRouteSketch();
        std::unordered_map<const moBaseRouteProperty_c*, std::vector<sgEntHandle>> entities;
        for (int t = sgEntHandle::typeLine; t <= sgEntHandle::typeSpline && sk; ++t)
            for (int i = 0; i < sk->slotCount(t); ++i) {
                sgEntHandle e(sk, i, t);
                if (!e.isValid() || e.isConstructionGeom()) continue;
                if (moBaseRouteProperty_c* p = map->getProperty(&e)) entities[p].push_back(e);
            }
        for (moBaseRouteProperty_c* seg : routeSegments) {
            for (const sgEntHandle& e : entities[seg]) addLineFittingsToFolder(e, nullptr);
            if (!spoolFolder) continue;
            spoolFolder->addSegment(seg);
            // The segment names its spool as the folder is spelt: parts made
            // on it later are filed by that exact name.
            if (seg->spoolName() != spoolFolder->getName()) seg->setSpoolName(spoolFolder->getName());
        }
    }
    releaseFromOtherSpools(others);
    visual->showRequest(configuration, spoolName, 1);
    visual->updateRequest(configuration, text, 1, 1, position, 1, 0);
    QmlGrModelRefresh(getDocument());
    if (spoolFolder) {
        spoolFolder->update();
        hostLogLine("spool " + toUtf8(spoolName.str()) +
                    " done: " + std::to_string(spoolFolder->getSpoolComponents().size()) + " components, " +
                    std::to_string(spoolFolder->getAdjoiningComponents().size()) + " adjoining, " +
                    std::to_string(spoolFolder->getSegments().size()) + " segments");
    }
    notifyTree();
}
