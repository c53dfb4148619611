/*
 * Splits a path as text, without asking the disk: the last slash of either kind ends the
 * directory, the last dot after it starts the extension.
 */
#include "app/suFullPath.h"

#include <cwctype>

suFullPath_c::suFullPath_c(const CString& path) {
    const std::wstring& p = path.str();
    size_t sep = p.find_last_of(L"\\/");
    std::wstring file = sep == std::wstring::npos ? p : p.substr(sep + 1);
    if (sep != std::wstring::npos) m_dir = CString(p.substr(0, sep));
    // Searching the file name alone keeps folder dots out: "C:\a.b\c" has no extension.
    size_t dot = file.rfind(L'.');
    if (dot == std::wstring::npos) {
        m_name = CString(file);
    } else {
        m_name = CString(file.substr(0, dot));
        m_ext = CString(file.substr(dot));
    }
}

void suFullPath_c::makeQuellmarinExtUpperCase(CString& path) {
    std::wstring p = path.str();
    size_t dot = p.rfind(L'.');
    if (dot == std::wstring::npos || p.find_first_of(L"\\/", dot) != std::wstring::npos) return;
    std::wstring ext = p.substr(dot);
    for (auto& c : ext) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (ext != L".qmlprt" && ext != L".qmlasm") return;
    // Only the extension changes: "C:\a\b.qmlprt" becomes "C:\a\b.QMLPRT".
    for (size_t i = dot; i < p.size(); ++i) p[i] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(p[i])));
    path = CString(p);
}
