/*
 * Answers file dialogs from scripted choices. The filter dialog's DoModal records its two filter
 * texts in statics shared by its instances, then runs the preview dialog's DoModal, which
 * describes the dialog in one line of text and lets CFileDialogEx::takeChoice settle the path.
 */
#include "ui/suFileDialogWithPreview.h"
#include "ui/CFileDialogEx.h"
#include "ui/suFilterBrowseDialog.h"

suFileDialogWithPreview::suFileDialogWithPreview(int openDialog, const wchar_t* defaultExt, const wchar_t* fileName,
                                                 unsigned flags, unsigned moreFlags, const wchar_t* filter,
                                                 const wchar_t* title, CWnd* parent)
    : CFileDialogEx(openDialog, defaultExt, fileName, flags, filter, parent), m_initial(fileName),
      m_moreFlags(moreFlags), m_title(title) {}
suFileDialogWithPreview::suFileDialogWithPreview(int openDialog, const CString& fileName, unsigned flags,
                                                 const CString& filter, CWnd* parent)
    : CFileDialogEx(openDialog, L"", fileName.str().c_str(), flags, filter.str().c_str(), parent), m_initial(fileName) {
}
suFileDialogWithPreview::~suFileDialogWithPreview() = default;

int suFileDialogWithPreview::DoModal() {
    // The folder is read here, so it must be set before DoModal. Opening with folder "C:\parts"
    // and name "a.prt" gives "browse dialog open C:\parts a.prt"; with no folder, two spaces stand
    // before the name.
    std::wstring what = std::wstring(L"browse dialog ") + (isOpenDialog() ? L"open " : L"save ") + m_initialDir.str() +
                        L" " + m_initial.str();
    return CFileDialogEx::takeChoice(what, &m_chosen) ? 1 : 2;
}

suFilterBrowseDialog::suFilterBrowseDialog(int openDialog, const CString& firstFilter, const CString& fileName,
                                           unsigned flags, int, const CString& secondFilter, CString*, CWnd* parent,
                                           suFilterDialogBaseHelper* helper)
    : suFileDialogWithPreview(openDialog, fileName, flags, firstFilter, parent), m_second(secondFilter),
      m_helper(helper) {}

namespace {
// Made on first use, so the text is empty until a filter dialog has been shown.
CString& shownFirst() {
    static CString f;
    return f;
}
CString& shownSecond() {
    static CString f;
    return f;
}
}  // namespace

int suFilterBrowseDialog::DoModal() {
    // Stored before the dialog runs, so the texts can be read after a cancel too; the next filter
    // dialog overwrites them.
    shownFirst() = filter();
    shownSecond() = m_second;
    return suFileDialogWithPreview::DoModal();
}
const CString& suFilterBrowseDialog::lastFirstFilter() {
    return shownFirst();
}
const CString& suFilterBrowseDialog::lastSecondFilter() {
    return shownSecond();
}
