/*
 * Runs a small floating window of tool buttons and value fields that edits the selected segment of
 * a flattened route through the engine object of the current session. The selection, the segment's
 * entity type and three wire flags decide which buttons appear. A click goes through OnToolButton,
 * which sets the controls, tells the engine and then reads the engine's values back. A typed or
 * spun value is checked against its range, and for three linked fields against the segment's
 * length, before sendValue passes it on. UpdateToolValue takes changes the other way, into the
 * controls, without sending them back. When a value is refused, the field usually returns to what
 * the engine holds.
 */
#include "electrical/uiFormBoardEditToolsPopup.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/uiEnvironment.h"
#include "model/moLengthUserUnits.h"
#include "model/moModel.h"
#include "model/moUnitsTable.h"
#include "resources/stringTable.h"
#include "routing/moFlattenedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "ui/CQuickTipsHelper.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "win/cursorPos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>

IMPLEMENT_DYNAMIC(uiFormBoardEditToolsPopup, su_CModelessDialog)

namespace {
constexpr double kPi = 3.141592653589793;
// Pi / 180. The angle fields hold radians, so this is the lower bound of field 48246, the spin
// step without angle units, and the factor from whole degrees to radians.
constexpr double kOneDegree = 0.017453292519943295;
constexpr int kMsgRange = 29505;
constexpr int kMsgBudget = 48291;
constexpr int kQuickTipStyle = 1008;
constexpr int kCaptureMargin = 160;  // pixels around the client area
// A press within this many pixels of the window's top edge starts a move of the window.
constexpr int kStripHeight = 5;

// The place in kButtons is the index that checkButton, enableButton, buttonControl and buttonTool
// take, so reordering the table changes what the literal indexes mean: 7 is control 48226 with
// tool 10, and 10 is control 48285 with tool 60.
struct button_s {
    int control, tool;
};
// The tool buttons: control, tool id (images are the host's resources).
constexpr button_s kButtons[12] = {{48219, 6},  {48220, 7},  {48221, 8},  {48222, 35}, {48225, 28}, {48223, 36},
                                   {48224, 37}, {48226, 10}, {48286, 56}, {48284, 57}, {48285, 60}, {48050, 64}};

// The values index kSpinLow and kSpinHigh, so their order must match those arrays.
enum kind_e { kPercent, kLength, kAngle };
// The id is the edit control, and OnVScroll expects the spin at id + 1. The tool is the number
// under which the engine keeps the value. Bounds are in the value's stored scale: radians for
// angles, 0 to 100 for percents.
struct field_s {
    int id, tool, kind;
    double lowest, highest;
    bool rangeWhenEmpty;
};
// The position here is also the position in m_values. Fields 48240 and 48243 share engine number
// 15, so code that gets a value for 15 must pick the field by the button that is checked.
constexpr field_s kFields[8] = {
    {48228, 12, kPercent, 0, 100, true},        {48231, 13, kPercent, 0, 100, true},
    {48234, 14, kLength, 0, 1000.0, false},     {48237, 16, kAngle, -kPi, kPi, false},
    {48240, 15, kAngle, -kPi, kPi, false},      {48243, 15, kAngle, -kPi, kPi, false},
    {48246, 30, kAngle, kOneDegree, kPi, true}, {48249, 47, kAngle, 0, kPi, false},
};
// Spin limits and steps by kind (the step of length and angle is the units').
constexpr double kSpinLow[3] = {0, 0, -3.1415926535898};
constexpr double kSpinHigh[3] = {100.0, 100000.0, 3.1415926535898};

// Null means the control is not a value field; callers use this to filter control ids.
const field_s* fieldOf(int id) {
    for (const field_s& f : kFields)
        if (f.id == id) return &f;
    return nullptr;
}

// The ranges include both ends. Panel 35 consists of two of the tool buttons rather than a value
// field.
struct panel_s {
    int tool, first, last, grow;
};
// Panels under the row: the controls they show and the one the window grows to.
constexpr panel_s kPanels[5] = {
    {6, 48227, 48229, 48229},  {7, 48230, 48238, 48238},  {8, 48239, 48241, 48241},
    {28, 48242, 48250, 48250}, {35, 48223, 48224, 48224},
};
// These belong to panel 8 but lie outside its range 48239 to 48241, so showPanel handles them
// separately.
constexpr int kPanel8Buttons[4] = {48286, 48284, 48285, 48050};

// Tool tips: control ranges and the string id of their text.
struct tip_s {
    int first, last, text;
};
constexpr tip_s kTips[] = {
    {48219, 48219, 48272}, {48227, 48232, 48273}, {48220, 48220, 48274}, {48233, 48235, 48275}, {48236, 48238, 48276},
    {48221, 48221, 48277}, {48239, 48241, 48263}, {48222, 48222, 48264}, {48223, 48223, 48265}, {48224, 48224, 48266},
    {48225, 48225, 48267}, {48242, 48244, 48268}, {48245, 48247, 48269}, {48248, 48250, 48270}, {48226, 48226, 48271},
    {48286, 48286, 48287}, {48284, 48284, 48288}, {48285, 48285, 48289}, {48050, 48050, 59740},
};

// Null without a session. It is looked up for each use, so no pointer to the engine is kept
// between calls.
QmlConduvia_c* engine() {
    QmlSession_c* s = QmlSession_c::get();
    return s ? s->QmlConduvia() : nullptr;
}

// Without an engine the answer is -1, which matches no case in the switches on the active tool.
int activeTool() {
    QmlConduvia_c* e = engine();
    return e ? e->GetActiveButtonFromDVE() : -1;
}

void sendValue(int tool, double value) {
    if (QmlConduvia_c* e = engine()) e->SetEditFlattenInputParameterToDVE(tool, value);
}
}  // namespace

