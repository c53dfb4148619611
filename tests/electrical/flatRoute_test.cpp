#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/QmlSession.h"
#include "app/appOpenRefusal.h"
#include "app/hostRouteHooks.h"
#include "app/hostScript.h"
#include "app/suEventLog.h"
#include "app/uiEnvironment.h"
#include "electrical/flattenFixture.h"
#include "electrical/uiFlatRouteAnnotations.h"
#include "model/moAnnotationView.h"
#include "model/moAnnotationViewFeat.h"
#include "model/moComponent.h"
#include "model/moDetailCabinet.h"
#include "model/moDisplayDim.h"
#include "model/moFace.h"
#include "model/moFeature.h"
#include "model/moLengthUnit.h"
#include "model/moModel.h"
#include "model/moRefEntityTag.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelFace.h"
#include "ui/uoSelSketchSegment.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class flatRouteFixture : public flattenFixture {
protected:
    void SetUp() override {
        flattenFixture::SetUp();
        ASSERT_TRUE(runFlatten(doc));
        flat = route3d->getFlattenedRoute();
        ASSERT_NE(flat, nullptr);
    }
    std::map<unsigned, moFlattenedRoute_c::note_s> notes() const {
        std::map<unsigned, moFlattenedRoute_c::note_s> out;
        for (auto& n : flat->getNotes()) out[n.segmentId] = n;
        return out;
    }
    double flatLength(unsigned id) const {
        auto e = flat->getSketchEntitiesForRouteSegment(id).at(0);
        return sgSegmentHandle(flat->getFlatSketch(), e.second, e.first).getLength();
    }
    // The part the tube bodies are in: after the first update, a part file
    // inserted into the route.
    moComponent_c* tubePart() const {
        for (auto* t : flat->getSmartTubeRefs())
            if (!t->isCovering()) return t->getComponent();
        return nullptr;
    }
    moFlattenedRoute_c* flat = nullptr;
};

TEST(flatNotes, TagAndLongestEntity) {
    EXPECT_EQ(toUtf8(uiFlatRouteAnnotations_c::noteTag(7, 1.5, 0).str()),
              "Route Segment-7:1.500000000000000000000000000000@1");
    EXPECT_EQ(toUtf8(uiFlatRouteAnnotations_c::noteTag(7, 1.5, 1).str()),
              "Route Segment-7:1.500000000000000000000000000000@0");
    sgSketch sk;
    int a = sk.addNewPoint(mgPoint_c(0, 0, 0)), b = sk.addNewPoint(mgPoint_c(1, 0, 0)),
        c = sk.addNewPoint(mgPoint_c(1, 1, 0));
    int l0 = sk.addLine(a, b), l1 = sk.addLine(b, c), l2 = sk.addLine(c, c);
    auto id = [](int index) { return static_cast<unsigned>(index * 3); };  // lines: index * 3 + 1 - 1
    // Equal lengths: the later entity wins; an entity without length: none.
    EXPECT_EQ(uiFlatRouteAnnotations_c::getLongestSegmentId({sgLineHandle(&sk, l0), sgLineHandle(&sk, l1)}), id(l1));
    EXPECT_EQ(uiFlatRouteAnnotations_c::getLongestSegmentId({sgLineHandle(&sk, l0), sgLineHandle(&sk, l2)}),
              0xFFFFFFFFu);
}

TEST_F(flatRouteFixture, NotesShowTheLengthWithTheAllowanceAndNoteOnlyWhatIsAsked) {
    uiEnvironment_c::get()->setInt(prefNoteLengthAllowance, 10);
    flat->m_noteFlag = 1;
    uiRouteFab_c routeDoc(route3d, nullptr);
    EXPECT_EQ(routeDoc.updateFlatRouteAnnotation(flat), 1);
    EXPECT_EQ(routeDoc.updateFlatRouteAnnotation(nullptr), 0);
    auto n = notes();
    ASSERT_EQ(n.size(), 3u);
    // 200 mm in 3D with 10 % allowance.
    EXPECT_EQ(toUtf8(n[1].tag.str()).substr(0, 22), "Route Segment-1:0.2200");
    uiEnvironment_c::get()->setInt(prefNoteLengthAllowance, 0);
    // A route whose note flag is off gets none when notes are written anew.
    flat->m_noteFlag = 0;
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    routeDoc.updateFlatRouteAnnotation(flat);
    EXPECT_TRUE(flat->getNotes().empty());
}

// A segment whose note the user hid gets none when the notes are written
// anew; the others get theirs.
TEST_F(flatRouteFixture, ASegmentWithItsNoteHiddenGetsNoNote) {
    std::map<long, long>& visibility = QmlSession_c::get()->annotationVisibility();
    visibility = {{2, 1}, {3, 0}};
    flat->m_noteFlag = 1;
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    uiRouteFab_c routeDoc(route3d, nullptr);
    EXPECT_EQ(routeDoc.updateFlatRouteAnnotation(flat), 1);
    visibility.clear();
    const auto n = notes();
    EXPECT_EQ(n.count(1), 1u);
    EXPECT_EQ(n.count(2), 1u);
    EXPECT_EQ(n.count(3), 0u);
}

TEST_F(flatRouteFixture, ANoteGoesWithItsSegmentAndTheOthersStay) {
    // Drop the branch to J3: segments 1 and 2 become one (id 1), 3 is gone.
    sgSketch* sk = route3d->getRouteSketch();
    sk->deleteEntity(sgLineHandle(sk, 2));
    sk->deleteEntity(sgLineHandle(sk, 3));
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(1);
    auto n = notes();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n.count(1), 1u);
    EXPECT_EQ(n[1].displayState, 2);
    EXPECT_EQ(flat->getRouteSegmentIdToDisplayObjIdMap().size(), 1u);
}

// A notes pass takes in every edit: the edited and modified lists empty
// after it; the moved list stays for the bodies only when the pass took
// just the moved segments. Without notes the modified list goes too.
TEST_F(flatRouteFixture, ANotesPassLetsGoOfTheSegmentsTheEditTouched) {
    for (const bool movedOnly : {true, false}) {
        flat->addMoveRotatedRouteSeg(3);
        flat->addRouteSegmentToEditedRouteSegmentList(2);
        EXPECT_EQ(flat->getModifiedRouteSegmentsAfterEdit(), (std::vector<unsigned>{3, 2}));
        uiFlatRouteAnnotations_c(flat).createAnnotationForAll(movedOnly);
        EXPECT_TRUE(flat->getEditedRouteSegmentList().empty()) << movedOnly;
        EXPECT_TRUE(flat->getModifiedRouteSegmentsAfterEdit().empty()) << movedOnly;
        EXPECT_EQ(flat->getMoveRotatedRouteSegXFormsInfo().size(), movedOnly ? 1u : 0u) << movedOnly;
        flat->clearMoveRotatedRouteSegXFormsInfo();
    }
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    ASSERT_TRUE(flat->getNotes().empty());
    flat->addRouteSegmentToEditedRouteSegmentList(1);
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    EXPECT_TRUE(flat->getModifiedRouteSegmentsAfterEdit().empty());
}

TEST_F(flatRouteFixture, AnEditOfTheRouteUpdatesTubesAndNotesInPlace) {
    const auto before = notes();
    const size_t tubes = flat->getSmartTubeRefs().size();
    moFabRouteTubeRef_c* tube2 = nullptr;
    for (auto* t : flat->getSmartTubeRefs())
        if (t->getRouteSegmentId() == 2) tube2 = t;
    ASSERT_NE(tube2, nullptr);
    // J2 moves 100 mm further out: segment 2 grows from 300 to 400 mm.
    sgPointHandle(route3d->getRouteSketch(), m_j2).set(mgPoint_c(0.6, 0, 0));
    log().clear();
    EXPECT_EQ(hostRouteHooks_c::flattenedRouteChanged(route3d), 1);
    EXPECT_TRUE(logged("flattened route laid out again"));
    EXPECT_NEAR(flatLength(2), 0.4, 1e-9);
    EXPECT_NEAR(flatLength(1), 0.2, 1e-9);
    // The same tube bodies, rebuilt: the moved one at its new length.
    ASSERT_EQ(flat->getSmartTubeRefs().size(), tubes);
    EXPECT_NEAR(tube2->getLength(), 0.4, 1e-9);
    // The same notes (by id), the edited segment's with its new length.
    const auto after = notes();
    ASSERT_EQ(after.size(), before.size());
    for (auto& [segment, note] : after) EXPECT_EQ(note.id, before.at(segment).id) << segment;
    // Rewritten on its tube body: the new exact length and "@0".
    const std::string tag = toUtf8(after.at(2).tag.str());
    ASSERT_EQ(tag.rfind("Route Segment-2:", 0), 0u) << tag;
    EXPECT_NEAR(std::stod(tag.substr(16)), 0.4, 1e-12);
    EXPECT_EQ(tag.substr(tag.size() - 2), "@0");
    EXPECT_EQ(flat->m_fullUpdateRequest, 0);
}

