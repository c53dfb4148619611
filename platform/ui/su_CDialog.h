#pragma once
#include "afx/CCmdTarget.h"
#include "afx/CString.h"

#include <deque>
#include <map>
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

// What a person does in the next modal dialog of a template: OK, Cancel,
// or a double click on item N (0-based) of its list.
struct dialogAnswer_s {
    enum kind_e { ok, cancel, dblClick };
    kind_e kind = ok;
    int item = 0;
};

// A modal dialog of the host's class library. The host shows no window: a
// scripted answer queued for the dialog's template decides, and without one
// the dialog is accepted as it opened. Logged: "dialog <id> shown" and
// "dialog <id> closed <result>".
class QMLAPI su_CDialog : public CCmdTarget {
    DECLARE_DYNAMIC(su_CDialog)
public:
    explicit su_CDialog(int templateId, void* parent = nullptr) : m_template(templateId), m_parent(parent) {}
    int getTemplateId() const { return m_template; }
    void* getParentWindow() const { return m_parent; }

    // 1 (OK) or 2 (Cancel).
    int DoModal();
    void EndDialog(int result) { m_result = result; }
    static void queueAnswer(int templateId, const dialogAnswer_s& a) { answers()[templateId].push_back(a); }
    static void clearAnswers() { answers().clear(); }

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

private:
    static std::map<int, std::deque<dialogAnswer_s>>& answers();
    int m_template;
    void* m_parent;
    int m_result = 0;
    std::map<int, CString> m_texts;
    CString m_title;
};
