#pragma once
#include "afx/CString.h"

class CWnd;
class suFilterDialogBaseHelper;

// The host's file dialog with a preview pane. A person's choice comes from
// the scripted file choices (CFileDialogEx::queueChoice); without one the
// dialog is cancelled (play-back: no dialog). Logs "browse dialog open|save
// <folder> <initial name> answered <path>" or "... cancelled".
class QMLAPI suFileDialogWithPreview {
public:
    suFileDialogWithPreview(int openDialog, const CString& fileName, unsigned flags, const CString& filter,
                            CWnd* parent);
    virtual ~suFileDialogWithPreview();
    // 1 (IDOK) when a file was chosen, 2 (IDCANCEL) otherwise.
    int DoModal();
    CString GetPathName() const { return m_chosen; }
    // The folder the dialog starts in (its file-name structure's initial
    // directory).
    CString m_initialDir;
    const CString& filter() const { return m_filter; }
    unsigned flags() const { return m_flags; }

private:
    int m_open;
    CString m_initial;
    unsigned m_flags;
    CString m_filter;
    CString m_chosen;
};