// A 3D route the flat sketch cannot take (a segment added after the
// flattening, with no flat line) is not laid out half-way: the flat sketch
// stays as it was, and the change is not reported as followed.
TEST_F(flatRouteFixture, ALayoutTheFlatSketchCannotTakeMovesNothingAndIsReported) {
    sgSketch* sk = route3d->getRouteSketch();
    sgPointHandle(sk, m_j2).set(mgPoint_c(0.6, 0, 0));
    const int far = sk->addNewPoint(mgPoint_c(0.2, -0.2, 0));
    sk->addLine(m_p, far);
    std::vector<mgPoint_c> before;
    sgSketch* flatSketch = flat->getFlatSketch();
    for (sgLineHandle l = flatSketch->lineBegin(); l != flatSketch->lineEnd(); flatSketch->nextHandle(l))
        before.push_back(l.getEndPoint());
    log().clear();
    EXPECT_EQ(hostRouteHooks_c::flattenedRouteChanged(route3d), 0);
    EXPECT_FALSE(logged("flattened route laid out again"));
    size_t k = 0;
    for (sgLineHandle l = flatSketch->lineBegin(); l != flatSketch->lineEnd(); flatSketch->nextHandle(l), ++k)
        EXPECT_TRUE(l.getEndPoint().isSame(before.at(k))) << k;
    EXPECT_NEAR(flatLength(2), 0.3, 1e-9) << "segment 2 keeps its flat length";
}

// A note of its own beside a flat line reads upright: turned with the line,
// half a turn more (and on the line's other side) where it would read
// upside down; each stands a note's height further off than the one before.
TEST_F(flatRouteFixture, ANoteOfItsOwnBesideALineReadsUpright) {
    ASSERT_TRUE(uiFlatRouteAnnotations_c::getNormal(flat).isSameDirection(mgVector_c(0, 0, 1)));
    sgSketch* sk = flat->getFlatSketch();
    const double pi = 3.1415926535898, r = std::sqrt(0.5);
    struct case_s {
        const char* what;
        double dx, dy;
        double angle;
        mgVector_c side;
    };
    const case_s cases[] = {
        {"along x", 1, 0, 0.0, {0, 1, 0}},
        {"against x", -1, 0, 0.0, {0, -1, 0}},
        {"up at 45 degrees", 1, 1, pi / 4, {-r, r, 0}},
        {"straight up", 0, 1, pi / 2, {-1, 0, 0}},
        {"straight down", 0, -1, pi / 2, {-1, 0, 0}},
        {"up and back", -1, 1, 7 * pi / 4, {r, r, 0}},
    };
    uiFlatRouteAnnotations_c notes(flat);
    moModel_c* model = doc->getModel();
    double offset = 0.0;
    unsigned segment = 100;
    for (const case_s& c : cases) {
        const int a = sk->addNewPoint(mgPoint_c(5, 5, 0)), b = sk->addNewPoint(mgPoint_c(5 + c.dx, 5 + c.dy, 0));
        const sgLineHandle line(sk, sk->addLine(a, b));
        const int id = notes.createAnnotation2(model, line, mgPoint_c(1, 2, 0), CString(L"1.5"), ++segment);
        ASSERT_NE(id, 0) << c.what;
        offset += 0.0025;
        const moFlattenedRoute_c::note_s* note = flat->findNote(id);
        ASSERT_NE(note, nullptr) << c.what;
        EXPECT_NEAR(note->angle, c.angle, 1e-9) << c.what;
        const mgPoint_c middle(5 + c.dx / 2, 5 + c.dy / 2, 0);
        EXPECT_TRUE(note->location.isSame(middle + c.side * offset)) << c.what;
        EXPECT_EQ(note->justification, 0) << c.what;
        EXPECT_EQ(flat->getRouteSegmentIdToDisplayObjIdMap().at(segment), id) << c.what;
    }
    // Lines only.
    const int s = sk->addSpline({sk->addNewPoint(mgPoint_c(7, 0, 0)), sk->addNewPoint(mgPoint_c(7.5, 0.2, 0)),
                                 sk->addNewPoint(mgPoint_c(8, 0, 0))});
    const size_t before = flat->getNotes().size();
    EXPECT_EQ(notes.createAnnotation2(model, sgSplineHandle(sk, s), mgPoint_c(), CString(L"1"), 200), 0);
    EXPECT_EQ(flat->getNotes().size(), before);
}

// A segment's 2D entities run in path order from its free end, whichever
// way each was drawn and from whichever entity the run is asked; an entity
// of another segment at a joint ends it. Each entity's direction points the
// way the run goes (a spline's is its tangent where the run leaves it).
TEST_F(flatRouteFixture, ASegmentsEntitiesRunInPathOrderAndGiveItsDirection) {
    sgSketch* sk = flat->getFlatSketch();
    const int p0 = sk->addNewPoint(mgPoint_c(10, 0, 0)), p1 = sk->addNewPoint(mgPoint_c(11, 0, 0)),
              p2 = sk->addNewPoint(mgPoint_c(12, 0, 0)), pm = sk->addNewPoint(mgPoint_c(12.5, 0.5, 0)),
              p3 = sk->addNewPoint(mgPoint_c(13, 0, 0)), p4 = sk->addNewPoint(mgPoint_c(12, -1, 0));
    const sgEntHandle a(sk, sk->addLine(p1, p0), sgEntHandle::typeLine);  // drawn against the run
    const sgEntHandle b(sk, sk->addLine(p1, p2), sgEntHandle::typeLine);
    const sgEntHandle c(sk, sk->addSpline({p2, pm, p3}), sgEntHandle::typeSpline);
    const sgEntHandle d(sk, sk->addLine(p2, p4), sgEntHandle::typeLine);  // the branch's
    flat->setSketchEntitiesForRouteSegment(
        50, {{a.getType(), a.getIndex()}, {b.getType(), b.getIndex()}, {c.getType(), c.getIndex()}});
    flat->setSketchEntitiesForRouteSegment(51, {{d.getType(), d.getIndex()}});
    const sgEntHandle alone(sk, sk->addLine(sk->addNewPoint(mgPoint_c(20, 0, 0)), sk->addNewPoint(mgPoint_c(20, 2, 0))),
                            sgEntHandle::typeLine);
    const mgVector_c splineEnd = sgSegmentHandle(c).getDirectionAtEnd(1);
    const struct {
        const char* what;
        sgEntHandle entity;
        std::vector<sgEntHandle> run;
        mgVector_c direction;
    } cases[] = {
        {"line drawn against the run", a, {a, b, c}, {1, 0, 0}}, {"line in the middle", b, {a, b, c}, {1, 0, 0}},
        {"spline at the end", c, {a, b, c}, splineEnd},          {"the branch's line", d, {d}, {0, -1, 0}},
        {"a line of no segment", alone, {alone}, {0, 1, 0}},
    };
    uiFlatRouteAnnotations_c notes(flat);
    for (const auto& t : cases) {
        notes.getLogicalEntities(t.entity);
        EXPECT_EQ(notes.workEntities(), t.run) << t.what;
        EXPECT_LT((notes.getLineDir(t.entity) - t.direction).length(), 1e-9) << t.what;
    }
    // From the middle towards the free end the run stops at the branch.
    notes.getAllEntitiesFrmEntHandle(b, sgPointHandle(sk, p1));
    EXPECT_EQ(notes.workEntities(), (std::vector<sgEntHandle>{b, c}));
}

// A multipin segment's note: none of its own for one that is not the
// primary (told so), and for the primary its place at the fan-out with the
// text's width laid along the pins.
TEST_F(flatRouteFixture, AMultipinSegmentsNoteGoesToTheFanOutOfItsPrimary) {
    flat->setMultipinSegment(2, 1, mgPoint_c(1, 1, 0), mgVector_c(0, 2, 0));
    flat->setMultipinSegment(3, 0, mgPoint_c(1, 1, 0), mgVector_c(0, 2, 0));
    uiFlatRouteAnnotations_c notes(flat);
    const struct {
        unsigned segment;
        int answer, notPrimary;
        mgPoint_c point;
    } cases[] = {
        {1, 0, 0, {9, 9, 9}},
        {3, 0, 1, {9, 9, 9}},
        {2, 1, 0, {1, 1 + 4 * 0.002 / 2, 0}},
    };
    for (const auto& c : cases) {
        mgPoint_c at(9, 9, 9);
        int notPrimary = 0;
        EXPECT_EQ(notes.processMultiCpointPXRHack(c.segment, 0.002, CString(L"12.5"), &at, &notPrimary), c.answer)
            << c.segment;
        EXPECT_EQ(notPrimary, c.notPrimary) << c.segment;
        EXPECT_TRUE(at.isSame(c.point, 1e-12)) << c.segment;
    }
}