int uiFormBoardEditToolsPopup::buttonControl(int i) {
    return i >= 0 && i < 12 ? kButtons[i].control : 0;
}
int uiFormBoardEditToolsPopup::buttonTool(int i) {
    return i >= 0 && i < 12 ? kButtons[i].tool : 0;
}

// Without a units table the constructor returns before Create, so no window is made here. The
// units and wire flags are set before Create because OnInitDialog lays out the row from them.
uiFormBoardEditToolsPopup::uiFormBoardEditToolsPopup(uiModelDoc_c* document, moFlattenedRoute_c* flattenedRoute)
    : su_CModelessDialog(kTemplate), m_document(document), m_flat(flattenedRoute) {
    moModel_c* model = document ? document->getEditTargetModel() : nullptr;
    moUnitsTable_c* table = model ? model->getUnitsTable() : nullptr;
    if (!table) return;
    m_length = table->getUserUnits(moUnitsTable_c::kindLength);
    m_angle = table->getUserUnits(moUnitsTable_c::kindAngle);
    m_percent = table->getUserUnits(moUnitsTable_c::kindPercent);
    const sgEntHandle* ent = selectedEntity();
    if (m_flat && ent) {
        sgSegmentHandle seg(*ent);
        std::vector<int> flags = m_flat->GetFlattenDiscreteWiredataofSelectedSketchSegment(
            seg.getStartPointHandle().getIndex(), seg.getEndPointHandle().getIndex());
        // Takes at most three flags, and a value other than 1 counts as 0. A shorter answer leaves
        // the remaining flags at their initial values.
        for (size_t i = 0; i < 3 && i < flags.size(); ++i) m_wireFlags[i] = flags[i] == 1 ? 1 : 0;
    }
    for (const button_s& b : kButtons) declareCheckable(b.control);
    Create();
}

// The document and the units are borrowed: their pointers are cleared, not deleted.
uiFormBoardEditToolsPopup::~uiFormBoardEditToolsPopup() {
    DestroyWindow();
    m_document = nullptr;
    m_length = m_angle = m_percent = nullptr;
}

int uiFormBoardEditToolsPopup::OnInitDialog() {
    EnableControl(48226, 0);
    EnableControl(48285, 0);
    // With the capture set, moves outside the window still arrive, which lets OnMouseMove measure
    // how far the pointer has gone.
    SetCapture();
    // Each range becomes one entry per control, so 48233 to 48235 give three entries with text
    // 48275 and toolTipOf needs a single lookup.
    for (const tip_s& t : kTips)
        for (int c = t.first; c <= t.last; ++c) m_toolTips[c] = t.text;
    refreshLayout();
    UpdateData(0);
    return 1;
}

int uiFormBoardEditToolsPopup::toolTipOf(int control) const {
    auto it = m_toolTips.find(control);
    return it == m_toolTips.end() ? 0 : it->second;
}

// ---- the selection ---------------------------------------------------------------

const sgEntHandle* uiFormBoardEditToolsPopup::oneSelectedSketchEntity(uiSelectionMan_c* sel, size_t* count) {
    // The count runs over the three types together, so one segment plus one point makes 2 and
    // gives null. The variable one is used only when the total is 1, when it can only be that
    // object.
    uoSelectedObj_c* one = nullptr;
    size_t n = 0;
    for (int type : {uoSelType_sketchSegment, uoSelType_sketchPoint, uoSelType_extSketchSegment}) {
        const std::vector<uoSelectedObj_c*> picked =
            sel ? sel->getSelectedObjects(type) : std::vector<uoSelectedObj_c*>();
        n += picked.size();
        if (!picked.empty()) one = picked.front();
    }
    if (count) *count = n;
    if (n != 1) return nullptr;
    // An external segment names its entity as the object it holds.
    CObject* o = one->getObject();
    return o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) ? static_cast<sgEntHandle*>(o) : nullptr;
}

