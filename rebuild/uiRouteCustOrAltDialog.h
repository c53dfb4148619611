#pragma once
#include "afx/CString.h"
#include "ui/su_CDialog.h"

// Asks whether an elbow that no library configuration fits is made as a
// custom elbow or as an alternate configuration. For callers outside the
// library: the answer (keptChoice) and where the dialog was confirmed are
// kept for the process, and the next dialog opens with them.
class QMLAPI uiRouteCustOrAltDialog : public su_CDialog {
public:
    explicit uiRouteCustOrAltDialog(CString message);
    ~uiRouteCustOrAltDialog() override;

    // Set 0: the kept choice (1 custom elbow, 0 alternate configuration);
    // set 1: stores the value and answers it.
    static int keptChoice(int value, int set);
    // Capture 1, or the first query of the process, records the dialog's
    // current rectangle; *out gets the kept one.
    void keptWindowRect(int capture, dlgRect_s* out);
    // Test hook: the process starts over.
    static void forgetKeptState();

protected:
    int OnInitDialog() override;
    void OnOK() override;
    void OnButtonClicked(int id) override;

private:
    CString m_message;
};