// A notes pass over every segment first brings the route up to date in an
// update run of its own; a pass over the moved segments only does not.
TEST_F(flatRouteFixture, ANotesPassOverEverySegmentUpdatesTheRouteInARunOfItsOwn) {
    ASSERT_FALSE(flat->getNotes().empty());
    ASSERT_EQ(flat->getFabricatedRoute(), route3d);
    const struct {
        bool movedOnly;
        int runs;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        const int before = route3d->updateEngineCallsWithEngine();
        uiFlatRouteAnnotations_c(flat).createAnnotationForAll(c.movedOnly);
        EXPECT_EQ(route3d->updateEngineCallsWithEngine() - before, c.runs) << c.movedOnly;
    }
}

// The notes are written again when there are none, or when the units show
// another number of decimals than the first note does.
TEST_F(flatRouteFixture, NotesNeedWritingAgainForUnitsOfOtherDecimals) {
    ASSERT_FALSE(flat->getNotes().empty());
    uiFlatRouteAnnotations_c notes(flat);
    const moLengthUnit_c metres8(1.0, 8), millimetres2(1000.0, 2);
    EXPECT_EQ(notes.annotationNeedsUpdate(&metres8), 0);
    EXPECT_EQ(notes.annotationNeedsUpdate(&millimetres2), 1);
    notes.deleteAnnotation(0);
    EXPECT_EQ(notes.annotationNeedsUpdate(&metres8), 1);
}

// A segment of a multipin fan-out shows its length with the fan-out: written
// anew it gets no note, and an update leaves the note it has as it was.
TEST_F(flatRouteFixture, AFanOutSegmentHasNoNoteOfItsOwn) {
    flat->setMultipinFanout(2, 1);
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    auto n = notes();
    EXPECT_EQ(n.count(2), 0u);
    EXPECT_EQ(n.count(1), 1u);
    EXPECT_EQ(n.count(3), 1u);
    EXPECT_EQ(flat->getRouteSegmentIdToDisplayObjIdMap().count(2), 0u);
    // Segment 1 becomes a fan-out after its note was written; J1 moves so
    // the segment grows: its note keeps the old length.
    flat->setMultipinFanout(2, 0);
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    ASSERT_EQ(notes().count(2), 1u);
    const CString before = notes().at(1).tag;
    flat->setMultipinFanout(1, 1);
    sgPointHandle(route3d->getRouteSketch(), m_j1).set(mgPoint_c(-0.3, 0, 0));
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route3d), 1);
    EXPECT_EQ(notes().at(1).tag, before);
}

// A route that answers "any type" (5) for an entity is asked again through
// its flattened route, which answers for a flat entity with the type of its
// 3D segment; without a flattened route the 5 stands.
TEST_F(flatRouteFixture, AnyTypeIsResolvedThroughTheFlattenedRoute) {
    route3d->setRouteType(moRouteAny);
    moPropertySketchMap_c* map = route3d->getPropertySketchMap();
    const sgEntHandle first = map->getFirstEntityOfSegment(2);
    ASSERT_TRUE(first.isValid());
    auto* own = new moBaseRouteProperty_c();
    own->setRouteSegmentId(2);
    own->setRouteType(moRouteElectrical);
    map->setProperty(first, own);
    const auto flat2 = flat->getSketchEntitiesForRouteSegment(2).at(0);
    const auto flat1 = flat->getSketchEntitiesForRouteSegment(1).at(0);
    const sgEntHandle onFlat2(flat->getFlatSketch(), flat2.second, flat2.first);
    const sgEntHandle onFlat1(flat->getFlatSketch(), flat1.second, flat1.first);
    uiRouteFab_c withFlat(flat, nullptr, 0);
    uiRouteFab_c without(route3d, nullptr);
    const struct {
        uiRouteFab_c* doc;
        const sgEntHandle* entity;
        int type;
    } cases[] = {{&withFlat, &onFlat2, moRouteElectrical},
                 {&withFlat, &onFlat1, moRouteAny},
                 {&without, &first, moRouteElectrical},
                 {&without, nullptr, moRouteAny}};
    for (const auto& c : cases) EXPECT_EQ(c.doc->getRouteTypeForSketchEntity(c.entity), c.type) << (&c - cases);
}

TEST_F(flatRouteFixture, UpdateEntriesAndTheirResults) {
    uiRouteFab_c routeDoc(flat, nullptr, 0);
    // No full update asked: only the notes, and 0.
    EXPECT_EQ(routeDoc.updateFlatRoute(false), 0);
    EXPECT_EQ(routeDoc.getFlattenedRoute(), flat);
    // A partial update with segments moved on the form board: only those.
    flat->m_fullUpdateRequest = 1;
    flat->addMoveRotatedRouteSeg(3);
    std::map<unsigned, int> regens;
    for (auto* t : flat->getSmartTubeRefs()) regens[t->getRouteSegmentId()] = t->regenerations();
    EXPECT_EQ(routeDoc.updateFlatRoute(true), 1);
    for (auto* t : flat->getSmartTubeRefs())
        EXPECT_EQ(t->regenerations(), regens[t->getRouteSegmentId()] + (t->getRouteSegmentId() == 3 ? 1 : 0));
    EXPECT_TRUE(flat->getMoveRotatedRouteSegXFormsInfo().empty());
    // After a full update the document lets go of the flattened route.
    EXPECT_EQ(routeDoc.getFlattenedRoute(), nullptr);
    // A ribbon cable loses its full-update request before anything is rebuilt.
    uiRouteFab_c again(flat, nullptr, 0);
    route3d->setRouteSubType(moRouteSubTypeRibbon);
    flat->m_fullUpdateRequest = 1;
    EXPECT_EQ(again.updateFlatRoute(false), 1);
    EXPECT_EQ(flat->m_fullUpdateRequest, 0);
}

// A partial request without a full-update request rebuilds no body: the
// document's form-board popup goes, and the notes are written anew only when
// the flattened route asks for notes; the segment waits in the moved list
// for its bodies. With the forced byte set the request is the update of the
// moved segment's bodies, after which the moved list is empty; the notes
// come only when asked for then too.
TEST_F(flatRouteFixture, APartialRequestRebuildsOnlyWhenForcedAndWritesNotesOnlyWhenAsked) {
    const struct {
        const char* what;
        char forced;
        int noteFlag;
        int result;
        bool rebuilt, notes;
    } cases[] = {
        {"neither", 0, 0, 0, false, false},
        {"notes asked", 0, 1, 0, false, true},
        {"forced", 1, 0, 1, true, false},
        {"forced, notes asked", 1, 1, 1, true, true},
    };
    const auto [type, index] = flat->getSketchEntitiesForRouteSegment(3).at(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uiRouteFab_c routeDoc(flat, nullptr, 0);
        // The popup beside the picked flat segment of segment 3.
        uiModelDoc_c* active = am_GetApp()->activeRecipeDoc();
        ASSERT_NE(active, nullptr);
        active->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        active->getSelectionMan()->submit(new uoSelSketchSegment_c(sgEntHandle(flat->getFlatSketch(), index, type)), 0,
                                          0);
        routeDoc.showFormBoardEditToolsPopup();
        ASSERT_NE(routeDoc.getFormBoardPopup(), nullptr);
        uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
        ASSERT_TRUE(flat->getNotes().empty());
        flat->clearMoveRotatedRouteSegXFormsInfo();
        flat->addMoveRotatedRouteSeg(3);
        flat->m_fullUpdateRequest = 0;
        flat->m_forcedUpdate = c.forced;
        flat->m_noteFlag = c.noteFlag;
        std::map<unsigned, int> regens;
        for (auto* t : flat->getSmartTubeRefs())
            if (!t->isCovering()) regens[t->getRouteSegmentId()] = t->regenerations();
        EXPECT_EQ(routeDoc.updateFlatRoute(true), c.result);
        for (auto* t : flat->getSmartTubeRefs()) {
            if (t->isCovering()) continue;
            EXPECT_EQ(t->regenerations(),
                      regens[t->getRouteSegmentId()] + (c.rebuilt && t->getRouteSegmentId() == 3 ? 1 : 0))
                << t->getRouteSegmentId();
        }
        EXPECT_EQ(flat->getNotes().empty(), !c.notes);
        // The bodies that waited are rebuilt; without the update they wait on.
        if (c.rebuilt || !c.notes) { EXPECT_EQ(flat->getMoveRotatedRouteSegXFormsInfo().empty(), c.rebuilt); }
        if (!c.rebuilt) { EXPECT_EQ(routeDoc.getFormBoardPopup(), nullptr); }
        flat->m_forcedUpdate = 0;
        flat->m_noteFlag = 1;
    }
}

// The host writes the notes of every flattened route anew when the note
// length allowance is set, through the route document's notes hook.
TEST_F(flatRouteFixture, SettingTheNoteAllowanceRewritesTheNotesThroughTheHook) {
    hostScript_c script;
    std::string error;
    ASSERT_EQ(script.read("pref int 25 10\n", &error), 1) << error;
    const CString before = notes().at(1).tag;
    EXPECT_EQ(toUtf8(before.str()).substr(0, 22), "Route Segment-1:0.2000");
    log().clear();
    ASSERT_EQ(script.play(&error), 1) << error;
    EXPECT_EQ(log().count("length notes written anew for 1 flattened routes"), 1);
    // 200 mm in 3D with 10 % allowance.
    EXPECT_EQ(toUtf8(notes().at(1).tag.str()).substr(0, 22), "Route Segment-1:0.2200");
    uiEnvironment_c::get()->setInt(prefNoteLengthAllowance, 0);
}

