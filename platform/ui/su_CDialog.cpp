#include "ui/su_CDialog.h"
#include "log/hostLog.h"

#include <string>

IMPLEMENT_DYNAMIC(su_CDialog, CCmdTarget)

std::map<int, std::deque<dialogAnswer_s>>& su_CDialog::answers() {
    static std::map<int, std::deque<dialogAnswer_s>> a;
    return a;
}

int su_CDialog::DoModal() {
    hostLogLine("dialog " + std::to_string(m_template) + " shown");
    m_result = 0;
    OnInitDialog();
    dialogAnswer_s a;
    auto& queue = answers()[m_template];
    if (!queue.empty()) {
        a = queue.front();
        queue.pop_front();
    }
    switch (a.kind) {
    case dialogAnswer_s::ok: OnOK(); break;
    case dialogAnswer_s::cancel: OnCancel(); break;
    case dialogAnswer_s::dblClick:
        if (CListBox* lb = listBox()) lb->SetCurSel(a.item);
        OnListDblClk(a.item);
        break;
    }
    if (m_result == 0) m_result = 2;
    hostLogLine("dialog " + std::to_string(m_template) + " closed " + std::to_string(m_result));
    return m_result;
}
