#include "electrical/uiFlatRouteAnnotations.h"
#include "app/CAmApp.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/uiEnvironment.h"
#include "model/moAnnotationView.h"
#include "model/moDetailCabinet.h"
#include "model/moFace.h"
#include "model/moModel.h"
#include "model/moRefPlane.h"
#include "model/moUpdateEngine.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelFace.h"
#include "ui/uoSelSketchSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {
constexpr unsigned kNoEntity = 0xFFFFFFFFu;
// The host's detail masks that show notes while they are written, and the
// one that shows them once written.
constexpr int kNoteDetailMasks[] = {0, 29, 12};
constexpr int kNotesWrittenMask = 55;
// The height the host gives a note in its default format.
constexpr double kNoteHeight = 0.0025;
// A new note's settings: justification, the host's four unnamed settings
// in the order they are set, and its turn (a whole turn: upright).
constexpr int kNoteJustification = 1;
constexpr int kNoteSettings[4] = {1, 10, 1, 0};
constexpr double kNoteAngle = 6.2831853071796;
// What a note hangs on (moFlattenedRoute_c::note_s::attachment).
constexpr int kAttachedToTubeFace = 1;
constexpr int kAttachedToEntity = 2;
// How far the next note stands off its entity, from the one before.
double nextOffset(double running) {
    return running * 0.5 + kNoteHeight * 1.25;
}

moPropertySketchMap_c* mapOf(const moFlattenedRoute_c* flat) {
    moFabricatedRoute_c* r = flat ? flat->getFabricatedRoute() : nullptr;
    return r ? r->getPropertySketchMap() : nullptr;
}
}  // namespace

uiFlatRouteAnnotations_c::uiFlatRouteAnnotations_c(moFlattenedRoute_c* flat) : m_flat(flat) {
    if (moPropertySketchMap_c* map = mapOf(flat)) {
        int n = 0;
        map->getAllRouteSegmentIds(&n, nullptr, 1);
        m_ids.resize(static_cast<size_t>(n));
        map->getAllRouteSegmentIds(&n, m_ids.data(), 0);
    }
}

uiFlatRouteAnnotations_c::~uiFlatRouteAnnotations_c() = default;

CString uiFlatRouteAnnotations_c::noteTag(unsigned segmentId, double length, int attachedToFace) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "Route Segment-%u:%.30Lf@%d", segmentId, static_cast<long double>(length),
                  attachedToFace ? 0 : 1);
    return CString(fromUtf8(buf));
}

unsigned uiFlatRouteAnnotations_c::getLongestSegmentId(const std::vector<sgEntHandle>& entities) {
    double best = -1.0;
    unsigned result = kNoEntity;
    for (const sgEntHandle& e : entities) {
        double len = sgSegmentHandle(e).getLength();
        if (!(len > 0.0)) return kNoEntity;
        if (best == -1.0 || len >= best) {
            best = len;
            result = static_cast<unsigned>(e.getIndex() * 3 - 1 + e.getType());
        }
    }
    return result;
}

moAnnotationView_c* uiFlatRouteAnnotations_c::createAnnotationView(moModel_c* model, const mgVector_c& normal) {
    if (!model) return nullptr;
    for (int n = 1; n <= 6; ++n) {
        CString name;
        mgXform_c toView;
        if (!moModel_c::getStandardView(n, &name, &toView)) continue;
        if (!toView.inverse().transform(mgVector_c(0, 0, 1)).isParallelTo(normal)) continue;
        // Notes written again in full go back to the view made for them
        // before: a view a rewrite would add each time outlives the notes
        // it held and piles up in the model.
        for (const auto& kept : model->getAnnotationViews())
            if (kept->getName() == name) {
                kept->setModelToView(toView);
                kept->setZoom(0.8);
                model->setCurrentViewId(kept->getId());
                return kept.get();
            }
        auto view = std::make_unique<moAnnotationView_c>(name, model->getViewCounter() + 1);
        view->setModelToView(toView);
        view->setZoom(0.8);
        moAnnotationView_c* added = model->addAnnotationView(std::move(view));
        model->getDetailCabinet()->addAnnotationViewFeature(*added);
        model->setCurrentViewId(added->getId());
        return added;
    }
    return nullptr;
}

