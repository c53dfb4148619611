// Highlighting a flattened route's segments and components with their
// counterparts, and moving or copying connected flattened segments.
#include "commandmap/commandMapFixture.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/flatRouteMap.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelExtFlatRouteSketchSegment.h"
#include "ui/uoSelFlatRouteComp.h"
#include "ui/uoSelSketchSegment.h"

#include <string>

namespace {

class flatRouteCommands : public commandMapFixture {
protected:
    uiAssemblyDoc_c* doc = nullptr;
    moFabricatedRoute_c* r = nullptr;
    moFlattenedRoute_c* flat = nullptr;
    flatRouteMap_c* map = nullptr;
    std::vector<int> lines;  // flat line of route segment id i + 1
    moComponent_c* clip = nullptr;
    moComponent_c* splice = nullptr;
    std::vector<std::unique_ptr<moComponent_c>> owned;

    // A harness laid out flat: segments 1-2-3 in a row, 4 off the end of 3,
    // and 5 on its own; a construction line; a clip on 1 and 2 and a splice
    // fitting between 2 and 3. Each segment has its tube body.
    void SetUp() override {
        commandMapFixture::SetUp();
        doc = openPlant({{"H", moRouteElectrical}});
        editInPlace(doc, "H");
        r = route(doc, "H");
        r->setPropertySketchMap(new moPropertySketchMap_c(r));
        flat = new moFlattenedRoute_c(r);
        auto* sk = new sgSketch();
        flat->setFlatSketch(sk);
        map = new flatRouteMap_c();
        flat->setFlatRouteMap(map);
        auto pt = [&](double x, double y) { return sk->addNewPoint(mgPoint_c(x, y, 0)); };
        const int p0 = pt(0, 0), p1 = pt(1, 0), p2 = pt(2, 0), p3 = pt(3, 0), p4 = pt(4, 0), p5 = pt(3, 1);
        const int q0 = pt(0, 5), q1 = pt(1, 5);
        const std::pair<int, int> ends[] = {{p0, p1}, {p1, p2}, {p3, p4}, {p4, p5}, {q0, q1}};
        auto* tubes = new moComponent_c(CString(L"FlatTubes"), CString(L"FlatTubes.qmlprt"));
        owned.emplace_back(tubes);
        for (unsigned id = 1; id <= 5; ++id) {
            const int line = sk->addLine(ends[id - 1].first, ends[id - 1].second);
            lines.push_back(line);
            flat->setSketchEntitiesForRouteSegment(id, {{sgEntHandle::typeLine, line}});
            map->addRouteSeg2D({id, ends[id - 1].first, ends[id - 1].second, {{sgEntHandle::typeLine, line}}});
            auto* tube = new moFabRouteTubeRef_c(r, tubes, {sgEntHandle(sk, line, sgEntHandle::typeLine)});
            tube->setRouteSegmentId(id);
            flat->addSmartTubeRef(tube);
        }
        sk->addLine(pt(0, 9), pt(1, 9), 1);
        clip = new moComponent_c(CString(L"clip-1"), CString(L"C:\\lib\\clip.qmlprt"));
        splice = new moComponent_c(CString(L"splice-1"), CString(L"C:\\lib\\splice.qmlprt"));
        owned.emplace_back(clip);
        owned.emplace_back(splice);
        map->addConnectedComponent(1, clip);
        map->addConnectedComponent(2, clip);
        map->addConnectedComponent(2, splice);
        map->addConnectedComponent(3, splice);
        map->addFitting(splice, {p2, p3});
        r->addFitting(new moFabRouteFittingRef_c(r, splice));
        r->adoptFlattenedRoute(flat);
    }
    void selectLine(int line) {
        doc->getSelectionMan()->submit(new uoSelSketchSegment_c(sgLineHandle(flat->getFlatSketch(), line)), 1, 0);
    }
    void selectComponent(moComponent_c* comp) {
        auto* item = new uoSelectedObj_c(uoSelType_component, comp);
        item->setComponents(comp);
        doc->getSelectionMan()->submit(item, 1, 0);
    }
    // Colour of each additional item, faces and components apart.
    static std::vector<std::pair<int, int>> itemsOf(const uoSelHighlighted_c* s) {
        std::vector<std::pair<int, int>> out;
        for (auto* i : s->getAdditionalItems())
            out.emplace_back(i->getSelType(), static_cast<const uoSelHighlighted_c*>(i)->getHighLightColor());
        return out;
    }
};

// A picked segment is highlighted (14) with its tube face (14) and the
// components along it (31); one without components shows tip 31001 and
// leaves the selection as it was.
TEST_F(flatRouteCommands, HighlightSegmentWithItsComponentsOrTip31001) {
    struct case_s {
        unsigned seg;
        std::vector<moComponent_c*> comps;
    } cases[] = {{1, {clip}}, {2, {clip, splice}}, {4, {}}, {5, {}}};
    uiSelectionMan_c* sel = doc->getSelectionMan();
    for (const auto& c : cases) {
        sel->clear(1, 1, 1, 0, 0, 1);
        selectLine(lines[c.seg - 1]);
        uoSelectedObj_c* before = sel->getLastSelected();
        log().clear();
        post(30821);
        if (c.comps.empty()) {
            EXPECT_EQ(logCount("tooltip 31001: The flattened segment has no connected components."), 1) << c.seg << "\n"
                                                                                                        << log().text();
            EXPECT_EQ(logCount("selection"), 0) << log().text();
            ASSERT_EQ(sel->getSelectionCount(), 1);
            EXPECT_EQ(sel->getLastSelected(), before);
            continue;
        }
        EXPECT_EQ(logCount("tooltip"), 0) << c.seg;
        ASSERT_EQ(sel->getSelectionCount(), 1) << c.seg;
        auto* seg = dynamic_cast<uoSelExtFlatRouteSketchSegment_c*>(sel->getLastSelected());
        ASSERT_NE(seg, nullptr) << c.seg;
        EXPECT_EQ(seg->getHighLightColor(), 14);
        EXPECT_EQ(seg->getSegment().getIndex(), lines[c.seg - 1]);
        std::vector<std::pair<int, int>> want{{uoSelType_face, 14}};
        for (size_t i = 0; i < c.comps.size(); ++i) want.emplace_back(uoSelType_component, 31);
        EXPECT_EQ(itemsOf(seg), want) << c.seg;
        for (size_t i = 0; i < c.comps.size(); ++i)
            EXPECT_EQ(seg->getAdditionalItems()[i + 1]->getObject(), c.comps[i]) << c.seg;
    }
}

// A fitting is highlighted with its own 2D contour, a clip with the
// contours of the segments passing through it: one tube face (31) each.
TEST_F(flatRouteCommands, HighlightFittingAndClipWithTheirCounterparts) {
    struct case_s {
        moComponent_c* comp;
        std::vector<unsigned> segs;
    } cases[] = {{splice, {2, 3}}, {clip, {1, 2}}};
    uiSelectionMan_c* sel = doc->getSelectionMan();
    for (const auto& c : cases) {
        sel->clear(1, 1, 1, 0, 0, 1);
        selectComponent(c.comp);
        post(30820);
        ASSERT_EQ(sel->getSelectionCount(), 1);
        auto* comp = dynamic_cast<uoSelFlatRouteComp_c*>(sel->getLastSelected());
        ASSERT_NE(comp, nullptr);
        EXPECT_EQ(comp->getComponent(), c.comp);
        EXPECT_EQ(comp->getHighLightColor(), 14);
        ASSERT_EQ(itemsOf(comp), (std::vector<std::pair<int, int>>(c.segs.size(), {uoSelType_face, 31})));
        for (size_t i = 0; i < c.segs.size(); ++i) {
            auto* tube = static_cast<moFabRouteTubeRef_c*>(comp->getAdditionalItems()[i]->getObject());
            EXPECT_EQ(tube->getRouteSegmentId(), c.segs[i]);
        }
    }
}

// Without a flattened route or a selection, nothing is selected or shown.
TEST_F(flatRouteCommands, HighlightsNeedAFlattenedRouteAndASelection) {
    for (unsigned id : {30820u, 30821u}) {
        log().clear();
        post(id);
        EXPECT_EQ(logCount("selection"), 0) << id << "\n" << log().text();
        EXPECT_EQ(logCount("tooltip"), 0) << id;
    }
    selectLine(lines[0]);
    r->deleteFlattenedRoute();
    for (unsigned id : {30820u, 30821u}) {
        log().clear();
        post(id);
        EXPECT_EQ(logCount("selection"), 0) << id << "\n" << log().text();
    }
}

// Move/copy takes the segments connected to the picked one through
// segments and fittings, with their end points; the segment on its own is
// not taken. A construction line or a line the map does not know opens
// nothing.
TEST_F(flatRouteCommands, MoveCopyTakesTheConnectedSegments) {
    struct case_s {
        int line;  // -1: the construction line
        const char* page;
    } cases[] = {
        {0, "move/copy page entities 10 segments 4 points 6"},
        {3, "move/copy page entities 10 segments 4 points 6"},
        {4, "move/copy page entities 3 segments 1 points 2"},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        selectLine(c.line < 0 ? 5 : lines[c.line]);
        log().clear();
        post(31065);
        if (!c.page) {
            EXPECT_EQ(logCount("move/copy"), 0) << log().text();
            continue;
        }
        EXPECT_EQ(logCount(c.page), 1) << c.line << "\n" << log().text();
        EXPECT_EQ(logCount("move/copy page shown direction 1 0 0 operation 0"), 1) << log().text();
        EXPECT_EQ(flat->m_moveCopyFlag, 1);
    }
    // A line the map does not know.
    sgSketch* sk = flat->getFlatSketch();
    const int stray = sk->addLine(sk->addNewPoint(mgPoint_c(7, 7, 0)), sk->addNewPoint(mgPoint_c(8, 7, 0)));
    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    selectLine(stray);
    log().clear();
    post(31065);
    EXPECT_EQ(logCount("move/copy"), 0) << log().text();
}

// Without an active route document the command makes one; it must know
// its assembly, or a later rebuild through it finds nothing to rebuild.
TEST_F(flatRouteCommands, MoveCopyMakesARouteDocumentWithItsParent) {
    uiRouteAppCtrl_c* app = doc->getActiveRouteApp();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->getActiveRoute(), nullptr);
    selectLine(lines[0]);
    post(31065);
    uiAssemblyDoc_c* active = app->getActiveRoute();
    ASSERT_NE(active, nullptr) << log().text();
    ASSERT_TRUE(active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)));
    auto* made = static_cast<uiRouteFab_c*>(active);
    EXPECT_EQ(made->getParentDoc(), doc);
    EXPECT_EQ(made->getMoFabricatedRoute(), r);
    // A rebuild through it reaches the route: its steps run and it answers
    // done.
    log().clear();
    EXPECT_EQ(made->updateFabRoute(), 1) << log().text();
}

