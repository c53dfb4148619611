/*
 * Holds the flat 2D form of a 3D route: its sketch, the tubes laid over it, its notes and what
 * each configuration displays. Sketch entities and route segments are mapped both ways,
 * m_segEntities forwards and m_entitySegments back, and code that changes one must bring the other
 * along. Setting a flat sketch empties both maps, so they are filled after it. Flattened fittings
 * are placed by matching the route's segment graph with the flat route map. The route and this
 * object point at each other, and tubes stay owned here until deleted.
 */
#include "routing/moFlattenedRoute.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFace.h"
#include "model/moTubeBodyFeature.h"
#include "routing/flatRouteMap.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uoSelSketchSegment.h"

#include <algorithm>
#include <memory>

moFlattenedRoute_c::moFlattenedRoute_c(moFabricatedRoute_c* fab) {
    setFabricatedRoute(fab);
}

moFlattenedRoute_c::~moFlattenedRoute_c() {
    // Cleared only while the route still names this object, as another flattened route may have
    // taken its place since.
    if (m_fab && m_fab->m_flat == this) m_fab->m_flat = nullptr;
    // Freed directly, without taking their bodies out of the tube part as deleteSmartTubeRef does.
    for (auto* t : m_tubeRefs) delete t;
}

void moFlattenedRoute_c::setFabricatedRoute(moFabricatedRoute_c* fab) {
    if (fab == m_fab) return;
    if (m_fab && m_fab->m_flat == this) m_fab->m_flat = nullptr;
    m_fab = fab;
    if (fab) fab->m_flat = this;
}

int moFlattenedRoute_c::getRouteTypeForSketchEntity(const sgEntHandle* ent) const {
    // Without a route to ask, the answer falls back to electrical.
    if (!m_fab) return moRouteElectrical;
    // An entity of the flat sketch stands for its 3D route segment: the
    // route answers for the segment's first entity (the flat entity's own
    // index names some other entity of the route sketch).
    if (ent && m_sketch && ent->getSketch() == m_sketch.get())
        if (moPropertySketchMap_c* map = m_fab->getPropertySketchMap()) {
            // 0xFFFFFFFF means that no segment claims the entity; the route is then asked with
            // null instead of an index from the wrong sketch.
            const unsigned id = getRouteSegID(*ent);
            const sgEntHandle first = id == 0xFFFFFFFFu ? sgEntHandle() : map->getFirstEntityOfSegment(id);
            return m_fab->getRouteTypeForSketchEntity(first.isValid() ? &first : nullptr);
        }
    return m_fab->getRouteTypeForSketchEntity(ent);
}

void moFlattenedRoute_c::setFlatSketch(sgSketch* sketch) {
    // Notes hung on a 2D segment go on hanging on the segment of the same
    // place in the new sketch: the old one is freed here.
    for (note_s& n : m_notes)
        for (std::shared_ptr<uoSelectedObj_c>* on : {&n.attachedTo, &n.alsoAttachedTo})
            if (*on && (*on)->IsKindOf(RUNTIME_CLASS(uoSelSketchSegment_c))) {
                // Read while the old sketch still exists. The new selection takes over index and
                // type unchanged, so it relies on the new sketch numbering its entities alike; a
                // null sketch leaves the note unattached.
                const sgEntHandle* e = (*on)->getSketchEntity();
                *on = sketch && e
                          ? std::make_shared<uoSelSketchSegment_c>(sgEntHandle(sketch, e->getIndex(), e->getType()))
                          : nullptr;
            }
    m_sketch.reset(sketch);
    if (sketch) sketch->setOwner(this);
    // Until the maps are filled for the new sketch, getRouteSegID answers 0xFFFFFFFF for every
    // entity.
    m_segEntities.clear();
    m_entitySegments.clear();
}

const std::vector<std::pair<int, int>>& moFlattenedRoute_c::getSketchEntitiesForRouteSegment(unsigned segmentId) const {
    // An unknown id needs something that outlives the call, because the result is returned by
    // reference.
    static const std::vector<std::pair<int, int>> none;
    auto it = m_segEntities.find(segmentId);
    return it == m_segEntities.end() ? none : it->second;
}

