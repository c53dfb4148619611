// The form-board edit-tools popup beside a picked flat segment: its row of
// tools, the engine's tool mirrored, its value fields and their budget.
#include "app/CAmApp.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/uiEnvironment.h"
#include "electrical/uiFormBoardEditToolsPopup.h"
#include "model/moLengthUnit.h"
#include "model/moModel.h"
#include "model/moUnitsTable.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "win/cursorPos.h"

#include <algorithm>
#include <memory>
#include <string>

class formBoardTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical, moRouteSubTypePlain);
        startAddin();
        top()->getModel()->setDefaultLengthUnit(moLengthUnit_c(1000.0, 2));
        flat = std::make_unique<moFlattenedRoute_c>(route());
        auto* sk = new sgSketch();
        sk->set3D(0);
        int p0 = sk->addNewPoint({0, 0, 0}), p1 = sk->addNewPoint({1, 0, 0}), p2 = sk->addNewPoint({1, 1, 0}),
            p3 = sk->addNewPoint({2, 1, 0}), p4 = sk->addNewPoint({2.5, 1.5, 0});
        lineEnt = sk->addLine(p0, p1);
        arcEnt = sk->addArc(p1, p2, mgPoint_c(1, 0.5, 0), mgVector_c(0, 0, 1));
        splineEnt = sk->addSpline({p2, p3, p4});
        flat->setFlatSketch(sk);
        flat->setSketchEntitiesForRouteSegment(1, {{1, lineEnt}});
        flat->setSketchEntitiesForRouteSegment(2, {{2, arcEnt}});
        flat->setSketchEntitiesForRouteSegment(3, {{3, splineEnt}});
        engine = QmlSession_c::get()->QmlConduvia();
        ASSERT_NE(engine, nullptr);
        resetEngine();
    }
    // No tool active on the engine's page.
    void resetEngine() {
        engine->OnButtonClickEvent(60, false);
        if (int a = engine->GetActiveButtonFromDVE()) engine->OnButtonClickEvent(a, false);
    }
    void TearDown() override {
        popup.reset();
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        flat.reset();
        routeFixture::TearDown();
    }
    void pick(int type, int index) {
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        if (type)
            top()->getSelectionMan()->submit(new uoSelSketchSegment_c(sgEntHandle(flat->getFlatSketch(), index, type)),
                                             0, 0);
    }
    uiFormBoardEditToolsPopup* make() {
        popup = std::make_unique<uiFormBoardEditToolsPopup>(top(), flat.get());
        return popup.get();
    }
    // The shown buttons left to right, "*" checked, "-" disabled.
    std::string row() {
        std::vector<std::pair<long, std::string>> shown;
        for (int i = 0; i < 12; ++i) {
            int c = uiFormBoardEditToolsPopup::buttonControl(i);
            if (!popup->isControlShown(c) || popup->GetDlgItemRect(c).top != 10) continue;
            std::string s =
                std::to_string(c) + (popup->IsDlgButtonChecked(c) ? "*" : "") + (popup->isControlEnabled(c) ? "" : "-");
            shown.push_back({popup->GetDlgItemRect(c).left, s});
        }
        std::sort(shown.begin(), shown.end());
        std::string out;
        for (auto& [x, s] : shown) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    std::string text(int field) { return toUtf8(popup->GetDlgItemText(field).str()); }
    std::unique_ptr<moFlattenedRoute_c> flat;
    std::unique_ptr<uiFormBoardEditToolsPopup> popup;
    QmlConduvia_c* engine = nullptr;
    int lineEnt = 0, arcEnt = 0, splineEnt = 0;
};