// A move asked for through the automation interface is applied once: the
// picked lone segment moves by the distance on both axes, the others stay,
// and the one undo step puts it back.
TEST_F(flatRouteCommands, PendingApiMoveIsAppliedOnce) {
    sgSketch* sk = flat->getFlatSketch();
    const sgLineHandle lone(sk, lines[4]), other(sk, lines[0]);
    const mgPoint_c loneStart = lone.getLineStartPoint(), otherStart = other.getLineStartPoint();
    const int steps = doc->getUndoStack()->size();
    flat->m_pendingApiMove = 1;
    flat->m_pendingApiDistance = 0.25;
    selectLine(lines[4]);
    post(31065);
    EXPECT_EQ(logCount("move/copy applied 0.25 0.25"), 1) << log().text();
    EXPECT_EQ(flat->m_pendingApiMove, 0);
    EXPECT_TRUE(lone.getLineStartPoint().isSame(loneStart + mgVector_c(0.25, 0.25, 0)));
    EXPECT_TRUE(other.getLineStartPoint().isSame(otherStart));
    ASSERT_EQ(doc->getUndoStack()->size(), steps + 1);
    doc->getUndoStack()->pop();
    EXPECT_TRUE(lone.getLineStartPoint().isSame(loneStart));
}

}  // namespace

