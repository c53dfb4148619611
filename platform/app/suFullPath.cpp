#include "app/suFullPath.h"

suFullPath_c::suFullPath_c(const CString& path) {
    const std::wstring& p = path.str();
    size_t sep = p.find_last_of(L"\\/");
    std::wstring file = sep == std::wstring::npos ? p : p.substr(sep + 1);
    if (sep != std::wstring::npos) m_dir = CString(p.substr(0, sep));
    size_t dot = file.rfind(L'.');
    if (dot == std::wstring::npos) {
        m_name = CString(file);
    } else {
        m_name = CString(file.substr(0, dot));
        m_ext = CString(file.substr(dot));
    }
}