void moFlattenedRoute_c::setSketchEntitiesForRouteSegment(unsigned segmentId,
                                                          const std::vector<std::pair<int, int>>& given) {
    // A copy: the list given may be the segment's own, as the getter hands it out.
    const std::vector<std::pair<int, int>> entities = given;
    auto& slot = m_segEntities[segmentId];
    // The segment's old entities are released first, or one it no longer uses would go on
    // answering with its id. An entity shared by segments 5 and 7 keeps 7 when 5 is given a new
    // list; one used by 5 alone loses its entry.
    for (const auto& e : slot) {
        auto it = m_entitySegments.find(e);
        if (it == m_entitySegments.end()) continue;
        it->second.erase(segmentId);
        if (it->second.empty()) m_entitySegments.erase(it);
    }
    slot = entities;
    for (const auto& e : entities) m_entitySegments[e].insert(segmentId);
}

unsigned moFlattenedRoute_c::getRouteSegID(const sgEntHandle& ent) const {
    // The key is type first, then index, as in the lists of m_segEntities, while sgEntHandle's
    // constructor takes the index first.
    auto it = m_entitySegments.find({ent.getType(), ent.getIndex()});
    return it == m_entitySegments.end() || it->second.empty() ? 0xFFFFFFFFu : *it->second.begin();
}

std::vector<unsigned> moFlattenedRoute_c::getRouteSegmentIds() const {
    std::vector<unsigned> ids;
    for (auto& [id, ents] : m_segEntities) ids.push_back(id);
    return ids;
}

void moFlattenedRoute_c::addMoveRotatedRouteSeg(unsigned id) {
    if (std::find(m_moved.begin(), m_moved.end(), id) == m_moved.end()) m_moved.push_back(id);
    // A moved segment counts as modified too. updateUserTransformations later empties m_moved but
    // leaves the modified list alone.
    noteModified(id);
}

void moFlattenedRoute_c::noteModified(unsigned id) {
    if (std::find(m_modifiedAfterEdit.begin(), m_modifiedAfterEdit.end(), id) == m_modifiedAfterEdit.end())
        m_modifiedAfterEdit.push_back(id);
}

void moFlattenedRoute_c::addRouteSegmentToEditedRouteSegmentList(unsigned id) {
    if (std::find(m_edited.begin(), m_edited.end(), id) == m_edited.end()) m_edited.push_back(id);
    noteModified(id);
}

void moFlattenedRoute_c::addSmartTubeRef(moFabRouteTubeRef_c* tube) {
    // The faces' map holds every tube of the list from its adding on: a
    // look-up there answers whether a tube is held without a walk of the
    // list. A tube held already is not listed twice (it would be freed
    // twice).
    if (tube && m_tubeFaces.try_emplace(tube).second) m_tubeRefs.push_back(tube);
}

int moFlattenedRoute_c::deleteSmartTubeRef(moFabRouteTubeRef_c* tube) {
    if (!m_tubeFaces.count(tube)) return 0;
    // The find cannot miss: the list and the face map hold the same tubes, and the map was checked
    // above.
    m_tubeRefs.erase(std::find(m_tubeRefs.begin(), m_tubeRefs.end(), tube));
    // Its body's faces are let go with it (their holders keep them).
    m_tubeFaces.erase(tube);
    // Its body goes from the tube part unless another tube keeps the name.
    moComponent_c* comp = tube->getComponent();
    const CString& name = tube->getTubeName();
    // A body without a name counts as kept, since there is nothing to unfile it by.
    bool kept = name.IsEmpty();
    // The tube is already off the list, so only another tube of the same component and name,
    // compared without regard to case, can keep the body.
    for (const moFabRouteTubeRef_c* t : m_tubeRefs)
        kept = kept || (t->getComponent() == comp && t->getTubeName().CompareNoCase(name) == 0);
    if (!kept && comp) moTubeBodyFeature_c::unfileBody(comp->getModel(1), name);
    // A body that is gone is shown in no configuration.
    if (!kept)
        for (auto& [config, shown] : m_displayed)
            shown.second.erase(std::remove_if(shown.second.begin(), shown.second.end(),
                                              [&](const auto& b) { return b.first.CompareNoCase(name) == 0; }),
                               shown.second.end());
    // Freed last, because the component and name used above were obtained from it.
    delete tube;
    return 1;
}

