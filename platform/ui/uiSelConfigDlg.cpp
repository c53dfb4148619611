/*
 * Lists a model's configurations and keeps the chosen name, which starts as the active one and
 * changes when OnOK takes a selected row. Without a configuration manager the list and the name
 * stay empty.
 */
#include "ui/uiSelConfigDlg.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"

#include <vector>

uiSelConfigDlg_c::uiSelConfigDlg_c(int templateId, moModel_c* model, void* parent)
    : su_CDialog(templateId, parent), m_model(model) {
    if (moConfigurationMgr_c* c = m_model ? m_model->configurationMgr() : nullptr) m_name = c->getActiveName();
}

int uiSelConfigDlg_c::OnInitDialog() {
    su_CDialog::OnInitDialog();
    m_list.ResetContent();
    moConfigurationMgr_c* configs = m_model ? m_model->configurationMgr() : nullptr;
    if (!configs) return 1;
    std::vector<CString> names;
    configs->getConfigurationsList(3, 0, &names);
    for (const CString& n : names) m_list.AddString(n);
    // The active index serves as the row, so rows must keep the manager's order.
    m_list.SetCurSel(configs->getActiveIndex());
    return 1;
}

void uiSelConfigDlg_c::OnOK() {
    // With no row selected the index is negative and the earlier name stands.
    if (m_list.GetCurSel() >= 0) m_name = m_list.GetText(m_list.GetCurSel());
    su_CDialog::OnOK();
}
