/*
 * Keeps modeless dialogs as in-memory state and drives them with simulated input. Create copies a
 * template's rectangles and size, enters the dialog in a shared list and calls OnInitDialog;
 * DestroyWindow takes it out again. The mouse, click and key methods change that state and then
 * call virtual hooks that a subclass fills in. A caption drag starts in WindowProc and lasts,
 * through m_moving, until releaseMouse or DestroyWindow.
 */
#include "ui/su_CModelessDialog.h"
#include "log/hostLog.h"
#include "model/moUserUnits.h"
#include "resources/dialogTemplates.h"
#include "win/cursorPos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(su_CModelessDialog, su_CDialog)

namespace {
// Holds plain pointers and owns none of them. Create appends and DestroyWindow erases, so the
// newest dialog is last, which is why findCreated walks backwards.
std::vector<su_CModelessDialog*>& created() {
    static std::vector<su_CModelessDialog*> list;
    return list;
}
}  // namespace

su_CModelessDialog::su_CModelessDialog(int templateId) : su_CDialog(templateId) {}

su_CModelessDialog::~su_CModelessDialog() {
    DestroyWindow();
    // Repeated here because DestroyWindow returns early for a dialog that is not created, and a
    // message may still be queued for m_window, which is about to go.
    messageQueue_c::get().discardFor(&m_window);
}

LRESULT su_dialogWindow_c::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    return m_dialog->WindowProc(msg, wp, lp);
}

int su_CModelessDialog::Create() {
    const dialogTemplate_s* t = findDialogTemplate(getTemplateId());
    if (!t || m_created) return 0;
    m_itemRects = t->controls;
    std::vector<int> ids;
    for (const auto& [id, r] : t->controls) ids.push_back(id);
    declareControls(ids);
    m_clientW = t->width;
    m_clientH = t->height;
    m_created = 1;
    ShowWindow(0);
    // Registered before OnInitDialog so that findCreated already finds the dialog from inside that
    // hook.
    created().push_back(this);
    hostLogLine("dialog " + std::to_string(getTemplateId()) + " created");
    OnInitDialog();
    return 1;
}

void su_CModelessDialog::DestroyWindow() {
    if (!m_created) return;
    // Clearing this first makes a second call do nothing. The position, focus and m_checkable are
    // kept, so a dialog created again starts with them.
    m_created = 0;
    m_capture = 0;
    m_moving = 0;
    m_leaveTracked = 0;
    messageQueue_c::get().discardFor(&m_window);
    std::erase(created(), this);
    hostLogLine("dialog " + std::to_string(getTemplateId()) + " destroyed");
}

su_CModelessDialog* su_CModelessDialog::findCreated(int templateId) {
    for (auto it = created().rbegin(); it != created().rend(); ++it)
        if ((*it)->getTemplateId() == templateId) return *it;
    return nullptr;
}

dlgRect_s su_CModelessDialog::GetDlgItemRect(int id) const {
    auto it = m_itemRects.find(id);
    return it == m_itemRects.end() ? dlgRect_s() : it->second;
}

void su_CModelessDialog::SetClientSize(int width, int height) {
    m_clientW = width;
    m_clientH = height;
    SetWindowPos(nullptr, {m_x, m_y, m_x + width, m_y + height}, 0);
}

void su_CModelessDialog::MoveTo(long x, long y) {
    m_x = x;
    m_y = y;
    SetWindowPos(nullptr, {x, y, x + m_clientW, y + m_clientH}, 0);
}

int su_CModelessDialog::PreTranslateMessage(MSG*) {
    return 0;
}

LRESULT su_CModelessDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCLBUTTONDOWN && wp == HTCAPTION && m_created) {
        m_moving = 1;
        m_moveFromX = GET_X_LPARAM(lp);
        m_moveFromY = GET_Y_LPARAM(lp);
        m_moveLeft = m_x;
        m_moveTop = m_y;
        hostLogLine("dialog " + std::to_string(getTemplateId()) + " moving by its caption");
    }
    return 0;
}

