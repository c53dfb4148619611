#include "ui/suFileDialogWithPreview.h"
#include "ui/CFileDialogEx.h"
#include "ui/suFilterBrowseDialog.h"

suFileDialogWithPreview::suFileDialogWithPreview(int openDialog, const CString& fileName, unsigned flags,
                                                 const CString& filter, CWnd*)
    : m_open(openDialog), m_initial(fileName), m_flags(flags), m_filter(filter) {}
suFileDialogWithPreview::~suFileDialogWithPreview() = default;

int suFileDialogWithPreview::DoModal() {
    std::wstring what =
        std::wstring(L"browse dialog ") + (m_open ? L"open " : L"save ") + m_initialDir.str() + L" " + m_initial.str();
    return CFileDialogEx::takeChoice(what, &m_chosen) ? 1 : 2;
}

suFilterBrowseDialog::suFilterBrowseDialog(int openDialog, const CString& firstFilter, const CString& fileName,
                                           unsigned flags, int, const CString& secondFilter, CString*, CWnd* parent,
                                           suFilterDialogBaseHelper* helper)
    : suFileDialogWithPreview(openDialog, fileName, flags, firstFilter, parent), m_second(secondFilter),
      m_helper(helper) {}
