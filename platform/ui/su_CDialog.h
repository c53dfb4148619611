#pragma once
#include "afx/CCmdTarget.h"
#include "afx/CString.h"

#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

// A list box control of a dialog: its strings in order and the selection.
class QMLAPI CListBox {
public:
    int AddString(const CString& s) {
        m_items.push_back(s);
        return static_cast<int>(m_items.size()) - 1;
    }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int SetCurSel(int i) {
        m_sel = i >= 0 && i < GetCount() ? i : -1;
        return m_sel;
    }
    int GetCurSel() const { return m_sel; }
    CString GetText(int i) const { return i >= 0 && i < GetCount() ? m_items[static_cast<size_t>(i)] : CString(); }
    void ResetContent() {
        m_items.clear();
        m_sel = -1;
    }

private:
    std::vector<CString> m_items;
    int m_sel = -1;
};

// A window rectangle in screen co-ordinates.
struct dlgRect_s {
    long left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const dlgRect_s& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// One thing a person does in an open dialog before closing it: clicks a
// control (button, radio, check box), types a text into an edit field
// (replacing what it held), picks item N (0-based) of its list, or moves
// the window to a rectangle.
struct dialogAction_s {
    enum kind_e { click, type, pick, move };
    kind_e kind = click;
    int control = 0;
    CString text;
    int item = 0;
    dlgRect_s rect;
};

// What a person does in the next modal dialog of a template: the actions
// in order, then OK, Cancel, or a double click on item N (0-based) of its
// list.
struct dialogAnswer_s {
    enum kind_e { ok, cancel, dblClick };
    dialogAnswer_s() = default;
    dialogAnswer_s(kind_e k, int i = 0, std::vector<dialogAction_s> a = {}) : kind(k), item(i), actions(std::move(a)) {}
    kind_e kind = ok;
    int item = 0;
    std::vector<dialogAction_s> actions;
};

// A modal dialog of the host's class library. The host shows no window: a
// scripted answer queued for the dialog's template decides, and without one
// the dialog is accepted as it opened. A dialog that stays open after an
// answer takes the next answer queued for its template, and is cancelled
// when there is none. Logged: "dialog <id> shown", each action ("dialog
// <id> click <control>", "dialog <id> type <control> <text>", "dialog <id>
// pick <item>") and "dialog <id> closed <result>".
class QMLAPI su_CDialog : public CCmdTarget {
    DECLARE_DYNAMIC(su_CDialog)
public:
    explicit su_CDialog(int templateId, void* parent = nullptr) : m_template(templateId), m_parent(parent) {}
    int getTemplateId() const { return m_template; }
    void* getParentWindow() const { return m_parent; }

    // 1 (OK) or 2 (Cancel). After kMaxUnanswered showings in a row without
    // a scripted answer, a dialog of the template is cancelled.
    int DoModal();
    static constexpr int kMaxUnanswered = 1000;
    void EndDialog(int result) { m_result = result; }
    static void queueAnswer(int templateId, const dialogAnswer_s& a) { answers()[templateId].push_back(a); }
    static void clearAnswers() { answers().clear(); }

    // ---- controls: check state, enabled, shown; the window rectangle ----
    // Controls the template has; an id not declared is no control of the
    // dialog (GetDlgItem answers null). A dialog without declared controls
    // answers every id.
    void declareControls(const std::vector<int>& ids) { m_controls.insert(ids.begin(), ids.end()); }
    int hasControl(int id) const { return m_controls.empty() || m_controls.count(id) ? 1 : 0; }
    // Radios that exclude each other: clicking one checks it and unchecks
    // the others.
    void declareRadioGroup(const std::vector<int>& ids) { m_radioGroups.push_back(ids); }
    void CheckDlgButton(int id, int check) { m_checks[id] = check ? 1 : 0; }
    int IsDlgButtonChecked(int id) const {
        auto it = m_checks.find(id);
        return it == m_checks.end() ? 0 : it->second;
    }
    void EnableControl(int id, int on) { m_disabled[id] = on ? 0 : 1; }
    int isControlEnabled(int id) const {
        auto it = m_disabled.find(id);
        return it == m_disabled.end() || !it->second ? 1 : 0;
    }
    void ShowControl(int id, int show) { m_hidden[id] = show ? 0 : 1; }
    int isControlShown(int id) const {
        auto it = m_hidden.find(id);
        return it == m_hidden.end() || !it->second ? 1 : 0;
    }
    // The dialog window shown (5) or hidden (0) while it runs.
    void ShowWindow(int cmd) { m_windowShown = cmd != 0 ? 1 : 0; }
    int isWindowShown() const { return m_windowShown; }
    // The window rectangle: the template's own until moved.
    void GetWindowRect(dlgRect_s* r) const {
        if (r) *r = m_rect;
    }
    void SetWindowPos(void*, const dlgRect_s& r, unsigned) { m_rect = r; }
    static constexpr dlgRect_s kTemplateRect = {100, 100, 520, 460};
    int isOpen() const { return m_result == 0; }

    // Texts of the dialog's controls and its title.
    void SetDlgItemText(int id, const CString& text) { m_texts[id] = text; }
    CString GetDlgItemText(int id) const {
        auto it = m_texts.find(id);
        return it == m_texts.end() ? CString() : it->second;
    }
    void SetWindowText(const CString& title) { m_title = title; }
    const CString& getWindowText() const { return m_title; }

protected:
    virtual int OnInitDialog() { return 1; }
    virtual void OnOK() { EndDialog(1); }
    virtual void OnCancel() { EndDialog(2); }
    // A double click on list item i (the dialog's own handler decides).
    virtual void OnListDblClk(int) {}
    // The dialog's list box, when it has one, for scripted clicks.
    virtual CListBox* listBox() { return nullptr; }
    // A button, radio or check box clicked (after the check state changed).
    virtual void OnButtonClicked(int) {}
    // The text of an edit field changed (EN_UPDATE).
    virtual void OnEditUpdate(int) {}
    // A list item picked (LBN_SELCHANGE).
    virtual void OnListSelChange() {}

private:
    static std::map<int, std::deque<dialogAnswer_s>>& answers();
    int m_template;
    void* m_parent;
    int m_result = 0;
    std::map<int, CString> m_texts;
    CString m_title;
    void runAction(const dialogAction_s& a);
    std::set<int> m_controls;
    std::vector<std::vector<int>> m_radioGroups;
    std::map<int, int> m_checks, m_disabled, m_hidden;
    int m_windowShown = 1;
    dlgRect_s m_rect = kTemplateRect;
};