// An update asked for again while one runs on the same document (here from
// the clean-up at its end) is refused: the running one builds each body once
// and ends as usual.
TEST_F(flatRouteFixture, AnUpdateAskedForWhileOneRunsIsRefused) {
    struct nestingDoc_c : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        void CleanupRouteFabSketchHelper() override {
            if (nested == -1) nested = updateFlatRoute(false);
            uiRouteFab_c::CleanupRouteFabSketchHelper();
        }
        int nested = -1;
    } routeDoc(flat, nullptr, 0);
    std::map<unsigned, int> regens;
    for (auto* t : flat->getSmartTubeRefs()) regens[t->getRouteSegmentId()] = t->regenerations();
    ASSERT_FALSE(regens.empty());
    flat->m_fullUpdateRequest = 1;
    log().clear();
    EXPECT_EQ(routeDoc.updateFlatRoute(false), 1);
    EXPECT_EQ(routeDoc.nested, 0);
    EXPECT_EQ(log().count("routing event "), 1);
    for (auto* t : flat->getSmartTubeRefs()) EXPECT_EQ(t->regenerations(), regens[t->getRouteSegmentId()] + 1);
    EXPECT_EQ(routeDoc.getFlattenedRoute(), nullptr);
}

// An update of the flattened route is a route rebuild in the host's event
// log of route commands, not only a line of text.
TEST_F(flatRouteFixture, AFlatUpdateIsARouteRebuildInTheHostsEventLog) {
    uiRouteFab_c routeDoc(flat, nullptr, 0);
    const auto& events = suEventLog_c::ofApp()->entries();
    const size_t before = events.size();
    flat->m_fullUpdateRequest = 1;
    EXPECT_EQ(routeDoc.updateFlatRoute(false), 1);
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().type, 0);
    EXPECT_EQ(events.back().value, kEventRouteRebuild);
    EXPECT_EQ(events.back().extra, 0);
}

// A segment counts as edited when its rebuilt body is longer or shorter by
// more than 1e-8 m (or moved); a body built for the first time is no edit.
// (Written notes take the list in; here none are written.)
TEST_F(flatRouteFixture, ABodyIsEditedOnlyWhenItChangedBeyondTheTolerance) {
    sgSketch* sk = flat->getFlatSketch();
    const auto [type, index] = flat->getSketchEntitiesForRouteSegment(2).at(0);
    const sgSegmentHandle l(sk, index, type);
    const struct {
        const char* what;
        double by;
        bool edited;
    } cases[] = {{"unchanged", 0.0, false},
                 {"within 1e-8", 5e-9, false},
                 {"beyond 1e-8", 2e-8, true},
                 {"a millimetre", 1e-3, true}};
    auto update = [&] {
        flat->clearEditedRouteSegmentList();
        flat->m_fullUpdateRequest = 1;
        flat->m_noteFlag = 0;
        uiRouteFab_c routeDoc(flat, nullptr, 0);
        EXPECT_EQ(routeDoc.updateFlatRoute(true), 1);
        return flat->getEditedRouteSegmentList();
    };
    for (const auto& c : cases) {
        sgPointHandle end = l.getEndPointHandle();
        const mgVector_c along = (l.getEndPoint() - l.getStartPoint()).normalised();
        end.set(end.getPoint() + along * c.by);
        const std::vector<unsigned> edited = update();
        EXPECT_EQ(std::count(edited.begin(), edited.end(), 2u), c.edited ? 1 : 0) << c.what;
        EXPECT_EQ(std::count(edited.begin(), edited.end(), 1u), 0) << c.what;
    }
    for (auto* t : std::vector<moFabRouteTubeRef_c*>(flat->getSmartTubeRefs()))
        if (!t->isCovering() && t->getRouteSegmentId() == 2) flat->deleteSmartTubeRef(t);
    const std::vector<unsigned> edited = update();
    EXPECT_EQ(std::count(edited.begin(), edited.end(), 2u), 0) << "first build";
    int tubes = 0;
    for (auto* t : flat->getSmartTubeRefs()) tubes += !t->isCovering() && t->getRouteSegmentId() == 2 ? 1 : 0;
    EXPECT_EQ(tubes, 1);
}

TEST_F(flatRouteFixture, AStaleTubeIsDeleted) {
    auto* stale = new moFabRouteTubeRef_c(route3d, tubePart(), {sgLineHandle(flat->getFlatSketch(), 99)});
    flat->addSmartTubeRef(stale);
    flat->m_fullUpdateRequest = 1;
    uiRouteFab_c routeDoc(flat, nullptr, 0);
    routeDoc.updateFlatRoute(false);
    EXPECT_EQ(flat->getSmartTubeRefs().size(), 3u);
}

// Stale bodies go through the route's deletion: a body leaves the part the
// route's tubes share while another body is in it; a part goes with its
// last body.
TEST_F(flatRouteFixture, AStaleBodyGoesAndItsPartOnlyWithItsLastBody) {
    uiRouteFab_c routeDoc(flat, nullptr, 0);
    routeDoc.setParentDoc(doc);
    ASSERT_NE(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), nullptr);
    // The route assembly open in a window of its own is a component of the
    // top assembly as well.
    auto* routeComp = new moComponent_c(CString(L"Route1-2"), doc->GetPathName());
    routeComp->setOwnsModel(false);
    routeComp->setModel(doc->getModel());
    top()->getModel()->addComponent(routeComp);
    struct leave_s {
        moModel_c* top;
        moComponent_c* comp;
        ~leave_s() {
            if (top->removeComponent(comp)) delete comp;
        }
    } leave{top()->getModel(), routeComp};
    ASSERT_EQ(uiRouteFab_c::findRouteComponent(route3d, nullptr), routeComp);
    moModel_c* routeAsm = doc->getModel();
    auto part = [&](const wchar_t* name) {
        auto* c = new moComponent_c(CString(name), CString(std::wstring(L"C:\\plant\\") + name + L".qmlprt"));
        c->setModel(new moModel_c(moModel_c::kindPart));
        routeAsm->addComponent(c);
        return c;
    };
    // The route's tube part holds the bodies; an earlier one holds only
    // stale bodies.
    moComponent_c* shared = part(L"Tubes");
    part(L"Earlier tubes");
    size_t bodies = 0;
    for (moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        if (!t->isCovering()) {
            t->setComponent(shared);
            ++bodies;
        }
    ASSERT_GE(bodies, 2u);
    auto stale = [&](const wchar_t* name, int line) {
        auto* t = new moFabRouteTubeRef_c(route3d, routeAsm->findComponentByName(CString(name)),
                                          {sgLineHandle(flat->getFlatSketch(), line)});
        flat->addSmartTubeRef(t);
    };
    stale(L"Tubes", 99);
    stale(L"Earlier tubes", 98);
    stale(L"Earlier tubes", 97);
    flat->m_fullUpdateRequest = 1;
    routeDoc.updateFlatRoute(false);
    size_t left = 0;
    for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        if (!t->isCovering()) {
            ++left;
            EXPECT_EQ(t->getComponent(), shared);
        }
    EXPECT_EQ(left, bodies);
    EXPECT_NE(routeAsm->findComponentByName(CString(L"Tubes")), nullptr) << "the shared part keeps the other bodies";
    EXPECT_EQ(routeAsm->findComponentByName(CString(L"Earlier tubes")), nullptr) << "the part went with its last body";
}

// A body the route document deletes leaves the flattened route that holds
// it, and its body the tube part; the 3D route keeps its tubes.
TEST_F(flatRouteFixture, ADeletedBodyLeavesTheFlattenedRoute) {
    uiRouteFab_c routeDoc(flat, nullptr, 0);
    routeDoc.setParentDoc(doc);
    ASSERT_NE(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), nullptr);
    ASSERT_GE(flat->getSmartTubeRefs().size(), 2u);
    moFabRouteTubeRef_c* body = flat->getSmartTubeRefs().front();
    const unsigned segment = body->getRouteSegmentId();
    const size_t bodies = flat->getSmartTubeRefs().size(), tubes = route3d->getTubes().size();
    suObList list;
    list.AddTail(body);
    int pending = 1;
    routeDoc.deleteTubesAndCoverings(&list, nullptr, &pending, nullptr, 0);
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_EQ(flat->getSmartTubeRefs().size(), bodies - 1);
    for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        EXPECT_FALSE(!t->isCovering() && t->getRouteSegmentId() == segment) << "segment " << segment;
    EXPECT_EQ(route3d->getTubes().size(), tubes);
}