const sgEntHandle* uiFormBoardEditToolsPopup::selectedEntity() const {
    return oneSelectedSketchEntity(m_document ? m_document->getSelectionMan() : nullptr);
}

// Turns the route's "no segment" id, all bits set, into -1. The same answer stands for no route
// and for no single selected entity.
int uiFormBoardEditToolsPopup::selectedSegmentId() const {
    const sgEntHandle* ent = selectedEntity();
    if (!m_flat || !ent) return -1;
    unsigned id = m_flat->getRouteSegID(*ent);
    return id == 0xFFFFFFFFu ? -1 : static_cast<int>(id);
}

int uiFormBoardEditToolsPopup::selectedEntityType() const {
    const sgEntHandle* ent = selectedEntity();
    return ent ? ent->getType() : 0;
}

int uiFormBoardEditToolsPopup::needsFlattening() const {
    int id = selectedSegmentId();
    return m_flat && id >= 0 ? m_flat->GetIsRouteNeedsToBeFlatten(static_cast<unsigned>(id)) : 0;
}

// The entity must be in the fan-out map. If its segment still needs flattening, it must also be a
// spline and the segment's sole sketch entity; a segment that needs none passes on the map entry
// alone.
int uiFormBoardEditToolsPopup::isFanOut() const {
    const sgEntHandle* ent = selectedEntity();
    if (!m_document || !m_flat || !ent) return 0;
    const int needs = needsFlattening();
    if (needs && ent->getType() != sgEntHandle::typeSpline) return 0;
    const auto& fanouts = m_flat->getSketchEntity2FanoutMap();
    if (!fanouts.count({ent->getType(), ent->getIndex()})) return 0;
    if (!needs) return 1;
    int id = selectedSegmentId();
    return id >= 0 && m_flat->getSketchEntitiesForRouteSegment(static_cast<unsigned>(id)).size() == 1 ? 1 : 0;
}

double uiFormBoardEditToolsPopup::segmentLength() const {
    const sgEntHandle* ent = selectedEntity();
    return ent ? sgSegmentHandle(*ent).getLength() : 0.0;
}

// ---- the row of tools ------------------------------------------------------------

void uiFormBoardEditToolsPopup::refreshLayout() {
    UpdateData(0);
    for (const button_s& b : kButtons) ShowControl(b.control, 0);
    m_fanOut = isFanOut();
    std::vector<int> row;
    // When a is false, the entity is a fan-out or wire flag 1 is set, and the row is built around
    // tool 28. When a is true but the entity is not a line, arc or spline and flag 2 is clear, the
    // row stays empty.
    const bool a = !m_fanOut && !m_wireFlags[1];
    const int type = selectedEntityType();
    if (a && m_wireFlags[2]) {
        if (needsFlattening()) row.push_back(48221);
        row.insert(row.end(), {48220, 48226});
    } else if (a && type == sgEntHandle::typeLine) {
        row.insert(row.end(), {48220, 48221});
        if (!m_wireFlags[0]) row.push_back(48222);
        row.push_back(48226);
    } else if (a && (type == sgEntHandle::typeArc || type == sgEntHandle::typeSpline)) {
        row.insert(row.end(), {48219, 48220, 48221});
        if (!m_wireFlags[0]) row.push_back(48222);
        row.push_back(48226);
    } else if (!a) {
        if (needsFlattening() && !m_wireFlags[0]) row.push_back(48221);
        row.insert(row.end(), {48225, 48226});
    }
    // Lays the row out from the left with a gap of 5 after 48222 and 48225. With buttons 30 wide,
    // the row 48220, 48221, 48222, 48226 starts at 5, 35, 65 and 100, ends at 130 and gives a base
    // width of 137.
    long x = 5;
    for (int c : row) {
        dlgRect_s r = GetDlgItemRect(c);
        long w = r.right - r.left, h = r.bottom - r.top;
        SetDlgItemRect(c, {x, 10, x + w, 10 + h});
        ShowControl(c, 1);
        x += w;
        if (c == 48222 || c == 48225) x += 5;
    }
    m_baseWidth = static_cast<int>(x) + 7;
    m_baseHeight = 10 + 31;
    SetClientSize(m_baseWidth, m_baseHeight);
    hidePanels();

    // The engine's active tool is checked, then clicked.
    const int active = activeTool();
    // The button is checked first because OnToolButton reads the check state to decide between
    // opening and closing the panel. The engine is told just as for a user's click, which is why
    // the active tool is read once before this.
    auto click = [&](int i) {
        checkButton(i, 1);
        OnToolButton(buttonTool(i));
    };
    switch (active) {
    case 6: click(0); break;
    case 7: click(1); break;
    case 8:
    case 56:
    case 57:
    case 60:
    case 62:
    case 63:
    case 64:
        click(2);
        // Numbers 62 and 63 have no button of their own: 62 shows as tools 60 and 56 together, 63
        // as 60 and 57.
        if (active == 60 || active == 62 || active == 63) checkButton(10, 1);
        if (active == 56 || active == 62) checkButton(8, 1);
        if (active == 57 || active == 63) checkButton(9, 1);
        if (active == 64) checkButton(11, 1);
        break;
    case 28:
    case 46:
        // Button 48225 is in the row only under this condition, so the tool is not opened for
        // other segments.
        if (m_fanOut || m_wireFlags[1]) click(4);
        break;
    case 35:
    case 36:
    case 37:
        click(3);
        if (active == 36) checkButton(5, 1);
        if (active == 37) checkButton(6, 1);
        break;
    default: break;
    }
}

