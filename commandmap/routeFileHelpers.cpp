/*
 * Path and text helpers for the routing file dialogs, working on strings except for one file
 * system query.
 */
#include "commandmap/routeFileHelpers.h"
#include "app/suFullPath.h"
#include "resources/stringTable.h"
#include "win/files.h"

int routeFileDialogInfo_s::convertToLibraryRelative(const CString& libraryFolder, CString* path) {
    if (!path) return 0;
    const std::wstring& p = path->str();
    const std::wstring& lib = libraryFolder.str();
    // A leading separator or a drive colon makes a path absolute, network paths included. Relative
    // paths, and any path when no library folder is set, count as success and stay unchanged.
    bool relative = p.empty() || (p[0] != L'/' && p[0] != L'\\' && (p.size() < 2 || p[1] != L':'));
    if (lib.empty() || relative) return 1;
    if (p.size() < lib.size() || CString(p.substr(0, lib.size())).CompareNoCase(lib.c_str()) != 0) return 0;
    bool libEndsWithSep = lib.back() == L'\\' || lib.back() == L'/';
    size_t cut = lib.size();
    if (!libEndsWithSep) {
        if (cut < p.size() && p[cut] != L'\\' && p[cut] != L'/') return 0;
        // Skips the separator: "C:\lib" and "C:\lib\a\b" cut at 7 and leave "a\b".
        if (cut < p.size()) ++cut;
    }
    *path = CString(p.substr(cut));
    return 1;
}

void routeFileDialogInfo_s::ensureDefaultExtension() {
    suFullPath_c f(path);
    CString folder = f.getDirectory();
    // No dot is added, so defaultExt must bring its own.
    path = folder.IsEmpty() ? f.getName() + defaultExt : folder + L"\\" + f.getName() + defaultExt;
}

bool fileExists(const CString& path) {
    uint32_t a = GetFileAttributesW(path.GetString());
    return a != INVALID_FILE_ATTRIBUTES;
}

CString formatValuePair() {
    auto escaped = [](CString s) {
        // The result is itself a format, so "5%" must become "5%%" to print as "5%".
        s.Replace(L"%", L"%%");
        return s;
    };
    return CString(L"%0.2lf ") + escaped(ut_LoadString(23391)) + L" : %0.2lf " + escaped(ut_LoadString(58878));
}
