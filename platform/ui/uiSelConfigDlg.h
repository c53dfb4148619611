#pragma once
#include "afx/CString.h"
#include "ui/su_CDialog.h"

class moModel_c;

// The host's configuration chooser: the configurations of a model in a list,
// the active one selected as it opens; OK or a double click takes the
// selected one.
class QMLAPI uiSelConfigDlg_c : public su_CDialog {
public:
    uiSelConfigDlg_c(int templateId, moModel_c* model, void* parent = nullptr);

    // The configuration chosen (the active one until the person picks
    // another).
    CString getName() const { return m_name; }

protected:
    int OnInitDialog() override;
    void OnOK() override;
    void OnListDblClk(int) override { OnOK(); }
    CListBox* listBox() override { return &m_list; }
    moModel_c* getModel() const { return m_model; }

private:
    moModel_c* m_model;
    CListBox m_list;
    CString m_name;
};