TEST_F(formBoardTest, RowsByEntityFanOutAndWireFlags) {
    struct row_s {
        int type;
        bool fanOut, needs;
        std::vector<int> wires;
        const char* row;
    } rows[] = {
        {1, false, false, {}, "48220 48221 48222 48226-"},
        {2, false, false, {}, "48219 48220 48221 48222 48226-"},
        {3, false, false, {}, "48219 48220 48221 48222 48226-"},
        {1, false, false, {1, 0, 0}, "48220 48221 48226-"},
        {1, false, false, {0, 0, 1}, "48220 48226-"},
        {1, false, true, {0, 0, 1}, "48221 48220 48226-"},
        {3, true, false, {}, "48225 48226-"},
        {3, true, true, {}, "48221 48225 48226-"},
        {1, false, false, {0, 1, 0}, "48225 48226-"},
        {0, false, false, {}, ""},
    };
    for (const row_s& r : rows) {
        SCOPED_TRACE(r.row);
        int index = r.type == 1 ? lineEnt : r.type == 2 ? arcEnt : splineEnt;
        flat->getSketchEntity2FanoutMap().clear();
        if (r.fanOut) flat->getSketchEntity2FanoutMap()[{r.type, index}] = 7;
        flat->setRouteNeedsToBeFlatten(r.type, r.needs);
        sgSegmentHandle seg(flat->getFlatSketch(), index, r.type ? r.type : 1);
        flat->setFlattenDiscreteWiredata(seg.getStartPointHandle().getIndex(), seg.getEndPointHandle().getIndex(),
                                         r.wires);
        pick(r.type, index);
        make();
        ASSERT_TRUE(popup->isCreated());
        EXPECT_EQ(row(), r.row);
    }
}

TEST_F(formBoardTest, EngineToolChecksButtons) {
    struct case_s {
        std::vector<int> clicks;   // tools the engine's page has checked, in order
        std::vector<int> checked;  // buttons (0 to 11) checked after the popup followed
    } cases[] = {
        {{7}, {1}},
        {{8}, {2}},
        {{8, 57, 60}, {2, 9, 10}},  // 63
        {{8, 56, 60}, {2, 8, 10}},  // 62
        {{8, 64}, {2, 11}},
        {{35, 36}, {3, 5}},
        {{6}, {0}},
    };
    pick(1, lineEnt);
    for (const case_s& c : cases) {
        resetEngine();
        for (int t : c.clicks) engine->OnButtonClickEvent(t, true);
        log().clear();
        make();
        std::string got, want;
        for (int i = 0; i < 12; ++i)
            if (popup->IsDlgButtonChecked(uiFormBoardEditToolsPopup::buttonControl(i))) got += std::to_string(i) + " ";
        for (int i : c.checked) want += std::to_string(i) + " ";
        EXPECT_EQ(got, want) << "after clicks ending " << c.clicks.back();
    }
    // 63: tool 8 is sent again as a click.
    resetEngine();
    engine->OnButtonClickEvent(8, true);
    engine->OnButtonClickEvent(57, true);
    engine->OnButtonClickEvent(60, true);
    log().clear();
    make();
    EXPECT_TRUE(logged("conduvia QMAutoLayout::OnButtonClickEvent 8 1"));
}

TEST_F(formBoardTest, ClicksAndEngineUpdates) {
    pick(1, lineEnt);
    make();
    log().clear();
    popup->clickControl(48220);
    EXPECT_TRUE(logged("conduvia QMAutoLayout::OnButtonClickEvent 7 1"));
    EXPECT_EQ(row(), "48220* 48221 48222 48226");
    EXPECT_TRUE(popup->isControlShown(48234));
    EXPECT_GT(popup->clientHeight(), 41);
    // Tool 10 leaves its button unchecked and enabled.
    popup->clickControl(48226);
    EXPECT_EQ(popup->IsDlgButtonChecked(48226), 0);
    EXPECT_EQ(popup->isControlEnabled(48226), 1);
    // The engine's values come into the fields.
    popup->UpdateToolValue(13, 10, 0);
    popup->UpdateToolValue(16, 1.0, 0);
    popup->UpdateToolValue(14, 0.5, 0);
    EXPECT_EQ(text(48231), "10.00%");
    EXPECT_EQ(text(48237), "57.2958deg");
    EXPECT_EQ(text(48234), "500.00mm");
    // No segment picked: a click only resets the buttons, nothing is sent.
    pick(0, 0);
    log().clear();
    popup->clickControl(48221);
    EXPECT_EQ(logCount("conduvia QMAutoLayout::OnButtonClickEvent"), 0);
    EXPECT_EQ(popup->IsDlgButtonChecked(48221), 0);
}