// The update holds boolean preference 224 on while it runs and gives it
// its old value back, also when it stops early for want of a property map.
TEST_F(flatRouteFixture, ThePreferenceOfTheUpdateComesBackAsItWas) {
    struct case_s {
        int before;
        bool withMap;
        int answer;
    } cases[] = {{0, true, 1}, {1, true, 1}, {0, false, 0}};  // the map goes last
    for (const case_s& c : cases) {
        uiEnvironment_c::get()->setBOOL(prefFlatRouteUpdate, c.before);
        if (!c.withMap) route3d->setPropertySketchMap(nullptr);
        flat->m_fullUpdateRequest = 1;
        uiRouteFab_c routeDoc(flat, nullptr, 0);
        EXPECT_EQ(routeDoc.updateFlatRoute(false), c.answer) << c.before << c.withMap;
        EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefFlatRouteUpdate), c.before) << c.before << c.withMap;
        // Stopped early, the document keeps the flattened route and its
        // full-update request.
        EXPECT_EQ(routeDoc.getFlattenedRoute() != nullptr, !c.withMap);
        EXPECT_EQ(flat->m_fullUpdateRequest, c.withMap ? 0 : 1);
    }
}

// Which coverings a segment gets: none without any, its plain ones, or,
// when it has coverings cut to a length, only those.
TEST_F(flatRouteFixture, ASegmentGetsItsPlainOrItsFixedLengthCoverings) {
    struct case_s {
        const char* what;
        bool plain;
        double fixedLength;  // < 0: no fixed-length covering
        std::vector<std::string> bodies;
        bool plainSkipped = false;
    } cases[] = {
        {"none", false, -1.0, {}},
        {"plain", true, -1.0, {"Sleeve-1 0"}},
        {"fixed", false, 0.15, {"Braid-1 1"}},
        {"both", true, 0.15, {"Braid-1 1"}},
        {"fixed without length", true, 0.0, {"Sleeve-1 0"}},
        {"plain but skipped", true, -1.0, {}, true},
        {"skipped plain beside a fixed one", true, 0.15, {"Braid-1 1"}, true},
    };
    for (const case_s& c : cases) {
        auto* p = new moBaseRouteProperty_c();
        moCoveringData_s sleeve{1, 0, 0.0, CString(L"Sleeve")};
        sleeve.skip = c.plainSkipped ? 1 : 0;
        if (c.plain) p->addCovering(sleeve);
        if (c.fixedLength >= 0.0) p->addCovering({1, 1, c.fixedLength, CString(L"Braid")});
        route3d->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, 0, p);
        flat->m_fullUpdateRequest = 1;
        uiRouteFab_c routeDoc(flat, nullptr, 0);
        routeDoc.updateFlatRoute(false);
        std::vector<std::string> bodies;
        for (auto* t : flat->getSmartTubeRefs())
            if (t->isCovering())
                bodies.push_back(toUtf8(t->getTubeName().str()) + " " +
                                 std::to_string(t->getCoveringData().fixedLength));
        EXPECT_EQ(bodies, c.bodies) << c.what;
    }
}

TEST_F(flatRouteFixture, CoveringsFollowTheirSegmentAndStrayBodiesGo) {
    auto* p = new moBaseRouteProperty_c();
    p->addCovering({1, 0, 0.0, CString(L"Sleeve")});
    route3d->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, 0, p);
    tubePart()->getModel(0)->importedBodies() = {L"TUBE1", L"Stray"};
    auto update = [&] {
        flat->m_fullUpdateRequest = 1;
        uiRouteFab_c routeDoc(flat, nullptr, 0);
        routeDoc.updateFlatRoute(false);
    };
    update();
    std::vector<moFabRouteTubeRef_c*> coverings;
    for (auto* t : flat->getSmartTubeRefs())
        if (t->isCovering()) coverings.push_back(t);
    ASSERT_EQ(coverings.size(), 1u);
    EXPECT_EQ(coverings[0]->getTubeName(), CString(L"Sleeve-1"));
    EXPECT_NEAR(coverings[0]->getLength(), 0.2, 1e-9);
    EXPECT_EQ(tubePart()->getModel(0)->importedBodies(), std::vector<CString>{L"TUBE1"});
    // Again: the same covering body, rebuilt in place.
    update();
    int count = 0;
    for (auto* t : flat->getSmartTubeRefs())
        if (t->isCovering()) {
            ++count;
            EXPECT_EQ(t, coverings[0]);
            EXPECT_EQ(t->regenerations(), 2);
        }
    EXPECT_EQ(count, 1);
    // The segment's covering changed for another: its earlier body does not
    // stand for the new one and goes.
    p->clearCoverings();
    p->addCovering({1, 0, 0.0, CString(L"Heat shrink")});
    update();
    std::vector<std::string> names;
    for (auto* t : flat->getSmartTubeRefs())
        if (t->isCovering()) names.push_back(toUtf8(t->getTubeName().str()));
    EXPECT_EQ(names, std::vector<std::string>{"Heat shrink-1"});
    // A body that lost its name is no covering's by name; it stands only
    // while the segment's coverings are as they were when it was built.
    auto namelessAfter = [&](bool changed) {
        for (auto* t : flat->getSmartTubeRefs())
            if (t->isCovering()) t->setTubeName(CString());
        if (changed) p->setCoveringData(0, 0.001, 0.002);
        update();
        int nameless = 0;
        for (auto* t : flat->getSmartTubeRefs()) nameless += t->isCovering() && t->getTubeName().IsEmpty();
        return nameless;
    };
    EXPECT_EQ(namelessAfter(false), 1);
    EXPECT_EQ(namelessAfter(true), 0);
}

// A flat segment of three lines mapped out of path order (the last one
// drawn backwards): its tube body lies along them one after the other.
TEST_F(flatRouteFixture, ATubeLiesAlongItsSegmentsInPathOrder) {
    sgSketch* sk = flat->getFlatSketch();
    const auto [type, first] = flat->getSketchEntitiesForRouteSegment(2).at(0);
    ASSERT_EQ(type, sgEntHandle::typeLine);
    sgSegmentHandle l0(sk, first, type);
    const double length = l0.getLength();
    const mgPoint_c b = l0.getEndPointHandle().getPoint();
    const int c = sk->addNewPoint(b + mgVector_c(0, 0.1, 0)), d = sk->addNewPoint(b + mgVector_c(0.1, 0.1, 0));
    const int l1 = sk->addLine(l0.getEndPointHandle().getIndex(), c), l2 = sk->addLine(d, c);
    flat->setSketchEntitiesForRouteSegment(2, {{type, l2}, {type, first}, {type, l1}});
    flat->m_fullUpdateRequest = 1;
    uiRouteFab_c routeDoc(flat, nullptr, 0);
    ASSERT_EQ(routeDoc.updateFlatRoute(false), 1);
    moFabRouteTubeRef_c* tube = nullptr;
    for (auto* t : flat->getSmartTubeRefs())
        if (!t->isCovering() && t->getRouteSegmentId() == 2) tube = t;
    ASSERT_NE(tube, nullptr);
    std::vector<int> order;
    for (const sgEntHandle& h : tube->getTubeSegments()) order.push_back(h.getIndex());
    EXPECT_EQ(order, (std::vector<int>{first, l1, l2}));
    EXPECT_NEAR(tube->getLength(), length + 0.2, 1e-9);
}

TEST_F(flatRouteFixture, AFormBoardMoveOutlivesTheNextLayout) {
    // The free end of the branch (segment 3) dragged on the form board.
    sgSketch* sk = flat->getFlatSketch();
    const auto [type, index] = flat->getSketchEntitiesForRouteSegment(3).at(0);
    sgSegmentHandle branch(sk, index, type);
    sgPointHandle end =
        branch.getEndPointHandle().useCount() == 1 ? branch.getEndPointHandle() : branch.getStartPointHandle();
    ASSERT_EQ(end.useCount(), 1);
    const mgPoint_c laidOut = end.getPoint();
    const mgVector_c by(0.05, 0.02, 0.0);
    EXPECT_EQ(flat->moveFlatPoints({end.getIndex()}, by), 1);
    // The route rebuilt: the layout is made again from the 3D route, and the
    // dragged end stays where the person put it, its tube body with it.
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route3d), 1);
    EXPECT_TRUE(logged("flattened route laid out again"));
    const mgPoint_c now = end.getPoint();
    const mgPoint_c other =
        (end.isSame(branch.getEndPointHandle()) ? branch.getStartPointHandle() : branch.getEndPointHandle()).getPoint();
    EXPECT_LT(now.distance(laidOut + by), 1e-9);
    for (auto* t : flat->getSmartTubeRefs())
        if (!t->isCovering() && t->getRouteSegmentId() == 3) { EXPECT_NEAR(t->getLength(), now.distance(other), 1e-9); }
    // A second drag adds to the first.
    flat->moveFlatPoints({end.getIndex()}, by);
    ASSERT_EQ(flat->getUserPointMoves().count(end.getIndex()), 1u);
    EXPECT_NEAR(flat->getUserPointMoves().at(end.getIndex()).x(), 0.1, 1e-12);
    EXPECT_NEAR(flat->getUserPointMoves().at(end.getIndex()).y(), 0.04, 1e-12);
}

