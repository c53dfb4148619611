/*
 * Answers file prompts from one process-wide queue of scripted choices instead of opening a
 * window. Choices are queued beforehand and used up in order, one per prompt, whether the prompt
 * comes through DoModal or a direct takeChoice call. A prompt that finds the queue empty counts as
 * cancelled.
 */
#include "ui/CFileDialogEx.h"
#include "log/hostLog.h"

namespace {
struct choice_s {
    CString path;
    bool emptyOk = false;  // OK with no file name
};
std::deque<choice_s>& choices() {
    static std::deque<choice_s> q;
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
    if (choices().empty() || (choices().front().path.IsEmpty() && !choices().front().emptyOk)) {
        // A queued Cancel uses up its place too, so the next prompt gets the following choice; out
        // is left untouched.
        if (!choices().empty()) choices().pop_front();
        hostLog_c::get().addW(what + L" cancelled");
        return 0;
    }
    // Copied before pop_front destroys the entry it is read from.
    CString chosen = choices().front().path;
    choices().pop_front();
    hostLog_c::get().addW(what + L" answered " + chosen.str());
    if (out) *out = chosen;
    return 1;
}

int CFileDialogEx::hasChoice() {
    return choices().empty() ? 0 : 1;
}

void CFileDialogEx::queueChoice(const CString& path) {
    choices().push_back({path, false});
}
void CFileDialogEx::queueEmptyOk() {
    choices().push_back({CString(), true});
}
void CFileDialogEx::clearChoices() {
    choices().clear();
}
