#pragma once
#include "afx/CString.h"
#include "qmlexport.h"
#include "ui/su_CDialog.h"

// A dialog of the host over the class library's dialog: modeless (created
// from a template, shown, and remembering where it was when it goes, each
// step logged) or modal (DoModal of the class library's dialog).
class QMLAPI uiDialog_c : public su_CDialog {
public:
    explicit uiDialog_c(int templateId);
    ~uiDialog_c() override;
    uiDialog_c(const uiDialog_c&) = delete;
    uiDialog_c& operator=(const uiDialog_c&) = delete;

    // Creates the window (no parent here) and runs OnInitDialog.
    int Create();
    void ShowWindow();
    using su_CDialog::ShowWindow;
    int isShown() const { return m_shown; }
    void saveAtLastLocationAndSize();
    int OnInitDialog() override { return 1; }
    // The rows of a dialog with a list, as a script reads and picks them
    // (none by default): one line of text each, and a click on one.
    virtual int getRowCount() const { return 0; }
    virtual CString getRowLine(int) const { return CString(); }
    virtual void pickRow(int) {}
    // The newest shown dialog of the template, or null.
    static uiDialog_c* findShown(int templateId);

private:
    int m_shown = 0;
};