mgVector_c uiFlatRouteAnnotations_c::getNormal(const moFlattenedRoute_c* flat) {
    const moRefPlane_c* plane = flat ? moRefPlane_c::standardPlane(flat->getPlaneName()) : nullptr;
    return plane ? mgVector_c(plane->getNormal()) : mgVector_c(0, 1, 0);
}

void uiFlatRouteAnnotations_c::showNoteDetails() {
    if (m_doc)
        for (int mask : kNoteDetailMasks) m_doc->setDetailMask(mask, 1);
    uiEnvironment_c::get()->setBOOL(prefNoteDetailDisplay, 1);
}

sgEntHandle uiFlatRouteAnnotations_c::entityOf(unsigned segmentId) const {
    auto it = m_longest.find(segmentId);
    if (it == m_longest.end() || it->second == kNoEntity || !m_flat->getFlatSketch()) return sgEntHandle();
    return sgEntHandle(m_flat->getFlatSketch(), static_cast<int>(it->second / 3), static_cast<int>(it->second % 3) + 1);
}

CString uiFlatRouteAnnotations_c::textOf(double length) const {
    return m_units ? m_units->format(length, 1, 0, -1, 0) : CString();
}

int uiFlatRouteAnnotations_c::isMoved(unsigned segmentId) const {
    const auto& moved = m_flat->getMoveRotatedRouteSegXFormsInfo();
    const auto& edited = m_flat->getEditedRouteSegmentList();
    return std::find(moved.begin(), moved.end(), segmentId) != moved.end() ||
           std::find(edited.begin(), edited.end(), segmentId) != edited.end();
}

void uiFlatRouteAnnotations_c::updateRouteSegToLengthMap() {
    moPropertySketchMap_c* map = mapOf(m_flat);
    if (!map || m_ids.empty()) return;
    moFabricatedRoute_c* r = m_flat->getFabricatedRoute();
    const double allowance = uiEnvironment_c::get()->getInt(prefNoteLengthAllowance) * 0.01 + 1.0;
    for (unsigned id : m_ids) {
        double offset = 0.0;
        // The segment's first 3D entity gives its route property.
        const sgEntHandle first = map->getFirstEntityOfSegment(id);
        if (moBaseRouteProperty_c* p = first.isValid() ? map->getPropertyEx(&first) : nullptr) {
            if (moIsRibbonSubType(r->getRouteSubTypeForSketchEntity(&first))) {
                // The ribbon where the segment starts may differ from the
                // route's: its manager knows the entity's own values.
                double a = 0, b = 0;
                if (rtmoRibbonCableMgrBase_c* mgr = map->getRibbonCableMgr()) mgr->getRibbonValues(first, &a, &b);
                else {
                    double c = 0;
                    r->getRibbonRouteDetails(&a, &b, &c);
                }
                offset = b * 2.0 + a;
            } else {
                offset = p->value(0);
            }
        }
        m_offsets.emplace(id, offset);
        m_lengths.emplace(id, map->getRouteSegmentLength(id) * allowance);
    }
}

void uiFlatRouteAnnotations_c::updateRouteSegToLongest2dSegMap() {
    // A 2D entity deleted since the layout would measure 0 and cost its
    // segment the note its live entities can carry.
    m_flat->updateFlattenedSketchSegTo3DRouteSegmentIDMap();
    for (unsigned id : m_ids) {
        std::vector<sgEntHandle> ents;
        for (auto& [t, i] : m_flat->getSketchEntitiesForRouteSegment(id))
            ents.emplace_back(m_flat->getFlatSketch(), i, t);
        m_longest.emplace(id, ents.empty() ? kNoEntity : getLongestSegmentId(ents));
    }
}