int moFlattenedRoute_c::addAnnotation(const note_s& note) {
    m_notes.push_back(note);
    // Ids only grow and are not reused after a removal, which keeps m_notes sorted by id as the
    // binary search in findNote requires.
    m_notes.back().id = m_nextNoteId++;
    hostLog_c::get().addW(L"note added " + note.tag.str() + L" text " + note.text.str());
    return m_notes.back().id;
}

moFlattenedRoute_c::note_s* moFlattenedRoute_c::findNote(int id) {
    auto it = std::lower_bound(m_notes.begin(), m_notes.end(), id, [](const note_s& n, int v) { return n.id < v; });
    // The pointer leads into the vector, so it holds only until a note is added or removed.
    return it != m_notes.end() && it->id == id ? &*it : nullptr;
}

int moFlattenedRoute_c::removeNote(int id) {
    note_s* n = findNote(id);
    if (!n) return 0;
    // The note lies inside m_notes, so its distance from data() is its position there.
    auto it = m_notes.begin() + (n - m_notes.data());
    m_notes.erase(it);
    return 1;
}

void moFlattenedRoute_c::setTubeComponent(moComponent_c* c) {
    m_tubeComp.reset(c);
}

void moFlattenedRoute_c::setFlatRouteMap(flatRouteMap_c* map) {
    m_flatMap.reset(map);
}

std::vector<std::pair<int, int>> moFlattenedRoute_c::getContourOf2DSketchEntities(const moComponent_c* comp) const {
    std::vector<std::pair<int, int>> out;
    if (!m_flatMap || !comp) return out;
    // Entities come segment by segment, and one shared by two of the component's segments appears
    // twice.
    for (unsigned id : m_flatMap->getRouteSegsOfComponent(comp))
        for (const auto& e : getSketchEntitiesForRouteSegment(id)) out.push_back(e);
    return out;
}

moFabRouteTubeRef_c* moFlattenedRoute_c::getTube(const std::pair<int, int>& entity) const {
    // Only type and index are compared, so the pair must name an entity of the sketch the tubes
    // were laid on.
    for (auto* t : m_tubeRefs)
        for (const sgEntHandle& h : t->getTubeSegments())
            if (h.getType() == entity.first && h.getIndex() == entity.second) return t;
    return nullptr;
}

const std::vector<std::shared_ptr<moFace_c>>& moFlattenedRoute_c::getTubeBodyFaces(const moFabRouteTubeRef_c* tube) {
    static const std::vector<std::shared_ptr<moFace_c>> none;
    // Looked up by pointer before the tube is used, so null or a tube not held here gives the
    // empty list.
    auto held = m_tubeFaces.find(tube);
    if (held == m_tubeFaces.end()) return none;
    std::vector<std::pair<mgPoint_c, mgPoint_c>> runs;
    for (const sgEntHandle& e : tube->getTubeSegments())
        if (e.isSegment() && e.isValid()) {
            // An arc's or spline's side is taken along its chord.
            const sgSegmentHandle s(e);
            runs.emplace_back(s.evaluate(0.0), s.evaluate(1.0));
        }
    // Existing face objects are kept and given new shapes, so someone holding a face from an
    // earlier call sees the tube's present shape for as long as that face is in use.
    std::vector<std::shared_ptr<moFace_c>>& faces = held->second;
    // One cylinder for each run and a disc at either end: three segments give five faces, and no
    // usable segment gives none.
    const size_t count = runs.empty() ? 0 : runs.size() + 2;
    while (faces.size() < count) faces.push_back(std::make_shared<moFace_c>());
    faces.resize(count);
    if (runs.empty()) return faces;
    const double radius = tube->getTubeOuterDiameter() * 0.5;
    // Both disc directions point out of the tube. For a single run from (0,0,0) to (10,0,0) the
    // start disc gets (-10,0,0) and the end disc (10,0,0).
    faces.front()->setDisc(runs.front().first, runs.front().first - runs.front().second, radius);
    for (size_t i = 0; i < runs.size(); ++i) faces[i + 1]->setCylinder(runs[i].first, runs[i].second, radius);
    faces.back()->setDisc(runs.back().second, runs.back().second - runs.back().first, radius);
    return faces;
}