TEST_F(flatRouteFixture, NotesAreWrittenInAnAnnotationViewLookingDownOnTheFlatRoute) {
    moModel_c* model = am_GetApp()->activeRecipeDoc()->getModel();
    const size_t views = model->getAnnotationViews().size();
    const int counter = model->getViewCounter();
    // Written in full, again and again: the notes go to the view along the
    // front (the flat route lies in XY) that the flattening wrote them in,
    // made current; no rewrite adds a view to the model.
    for (int rewrite = 0; rewrite < 2; ++rewrite) {
        uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
        model->setCurrentViewId(0);
        uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    }
    EXPECT_EQ(model->getAnnotationViews().size(), views);
    EXPECT_EQ(model->getViewCounter(), counter);
    const moAnnotationView_c* view = model->getViewWithThisId(model->getCurrentViewId());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), CString(L"*Front"));
    EXPECT_DOUBLE_EQ(view->getZoom(), 0.8);
    // A note per segment in it, each standing off its entity.
    ASSERT_EQ(flat->getNotes().size(), flat->getRouteSegmentIds().size());
    for (const auto& n : flat->getNotes()) {
        EXPECT_EQ(n.viewId, view->getId()) << n.segmentId;
        EXPECT_GE(n.offset, 0.0025 * 1.25) << n.segmentId;
    }
    // The document shows the notes' details while they are written and
    // once they are.
    for (int mask : {0, 29, 12, 55}) EXPECT_EQ(am_GetApp()->activeRecipeDoc()->getDetailMask(mask), 1) << mask;
}

// Notes written in full stand at the centre of the active view, turned
// upright, with the host's settings, hung on the tube bodies along their
// entities; the view they live in looks along the plane of the layout.
TEST_F(flatRouteFixture, NewNotesStandAtTheViewCentreWithTheirSettings) {
    uiModelDoc_c* active = am_GetApp()->activeRecipeDoc();
    ASSERT_NE(active->activeBrepView(), nullptr);
    // The view panned: its centre is over (0.1, 0.2, 0) of the model. Its
    // client area has a size, so the screen's (0, 0) is its corner, 400 by
    // 300 pixels (0.4 by 0.3 at a pixel a millimetre) off the centre.
    active->activeBrepView()->setOrientation(mgXform_c::translation(mgVector_c(-0.1, -0.2, 0)));
    active->activeBrepView()->setClientSize(800, 600);
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    ASSERT_FALSE(flat->getNotes().empty());
    for (const auto& n : flat->getNotes()) {
        EXPECT_LT(n.position.distance(mgPoint_c(0.1, 0.2, 0)), 1e-12)
            << n.segmentId << " at " << n.position.x() << ", " << n.position.y();
        EXPECT_DOUBLE_EQ(n.angle, 6.2831853071796) << n.segmentId;
        EXPECT_EQ(std::vector<int>({n.justification, n.changeBoxStyle, n.layer, n.displaySwitch, n.settings[0],
                                    n.settings[1], n.settings[2], n.settings[3]}),
                  (std::vector<int>{1, 0, -1, 0, 1, 10, 1, 0}))
            << n.segmentId;
        EXPECT_EQ(n.attachment, 1) << n.segmentId << " hangs on its tube body";
    }
    // Notes shown switched off: the display switch says so.
    flat->m_noteDisplayFlag = 0;
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    for (const auto& n : flat->getNotes()) EXPECT_EQ(n.displaySwitch, 1) << n.segmentId;
    // The normal of the layout's plane; a flattened route that names no
    // plane (or one that is no standard plane) is taken as seen from the
    // top, along Y.
    const struct {
        const wchar_t* plane;
        mgVector_c normal;
    } planes[] = {{L"", mgVector_c(0, 1, 0)},
                  {L"Plane7", mgVector_c(0, 1, 0)},
                  {L"Front", mgVector_c(0, 0, 1)},
                  {L"top", mgVector_c(0, 1, 0)},
                  {L"Right", mgVector_c(1, 0, 0)}};
    for (const auto& p : planes) {
        flat->setPlaneName(p.plane);
        EXPECT_LT((uiFlatRouteAnnotations_c::getNormal(flat) - p.normal).length(), 1e-12) << toUtf8(p.plane);
    }
}

namespace {
// The face of a tube body a note hangs on, or null.
moFace_c* faceOf(const moFlattenedRoute_c::note_s& n) {
    return n.attachedTo && n.attachedTo->IsKindOf(RUNTIME_CLASS(uoSelFace_c))
               ? static_cast<uoSelFace_c*>(n.attachedTo.get())->getFace()
               : nullptr;
}

// Where a saved route document says a segment's note stands; the origin
// when it says nothing (the default).
mgPoint_c savedPosition(const std::string& bytes, unsigned segment) {
    if (bytes.empty()) return mgPoint_c(-1, -1, -1);
    const nlohmann::json file = nlohmann::json::parse(bytes);
    for (const auto& n : file.at("flattenedRoute").at("notes"))
        if (n.at("segment") == segment && n.contains("position"))
            return mgPoint_c(n["position"][0].get<double>(), n["position"][1].get<double>(),
                             n["position"][2].get<double>());
    return mgPoint_c();
}

// The 2D segment a note hangs on, or null.
const sgEntHandle* segmentOf(const moFlattenedRoute_c::note_s& n) {
    return n.attachedTo && n.attachedTo->IsKindOf(RUNTIME_CLASS(uoSelSketchSegment_c)) ? n.attachedTo->getSketchEntity()
                                                                                       : nullptr;
}
}  // namespace

// A note is hung on the side of the tube body along its segment, picked
// through the document's selection; lengthened in 3D, the body's face
// grows with it and the note stays on it, at the middle of the longer
// segment.
TEST_F(flatRouteFixture, NotesHangOnTheSideOfTheirTubeBodyAndFollowIt) {
    ASSERT_FALSE(flat->getNotes().empty());
    for (const auto& n : flat->getNotes()) {
        moFace_c* face = faceOf(n);
        ASSERT_NE(face, nullptr) << n.segmentId;
        EXPECT_EQ(n.attachedTo->getSelType(), uoSelType_face);
        EXPECT_TRUE(face->isCylindrical()) << n.segmentId;
        const auto& faces = flat->getTubeBodyFaces(flat->getTube(n.entity));
        EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [&](const auto& f) { return f.get() == face; }))
            << n.segmentId << " hangs on a face of the body along its own segment";
        EXPECT_EQ(n.attachedTo->getLocaleComponent(), flat->getTube(n.entity)->getComponent()) << n.segmentId;
    }
    EXPECT_EQ(am_GetApp()->activeRecipeDoc()->getSelectionMan()->getSelectionCount(), 0) << "the picks are let go";

    moFace_c* face = faceOf(notes().at(2));
    // J2 moves 100 mm further out: segment 2 grows from 300 to 400 mm.
    sgPointHandle(route3d->getRouteSketch(), m_j2).set(mgPoint_c(0.6, 0, 0));
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route3d), 1);
    const auto note = notes().at(2);
    EXPECT_EQ(faceOf(note), face) << "the same face, not a new pick";
    const auto [type, index] = flat->getSketchEntitiesForRouteSegment(2).at(0);
    const sgSegmentHandle seg(flat->getFlatSketch(), index, type);
    const mgVector_c side = mgVector_c(0, 0, 1).cross(mgVector_c(seg.getDirectionAtEnd(0)));
    // The face runs the whole new length (392 mm between the two rays).
    EXPECT_TRUE(face->getPointOnFace(seg.evaluate(0.01), side, nullptr));
    EXPECT_TRUE(face->getPointOnFace(seg.evaluate(0.99), side, nullptr));
    EXPECT_LT(note.location.distance(seg.evaluate(0.5)), 1e-9);
    // The moved note's box went with it, and is saved where it now stands.
    EXPECT_LT(note.position.distance(note.location), 1e-12);
    ASSERT_EQ(doc->save(), 1);
    EXPECT_LT(savedPosition(bytesOf(doc->GetPathName().str()), 2).distance(note.location), 1e-12);
    mgPoint_c onFace;
    ASSERT_TRUE(face->getPointOnFace(note.location, side, &onFace));
    EXPECT_LT(note.attachedAt.distance(onFace), 1e-12);
}

