// Host services of the routing dialogs: the folder browser, the new-document
// dialog, template folders, the access test and the folder search rules.
#include "app/CAmApp.h"
#include "app/hostServices.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "ui/CFileDialogEx.h"
#include "ui/uiDocManager.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <cwctype>

namespace {
bool endsWithNoCase(const std::wstring& s, const std::wstring& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::towlower(s[s.size() - tail.size() + i]) != std::towlower(tail[i])) return false;
    return true;
}
std::wstring lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}
// The run's output folder as a Windows folder.
const std::wstring kOutputsFolder = L"C:\\Outputs";
}  // namespace

int uiNewDocDlg_c::DoModal() {
    CString chosen;
    if (!CFileDialogEx::takeChoice(L"new-document dialog", &chosen)) return 2;
    m_template = chosen;
    return 1;
}

int ut_browseForFolder(void*, const CString& folder, CString* result, int) {
    CString chosen;
    if (!CFileDialogEx::takeChoice(L"folder browser " + folder.str(), &chosen)) return 0;
    if (result) *result = chosen;
    return 1;
}

CString ui_GetTemplateDir(int) {
    return uiDocManager_c::templateFolder();
}

int _waccess(const wchar_t* path, int mode) {
    if (!path) return -1;
    std::wstring abs = lower(winFiles_c::get().absolute(path));
    const std::wstring out = lower(kOutputsFolder);
    if (abs == out || (abs.size() > out.size() && abs.compare(0, out.size(), out) == 0 && abs[out.size()] == L'\\')) {
        // The output folder is made on first use, so that files can be
        // written in it.
        if (GetFileAttributesW(kOutputsFolder.c_str()) == INVALID_FILE_ATTRIBUTES)
            CreateDirectoryW(kOutputsFolder.c_str());
        if (abs == out) return 0;
        if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return mode == 0 ? -1 : 0;
    }
    uint32_t a = GetFileAttributesW(path);
    if (a == INVALID_FILE_ATTRIBUTES) return -1;
    if (mode & 2) return (a & FILE_ATTRIBUTE_DIRECTORY) || !(a & FILE_ATTRIBUTE_READONLY) ? 0 : -1;
    return 0;
}

int CAmApp::filterFile(const CString& name, int kind) const {
    return kind == 8 && endsWithNoCase(name.str(), L".asmdot") ? 1 : 0;
}

uiModelDoc_c* CAmApp::getOpenDocument(const CString& name, int kind) const {
    if (kind != 2) return getOpenDocument(name);
    for (uiModelDoc_c* d : documents()) {
        std::wstring path = d->GetPathName().str();
        std::wstring file = path.substr(path.find_last_of(L'\\') + 1);
        if (!file.empty() && lower(file) == lower(name.str())) return d;
    }
    return nullptr;
}

int uiDocManager_c::updateTemplatesFor2000(CString* name, int) {
    hostLogLine("templates update asked " + toUtf8(name ? name->str() : std::wstring()));
    if (m_updatedTemplate.IsEmpty()) return 0;
    // Asked without a name, the host brings its own part template up to
    // date: the part template preference names the new one.
    if (!name) uiEnvironment_c::get()->setString(prefPartTemplatePath, m_updatedTemplate);
    else *name = m_updatedTemplate;
    return 1;
}