// Clears the checks of indexes 0 to 7 only. Those of 8 to 11 stay, so a caller that needs them off
// must clear them itself.
void uiFormBoardEditToolsPopup::resetButtons() {
    for (int i = 0; i <= 7; ++i) checkButton(i, 0);
    enableButton(7, 0);
    enableButton(10, 0);
}

// Also shrinks the window back to the bare row, so it has to come before showPanel and growTo.
void uiFormBoardEditToolsPopup::hidePanels() {
    for (const panel_s& p : kPanels) showPanel(p.tool, 0);
    SetClientSize(m_baseWidth, m_baseHeight);
}

void uiFormBoardEditToolsPopup::showPanel(int panel, int show) {
    for (const panel_s& p : kPanels) {
        if (p.tool != panel) continue;
        for (int c = p.first; c <= p.last; ++c) ShowControl(c, show);
        if (panel == 8)
            for (int c : kPanel8Buttons) ShowControl(c, show);
    }
}

// The window is never made narrower than the row: with a base width of 137, a control ending at
// 200 gives 205 and one ending at 90 gives 137.
void uiFormBoardEditToolsPopup::growTo(int control) {
    dlgRect_s r = GetDlgItemRect(control);
    SetClientSize(std::max<int>(m_baseWidth, static_cast<int>(r.right) + 5), static_cast<int>(r.bottom) + 7);
}

void uiFormBoardEditToolsPopup::enableRange(int first, int last, int on) {
    for (int c = first; c <= last; ++c) EnableControl(c, on);
}

// Starts with the whole panel off and enables one part: the first field for wire flag 1, the first
// two for a segment that needs flattening, or the third while the engine's tool is 46 and button
// 48225 is checked. Otherwise it stays off.
void uiFormBoardEditToolsPopup::enablePanel28() {
    enableButton(7, 0);
    enableRange(48242, 48250, 0);
    if (m_wireFlags[1]) {
        enableButton(7, 1);
        enableRange(48242, 48244, 1);
    } else if (needsFlattening()) {
        enableButton(7, 1);
        enableRange(48242, 48247, 1);
    } else if (IsDlgButtonChecked(buttonControl(4)) && activeTool() == 46) {
        enableButton(7, 1);
        enableRange(48248, 48250, 1);
    }
}

// The check state is read before applyToolState, which changes checks. The engine is told before
// refreshToolValues, so the values read back are those after the click. Without a route segment
// the buttons are reset and the engine is not told.
void uiFormBoardEditToolsPopup::OnToolButton(int tool) {
    if (selectedSegmentId() == -1) {
        resetButtons();
        return;
    }
    int checked = 0;
    for (const button_s& b : kButtons)
        if (b.tool == tool) checked = IsDlgButtonChecked(b.control);
    applyToolState(tool, checked);
    if (QmlConduvia_c* e = engine()) e->OnButtonClickEvent(tool, checked != 0);
    refreshToolValues(tool);
}

