#pragma once
#include "afx/CString.h"

#include <deque>

class CWnd;

// The host's file dialog. A person's choice comes from the scripted
// responder; without one the dialog is cancelled (play-back: no dialog).
// Logs "file dialog <default extension> <initial name> answered <path>"
// or "... cancelled".
class QMLAPI CFileDialogEx {
public:
    CFileDialogEx(int openDialog, const wchar_t* defaultExt, const wchar_t* fileName, unsigned flags,
                  const wchar_t* filter, CWnd* parent);
    // 1 (IDOK) when a file was chosen, 2 (IDCANCEL) otherwise.
    int DoModal();
    CString GetPathName() const { return m_chosen; }
    const CString& filter() const { return m_filter; }
    // An open (1) or a save-as (0) dialog, and the caller's option flags.
    int isOpenDialog() const { return m_open; }
    unsigned flags() const { return m_flags; }

    // What the person chooses in the next dialogs, in order (an empty path:
    // Cancel).
    static void queueChoice(const CString& path);
    // The person presses OK with the file name box left empty.
    static void queueEmptyOk();
    static void clearChoices();
    // The host's other file prompts take the same answers: the next
    // choice, logged as "<what> answered <path>" or "<what> cancelled".
    // 1 when there was one.
    static int takeChoice(const std::wstring& what, CString* out);
    // A choice is scripted for the next dialog.
    static int hasChoice();

private:
    int m_open;
    CString m_ext;
    CString m_initial;
    unsigned m_flags;
    CString m_filter;
    CString m_chosen;
};