void uiFlatRouteAnnotations_c::createAnnotationForAll(bool movedOnly) {
    if (!m_flat) return;
    if (updateAnnotations(movedOnly)) return;
    m_doc = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    m_model = m_doc ? m_doc->getModel() : nullptr;
    if (!m_model) return;
    m_units = &m_model->getDefaultLengthUnit();
    m_lengths.clear();
    m_offsets.clear();
    m_longest.clear();
    updateRouteSegToLengthMap();
    updateRouteSegToLongest2dSegMap();
    deleteAnnotation(0);
    showNoteDetails();
    // The notes live in a view looking down on the plane the route was
    // laid flat in.
    createAnnotationView(m_model, getNormal(m_flat));
    // New notes stand at the centre of the active view until placed on
    // their entities; screen points count from the client area's corner,
    // so the centre is half its width and height in.
    mgPoint_c centre;
    if (uiBaseView_c* view = m_doc->activeBrepView()) {
        CRect client;
        view->GetClientRect(&client);
        mgVector_c into;
        double depth = 0.0;
        view->mapScreenPtToModelData(CPoint(client.Width() / 2, client.Height() / 2), centre, into, depth);
    }
    m_hasTubePart = !m_flat->getSmartTubeRefs().empty();
    m_firstNote = true;
    std::map<long, long> visibility;
    QmlSession_c* session = QmlSession_c::get();
    if (QmlConduvia_c* engine = session ? session->QmlConduvia() : nullptr) engine->GetAnnotationVisibility(visibility);
    for (unsigned id : m_ids) {
        auto v = visibility.find(static_cast<long>(id));
        if (v != visibility.end() && v->second == 0) continue;
        m_runningOffset = m_offsets[id];
        createAnnotation(entityOf(id), centre, textOf(m_lengths[id]), id, m_lengths[id], m_flat->m_noteDisplayFlag,
                         m_flat->m_noteFlag, m_hasTubePart);
    }
    m_doc->setDetailMask(kNotesWrittenMask, 1);
    if (uiBaseView_c* view = m_doc->activeBrepView()) view->setViewNeedsRebuild(1);
}

int uiFlatRouteAnnotations_c::updateAnnotations(bool movedOnly) {
    int changed = 0;
    // A route without notes has nothing to catch up; the edit is taken in.
    if (m_flat->getNotes().empty()) {
        m_flat->ClearModifiedRouteSegmentsAfterEdit();
        return 0;
    }
    m_doc = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    m_model = m_doc ? m_doc->getModel() : nullptr;
    if (!m_model) return 0;
    m_units = &m_model->getDefaultLengthUnit();
    showNoteDetails();
    updateRouteSegToLengthMap();
    updateRouteSegToLongest2dSegMap();
    m_hasTubePart = !m_flat->getSmartTubeRefs().empty();
    // Notes of segments that left the route go.
    const std::map<unsigned, int> noteIds = m_flat->getRouteSegmentIdToDisplayObjIdMap();
    for (auto& [segment, note] : noteIds)
        if (!m_lengths.count(segment)) {
            m_flat->eraseAnnotationID(segment);
            m_flat->removeNote(note);
            changed = 1;
        }
    // A pass over every segment brings the route sub-assembly up to date
    // first, in an update run of its own.
    if (!movedOnly)
        if (moFabricatedRoute_c* route = m_flat->getFabricatedRoute()) {
            moUpdateEngine_c engine;
            route->onUpdateEngine(&engine);
        }
    const auto moved = m_flat->getMoveRotatedRouteSegXFormsInfo();
    const bool onlyMoved = movedOnly && !moved.empty();
    m_firstNote = true;
    for (auto& [id, length] : m_lengths) {
        bool inMoved = std::find(moved.begin(), moved.end(), id) != moved.end();
        if (onlyMoved && !inMoved) continue;
        m_runningOffset = m_offsets[id];
        auto entry = m_flat->getRouteSegmentIdToDisplayObjIdMap().find(id);
        // Only a pass over the moved segments sends one without a note down
        // the update branch; otherwise it gets a note made normally.
        if ((onlyMoved && inMoved) || entry != m_flat->getRouteSegmentIdToDisplayObjIdMap().end()) {
            int note = entry == m_flat->getRouteSegmentIdToDisplayObjIdMap().end() ? 0 : entry->second;
            updateOrAddAnnotation(note, entityOf(id), textOf(length), length, id, &changed);
        } else {
            createAnnotation(entityOf(id), mgPoint_c(), textOf(length), id, length, 1, 1, m_hasTubePart);
            changed = 1;
        }
    }
    m_flat->clearEditedRouteSegmentList();
    if (!movedOnly) m_flat->clearMoveRotatedRouteSegXFormsInfo();
    m_flat->ClearModifiedRouteSegmentsAfterEdit();
    return changed;
}

