#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "qmlexport.h"

// A modeless dialog of the host: created from a template, shown, and
// remembering where it was when it goes. Each step is logged.
class QMLAPI uiDialog_c : public CObject {
public:
    explicit uiDialog_c(int templateId);
    ~uiDialog_c() override;
    uiDialog_c(const uiDialog_c&) = delete;
    uiDialog_c& operator=(const uiDialog_c&) = delete;

    int getTemplateId() const { return m_templateId; }
    // Creates the window (no parent here) and runs OnInitDialog.
    int Create();
    void ShowWindow();
    int isShown() const { return m_shown; }
    void saveAtLastLocationAndSize();
    virtual int OnInitDialog() { return 1; }
    // The rows of a dialog with a list, as a script reads and picks them
    // (none by default): one line of text each, and a click on one.
    virtual int getRowCount() const { return 0; }
    virtual CString getRowLine(int) const { return CString(); }
    virtual void pickRow(int) {}
    // The newest shown dialog of the template, or null.
    static uiDialog_c* findShown(int templateId);

private:
    int m_templateId;
    int m_shown = 0;
};