// Sets controls only and sends nothing to the engine, so UpdateToolValue can reuse it without
// echoing a click. For tools 6, 7, 8, 28 and 35, checked 0 closes the panel but leaves the tool's
// own button checked.
void uiFormBoardEditToolsPopup::applyToolState(int tool, int checked) {
    switch (tool) {
    case 6:
    case 7:
    case 8: {
        const int i = tool - 6;
        resetButtons();
        checkButton(i, 1);
        hidePanels();
        showPanel(tool, checked);
        if (checked) {
            enableButton(7, 1);
            growTo(tool == 6 ? 48229 : tool == 7 ? 48238 : 48241);
        }
        break;
    }
    case 10:
        // The button works as a momentary action: its check is dropped at once, while the other
        // buttons and the open panel stay as they are.
        checkButton(7, 0);
        enableButton(7, 1);
        break;
    case 28:
    case 46:
        resetButtons();
        checkButton(4, 1);
        hidePanels();
        showPanel(28, checked);
        if (checked) {
            enablePanel28();
            growTo(48250);
        }
        break;
    case 35:
        resetButtons();
        checkButton(3, 1);
        hidePanels();
        showPanel(35, checked);
        if (checked) growTo(48224);
        break;
    case 36:
    case 37:
        resetButtons();
        checkButton(3, 1);
        checkButton(tool == 36 ? 5 : 6, 1);
        if (checked) enableButton(7, 1);
        break;
    case 60:
        resetButtons();
        checkButton(2, 1);
        enableButton(7, 1);
        checkButton(10, 1);
        enableButton(10, 1);
        if (checked) enableRange(48239, 48241, 0);
        break;
    case 56:
    case 57: {
        // Tools 56 and 57 exclude each other and tool 64. While one is on, the field controls
        // 48239 to 48241 are disabled and button 48285 is available; resetButtons has just
        // disabled that button, so it must be enabled after it.
        const int own = tool == 56 ? 8 : 9, other = tool == 56 ? 9 : 8;
        resetButtons();
        checkButton(2, 1);
        enableButton(7, 1);
        checkButton(own, 1);
        if (checked) {
            checkButton(other, 0);
            enableButton(10, 1);
            checkButton(11, 0);
            enableRange(48239, 48241, 0);
        } else {
            checkButton(10, 0);
            enableButton(10, 0);
            enableRange(48239, 48241, 1);
        }
        break;
    }
    case 64:
        resetButtons();
        checkButton(2, 1);
        enableButton(7, 1);
        checkButton(11, 1);
        checkButton(10, 0);
        enableButton(10, 0);
        if (checked) {
            checkButton(8, 0);
            checkButton(9, 0);
        }
        enableRange(48239, 48241, 1);
        break;
    default: break;
    }
}

// Does nothing when the tool's button is no longer checked. Otherwise the fields and sub-buttons
// follow the engine's active tool, which can be a combined number such as 62 rather than the tool
// passed in.
void uiFormBoardEditToolsPopup::refreshToolValues(int tool) {
    for (const button_s& b : kButtons)
        if (b.tool == tool && !IsDlgButtonChecked(b.control)) return;
    const int active = activeTool();
    switch (tool) {
    case 6: refreshEditFromPage(12, 48228); break;
    case 7:
        refreshEditFromPage(13, 48231);
        refreshEditFromPage(14, 48234);
        refreshEditFromPage(16, 48237);
        break;
    case 8:
        refreshEditFromPage(15, 48240);
        if (active == 56 || active == 57 || active == 62 || active == 63) {
            const bool first = active == 56 || active == 62;
            checkButton(8, first);
            checkButton(9, !first);
            if (active == 62 || active == 63) checkButton(10, 1);
            enableButton(10, 1);
            checkButton(11, 0);
            enableRange(48239, 48241, 0);
        } else if (active == 60) {
            checkButton(10, 1);
            checkButton(11, 0);
            enableRange(48239, 48241, 0);
        } else if (active == 64) {
            checkButton(8, 0);
            checkButton(9, 0);
            enableButton(10, 0);
            checkButton(11, 1);
            enableButton(11, 1);
        }
        break;
    case 28:
        refreshEditFromPage(15, 48243);
        refreshEditFromPage(30, 48246);
        refreshEditFromPage(47, 48249);
        enablePanel28();
        break;
    case 35:
        if (active == 36 || active == 37) {
            checkButton(5, active == 36);
            checkButton(6, active == 37);
            enableButton(7, 1);
        }
        break;
    default: break;
    }
}

