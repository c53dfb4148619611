#pragma once
#include "afx/CString.h"
#include "ui/CFileDialogEx.h"

class CWnd;
class suFilterDialogBaseHelper;

// The host's file dialog with a preview pane: the file dialog with a second
// set of option flags, a title, the folder it opens in and a switch of its
// own. A person's choice comes from the scripted file choices
// (CFileDialogEx::queueChoice); without one the dialog is cancelled
// (play-back: no dialog). Logs "browse dialog open|save <folder> <initial
// name> answered <path>" or "... cancelled".
class QMLAPI suFileDialogWithPreview : public CFileDialogEx {
public:
    suFileDialogWithPreview(int openDialog, const wchar_t* defaultExt, const wchar_t* fileName, unsigned flags,
                            unsigned moreFlags, const wchar_t* filter, const wchar_t* title, CWnd* parent);
    suFileDialogWithPreview(int openDialog, const CString& fileName, unsigned flags, const CString& filter,
                            CWnd* parent);
    virtual ~suFileDialogWithPreview();

    // 1 (IDOK) when a file was chosen, 2 (IDCANCEL) otherwise.
    int DoModal();
    CString GetPathName() const { return m_chosen; }

    unsigned moreFlags() const { return m_moreFlags; }
    const CString& title() const { return m_title; }
    // The folder the dialog starts in (its file-name structure's initial
    // directory).
    CString m_initialDir;
    const CString& initialFolder() const { return m_initialDir; }
    void setInitialFolder(const CString& folder) { m_initialDir = folder; }
    int ownSwitch() const { return m_ownSwitch; }
    void setOwnSwitch(int on) { m_ownSwitch = on; }

private:
    CString m_initial;
    unsigned m_moreFlags = 0;
    CString m_title;
    int m_ownSwitch = 0;
    CString m_chosen;
};
