#pragma once
#include "ui/CFileDialogEx.h"

// The host's file dialog with a preview pane: the file dialog with its
// second set of option flags, a title, the folder it opens in and a switch
// of its own.
class QMLAPI suFileDialogWithPreview : public CFileDialogEx {
public:
    suFileDialogWithPreview(int openDialog, const wchar_t* defaultExt, const wchar_t* fileName, unsigned flags,
                            unsigned moreFlags, const wchar_t* filter, const wchar_t* title, CWnd* parent)
        : CFileDialogEx(openDialog, defaultExt, fileName, flags, filter, parent), m_moreFlags(moreFlags),
          m_title(title) {}

    unsigned moreFlags() const { return m_moreFlags; }
    const CString& title() const { return m_title; }
    const CString& initialFolder() const { return m_initialFolder; }
    void setInitialFolder(const CString& folder) { m_initialFolder = folder; }
    int ownSwitch() const { return m_ownSwitch; }
    void setOwnSwitch(int on) { m_ownSwitch = on; }

private:
    unsigned m_moreFlags;
    CString m_title;
    CString m_initialFolder;
    int m_ownSwitch = 0;
};