// For button tools and for 46 the flag counts and the value is ignored; for the field numbers the
// value counts and the flag is ignored.
void uiFormBoardEditToolsPopup::UpdateToolValue(int tool, double value, int flag) {
    switch (tool) {
    case 6:
    case 7:
    case 8:
    case 28:
    case 35:
    case 36:
    case 37:
    case 56:
    case 57:
    case 60:
    case 64:
        applyToolState(tool, flag);
        refreshToolValues(tool);
        break;
    case 12: setEditValue(48228, value); break;
    case 13: setEditValue(48231, value); break;
    case 14: setEditValue(48234, value); break;
    case 16: setEditValue(48237, value); break;
    case 30: setEditValue(48246, value); break;
    case 47: setEditValue(48249, value); break;
    case 15:
        // Number 15 belongs to a field in panel 8 and one in panel 28. The checked button chooses
        // between them, and with neither checked the value is dropped.
        if (IsDlgButtonChecked(buttonControl(2))) setEditValue(48240, value);
        else if (IsDlgButtonChecked(buttonControl(4))) setEditValue(48243, value);
        break;
    case 46:
        enableButton(7, flag != 0);
        enableRange(48248, 48250, flag != 0);
        break;
    default: break;
    }
}

void uiFormBoardEditToolsPopup::placeNearCursor() {
    // After a drag the window stays where the user put it. Otherwise it moves 70 pixels right of
    // and above the pointer, and if already visible it returns before the focus is touched.
    if (!m_drag) {
        UpdateData(0);
        CPoint c;
        GetCursorPos(&c);
        MoveTo(c.x + 70, c.y - 70);
        if (isWindowShown()) return;
    }
    ShowWindow(5);
    SetFocusTo(0);
}

// ---- pointer and keys ------------------------------------------------------------

void uiFormBoardEditToolsPopup::OnLButtonDown(long x, long y) {
    // A press outside the strip ends the dragged state, so the next placeNearCursor follows the
    // pointer again.
    m_drag = 0;
    if (!(y >= 0 && y <= kStripHeight && x >= 0 && x <= clientWidth())) return;
    // The strip stands for the caption the popup does not have: the
    // system's own move follows the mouse from the press point (screen).
    m_drag = 1;
    PostMessageW(GetSafeHwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(left() + x, top() + y));
}

void uiFormBoardEditToolsPopup::OnMouseMove(long x, long y) {
    const bool inside = x >= 0 && y >= 0 && x <= clientWidth() && y <= clientHeight();
    if (inside) {
        TrackMouseLeave();
        return;
    }
    // The distance is taken per axis, and 160 itself still keeps the capture: x = -160 holds it, x
    // = -161 releases it.
    const long dx = x < 0 ? -x : std::max(0L, x - clientWidth());
    const long dy = y < 0 ? -y : std::max(0L, y - clientHeight());
    if (dx > kCaptureMargin || dy > kCaptureMargin) ReleaseCapture();
}

int uiFormBoardEditToolsPopup::PreTranslateMessage(MSG* msg) {
    // Only the Return key commits: other messages whose word parameter
    // happens to be 13 (a drag with Ctrl and Shift) go on as usual.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // The exchange must run first because commitFocusedField relies on the refusals it
        // records. Returning 1 consumes the key, so the dialog does not also treat it as its
        // default action.
        UpdateData(1);
        commitFocusedField();
        return 1;
    }
    return su_CModelessDialog::PreTranslateMessage(msg);
}

void uiFormBoardEditToolsPopup::commitFocusedField() {
    const field_s* f = fieldOf(GetFocusId());
    if (!f || m_exchangeFailed.count(f->id)) return;
    // The check may rewrite the field with a value that fits, so the value to send is read only
    // afterwards.
    if (f->id == 48231 || f->id == 48234 || f->id == 48237) checkSegmentBudget(f->id);
    double v = getEditValue(f->id);
    sendValue(f->tool, v);
    setEditValue(f->id, v);
}

void uiFormBoardEditToolsPopup::OnCommandNotify(int id, int code) {
    if (code == EN_KILLFOCUS) {
        // leaveField uses the field's table entry without a null test, so only value fields may
        // reach it.
        if (fieldOf(id)) leaveField(id);
        return;
    }
    for (const button_s& b : kButtons)
        if (b.control == id) {
            OnToolButton(b.tool);
            if (id == 48285) SetFocusTo(id);
        }
}

// ---- value fields ----------------------------------------------------------------

moUserUnits_c* uiFormBoardEditToolsPopup::unitsOf(int field) const {
    const field_s* f = fieldOf(field);
    if (!f) return nullptr;
    return f->kind == kPercent ? m_percent : f->kind == kLength ? m_length : m_angle;
}

