#pragma once
#include "afx/CObject.h"
#include "qmlexport.h"

// A modeless dialog of the host: created from a template, shown, and
// remembering where it was when it goes. Each step is logged.
class QMLAPI uiDialog_c : public CObject {
public:
    explicit uiDialog_c(int templateId) : m_templateId(templateId) {}
    ~uiDialog_c() override = default;
    uiDialog_c(const uiDialog_c&) = delete;
    uiDialog_c& operator=(const uiDialog_c&) = delete;

    int getTemplateId() const { return m_templateId; }
    // Creates the window (no parent here) and runs OnInitDialog.
    int Create();
    void ShowWindow();
    int isShown() const { return m_shown; }
    void saveAtLastLocationAndSize();
    virtual int OnInitDialog() { return 1; }

private:
    int m_templateId;
    int m_shown = 0;
};
