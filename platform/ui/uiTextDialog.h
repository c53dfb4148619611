#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

// A modeless host dialog that shows a text (the problems of an output run).
// Created over the main frame; logged as "text dialog <title>: <n> lines".
class QMLAPI uiTextDialog_c {
public:
    uiTextDialog_c(const CString& title, const CString& text, int templateId);

    // Shows the dialog modeless; 1 when it is up.
    int createModeless();
    // Hides a control of the dialog's template; logged as
    // "text dialog control <id> hidden".
    void hideControl(int controlId);

    const CString& getTitle() const { return m_title; }
    const CString& getText() const { return m_text; }
    int getTemplateId() const { return m_template; }
    int isUp() const { return m_up; }
    const std::vector<int>& hiddenControls() const { return m_hidden; }

private:
    CString m_title;
    CString m_text;
    int m_template;
    int m_up = 0;
    std::vector<int> m_hidden;
};