void uiFlatRouteAnnotations_c::updateOrAddAnnotation(int noteId, const sgEntHandle& entity, const CString& text,
                                                     double length, unsigned segmentId, int* changed) {
    moFlattenedRoute_c::note_s* note = m_flat->findNote(noteId);
    // A note still on its entity is updated in place; otherwise it is made anew.
    if (note && sgEntHandle(m_flat->getFlatSketch(), note->entity.second, note->entity.first).isValid()) {
        if (updateAnnotation(noteId, entity, text, length, segmentId) && !*changed) *changed = 1;
        return;
    }
    m_flat->eraseAnnotationID(segmentId);
    if (note) m_flat->removeNote(noteId);
    // The replacement is made without a reference: it hangs on its 2D
    // segment unless a face of its tube body takes it.
    createAnnotation(entity, mgPoint_c(), text, segmentId, length, 1, 1, false);
    *changed = 1;
}

namespace {
// Where a note sits on its entity, and the entity's direction there.
void placeOn(const sgEntHandle& entity, mgPoint_c* location, mgVector_c* direction) {
    sgSegmentHandle s(entity);
    *location = s.evaluate(0.5);
    *direction = s.getTangentAtLoc(*location);
}

// The selection mark a face picked for a note carries.
constexpr int kNoteFaceSelMark = 8;

void clearSelection(uiSelectionMan_c* sel) {
    if (sel) sel->clear(1, 1, 1, 0, 0, 1);
}

// The note's own copy of a selected object it is hung on: the selection
// lets go of its items, the note keeps what they named.
std::shared_ptr<uoSelectedObj_c> keepOf(const uoSelectedObj_c* item) {
    if (!item) return nullptr;
    std::shared_ptr<uoSelectedObj_c> kept;
    if (item->IsKindOf(RUNTIME_CLASS(uoSelFace_c)))
        kept = std::make_shared<uoSelFace_c>(static_cast<const uoSelFace_c*>(item)->sharedFace(), item->getView());
    else if (item->IsKindOf(RUNTIME_CLASS(uoSelSketchSegment_c)) && item->getSketchEntity())
        kept = std::make_shared<uoSelSketchSegment_c>(*item->getSketchEntity(), item->getView());
    if (kept) kept->setComponents(item->getLocaleComponent(), item->getEditComponent());
    return kept;
}

// A face of the tube body picked as the host picks it: in the component
// the body is in.
uoSelFace_c* pickFace(uiModelDoc_c* doc, const std::shared_ptr<moFace_c>& face, const moFabRouteTubeRef_c* tube) {
    uoSelFace_c* item = uoSelFace_c::createSelFace(doc, face, kNoteFaceSelMark);
    if (item && tube) item->setComponents(tube->getComponent());
    return item;
}

// The face a note is hung on, when it is one of these faces.
bool hangsOnOneOf(const moFlattenedRoute_c::note_s& note, const std::vector<std::shared_ptr<moFace_c>>& faces) {
    if (!note.attachedTo || !note.attachedTo->IsKindOf(RUNTIME_CLASS(uoSelFace_c))) return false;
    const moFace_c* face = static_cast<const uoSelFace_c*>(note.attachedTo.get())->getFace();
    return std::any_of(faces.begin(), faces.end(), [&](const auto& f) { return f.get() == face; });
}

// The note's entity as a selected 2D segment.
std::shared_ptr<uoSelectedObj_c> segmentAttachment(uiModelDoc_c* doc, const sgEntHandle& entity) {
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    if (!sel) return std::make_shared<uoSelSketchSegment_c>(entity);
    sel->submit(new uoSelSketchSegment_c(entity), 1, 0);
    return keepOf(sel->getLastSelected());
}

}  // namespace

