#pragma once
#include "afx/CString.h"
#include "ui/su_CDialog.h"

#include <vector>

// Lets the user pick one configuration name of a library part from a list.
class QMLAPI rtuiConfListDlg_c : public su_CDialog {
public:
    rtuiConfListDlg_c(const CString& title, const CString& prompt, void* parent);

    // Set by the caller before DoModal (not owned).
    std::vector<CString>* m_names = nullptr;
    void setInitialSelection(int index) { m_initial = index; }
    // The chosen name after OK.
    CString m_selected;
    CListBox& getListBox() { return m_list; }

protected:
    int OnInitDialog() override;
    void OnOK() override;
    void OnListDblClk(int) override { OnOK(); }
    CListBox* listBox() override { return &m_list; }

private:
    CListBox m_list;
    CString m_title, m_prompt;
    int m_initial = 0;
};