void moFlattenedRoute_c::updateUserTransformations() {
    // Only the list of moved segments is emptied below; the offsets in m_userMoves stay for
    // applyUserPointMoves.
    hostLogLine("flattened route user transformations updated " + std::to_string(m_moved.size()));
    m_moved.clear();
}

int moFlattenedRoute_c::moveFlatPoints(const std::vector<int>& points, const mgVector_c& by) {
    int moved = 0;
    for (int index : points) {
        sgPointHandle p(m_sketch.get(), index);
        // A point that is gone or refuses its new position is neither counted nor recorded.
        if (!p.isValid() || !p.set(p.getPoint() + by)) continue;
        // Offsets add up for each point. A move by (2,0,0) and a later one by (0,3,0) leave
        // (2,3,0) stored, since emplace does not touch an existing entry and the next line adds to
        // it.
        auto [it, added] = m_userMoves.emplace(index, by);
        if (!added) it->second = it->second + by;
        ++moved;
    }
    return moved;
}

int moFlattenedRoute_c::applyUserPointMoves() {
    int moved = 0;
    // The whole stored offset is added to where the point now stands, so this belongs on a sketch
    // made afresh: a second run on the same sketch would shift the points twice. An offset whose
    // point is missing is skipped but kept.
    for (const auto& [index, by] : m_userMoves) {
        sgPointHandle p(m_sketch.get(), index);
        if (p.isValid() && p.set(p.getPoint() + by)) ++moved;
    }
    return moved;
}

int moFlattenedRoute_c::updateFlattenedSketchSegTo3DRouteSegmentIDMap() {
    // The reverse map is rebuilt from the forward lists, which are cut down to live entities on
    // the way. A segment that loses all of its entities stays listed with an empty list, and an
    // entity shared by two segments counts twice in the result.
    m_entitySegments.clear();
    int mapped = 0;
    for (auto& [id, entities] : m_segEntities) {
        std::vector<std::pair<int, int>> live;
        for (const auto& e : entities)
            if (m_sketch && sgEntHandle(m_sketch.get(), e.second, e.first).isValid()) live.push_back(e);
        entities = live;
        for (const auto& e : live) m_entitySegments[e].insert(id);
        mapped += static_cast<int>(live.size());
    }
    return mapped;
}

std::map<int, int> moFlattenedRoute_c::nodesOf() const {
    std::map<int, int> nodes;
    if (!m_fab || !m_flatMap) return nodes;
    const moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(m_fab);
    // The route's nodes are paired with flat points by segment end, and emplace keeps the first
    // pairing found. Segments 1 to 2 and 2 to 3, drawn as points 10 to 11 and 12 to 13, give 1:10,
    // 2:11 and 3:13; point 12 is passed over. Segments without a flat counterpart add nothing.
    for (const auto& seg : graph.segments()) {
        const flatRouteMap_c::routeSeg2D_s* flat = m_flatMap->getRouteSeg2DfromRsegID(seg.id);
        if (!flat) continue;
        nodes.emplace(seg.from, flat->startPoint);
        nodes.emplace(seg.to, flat->endPoint);
    }
    return nodes;
}

int moFlattenedRoute_c::update3dNodeTo2dNodeMap() {
    m_nodeMap = nodesOf();
    return static_cast<int>(m_nodeMap.size());
}