void uiFlatRouteAnnotations_c::indexTubes() {
    if (m_tubeEntitiesKnown) return;
    for (moFabRouteTubeRef_c* t : m_flat->getSmartTubeRefs())
        for (const sgEntHandle& e : t->getTubeSegments()) {
            m_tubeOfEntity.emplace(std::pair{e.getType(), e.getIndex()}, t);
            if (e.getSketch() == m_flat->getFlatSketch()) m_tubeEntities.insert({e.getType(), e.getIndex()});
        }
    m_tubeEntitiesKnown = true;
}

int uiFlatRouteAnnotations_c::hasTubeAlong(const sgEntHandle& entity) {
    indexTubes();
    return entity.getSketch() == m_flat->getFlatSketch() && m_tubeEntities.count({entity.getType(), entity.getIndex()});
}

const moFabRouteTubeRef_c* uiFlatRouteAnnotations_c::tubeAlong(const sgEntHandle& entity) {
    indexTubes();
    auto it = m_tubeOfEntity.find({entity.getType(), entity.getIndex()});
    return it == m_tubeOfEntity.end() ? nullptr : it->second;
}

int uiFlatRouteAnnotations_c::updateAnnotation(int noteId, const sgEntHandle& entity, const CString& text,
                                               double length, unsigned segmentId) {
    if (!entity.isSegment() || !m_flat) return 0;
    // A fan-out's segment shows its length with the fan-out: its note is
    // left as it is.
    if (m_flat->CheckForMultipinFanout(segmentId, true)) return 1;
    moFlattenedRoute_c::note_s* note = m_flat->findNote(noteId);
    if (!note) return 0;
    note->text = text;
    note->displayState = 0;
    m_runningOffset = nextOffset(m_runningOffset);
    note->offset = m_runningOffset;
    mgPoint_c location;
    mgVector_c direction;
    placeOn(entity, &location, &direction);
    if (direction.isParallelTo(mgVector_c(0, 0, 1))) return 0;
    const mgVector_c side = mgVector_c(0, 0, 1).cross(direction).normalised();
    const bool moved = isMoved(segmentId);
    if (hasTubeAlong(entity)) {
        const moFabRouteTubeRef_c* tube = tubeAlong(entity);
        const std::vector<std::shared_ptr<moFace_c>>& faces = m_flat->getTubeBodyFaces(tube);
        if (moved) note->location = note->position = location;
        note->entity = {entity.getType(), entity.getIndex()};
        mgPoint_c onFace;
        if (hangsOnOneOf(*note, faces)) {
            // Its face is the body's own, brought to the body's new shape:
            // the leader follows it.
            const moFace_c* face = static_cast<const uoSelFace_c*>(note->attachedTo.get())->getFace();
            if (face->getPointOnFace(location, side, &onFace)) note->attachedAt = onFace;
        } else {
            // Hung anew on the first face of the body met going sideways.
            uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
            for (const auto& face : faces)
                if (face->getPointOnFace(location, side, &onFace)) {
                    clearSelection(sel);
                    std::unique_ptr<uoSelFace_c> item(pickFace(m_doc, face, tube));
                    if (sel) {
                        sel->submit(item.release(), 1, 0);
                        note->attachedTo = keepOf(sel->getLastSelected());
                    } else {
                        note->attachedTo = keepOf(item.get());
                    }
                    note->attachedAt = moved ? location : note->position;
                    if (!moved) note->location = location;
                    clearSelection(sel);
                    break;
                }
        }
        note->attachment = kAttachedToTubeFace;
        note->tag = noteTag(segmentId, length, 1);
        return 1;
    }
    if (moved) note->location = note->position = location;
    // A note hung on its 2D segment follows the segment; one read back from
    // a file is hung on it again.
    if (note->attachment == kAttachedToEntity) {
        if (!note->attachedTo) note->attachedTo = std::make_shared<uoSelSketchSegment_c>(entity);
        note->attachedAt = location;
    }
    return 0;
}

