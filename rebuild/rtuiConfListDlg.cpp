/*
 * Fills the list from the caller's names and, on OK, copies the selected text into m_selected for
 * the caller to read once the dialog has closed.
 */
#include "rebuild/rtuiConfListDlg.h"

namespace {
constexpr int kTemplate = 1866;
constexpr int kPromptControl = 4400;
}  // namespace

rtuiConfListDlg_c::rtuiConfListDlg_c(const CString& title, const CString& prompt, void* parent)
    : su_CDialog(kTemplate, parent), m_title(title), m_prompt(prompt) {}

int rtuiConfListDlg_c::OnInitDialog() {
    su_CDialog::OnInitDialog();
    SetDlgItemText(kPromptControl, m_prompt);
    // Without names the list, its selection and the window title are left alone.
    if (m_names) {
        for (const CString& n : *m_names) m_list.AddString(n);
        m_list.SetCurSel(m_initial);
        SetWindowText(m_title);
    }
    return 1;
}

void rtuiConfListDlg_c::OnOK() {
    m_selected = m_list.GetText(m_list.GetCurSel());
    su_CDialog::OnOK();
}