int moFlattenedRoute_c::createOrUpdateFlattenedFittings(int, bool) {
    if (!m_fab) return 0;
    // Worked out afresh rather than read from m_nodeMap, so update3dNodeTo2dNodeMap need not have
    // run before.
    const std::map<int, int> nodes = nodesOf();
    // Gathered aside and moved in at the end, so a failed run leaves the earlier m_fittings as
    // they were.
    std::vector<flatFitting_s> made;
    suObArray& entries = m_fab->getSkConArray();
    for (int i = 0; i < entries.GetSize(); ++i) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(entries.GetAt(i));
        moComponent_c* comp = f ? f->getComponent() : nullptr;
        if (!comp) continue;
        // The unique_ptr frees the handle on each way out of the loop body.
        std::unique_ptr<sgPointHandle> point(f->getRoutePoint());
        auto it = point ? nodes.find(point->getIndex()) : nodes.end();
        // One fitting with no route point, or at a node that has no flat point, fails the whole
        // call; entries without a component were merely skipped above.
        if (it == nodes.end()) {
            hostLog_c::get().addW(L"flattened fittings not made " + comp->name().str());
            return 0;
        }
        made.push_back({comp->name(), it->second});
    }
    m_fittings = std::move(made);
    hostLogLine("flattened fittings " + std::to_string(m_fittings.size()));
    return 1;
}

std::vector<std::pair<CString, double>> moFlattenedRoute_c::getBodies() const {
    std::vector<std::pair<CString, double>> bodies;
    for (const moFabRouteTubeRef_c* t : m_tubeRefs) bodies.emplace_back(t->getTubeName(), t->getLength());
    return bodies;
}

void moFlattenedRoute_c::updateDisplay(moComponent_c* comp, const std::vector<CString>& configurations, int) {
    // Taken once, so all the configurations given show the same bodies. It is a snapshot: tubes
    // added later do not appear until the next update.
    const std::vector<std::pair<CString, double>> bodies = getBodies();
    for (const CString& c : configurations) {
        // Keyed by the lower-case name with the caller's spelling kept beside it, so "Default" and
        // "DEFAULT" share one entry and the latest spelling is the one listed.
        m_displayed[lowerW(c.str())] = {c, bodies};
        // A null component passes an empty name, which removes the configuration's entry.
        setDisplayComponent(c, comp ? comp->name() : CString());
        hostLog_c::get().addW(L"flattened route display updated in " + c.str());
    }
}

std::vector<std::pair<CString, double>> moFlattenedRoute_c::getDisplayedBodies(const CString& configuration) const {
    auto it = m_displayed.find(lowerW(configuration.str()));
    // A configuration never displayed and one displayed without bodies both give an empty list.
    return it == m_displayed.end() ? std::vector<std::pair<CString, double>>{} : it->second.second;
}

std::vector<CString> moFlattenedRoute_c::getDisplayConfigurations() const {
    std::vector<CString> names;
    // The spelling stored with the entry is returned, not the lower-case key.
    for (const auto& [key, shown] : m_displayed) names.push_back(shown.first);
    return names;
}

CString moFlattenedRoute_c::getDisplayComponent(const CString& configuration) const {
    auto it = m_displayComponents.find(lowerW(configuration.str()));
    return it == m_displayComponents.end() ? CString() : it->second;
}

void moFlattenedRoute_c::setDisplayComponent(const CString& configuration, const CString& component) {
    // No empty name is ever stored, so an empty answer from getDisplayComponent means none is set.
    if (component.IsEmpty()) m_displayComponents.erase(lowerW(configuration.str()));
    else m_displayComponents[lowerW(configuration.str())] = component;
}

void moFlattenedRoute_c::setDisplayedBodies(const CString& configuration,
                                            std::vector<std::pair<CString, double>> bodies) {
    // Replaces the configuration's bodies as given, without looking at the tubes held, and leaves
    // its display component alone, unlike updateDisplay.
    m_displayed[lowerW(configuration.str())] = {configuration, std::move(bodies)};
}