void uiFlatRouteAnnotations_c::createAnnotation(const sgEntHandle& entity, const mgPoint_c& point, const CString& text,
                                                unsigned segmentId, double length, int displayFlag, int noteFlag,
                                                bool withReference) {
    if (!m_flat || !entity.isSegment()) return;
    const bool first = m_firstNote;
    m_firstNote = false;
    if (m_flat->CheckForMultipinFanout(segmentId, first) || !noteFlag) return;
    moFlattenedRoute_c::note_s note;
    note.segmentId = segmentId;
    note.position = point;
    note.justification = kNoteJustification;
    note.layer = -1;
    note.changeBoxStyle = 0;
    std::copy(std::begin(kNoteSettings), std::end(kNoteSettings), note.settings);
    note.displaySwitch = displayFlag == 0 ? 1 : 0;
    note.text = text;
    note.tag = noteTag(segmentId, length, 0);
    // The note lives in the model's current view, the annotation view.
    note.viewId = m_model ? m_model->getCurrentViewId() : 0;
    m_runningOffset = nextOffset(m_runningOffset);
    note.offset = m_runningOffset;
    mgVector_c direction;
    placeOn(entity, &note.location, &direction);
    // Its leader ends on the entity itself.
    note.attachedAt = note.location;
    // A note exactly in the sketch plane is lifted off it a little.
    if (direction.dot(mgVector_c(0, 0, 1)) == 0.0)
        note.location = mgPoint_c(note.location.x(), note.location.y(), note.location.z() + 0.0001);
    note.entity = {entity.getType(), entity.getIndex()};
    // The face of the tube body along the entity is selected: its first
    // cylindrical face, else its last face that is not planar.
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    std::shared_ptr<uoSelectedObj_c> face;
    if (hasTubeAlong(entity)) {
        std::shared_ptr<moFace_c> pick;
        const moFabRouteTubeRef_c* tube = tubeAlong(entity);
        for (const auto& f : m_flat->getTubeBodyFaces(tube)) {
            if (f->isCylindrical()) {
                pick = f;
                break;
            }
            if (!f->isPlanar()) pick = f;
        }
        std::unique_ptr<uoSelFace_c> item(pick ? pickFace(m_doc, pick, tube) : nullptr);
        if (item && sel) {
            sel->submit(item.release(), 1, 0);
            face = keepOf(sel->getLastSelected());
        } else {
            face = keepOf(item.get());
        }
    }
    note.angle = kNoteAngle;
    // A note made without a reference (a route without a tube part, or a
    // note made again in place of one that lost its entity) hangs on its 2D
    // segment; one that a face took hangs on that face too, at its location.
    std::shared_ptr<uoSelectedObj_c> segment = withReference ? nullptr : segmentAttachment(m_doc, entity);
    if (face) {
        note.attachedTo = face;
        note.alsoAttachedTo = segment;
        note.attachment = kAttachedToTubeFace;
    } else if (segment) {
        note.attachedTo = segment;
        note.attachment = kAttachedToEntity;
    }
    m_flat->insertAnnotationID(segmentId, m_flat->addAnnotation(note));
    clearSelection(sel);
}

namespace {
// Angles this close to none are none.
constexpr double kNoTurn = 1e-11;
constexpr double kPi = 3.1415926535898;
constexpr double kHalfPi = 1.5707963267949;

// The decimals a number is shown with: the characters after its first point.
size_t decimalsOf(const CString& text) {
    const std::wstring& s = text.str();
    const size_t dot = s.find(L'.');
    return dot == std::wstring::npos ? 0 : s.size() - dot - 1;
}
}  // namespace

