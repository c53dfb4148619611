#include "ui/CFileDialogEx.h"
#include "log/hostLog.h"

namespace {
std::deque<CString>& choices() {
    static std::deque<CString> q;
    return q;
}
}  // namespace

CFileDialogEx::CFileDialogEx(int openDialog, const wchar_t* defaultExt, const wchar_t* fileName, unsigned flags,
                             const wchar_t* filter, CWnd*)
    : m_open(openDialog), m_ext(defaultExt), m_initial(fileName), m_flags(flags), m_filter(filter) {}

int CFileDialogEx::DoModal() {
    return takeChoice(L"file dialog " + m_ext.str() + L" " + m_initial.str(), &m_chosen) ? 1 : 2;
}

int CFileDialogEx::takeChoice(const std::wstring& what, CString* out) {
    // An empty choice is the person pressing Cancel.
    if (choices().empty() || choices().front().IsEmpty()) {
        if (!choices().empty()) choices().pop_front();
        hostLog_c::get().addW(what + L" cancelled");
        return 0;
    }
    CString chosen = choices().front();
    choices().pop_front();
    hostLog_c::get().addW(what + L" answered " + chosen.str());
    if (out) *out = chosen;
    return 1;
}

int CFileDialogEx::hasChoice() {
    return choices().empty() ? 0 : 1;
}

void CFileDialogEx::queueChoice(const CString& path) {
    choices().push_back(path);
}
void CFileDialogEx::clearChoices() {
    choices().clear();
}
