/*
 * Lists a folder in one go and hands the entries out singly. FindFirstFileW splits the path into
 * folder and pattern, checks the folder, gathers the matching names with their attributes in a
 * heap-held list and answers the first. FindNextFileW only steps through that list, so files made
 * or removed in the meantime don't change it. The handle is the list's address: the caller owns it
 * until FindClose, after which it must not be used again.
 */
#include "win/findFiles.h"
#include "afx/CString.h"
#include "win/files.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
struct entry_s {
    std::wstring name;
    uint32_t attributes;
};
}  // namespace

// A listing under way: its entries and the next one to hand out.
struct winFindList_s {
    std::vector<entry_s> entries;
    size_t next = 0;
};

namespace {
winFindList_s* listOf(HANDLE h) {
    return reinterpret_cast<winFindList_s*>(h);
}

// lstat looks at the link itself, stat at what it leads to. A link whose target is gone is
// therefore a reparse point without the directory flag, and a name that cannot be examined at all
// counts as a normal file.
uint32_t attributesOf(const std::string& hostPath) {
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) != 0) return FILE_ATTRIBUTE_NORMAL;
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        bool dir = stat(hostPath.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        return FILE_ATTRIBUTE_REPARSE_POINT | (dir ? FILE_ATTRIBUTE_DIRECTORY : 0u);
    }
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

void fill(const entry_s& e, WIN32_FIND_DATAW* data) {
    data->dwFileAttributes = e.attributes;
    // The buffer holds 260 characters, one of them the terminator: a name of 300 is cut to 259.
    size_t n = std::min(e.name.size(), size_t{259});
    std::wmemcpy(data->cFileName, e.name.c_str(), n);
    data->cFileName[n] = L'\0';
}
}  // namespace

HANDLE FindFirstFileW(const wchar_t* path, WIN32_FIND_DATAW* data) {
    if (!path || !data) return INVALID_HANDLE_VALUE;
    std::wstring full = winFiles_c::get().absolute(path);
    size_t cut = full.find_last_of(L'\\');
    if (cut == std::wstring::npos) return INVALID_HANDLE_VALUE;
    std::wstring folder = full.substr(0, cut), pattern = full.substr(cut + 1);
    // As on Windows, "*.*" also matches names without a dot.
    if (pattern == L"*.*") pattern = L"*";
    // "C:\*.txt" splits into "C:" and "*.txt"; the two-character folder gets its backslash back so
    // that it names the drive's root.
    if (folder.size() < 3) folder += L'\\';
    // Without an output folder the names lie in the folder's own host folder,
    // which is looked up once.
    const bool oneTree = winFiles_c::get().outputRoot().empty();
    const std::string hostFolder = oneTree ? winFiles_c::get().hostPath(folder) : std::string();
    if (oneTree) {
        struct stat st {};
        if (winFiles_c::get().isDeletedHere(folder) || stat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return INVALID_HANDLE_VALUE;
    } else {
        uint32_t folderAttributes = GetFileAttributesW(folder.c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return INVALID_HANDLE_VALUE;
    }
    auto* list = new (std::nothrow) winFindList_s;
    if (!list) return INVALID_HANDLE_VALUE;
    for (const wchar_t* dot : {L".", L".."})
        if (wildcardMatchNoCase(pattern, dot)) list->entries.push_back({dot, FILE_ATTRIBUTE_DIRECTORY});
    std::wstring prefix = folder.back() == L'\\' ? folder : folder + L'\\';
    std::vector<std::wstring> names = findFiles(folder, pattern);
    // Name order without case, as the file system of the host lists them.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::wstring& a, const std::wstring& b) { return lowerW(a) < lowerW(b); });
    // With an output folder set, neighbouring names may lie in different trees, so each one is
    // looked up by itself.
    for (const std::wstring& n : names)
        list->entries.push_back(
            {n, attributesOf(oneTree ? hostFolder + "/" + toUtf8(n) : winFiles_c::get().hostPath(prefix + n))});
    // Success must come with a first entry, so an empty list is freed here; no handle goes out
    // that could free it later.
    if (list->entries.empty()) {
        delete list;
        return INVALID_HANDLE_VALUE;
    }
    fill(list->entries[list->next++], data);
    return reinterpret_cast<HANDLE>(list);
}

int FindNextFileW(HANDLE h, WIN32_FIND_DATAW* data) {
    winFindList_s* list = h && h != INVALID_HANDLE_VALUE ? listOf(h) : nullptr;
    if (!list || !data || list->next >= list->entries.size()) return 0;
    fill(list->entries[list->next++], data);
    return 1;
}

int FindClose(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return 0;
    delete listOf(h);
    return 1;
}