// Without a tube part a note hangs on its 2D segment itself, and goes
// with the segment when it is dragged on the form board.
TEST_F(flatRouteFixture, WithoutTubeBodiesANoteHangsOnItsSegmentAndFollowsIt) {
    while (!flat->getSmartTubeRefs().empty()) flat->deleteSmartTubeRef(flat->getSmartTubeRefs().back());
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    auto hungOnTheirSegments = [&](const char* when) {
        ASSERT_EQ(flat->getNotes().size(), 3u) << when;
        for (const auto& n : flat->getNotes()) {
            EXPECT_EQ(n.attachment, 2) << when;
            ASSERT_TRUE(n.attachedTo && n.attachedTo->IsKindOf(RUNTIME_CLASS(uoSelSketchSegment_c))) << when;
            const sgEntHandle* e = n.attachedTo->getSketchEntity();
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(*e == sgEntHandle(flat->getFlatSketch(), n.entity.second, n.entity.first)) << when;
            EXPECT_LT(n.attachedAt.distance(sgSegmentHandle(*e).evaluate(0.5)), 1e-9) << when << n.segmentId;
        }
    };
    hungOnTheirSegments("written");
    const mgPoint_c before = notes().at(3).attachedAt;
    // The free end of the branch (segment 3) dragged on the form board.
    const auto [type, index] = flat->getSketchEntitiesForRouteSegment(3).at(0);
    sgSegmentHandle branch(flat->getFlatSketch(), index, type);
    sgPointHandle end =
        branch.getEndPointHandle().useCount() == 1 ? branch.getEndPointHandle() : branch.getStartPointHandle();
    ASSERT_EQ(flat->moveFlatPoints({end.getIndex()}, mgVector_c(0.05, 0.02, 0.0)), 1);
    flat->addMoveRotatedRouteSeg(3);
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(true);
    hungOnTheirSegments("moved");
    EXPECT_LT(notes().at(3).attachedAt.distance(before + mgVector_c(0.025, 0.01, 0.0)), 1e-9);
    // The flat sketch replaced by one of the same lines: the notes hang on
    // the new sketch's segments, none on the freed one.
    auto* again = new sgSketch();
    const sgSketch* old = flat->getFlatSketch();
    for (sgLineHandle l = old->lineBegin(); l != old->lineEnd(); old->nextHandle(l)) {
        const int line = again->addLine(again->addNewPoint(l.getStartPoint()), again->addNewPoint(l.getEndPoint()));
        ASSERT_EQ(line, l.getIndex()) << "the copy keeps the line slots";
    }
    flat->setFlatSketch(again);
    for (const auto& n : flat->getNotes()) {
        ASSERT_NE(n.attachedTo, nullptr);
        EXPECT_EQ(n.attachedTo->getSketchEntity()->getSketch(), again) << n.segmentId;
        EXPECT_TRUE(sgSegmentHandle(*n.attachedTo->getSketchEntity()).isValid()) << n.segmentId;
    }
}

// A note whose entity is gone is made again for its segment without the
// tube part's reference: on a face of the segment's tube body when it has
// one, else on the 2D segment itself, never on nothing.
TEST_F(flatRouteFixture, ANoteMadeAgainHangsOnItsSegmentAndOnItsBodyWhereItHasOne) {
    const auto entityOf = [&](unsigned id) {
        const auto [type, index] = flat->getSketchEntitiesForRouteSegment(id).at(0);
        return sgEntHandle(flat->getFlatSketch(), index, type);
    };
    // Segment 3's tube body goes; the route keeps its tube part.
    const sgEntHandle branch = entityOf(3);
    ASSERT_EQ(flat->deleteSmartTubeRef(flat->getTube({branch.getType(), branch.getIndex()})), 1);
    ASSERT_FALSE(flat->getSmartTubeRefs().empty());
    std::map<unsigned, int> oldIds{{1u, flat->getRouteSegmentIdToDisplayObjIdMap().at(1)}};
    for (unsigned id : {2u, 3u}) {
        oldIds[id] = flat->getRouteSegmentIdToDisplayObjIdMap().at(id);
        flat->findNote(oldIds[id])->entity = {sgEntHandle::typeLine, 999};  // its entity gone
    }
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    const auto made = notes();
    for (unsigned id : {2u, 3u}) {
        ASSERT_EQ(made.count(id), 1u) << id;
        EXPECT_NE(flat->getRouteSegmentIdToDisplayObjIdMap().at(id), oldIds[id]) << id << " made anew";
    }
    EXPECT_EQ(flat->getRouteSegmentIdToDisplayObjIdMap().at(1), oldIds[1]) << "the others updated in place";
    EXPECT_EQ(made.at(2).attachment, 1);
    EXPECT_NE(faceOf(made.at(2)), nullptr);
    // The note with a body holds its segment as its second attachment.
    const auto& also = made.at(2).alsoAttachedTo;
    ASSERT_NE(also, nullptr);
    ASSERT_TRUE(also->IsKindOf(RUNTIME_CLASS(uoSelSketchSegment_c)));
    EXPECT_TRUE(*also->getSketchEntity() == entityOf(2));
    EXPECT_EQ(made.at(1).alsoAttachedTo, nullptr) << "updated in place: the face alone";
    EXPECT_EQ(made.at(3).alsoAttachedTo, nullptr);
    EXPECT_EQ(made.at(3).attachment, 2);
    ASSERT_NE(segmentOf(made.at(3)), nullptr) << "hangs on nothing";
    EXPECT_TRUE(*segmentOf(made.at(3)) == entityOf(3));
    EXPECT_EQ(am_GetApp()->activeRecipeDoc()->getSelectionMan()->getSelectionCount(), 0);
}

// A segment one of whose 2D entities was deleted keeps its note, on the
// entity still alive.
TEST_F(flatRouteFixture, ASegmentThatLostOneOfItsEntitiesKeepsItsNoteOnTheOther) {
    sgSketch* sk = flat->getFlatSketch();
    const auto live = flat->getSketchEntitiesForRouteSegment(2).at(0);
    // A second, longer line of segment 2, then deleted.
    const int extra = sk->addLine(sk->addNewPoint(mgPoint_c(0, 1, 0)), sk->addNewPoint(mgPoint_c(2, 1, 0)));
    flat->setSketchEntitiesForRouteSegment(2, {live, {sgEntHandle::typeLine, extra}});
    ASSERT_EQ(sk->deleteEntity(sgLineHandle(sk, extra)), 1);
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
    const auto n = notes();
    ASSERT_EQ(n.count(2), 1u) << "the segment lost its note";
    EXPECT_EQ(n.at(2).entity, live);
    EXPECT_EQ(flat->getSketchEntitiesForRouteSegment(2), (std::vector<std::pair<int, int>>{live}));
}

// A note stands off its segment by the segment's offset: a ribbon's own
// values where a frame at the segment's start or end carries them, else
// the route's; otherwise its property's first value.
TEST_F(flatRouteFixture, ANotesOffsetIsTheSegmentsRibbonOrItsPropertys) {
    moPropertySketchMap_c* map = route3d->getPropertySketchMap();
    ASSERT_NE(map, nullptr);
    const sgEntHandle first = map->getFirstEntityOfSegment(1);
    // Without a property the segment stands off by nothing extra.
    ASSERT_EQ(map->getPropertyEx(&first), nullptr);
    EXPECT_NEAR(notes().at(1).offset, 0.0025 * 1.25, 1e-12);
    auto* property = new moBaseRouteProperty_c();
    map->setProperty(first, property);
    property->setValue(0, 0.004);
    route3d->setRibbonRouteDetails(0.0254, 0.0009, 0.0);
    const int own = route3d->getRouteSubType();
    const sgSegmentHandle seg(first);
    const int start = seg.getStartPointHandle().getIndex(), end = seg.getEndPointHandle().getIndex();
    const struct {
        const char* what;
        int subType;
        double startValues[2], endValues[2];  // no frame where both are 0
        double offset;                        // what the segment's values give
    } rows[] = {
        {"plain", own, {0, 0}, {0, 0}, 0.004},
        {"ribbon, the route's values", moRouteSubTypeRibbon, {0, 0}, {0, 0}, 0.0009 * 2 + 0.0254},
        {"ribbon, its start's frame", moRouteSubTypeRibbon, {0.0127, 0.0005}, {0.05, 0.001}, 0.0005 * 2 + 0.0127},
        {"ribbon, its end's frame", moRouteSubTypeRibbonNoExtend, {0, 0}, {0.05, 0.001}, 0.001 * 2 + 0.05},
    };
    for (const auto& r : rows) {
        route3d->setRouteSubType(r.subType);
        rtmoRibbonCableMgrBase_c::frames_t frames;
        for (const auto& [point, values] : {std::pair{start, r.startValues}, std::pair{end, r.endValues}}) {
            if (values[0] == 0.0 && values[1] == 0.0) continue;
            ribbonAxisFrame_s f;
            f.values[0] = values[0];
            f.values[1] = values[1];
            frames[point] = f;
        }
        // A ribbon route's manager holds the frames.
        if (rtmoRibbonCableMgrBase_c* mgr = map->getRibbonCableMgr()) mgr->replaceFrames(frames, {});
        else ASSERT_TRUE(frames.empty()) << r.what;
        uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
        uiFlatRouteAnnotations_c(flat).createAnnotationForAll(false);
        ASSERT_EQ(notes().count(1), 1u) << r.what;
        EXPECT_NEAR(notes().at(1).offset, r.offset * 0.5 + 0.0025 * 1.25, 1e-12) << r.what;
    }
}