TEST_F(formBoardTest, SegmentBudget) {
    struct case_s {
        double p, L, aDeg;
        int field;
        const char* field_text;
        const char* tip;
    } cases[] = {
        // S 1 m, p 10, a 1 rad: L 2 m typed gives the longest that fits.
        {10, 2.0, 57.29577951308232, 48234, "899.96mm", "899.96"},
        // p 10, L 2 m: a 1 rad typed gives whole degrees that fit.
        {10, 2.0, 57.29577951308232, 48237, "25.0000deg", "25.00"},
        // a 1 rad, L 1 m: no percentage fits; 0, not 1.
        {50, 1.0, 57.29577951308232, 48231, "0.00%", "0.00"},
    };
    pick(1, lineEnt);
    make();
    for (const case_s& c : cases) {
        popup->setEditValue(48231, c.p);
        popup->setEditValue(48234, c.L);
        popup->setEditValue(48237, c.aDeg * 0.017453292519943295);
        log().clear();
        EXPECT_EQ(popup->checkSegmentBudget(c.field), 0);
        EXPECT_EQ(text(c.field), c.field_text);
        std::string tip = "quick tip shown " + toUtf8(ut_LoadString(48291).str()) + c.tip;
        EXPECT_NE(log().text().find(tip), std::string::npos) << log().text();
    }
    // Within the budget: nothing changes.
    popup->setEditValue(48231, 10);
    popup->setEditValue(48234, 0.5);
    popup->setEditValue(48237, 1.0);
    EXPECT_EQ(popup->checkSegmentBudget(48234), 1);
}

TEST_F(formBoardTest, TypedLengthLeftSendsTheValueThatFits) {
    pick(1, lineEnt);
    make();
    popup->clickControl(48220);
    popup->setEditValue(48231, 10);
    popup->setEditValue(48237, 1.0);
    popup->SetDlgItemText(48234, CString(L"2000mm"));
    log().clear();
    popup->leaveControl(48234);
    EXPECT_EQ(text(48234), "899.96mm");
    EXPECT_TRUE(logged("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE 14 0.89996")) << log().text();
    // An empty length field becomes 0 and 0 is sent.
    popup->SetDlgItemText(48234, CString());
    log().clear();
    popup->leaveControl(48234);
    EXPECT_TRUE(logged("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE 14 0"));
}

// A text the data exchange refuses (not a number, out of range, not
// finite) falls back to the engine's value, left or committed with Return,
// and nothing is sent.
TEST_F(formBoardTest, ARefusedTextFallsBackAndSendsNothing) {
    pick(1, lineEnt);
    make();
    popup->clickControl(48220);
    struct case_s {
        int field;
        const wchar_t* typed;
    };
    for (const case_s& c :
         {case_s{48234, L"abc"}, case_s{48231, L"1e999"}, case_s{48237, L"nan"}, case_s{48234, L"-5"}}) {
        for (bool viaReturn : {false, true}) {
            popup->SetDlgItemText(c.field, CString(c.typed));
            log().clear();
            if (viaReturn) EXPECT_EQ(popup->keyDown(c.field, VK_RETURN), 1);
            else popup->leaveControl(c.field);
            EXPECT_EQ(logCount("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE"), 0)
                << toUtf8(c.typed) << " " << viaReturn << "\n"
                << log().text();
            EXPECT_NE(text(c.field), toUtf8(c.typed));
        }
    }
    // An empty percent or one-degree field left shows its range and takes
    // the engine's value again, sending nothing.
    for (int field : {48228, 48231, 48246}) {
        popup->SetDlgItemText(field, CString());
        log().clear();
        popup->leaveControl(field);
        EXPECT_EQ(logCount("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE"), 0) << field;
        EXPECT_FALSE(text(field).empty()) << field;
    }
}

// A spin step of the length field moves by the host's length increment.
TEST_F(formBoardTest, LengthSpinStepsByTheHostsLengthIncrement) {
    pick(1, lineEnt);
    make();
    popup->clickControl(48220);
    uiEnvironment_c::get()->setLengthIncrement(0.005);
    popup->setEditValue(48231, 0);
    popup->setEditValue(48237, 0);
    popup->setEditValue(48234, 0.1);
    log().clear();
    popup->spinControl(48235, SB_LINEUP);
    uiEnvironment_c::get()->setLengthIncrement(0.001);
    EXPECT_TRUE(logged("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE 14 0.105")) << log().text();
}

TEST_F(formBoardTest, NoEntityLeavingBreaksSpinsDoNot) {
    pick(0, 0);
    make();
    popup->setEditValue(48231, 0);
    popup->setEditValue(48234, 1.0);
    popup->setEditValue(48237, 0.5);
    log().clear();
    popup->leaveControl(48237);
    EXPECT_GE(logCount("quick tip shown " + toUtf8(ut_LoadString(48291).str())), 1);
    log().clear();
    popup->setEditValue(48237, 0.5);
    popup->spinControl(48238, SB_LINEUP);
    EXPECT_EQ(logCount("quick tip shown"), 0);
    EXPECT_TRUE(logged("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE 16 0.517453"));
}

