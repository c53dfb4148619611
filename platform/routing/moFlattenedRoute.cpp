#include "routing/moFlattenedRoute.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moTubeBodyFeature.h"
#include "routing/flatRouteMap.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>

moFlattenedRoute_c::moFlattenedRoute_c(moFabricatedRoute_c* fab) {
    setFabricatedRoute(fab);
}

moFlattenedRoute_c::~moFlattenedRoute_c() {
    if (m_fab && m_fab->m_flat == this) m_fab->m_flat = nullptr;
    for (auto* t : m_tubeRefs) delete t;
}

void moFlattenedRoute_c::setFabricatedRoute(moFabricatedRoute_c* fab) {
    if (fab == m_fab) return;
    if (m_fab && m_fab->m_flat == this) m_fab->m_flat = nullptr;
    m_fab = fab;
    if (fab) fab->m_flat = this;
}

int moFlattenedRoute_c::getRouteTypeForSketchEntity(const sgEntHandle* ent) const {
    return m_fab ? m_fab->getRouteTypeForSketchEntity(ent) : moRouteElectrical;
}

void moFlattenedRoute_c::setFlatSketch(sgSketch* sketch) {
    m_sketch.reset(sketch);
    if (sketch) sketch->setOwner(this);
    m_segEntities.clear();
    m_entitySegments.clear();
}

std::vector<std::pair<int, int>> moFlattenedRoute_c::getSketchEntitiesForRouteSegment(unsigned segmentId) const {
    auto it = m_segEntities.find(segmentId);
    return it == m_segEntities.end() ? std::vector<std::pair<int, int>>{} : it->second;
}

void moFlattenedRoute_c::setSketchEntitiesForRouteSegment(unsigned segmentId,
                                                          const std::vector<std::pair<int, int>>& entities) {
    auto& slot = m_segEntities[segmentId];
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
}

void moFlattenedRoute_c::addRouteSegmentToEditedRouteSegmentList(unsigned id) {
    if (std::find(m_edited.begin(), m_edited.end(), id) == m_edited.end()) m_edited.push_back(id);
}

void moFlattenedRoute_c::addSmartTubeRef(moFabRouteTubeRef_c* tube) {
    if (tube) m_tubeRefs.push_back(tube);
}

int moFlattenedRoute_c::deleteSmartTubeRef(moFabRouteTubeRef_c* tube) {
    auto it = std::find(m_tubeRefs.begin(), m_tubeRefs.end(), tube);
    if (it == m_tubeRefs.end()) return 0;
    m_tubeRefs.erase(it);
    // Its body goes from the tube part unless another tube keeps the name.
    moComponent_c* comp = tube->getComponent();
    const CString& name = tube->getTubeName();
    bool kept = name.IsEmpty();
    for (const moFabRouteTubeRef_c* t : m_tubeRefs)
        kept = kept || (t->getComponent() == comp && t->getTubeName().CompareNoCase(name) == 0);
    if (!kept && comp) moTubeBodyFeature_c::unfileBody(comp->getModel(1), name);
    delete tube;
    return 1;
}

int moFlattenedRoute_c::addAnnotation(const note_s& note) {
    m_notes.push_back(note);
    m_notes.back().id = m_nextNoteId++;
    hostLog_c::get().addW(L"note added " + note.tag.str() + L" text " + note.text.str());
    return m_notes.back().id;
}

moFlattenedRoute_c::note_s* moFlattenedRoute_c::findNote(int id) {
    auto it = std::lower_bound(m_notes.begin(), m_notes.end(), id, [](const note_s& n, int v) { return n.id < v; });
    return it != m_notes.end() && it->id == id ? &*it : nullptr;
}

int moFlattenedRoute_c::removeNote(int id) {
    note_s* n = findNote(id);
    if (!n) return 0;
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
    for (unsigned id : m_flatMap->getRouteSegsOfComponent(comp))
        for (const auto& e : getSketchEntitiesForRouteSegment(id)) out.push_back(e);
    return out;
}

moFabRouteTubeRef_c* moFlattenedRoute_c::getTube(const std::pair<int, int>& entity) const {
    for (auto* t : m_tubeRefs)
        for (const sgEntHandle& h : t->getTubeSegments())
            if (h.getType() == entity.first && h.getIndex() == entity.second) return t;
    return nullptr;
}

void moFlattenedRoute_c::updateUserTransformations() {
    hostLogLine("flattened route user transformations updated " + std::to_string(m_moved.size()));
    m_moved.clear();
}