// In a pass over every segment, a moved segment without a note gets one
// made normally, on its tube body alone; only a pass over the moved
// segments makes it as a replacement, which also holds its 2D segment.
TEST_F(flatRouteFixture, AMovedSegmentWithoutANoteGetsOneMadeNormallyInAFullPass) {
    for (const bool movedOnly : {false, true}) {
        const int old = flat->getRouteSegmentIdToDisplayObjIdMap().at(3);
        flat->eraseAnnotationID(3);
        ASSERT_EQ(flat->removeNote(old), 1);
        flat->addMoveRotatedRouteSeg(3);
        uiFlatRouteAnnotations_c(flat).createAnnotationForAll(movedOnly);
        ASSERT_EQ(notes().count(3), 1u) << movedOnly;
        const auto note = notes().at(3);
        EXPECT_EQ(note.attachment, 1) << movedOnly;
        EXPECT_NE(faceOf(note), nullptr) << movedOnly;
        EXPECT_EQ(note.alsoAttachedTo != nullptr, movedOnly) << movedOnly;
        flat->clearMoveRotatedRouteSegXFormsInfo();
    }
}

// Writing the notes again frees the display objects the model shows that
// no one owns; an owned one stays with its owner.
TEST_F(flatRouteFixture, WritingTheNotesAgainFreesWhatNoOneOwns) {
    moModel_c* model = am_GetApp()->activeRecipeDoc()->getModel();
    const auto [type, index] = flat->getSketchEntitiesForRouteSegment(1).at(0);
    const sgSegmentHandle seg(flat->getFlatSketch(), index, type);
    moRefEntityTag a, b;
    a.kind = b.kind = moRefEntityTag::kindPoint;
    a.entity = seg.getStartPointHandle();
    b.entity = seg.getEndPointHandle();
    moDisplayDim_c *loose = nullptr, *owned = nullptr;
    ASSERT_EQ(makeRefDimTwoEnt(model, a, b, mgPoint_c(), nullptr, 0, &loose), 1);
    ASSERT_EQ(makeRefDimTwoEnt(model, a, b, mgPoint_c(), nullptr, 0, &owned), 1);
    moFeature_c owner(CString(L"Sketch1"), nullptr);
    owned->setFeatureOwner(&owner, 0);
    log().clear();
    uiFlatRouteAnnotations_c(flat).deleteAnnotation(0);
    EXPECT_TRUE(logged("detail cabinet cleaned 1"));
    EXPECT_TRUE(moDetailCabinet_c::existingOf(model)->getRefDims().empty());
    EXPECT_EQ(owned->getDisplayState(), 2);
    EXPECT_TRUE(flat->getNotes().empty());
    EXPECT_TRUE(flat->getRouteSegmentIdToDisplayObjIdMap().empty());
    delete owned;  // its owner's to free
}

TEST(flatNotes, AnAnnotationViewLooksAlongTheFirstStandardViewOfTheNormal) {
    moModel_c model(moModel_c::kindAssembly);
    // A view along a standard view the model has one for is taken again.
    const struct {
        mgVector_c normal;
        const wchar_t* view;
        int id;
    } rows[] = {{mgVector_c(0, 0, 1), L"*Front", 1},
                {mgVector_c(0, 0, -1), L"*Front", 1},
                {mgVector_c(0, 1, 0), L"*Top", 2},
                {mgVector_c(1, 0, 0), L"*Left", 3},
                {mgVector_c(0, 1, 0), L"*Top", 2}};
    for (const auto& row : rows) {
        moAnnotationView_c* v = uiFlatRouteAnnotations_c::createAnnotationView(&model, row.normal);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->getName(), CString(row.view));
        EXPECT_EQ(v->getId(), row.id);
        EXPECT_EQ(model.getCurrentViewId(), row.id);
    }
    EXPECT_EQ(model.getAnnotationViews().size(), 3u);
    // Each view has its one feature in the detail cabinet.
    std::vector<std::pair<std::string, int>> features;
    for (const auto& f : model.getDetailCabinet()->getAnnotationViewFeatures())
        features.emplace_back(toUtf8(f->getName().str()), f->getViewId());
    EXPECT_EQ(features, (std::vector<std::pair<std::string, int>>{{"*Front", 1}, {"*Top", 2}, {"*Left", 3}}));
    EXPECT_EQ(uiFlatRouteAnnotations_c::createAnnotationView(&model, mgVector_c(1, 1, 0)), nullptr);
    EXPECT_EQ(model.getCurrentViewId(), 2);
}

// The update works in the top document: one without a view of its own is
// opened again first; when it cannot be, nothing of the flattened route is
// rebuilt and the full update stays asked for.
// Each tube of a full update is regenerated with its update fields set
// (both fields, its segment's route property id, and the flag that says the
// flattened route is not regenerating itself), and left with them reset but
// the first.
TEST_F(flatRouteFixture, ATubeIsRegeneratedWithItsUpdateFieldsSet) {
    for (const int regenerating : {0, 1}) {
        SCOPED_TRACE(regenerating ? "the flattened route regenerating" : "not regenerating");
        flat->m_regenFlag = regenerating;
        flat->m_fullUpdateRequest = 1;
        uiRouteFab_c routeDoc(flat, nullptr, 0);
        // Each segment of its own route property.
        moPropertySketchMap_c* map = routeDoc.getMoFabricatedRoute()->getPropertySketchMap();
        int n = 0;
        map->getAllRouteSegmentIds(&n, nullptr, 1);
        std::vector<unsigned> ids(static_cast<size_t>(n));
        map->getAllRouteSegmentIds(&n, ids.data(), 0);
        ASSERT_GT(n, 1);
        for (unsigned id : ids) {
            const sgEntHandle first = map->getFirstEntityOfSegment(id);
            if (first.isValid() && !map->getProperty(&first)) map->setProperty(first, new moBaseRouteProperty_c());
        }
        ASSERT_EQ(routeDoc.updateFlatRoute(false), 1);
        int tubes = 0;
        for (auto* t : flat->getSmartTubeRefs()) {
            if (t->isCovering()) continue;
            ++tubes;
            const auto& at = t->fieldsAtLastRegeneration();
            EXPECT_EQ(at.field1, 1);
            EXPECT_EQ(at.field2, 1);
            EXPECT_EQ(at.flag, regenerating ? 0 : 1);
            // The body is built knowing its segment's route property.
            const sgEntHandle first = map->getFirstEntityOfSegment(t->getRouteSegmentId());
            const moBaseRouteProperty_c* prop = map->getProperty(&first);
            ASSERT_NE(prop, nullptr);
            EXPECT_EQ(at.routePropertyId, prop->getId());
            EXPECT_EQ(t->m_updateField1, 1);
            EXPECT_EQ(t->m_updateField2, 0);
            EXPECT_EQ(t->m_routePropertyId, -1);
            EXPECT_EQ(t->m_flag, 0);
        }
        EXPECT_GT(tubes, 0);
    }
}

// A route document without a flattened route has nothing to update: the
// update only ends, the application is told the flattening is over, and
// the answer is 1 with no body rebuilt.
TEST_F(flatRouteFixture, WithoutAFlattenedRouteTheUpdateOnlyEnds) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->attachRoutingUIMap(), 1);
    uiRouteAppCtrl_c* app = top->getActiveRouteApp();
    ASSERT_NE(app, nullptr);
    app->setAmFlattening(1);
    uiRouteFab_c routeDoc(route3d, nullptr);
    ASSERT_EQ(routeDoc.getFlattenedRoute(), nullptr);
    flat->m_fullUpdateRequest = 1;
    int regenerations = 0;
    for (auto* t : flat->getSmartTubeRefs()) regenerations += t->regenerations();
    EXPECT_EQ(routeDoc.updateFlatRoute(false), 1);
    EXPECT_EQ(app->isAmFlattening(), 0);
    for (auto* t : flat->getSmartTubeRefs()) regenerations -= t->regenerations();
    EXPECT_EQ(regenerations, 0);
    EXPECT_EQ(flat->m_fullUpdateRequest, 1);
}

TEST_F(flatRouteFixture, TheUpdateNeedsTheTopDocumentOpen) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    ASSERT_NE(top, nullptr);
    ASSERT_FALSE(top->hasActiveBrepView());
    const struct {
        const char* what;
        bool refused;
        int answer;
    } cases[] = {{"the file refuses to open", true, 0}, {"the file opens", false, 1}};
    for (const auto& c : cases) {
        am_RefuseFileOpen(c.refused ? top->GetPathName() : CString());
        flat->m_fullUpdateRequest = 1;
        log().clear();
        EXPECT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), c.answer) << c.what;
        EXPECT_EQ(logCount("file open refused"), c.refused ? 1 : 0) << c.what;
        EXPECT_EQ(flat->m_fullUpdateRequest, c.refused ? 1 : 0) << c.what;
    }
}