int uiFlatRouteAnnotations_c::createAnnotation2(moModel_c* model, const sgEntHandle& entity, const mgPoint_c& point,
                                                const CString& text, unsigned segmentId) {
    if (!m_flat || !model || entity.getType() != sgEntHandle::typeLine || !entity.isValid()) return 0;
    const sgLineHandle line(entity);
    const mgPoint_c start = line.getStartPoint(), end = line.getEndPoint();
    mgVector_c direction = end - start;
    if (direction.isZero(kNoTurn)) return 0;
    direction = direction.normalised();
    const mgVector_c normal = getNormal(m_flat);
    mgVector_c side = normal.cross(direction);
    if (!side.isZero(kNoTurn)) side = side.normalised();
    m_runningOffset += kNoteHeight;
    // The turn from the x axis, the other way round when the line turns
    // against the normal; text that would read upside down is turned half
    // a turn and goes to the line's other side.
    double angle = std::acos(std::clamp(direction.dot(mgVector_c(1, 0, 0)), -1.0, 1.0));
    if (std::fabs(angle) < kNoTurn || std::fabs(angle - kPi) < kNoTurn) {
        angle = 0.0;
    } else {
        if (mgVector_c(1, 0, 0).cross(direction).dot(normal) < 0.0) angle = 2.0 * kPi - angle;
        if (angle > kHalfPi) {
            angle = std::fmod(angle + kPi, 2.0 * kPi);
            side = side * -1.0;
        }
    }
    moFlattenedRoute_c::note_s note;
    note.segmentId = segmentId;
    note.position = point;
    note.justification = 0;
    note.layer = -1;
    note.changeBoxStyle = 0;
    note.text = text;
    note.offset = m_runningOffset;
    const mgPoint_c middle = start + (end - start) * 0.5;
    note.location = middle + side * m_runningOffset;
    note.entity = {entity.getType(), entity.getIndex()};
    note.angle = angle;
    note.viewId = model->getCurrentViewId();
    const int id = m_flat->addAnnotation(note);
    m_flat->insertAnnotationID(segmentId, id);
    return id;
}

int uiFlatRouteAnnotations_c::annotationNeedsUpdate(const moLengthUnit_c* units) const {
    if (!m_flat || m_flat->getNotes().empty()) return 1;
    const CString sample = units ? units->format(0.123456789, 1, 0, -1, 0) : CString();
    return decimalsOf(m_flat->getNotes().front().text) != decimalsOf(sample) ? 1 : 0;
}

void uiFlatRouteAnnotations_c::deleteAnnotation(int keepRouteNotes) {
    if (!m_flat) return;
    // Display objects the active model shows that no one owns any more go
    // before the notes are written again.
    uiModelDoc_c* doc = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    if (moDetailCabinet_c* cabinet = doc ? moDetailCabinet_c::existingOf(doc->getModel()) : nullptr)
        cabinet->deleteOwnerless();
    moPropertySketchMap_c* map = mapOf(m_flat);
    int n = 0;
    std::vector<unsigned> ids;
    if (map) {
        map->getAllRouteSegmentIds(&n, nullptr, 1);
        ids.resize(static_cast<size_t>(n));
        map->getAllRouteSegmentIds(&n, ids.data(), 0);
    }
    std::sort(ids.begin(), ids.end());
    // Only the notes whose segment is gone are deleted; the rest stay.
    const std::vector<moFlattenedRoute_c::note_s> notes = m_flat->getNotes();
    for (const auto& note : notes) {
        if (!map || !std::binary_search(ids.begin(), ids.end(), note.segmentId)) {
            m_flat->removeNote(note.id);
            auto it = m_flat->getRouteSegmentIdToDisplayObjIdMap().find(note.segmentId);
            if (it != m_flat->getRouteSegmentIdToDisplayObjIdMap().end() && it->second == note.id)
                m_flat->eraseAnnotationID(note.segmentId);
        } else if (moFlattenedRoute_c::note_s* kept = m_flat->findNote(note.id)) {
            kept->displayState = 2;
        }
    }
    if (keepRouteNotes) return;
    for (const auto& note : m_flat->getNotes()) m_flat->eraseAnnotationID(note.segmentId);
    while (!m_flat->getNotes().empty()) m_flat->removeNote(m_flat->getNotes().back().id);
}

double uiFlatRouteAnnotations_c::getAnnotationLengthAndString(const CString& text, double charWidth) {
    return text.GetLength() * charWidth;
}