TEST_F(formBoardTest, SpinPastTheRangeShowsTheBounds) {
    pick(1, lineEnt);
    make();
    popup->setEditValue(48240, 3.14);
    log().clear();
    popup->spinControl(48241, SB_LINEUP);
    EXPECT_EQ(logCount("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE"), 0);
    EXPECT_GE(logCount("quick tip shown 29505 kind 1008"), 1) << log().text();
}

TEST_F(formBoardTest, ReturnCommitsOnlyAReturnKeyOnAField) {
    pick(1, lineEnt);
    make();
    popup->clickControl(48220);
    popup->setEditValue(48234, 0.25);
    log().clear();
    // A button has the focus: nothing is sent, the key is consumed.
    EXPECT_EQ(popup->keyDown(48220, VK_RETURN), 1);
    EXPECT_EQ(logCount("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE"), 0);
    // A mouse message whose word parameter is 13 is not a Return.
    MSG drag{nullptr, WM_MOUSEMOVE, 13, 0};
    EXPECT_EQ(popup->PreTranslateMessage(&drag), 0);
    EXPECT_EQ(logCount("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE"), 0);
    EXPECT_EQ(popup->keyDown(48234, VK_RETURN), 1);
    EXPECT_TRUE(logged("conduvia QMAutoLayout::SetEditFlattenInputParameterToDVE 14 0.25"));
}

TEST_F(formBoardTest, CaptureAndPlace) {
    pick(1, lineEnt);
    make();
    EXPECT_EQ(popup->hasCapture(), 1);
    const int w = popup->clientWidth();
    popup->OnMouseMove(w + 160, 10);
    EXPECT_EQ(popup->hasCapture(), 1);
    popup->OnMouseMove(w + 161, 10);
    EXPECT_EQ(popup->hasCapture(), 0);
    SetCursorPos(300, 400);
    popup->placeNearCursor();
    EXPECT_EQ(popup->left(), 370);
    EXPECT_EQ(popup->top(), 330);
    EXPECT_EQ(popup->isWindowShown(), 1);
    // Dragged by its strip, it keeps its place the next time.
    popup->OnLButtonDown(10, 3);
    SetCursorPos(0, 0);
    popup->placeNearCursor();
    EXPECT_EQ(popup->left(), 370);
    popup->OnLButtonDown(10, 20);
    popup->placeNearCursor();
    EXPECT_EQ(popup->left(), 70);
}

// A press on the strip posts a caption press to the popup's window; once
// the system has it the window follows the mouse until the button comes
// up. A press elsewhere posts nothing. A move inside asks for one leave
// notice, posted when the mouse leaves.
TEST_F(formBoardTest, TheStripDragsThePopupAlongAndAMoveInsideAsksForALeaveNotice) {
    auto& queue = messageQueue_c::get();
    queue.clear();
    pick(1, lineEnt);
    make();
    SetCursorPos(300, 400);
    popup->placeNearCursor();
    ASSERT_EQ(popup->left(), 370);
    ASSERT_EQ(popup->top(), 330);

    popup->pressMouse(380, 350);
    EXPECT_EQ(popup->isDragged(), 0);
    EXPECT_TRUE(queue.empty());

    popup->pressMouse(380, 332);
    EXPECT_EQ(popup->isDragged(), 1);
    MSG m{};
    ASSERT_TRUE(queue.peek(&m));
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(m.hwnd, popup->GetSafeHwnd());
    EXPECT_EQ(m.message, WM_NCLBUTTONDOWN);
    EXPECT_EQ(m.wParam, HTCAPTION);
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 380);
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), 332);
    queue.pumpAll();
    EXPECT_EQ(popup->isMovedByCaption(), 1);

    const struct {
        long x, y, left, top;
    } moves[] = {{420, 302, 410, 300}, {500, 352, 490, 350}, {370, 340, 360, 338}, {500, 352, 490, 350}};
    for (const auto& mv : moves) {
        popup->moveMouse(mv.x, mv.y);
        EXPECT_EQ(popup->left(), mv.left) << mv.x << "," << mv.y;
        EXPECT_EQ(popup->top(), mv.top) << mv.x << "," << mv.y;
    }
    popup->releaseMouse(500, 352);
    EXPECT_EQ(popup->isMovedByCaption(), 0);
    EXPECT_TRUE(logged("dialog 27113 moved to 490 350")) << log().text();
    popup->moveMouse(520, 380);
    EXPECT_EQ(popup->left(), 490);
    // Dragged, it keeps its new place at the next showing.
    SetCursorPos(0, 0);
    popup->placeNearCursor();
    EXPECT_EQ(popup->left(), 490);
    EXPECT_EQ(popup->top(), 350);

    queue.clear();
    EXPECT_EQ(popup->isMouseLeaveTracked(), 1);  // the move to 520,380 was inside
    popup->moveMouse(485, 380);
    EXPECT_EQ(popup->isMouseLeaveTracked(), 0);
    ASSERT_TRUE(queue.peek(&m));
    EXPECT_EQ(m.hwnd, popup->GetSafeHwnd());
    EXPECT_EQ(m.message, WM_MOUSELEAVE);
    popup->moveMouse(480, 380);
    EXPECT_EQ(queue.size(), 1u);
    popup->moveMouse(495, 360);
    EXPECT_EQ(popup->isMouseLeaveTracked(), 1);
    // The window's messages go with it.
    popup.reset();
    EXPECT_TRUE(queue.empty());
}