// Reads the text now in the control, not m_values, so an edit not yet exchanged counts.
double uiFormBoardEditToolsPopup::getEditValue(int field) {
    const CString text = GetDlgItemText(field);
    moUserUnits_c* u = unitsOf(field);
    double v = 0;
    if (u) {
        u->textToValue(text, &v);
        return v;
    }
    return std::wcstod(text.GetString(), nullptr);
}

void uiFormBoardEditToolsPopup::setEditValue(int field, double value) {
    moUserUnits_c* u = unitsOf(field);
    if (!u) {
        CString s;
        // Without units the fraction is cut off in the text: 12.7 shows as 12, while m_values
        // keeps 12.7.
        s.Format(L"%d", static_cast<int>(value));
        SetDlgItemText(field, s);
    } else {
        SetDlgItemText(field, u->valueToText(value));
    }
    // Keeps the stored copy in step with the text, otherwise the next UpdateData(0) would bring
    // the old value back.
    for (int i = 0; i < 8; ++i)
        if (kFields[i].id == field) m_values[i] = value;
}

// Without an engine the field is set to 0.
void uiFormBoardEditToolsPopup::refreshEditFromPage(int tool, int field) {
    double v = 0.0;
    if (QmlConduvia_c* e = engine()) e->GetEditingParametersFromDVE(tool, v);
    setEditValue(field, v);
}

// Exchanges all eight fields, hidden ones included. A refused field goes back to the engine's
// value and, when saving, its id is recorded so that leaveField and commitFocusedField do not send
// it. The record covers just the latest save.
void uiFormBoardEditToolsPopup::DoDataExchange(CDataExchange* dx) {
    if (dx && dx->m_bSaveAndValidate) m_exchangeFailed.clear();
    for (int i = 0; i < 8; ++i) {
        const field_s& f = kFields[i];
        if (!ui_DDX_userUnits(dx, f.id, m_values[i], unitsOf(f.id), f.lowest, f.highest, 1, 0, 1, 0, 1, 1, nullptr,
                              nullptr, 1, 1.0, 0, 0)) {
            refreshEditFromPage(f.tool, f.id);
            if (dx && dx->m_bSaveAndValidate) m_exchangeFailed.insert(f.id);
        }
    }
}

void uiFormBoardEditToolsPopup::leaveField(int field) {
    const field_s* f = fieldOf(field);
    if (GetDlgItemText(field).IsEmpty()) {
        // An empty percent or one-degree field shows its range and falls
        // back to the engine's value, which is not sent back to it.
        if (f->rangeWhenEmpty) {
            showRangeMessage(field, f->lowest, f->highest);
            return;
        }
        // The other fields take empty as 0. This is written before the exchange so that the
        // exchange reads a number.
        setEditValue(field, 0.0);
    }
    UpdateData(1);
    // A text the exchange refused has fallen back to the engine's value.
    if (m_exchangeFailed.count(field)) return;
    if (field == 48231 || field == 48234 || field == 48237) checkSegmentBudget(field);
    double v = getEditValue(field);
    sendValue(f->tool, v);
    // The two percent fields keep the text as typed; the others are rewritten in the format of
    // their units.
    if (field != 48228 && field != 48231) setEditValue(field, v);
}

void uiFormBoardEditToolsPopup::OnVScroll(int code, int, int spinId) {
    if (code != SB_LINEUP && code != SB_LINEDOWN) return;
    // A spin sits one id above its field: 48229 moves 48228. Ids that lead to no field are
    // ignored.
    const field_s* f = fieldOf(spinId - 1);
    if (!f) return;
    // A length moves by the host's length increment for the length unit the
    // model shows (the units table hands out length units for lengths).
    const int lengthUnit = m_length ? static_cast<moLengthUserUnits_c*>(m_length)->getUnitCode() : 0;
    double step = f->kind == kPercent  ? 1.0
                  : f->kind == kLength ? uiEnvironment_c::get()->getLengthIncrement(lengthUnit)
                                       : (m_angle ? m_angle->defaultIncrement() : kOneDegree);
    if (code == SB_LINEDOWN) step = -step;
    const double v = getEditValue(f->id) + step;
    // Without a selection the segment length is 0, and any non-zero angle times length would
    // exceed it, so the check is skipped then. The new value goes into the field first because the
    // check reads the text. On failure the engine's value returns and nothing is sent.
    if ((f->id == 48231 || f->id == 48234 || f->id == 48237) && selectedEntity()) {
        setEditValue(f->id, v);
        if (!checkSegmentBudget(f->id)) {
            refreshEditFromPage(f->tool, f->id);
            return;
        }
    }
    const double low = kSpinLow[f->kind], high = kSpinHigh[f->kind];
    // Only the limit in the direction of travel is tested, so a value above the upper one can
    // still be stepped down. A percent of 99.5 stepped up gives 100.5 and is refused.
    if ((code == SB_LINEUP && v <= high) || (code == SB_LINEDOWN && v >= low)) {
        setEditValue(f->id, v);
        sendValue(f->tool, v);
    } else {
        showRangeMessage(f->id, low, high);
    }
}