int uiFlatRouteAnnotations_c::processMultiCpointPXRHack(unsigned segmentId, double charWidth, const CString& text,
                                                        mgPoint_c* point, int* notPrimary) const {
    if (!m_flat || !m_flat->getIsMultipinSegment(segmentId)) return 0;
    if (!m_flat->getIsPrimaryMultipinSegment(segmentId)) {
        if (notPrimary) *notPrimary = 1;
        return 0;
    }
    mgVector_c direction;
    m_flat->getMultiPinLocation(segmentId, point, &direction, getAnnotationLengthAndString(text, charWidth), charWidth);
    return 1;
}

namespace {
// The end of the segment entity that is not the point (invalid for
// anything but a line, arc or spline, or a point not on it).
sgPointHandle otherEnd(const sgEntHandle& entity, const sgPointHandle& point) {
    return entity.isSegment() ? sgSegmentHandle(entity).getOtherEndPointHandle(point) : sgPointHandle();
}
}  // namespace

void uiFlatRouteAnnotations_c::getAllEntitiesFrmEntHandle(const sgEntHandle& entity, const sgPointHandle& point) {
    m_entities.clear();
    if (!m_flat || !entity.isSegment()) return;
    const unsigned segment = m_flat->getRouteSegID(entity);
    sgEntHandle at = entity;
    sgPointHandle from = point;
    for (;;) {
        m_entities.push_back(at);
        const sgPointHandle next = otherEnd(at, from);
        if (!next.isValid() || segment == kNoEntity) return;
        suDynamicArray<sgEntHandle> users;
        next.getEntitiesUsingPoint(-1, 0, nullptr, &users);
        sgEntHandle onward;
        for (const sgEntHandle& u : users)
            if (u.isSegment() && m_flat->getRouteSegID(u) == segment &&
                std::find(m_entities.begin(), m_entities.end(), u) == m_entities.end()) {
                onward = u;
                break;
            }
        if (!onward.isValid()) return;
        at = onward;
        from = next;
    }
}

void uiFlatRouteAnnotations_c::getLogicalEntities(const sgEntHandle& entity) {
    m_entities.clear();
    if (!m_flat || !entity.isSegment()) return;
    const sgSegmentHandle seg(entity);
    const unsigned segment = m_flat->getRouteSegID(entity);
    const auto path =
        segment == kNoEntity ? std::vector<std::pair<int, int>>() : m_flat->getSketchEntitiesForRouteSegment(segment);
    if (path.empty()) {
        m_entities.push_back(entity);
        return;
    }
    // The segment runs from the end of its first entity in path order that
    // no other of its entities uses.
    const sgSegmentHandle first(sgEntHandle(entity.getSketch(), path.front().second, path.front().first));
    sgPointHandle start = first.getStartPointHandle();
    if (path.size() > 1) {
        const sgEntHandle second(entity.getSketch(), path[1].second, path[1].first);
        if (otherEnd(second, start).isValid()) start = first.getEndPointHandle();
    }
    getAllEntitiesFrmEntHandle(first, start);
}

mgVector_c uiFlatRouteAnnotations_c::getLineDir(const sgEntHandle& entity) {
    if (!entity.isSegment()) return mgVector_c();
    const sgSegmentHandle seg(entity);
    getLogicalEntities(entity);
    // The run passes the entity from its end to its start when it comes in
    // at its end point.
    auto at = std::find(m_entities.begin(), m_entities.end(), entity);
    bool reversed = false;
    if (at != m_entities.end()) {
        if (at != m_entities.begin()) reversed = otherEnd(*std::prev(at), seg.getEndPointHandle()).isValid();
        else if (std::next(at) != m_entities.end())
            reversed = otherEnd(*std::next(at), seg.getStartPointHandle()).isValid();
    }
    if (entity.getType() == sgEntHandle::typeSpline)
        return reversed ? seg.getDirectionAtEnd(0) * -1.0 : mgVector_c(seg.getDirectionAtEnd(1));
    return (seg.getEndPoint() - seg.getStartPoint()).normalised() * (reversed ? -1.0 : 1.0);
}