void su_CModelessDialog::pressMouse(long x, long y) {
    SetCursorPos(static_cast<int>(x), static_cast<int>(y));
    OnLButtonDown(x - m_x, y - m_y);
}

void su_CModelessDialog::moveMouse(long x, long y) {
    SetCursorPos(static_cast<int>(x), static_cast<int>(y));
    if (m_moving) {
        // Measured from the press point, not from the last move: a window at 100 pressed at 150
        // stands at 120 once the pointer reaches 170.
        MoveTo(m_moveLeft + x - m_moveFromX, m_moveTop + y - m_moveFromY);
        return;
    }
    const long cx = x - m_x, cy = y - m_y;
    // A point exactly at the client width or height still counts as inside. The flag is cleared
    // before posting, so each TrackMouseLeave gives one notice at most.
    if (m_leaveTracked && (cx < 0 || cy < 0 || cx > m_clientW || cy > m_clientH)) {
        m_leaveTracked = 0;
        PostMessageW(&m_window, WM_MOUSELEAVE, 0, 0);
    }
    OnMouseMove(cx, cy);
}

void su_CModelessDialog::releaseMouse(long x, long y) {
    SetCursorPos(static_cast<int>(x), static_cast<int>(y));
    if (!m_moving) return;
    m_moving = 0;
    hostLogLine("dialog " + std::to_string(getTemplateId()) + " moved to " + std::to_string(m_x) + " " +
                std::to_string(m_y));
}

void su_CModelessDialog::clickControl(int id) {
    if (!isControlShown(id) || !isControlEnabled(id)) return;
    m_focus = id;
    // Toggled before the notification, so the handler reads the new checked state.
    if (m_checkable.count(id)) CheckDlgButton(id, !IsDlgButtonChecked(id));
    OnCommandNotify(id, BN_CLICKED);
}

void su_CModelessDialog::leaveControl(int id) {
    // Another control's focus is left alone, but EN_KILLFOCUS is reported either way.
    if (m_focus == id) m_focus = 0;
    OnCommandNotify(id, EN_KILLFOCUS);
}

int su_CModelessDialog::keyDown(int id, UINT key) {
    m_focus = id;
    MSG m{nullptr, WM_KEYDOWN, key, 0};
    return PreTranslateMessage(&m);
}

int su_CModelessDialog::UpdateData(int save) {
    CDataExchange dx{this, save ? 1 : 0};
    DoDataExchange(&dx);
    return 1;
}

int ui_DDX_userUnits(CDataExchange* dx, int id, double& value, moUserUnits_c* units, double lowest, double highest, int,
                     int, int, int, int, int, void*, void*, int, double, int, int) {
    su_CModelessDialog* dlg = dx ? dx->m_pDlg : nullptr;
    if (!dlg) return 0;
    if (!dx->m_bSaveAndValidate) {
        if (units) {
            dlg->SetDlgItemText(id, units->valueToText(value));
        } else {
            CString s;
            s.Format(L"%d", static_cast<int>(value));
            dlg->SetDlgItemText(id, s);
        }
        return 1;
    }
    const CString text = dlg->GetDlgItemText(id);
    double v = 0;
    if (units) {
        if (!units->textToValue(text, &v)) return 0;
    } else {
        wchar_t* end = nullptr;
        v = std::wcstod(text.GetString(), &end);
        // wcstod leaves end at the start of the text when it finds no number, as with an empty
        // field.
        if (!end || end == text.GetString()) return 0;
    }
    // The bounds are compared within a rounding of the unit's last digit.
    const double slack = 1e-9 * std::max(1.0, std::fabs(highest - lowest));
    // With bounds 0 and 1000 the slack is 1e-6, so 1000.0000005 passes and is stored unclamped.
    // The negated test also refuses NaN, for which both comparisons are false.
    if (!(v >= lowest - slack && v <= highest + slack)) return 0;
    value = v;
    return 1;
}