namespace {
// The quick tip at the right edge of a field, halfway down.
void quickTipAt(const su_CModelessDialog& dlg, int field, const CString& text) {
    CQuickTipsHelper* tips = CQuickTipsHelper::get();
    if (!tips || !dlg.hasControl(field)) return;
    dlgRect_s r = dlg.GetDlgItemRect(field);
    tips->showQuickTip(kQuickTipStyle, dlg.left() + r.right, dlg.top() + (r.top + r.bottom) / 2, 16, 0, 0, CString(),
                       text, 5, 8, nullptr, 0, 0, 0, 0, 0);
}
}  // namespace

// Ends by loading the engine's value into the field, so callers need not restore it.
void uiFormBoardEditToolsPopup::showRangeMessage(int field, double lowest, double highest) {
    const field_s* f = fieldOf(field);
    if (!f) return;
    moUserUnits_c* u = unitsOf(field);
    auto text = [&](double v) {
        if (u) return u->valueToText(v);
        CString s;
        s.Format(L"%.2f", v);
        return s;
    };
    quickTipAt(*this, field, ut_FormatStringN(kMsgRange, {text(lowest), text(highest)}));
    refreshEditFromPage(f->tool, field);
}

// Keeps |angle| * length within the part of the segment left by the percentage. With 20 percent of
// a 0.5 segment the limit is 0.4, so angle 3 and length 0.2 give 0.6 and fail. It then fits the
// given field to the other two, shows a tip and answers 0. leaveField and commitFocusedField go on
// to send the fitted value, while OnVScroll takes 0 as a refusal.
int uiFormBoardEditToolsPopup::checkSegmentBudget(int field) {
    const double p = getEditValue(48231), L = getEditValue(48234), a = getEditValue(48237), S = segmentLength();
    if (std::fabs(a) * L <= (1 - p * 0.01) * S) return 1;
    double lo = 0, hi = 0, step = 0;
    std::function<bool(double)> breaks;
    // Here mid is a fraction from 0 to 1, not a percentage. For angle 3, length 0.1 and segment
    // 0.5 the search ends at lo = 0.3994, just under the exact 0.4.
    if (field == 48231) {
        hi = 1.0;
        step = 0.001;
        breaks = [&](double mid) { return std::fabs(a) * L > (1 - mid) * S; };
    } else if (field == 48234) {
        hi = S > 0.0001 ? S : 0.0;
        step = 0.0001;
        breaks = [&](double mid) { return std::fabs(a) * mid > (1 - p * 0.01) * S; };
    } else {
        hi = kPi;
        step = 0.01;
        breaks = [&](double mid) { return mid * L > (1 - p * 0.01) * S; };
    }
    // Bisection: lo moves only to values that keep the budget, so the result errs on the fitting
    // side and stays 0 if no tried value fits. It also stops when the interval is within 0.00001
    // of the step.
    while (hi - lo > step && std::fabs((hi - lo) - step) > 0.00001) {
        const double mid = (lo + hi) * 0.5;
        (breaks(mid) ? hi : lo) = mid;
    }
    double x = 0, shown = 0;
    if (field == 48231) {
        // The fraction found, as a percentage: a raise by 1.0 here would
        // mix the two scales and give a value that breaks the budget.
        x = lo * 100;
        shown = static_cast<int>(x);
    } else if (field == 48234) {
        // Cuts to five decimals, downward, so rounding cannot break the budget. In the example
        // above lo ends near 0.133301, which gives 0.1333 and a tip of 133.30.
        x = static_cast<long long>(lo * 100000) * 0.00001;
        shown = x * 1000.0;
    } else {
        // The angle is cut to whole degrees. For length 0.2 and a limit of 0.4 the search ends
        // near 1.994 radians, or 114.26 degrees, so 114 is used. The search works on the
        // magnitude, so the sign of the entered angle is put back.
        const int degrees = static_cast<int>(lo * 57.29577951308232);
        x = degrees * kOneDegree;
        if (a < 0) x = -x;
        shown = static_cast<int>(x * 180.0 * 0.3183098861837907);
    }
    setEditValue(field, x);
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", shown);
    quickTipAt(*this, field, ut_LoadString(kMsgBudget) + CString(fromUtf8(number)));
    return 0;
}
