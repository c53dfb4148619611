#pragma once
#include "ui/suFileDialogWithPreview.h"

// The host's browse dialog with two filter texts, extra text and a filter
// helper (neither owned).
class QMLAPI suFilterBrowseDialog : public suFileDialogWithPreview {
public:
    suFilterBrowseDialog(int openDialog, const CString& firstFilter, const CString& fileName, unsigned flags, int kind,
                         const CString& secondFilter, CString* extraText, CWnd* parent,
                         suFilterDialogBaseHelper* helper);
    const CString& secondFilter() const { return m_second; }
    // Shows the dialog; its two filter texts are kept as the last shown.
    int DoModal();
    // The filter texts of the last dialog shown (what the person saw in
    // its two type lists).
    static const CString& lastFirstFilter();
    static const CString& lastSecondFilter();
    suFilterDialogBaseHelper* helper() const { return m_helper; }

private:
    CString m_second;
    suFilterDialogBaseHelper* m_helper;
};