// The popup's segment is that of the one sketch object picked, a segment of
// the flat sketch picked as an external segment too; a point picked beside
// a segment makes two objects and no segment.
TEST_F(formBoardTest, TheSegmentIsThatOfTheOneSketchObjectPicked) {
    sgEntHandle arc(flat->getFlatSketch(), arcEnt, 2);
    sgEntHandle start = sgSegmentHandle(arc).getStartPointHandle();
    uiSelectionMan_c* sel = top()->getSelectionMan();
    const struct {
        const char* what;
        std::vector<std::pair<int, sgEntHandle*>> picked;
        int segment;
    } rows[] = {
        {"a segment", {{uoSelType_sketchSegment, &arc}}, 2},
        {"an external segment", {{uoSelType_extSketchSegment, &arc}}, 2},
        {"a segment and a point", {{uoSelType_sketchSegment, &arc}, {uoSelType_sketchPoint, &start}}, -1},
        {"nothing", {}, -1},
    };
    make();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        sel->clear(1, 1, 1, 0, 0, 1);
        for (auto [type, ent] : r.picked) sel->submit(new uoSelectedObj_c(type, ent), 0, 0);
        EXPECT_EQ(popup->selectedSegmentId(), r.segment);
    }
}

TEST_F(formBoardTest, RouteDocumentKeepsOneOrNone) {
    uiRouteFab_c doc(flat.get(), nullptr, 0);
    EXPECT_EQ(doc.IsSegmentToBeFlattened(0xFFFFFFFFu, nullptr), 0);
    pick(1, lineEnt);
    am_GetApp()->activateDocument(top());
    // Without units no window is made and no popup kept.
    top()->getModel()->setHasUnitsTable(0);
    log().clear();
    doc.showFormBoardEditToolsPopup();
    EXPECT_EQ(su_CModelessDialog::findCreated(27113), nullptr);
    top()->getModel()->setHasUnitsTable(1);
    doc.showFormBoardEditToolsPopup();
    ASSERT_NE(su_CModelessDialog::findCreated(27113), nullptr);
    doc.UpdateFormBoardEditToolsPopup(-1, 0, 0);
    EXPECT_EQ(su_CModelessDialog::findCreated(27113), nullptr);
    doc.UpdateFormBoardEditToolsPopup(-1, 0, 0);
}

TEST(userUnits, TextOfAValue) {
    moLengthUserUnits_c mm(moLengthUnit_c(1000.0, 3));
    EXPECT_EQ(toUtf8(mm.valueToText(0.12345).str()), "123.450mm");
    double v = 0;
    EXPECT_EQ(mm.textToValue(CString(L" 123.45 MM "), &v), 1);
    EXPECT_NEAR(v, 0.12345, 1e-15);
    EXPECT_EQ(mm.textToValue(CString(L"12 in"), &v), 0);
    EXPECT_EQ(mm.textToValue(CString(L"abc"), &v), 0);
}
