/*
 * Plays queued answers through a dialog's virtual handlers in place of a window. DoModal draws on
 * a queue shared by the dialogs of one template, and runAction performs an answer's actions before
 * its closing OK, Cancel or double click. m_result steers both: 0 means open, and once a handler
 * sets it through EndDialog, the remaining actions are dropped.
 */
#include "ui/su_CDialog.h"
#include "log/hostLog.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(su_CDialog, CCmdTarget)

std::map<int, std::deque<dialogAnswer_s>>& su_CDialog::answers() {
    static std::map<int, std::deque<dialogAnswer_s>> a;
    return a;
}

int su_CDialog::DoModal() {
    const std::string id = std::to_string(m_template);
    hostLogLine("dialog " + id + " shown");
    // Cleared before OnInitDialog, which may itself end the dialog; this also lets one object be
    // shown again.
    m_result = 0;
    m_windowShown = 1;
    OnInitDialog();
    auto& queue = answers()[m_template];
    // A dialog that ended itself while it opened takes no answer.
    for (bool first = true; m_result == 0; first = false) {
        // The default answer is OK without actions, which is what an empty queue gives on the
        // first pass.
        dialogAnswer_s a;
        static std::map<int, int> unanswered;
        if (!queue.empty()) {
            a = queue.front();
            queue.pop_front();
            // The count is per template, across dialog objects: after 1000 unanswered showings in
            // a row, the next one is cancelled.
            unanswered[m_template] = 0;
        } else if (!first) {
            // Nobody is left to answer a dialog that stayed open.
            OnCancel();
            // Leaves the loop even if an overriding OnCancel keeps the dialog open.
            break;
        } else if (++unanswered[m_template] > kMaxUnanswered) {
            // A caller that keeps asking an unscripted dialog again would
            // never end: the run is bounded, as nested loops are.
            hostLogLine("dialog " + id + " unanswered too often");
            OnCancel();
            break;
        }
        for (const dialogAction_s& act : a.actions) {
            if (m_result != 0) break;
            runAction(act);
        }
        if (m_result != 0) break;
        switch (a.kind) {
        case dialogAnswer_s::ok: OnOK(); break;
        case dialogAnswer_s::cancel: OnCancel(); break;
        case dialogAnswer_s::dblClick:
            // Selected first, so the handler can read the item from the list box.
            if (CListBox* lb = listBox()) lb->SetCurSel(a.item);
            OnListDblClk(a.item);
            break;
        }
        // A double click that its handler did not turn into a result closes as Cancel, whereas an
        // OK that leaves the dialog open goes on to the next answer.
        if (m_result == 0 && a.kind == dialogAnswer_s::dblClick) m_result = 2;
    }
    hostLogLine("dialog " + id + " closed " + std::to_string(m_result));
    return m_result;
}

void su_CDialog::runAction(const dialogAction_s& a) {
    const std::string id = std::to_string(m_template);
    switch (a.kind) {
    case dialogAction_s::click: {
        hostLogLine("dialog " + id + " click " + std::to_string(a.control));
        // Checked after logging, so a click on a missing or disabled control is logged but has no
        // effect.
        if (!hasControl(a.control) || !isControlEnabled(a.control)) return;
        // Keeps a radio from being toggled off again below. Other controls toggle only once
        // CheckDlgButton has given them a state, even 0.
        bool radio = false;
        for (const auto& g : m_radioGroups)
            if (std::find(g.begin(), g.end(), a.control) != g.end()) {
                for (int other : g) CheckDlgButton(other, other == a.control);
                radio = true;
            }
        // A check box toggles; a push button keeps no state.
        if (!radio && m_checks.count(a.control)) CheckDlgButton(a.control, !IsDlgButtonChecked(a.control));
        if (a.control == 1) OnOK();
        else if (a.control == 2) OnCancel();
        else OnButtonClicked(a.control);
        return;
    }
    case dialogAction_s::type:
        hostLogLine("dialog " + id + " type " + std::to_string(a.control) + " " + toUtf8(a.text.str()));
        if (!hasControl(a.control) || !isControlEnabled(a.control)) return;
        SetDlgItemText(a.control, a.text);
        OnEditUpdate(a.control);
        return;
    case dialogAction_s::move:
        hostLogLine("dialog " + id + " moved " + std::to_string(a.rect.left) + "," + std::to_string(a.rect.top) + "," +
                    std::to_string(a.rect.right) + "," + std::to_string(a.rect.bottom));
        m_rect = a.rect;
        return;
    case dialogAction_s::pick:
        hostLogLine("dialog " + id + " pick " + std::to_string(a.item));
        if (CListBox* lb = listBox()) {
            // An item out of range clears the selection, and the handler still runs.
            lb->SetCurSel(a.item);
            OnListSelChange();
        }
        return;
    }
}