namespace {
// Editing the flattened route takes the user's moves into the layout
// first; a form-board layout goes to the route-function library's tools
// with each segment's component named, any other layout to page 15714.
TEST_F(flatRouteCommands, EditFlattenedRouteByLayoutKind) {
    std::map<long, std::wstring> comps;
    ASSERT_EQ(rtmoSimplifiedFlattenRoute_c::createSegmentComponentMap(r, &comps), 1);
    const std::map<long, std::wstring> expected{{1, L"clip-1"}, {2, L"clip-1"}, {3, L"splice-1"}};
    EXPECT_EQ(comps, expected);
    for (int kind : {0, 6}) {
        flat->setLayoutKind(kind);
        flat->addMoveRotatedRouteSeg(2);
        answerPage(15714, pageAnswer_s::ok);
        doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        selectLine(lines[0]);
        log().clear();
        post(23026);
        EXPECT_EQ(logCount("flattened route user transformations updated 1"), 1) << log().text();
        EXPECT_TRUE(flat->getMoveRotatedRouteSegXFormsInfo().empty());
        EXPECT_EQ(logCount("page opened 15714"), kind == 6 ? 0 : 1) << log().text();
        EXPECT_EQ(logCount("conduvia QMAutoLayout::LaunchFormBoardEditToolPage"), kind == 6 ? 1 : 0) << log().text();
        if (kind == 6) {
            EXPECT_TRUE(inOrder({"flattened route user transformations updated 1",
                                 "conduvia QMAutoLayout::setComponentMap map3",
                                 "conduvia QMAutoLayout::LaunchFormBoardEditToolPage"}));
        }
        pageRegistry_c::get().clearAnswers();
    }
}
}  // namespace
