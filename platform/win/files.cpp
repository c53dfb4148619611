#include "win/files.h"
#include "afx/CString.h"
#include "log/hostLog.h"
#include "win/moduleLoader.h"
#include <dirent.h>
#include <sys/stat.h>
#include <cstdio>
#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

winFiles_c& winFiles_c::get() {
    static winFiles_c f;
    return f;
}

void winFiles_c::setRoot(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    m_root = ec ? dir : p.lexically_normal().string();
    while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

std::wstring winFiles_c::absolute(const std::wstring& in) const {
    std::wstring p = in;
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    bool hasDrive = p.size() >= 2 && p[1] == L':' && std::iswalpha(static_cast<wint_t>(p[0]));
    if (!hasDrive) {
        if (!p.empty() && p[0] == L'\\') p = m_cwd.substr(0, 2) + p;
        else p = m_cwd + (m_cwd.empty() || m_cwd.back() == L'\\' ? L"" : L"\\") + p;
    }
    p[0] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(p[0])));
    // Fold "." and ".." so a path cannot climb out of its drive.
    std::vector<std::wstring> parts;
    size_t i = 2;
    while (i <= p.size()) {
        size_t j = p.find(L'\\', i);
        if (j == std::wstring::npos) j = p.size();
        std::wstring seg = p.substr(i, j - i);
        if (seg == L"..") { if (!parts.empty()) parts.pop_back(); }
        else if (!seg.empty() && seg != L".") parts.push_back(seg);
        i = j + 1;
    }
    std::wstring out = p.substr(0, 2) + L"\\";
    for (size_t k = 0; k < parts.size(); ++k) out += (k ? L"\\" : L"") + parts[k];
    return out;
}

std::string winFiles_c::hostPath(const std::wstring& winPathIn) const {
    std::wstring p = absolute(winPathIn);
    // Libraries in the program folder are the modules of the build.
    if (p.size() > m_program.size() + 5 && p[m_program.size()] == L'\\' &&
        equalNoCase(p.substr(0, m_program.size()), m_program)) {
        std::wstring rest = p.substr(m_program.size() + 1);
        if (rest.find(L'\\') == std::wstring::npos && equalNoCase(rest.substr(rest.size() - 4), L".dll")) {
            std::string so = moduleLoader_c::get().pathFor(moduleLoader_c::normalise(rest));
            if (!so.empty()) return so;
        }
    }
    std::string cur = m_root;
    if (p[0] == L'T' && !m_tempRoot.empty()) cur = m_tempRoot;
    else if (p[0] != L'C') cur += "/" + toUtf8(std::wstring(1, p[0]));
    size_t i = 3;
    while (i < p.size()) {
        size_t j = p.find(L'\\', i);
        if (j == std::wstring::npos) j = p.size();
        std::string seg = toUtf8(p.substr(i, j - i));
        std::string match = seg;
        if (DIR* d = opendir(cur.c_str())) {
            std::wstring want = lowerW(fromUtf8(seg));
            while (dirent* e = readdir(d))
                if (lowerW(fromUtf8(e->d_name)) == want) { match = e->d_name; break; }
            closedir(d);
        }
        cur += "/" + match;
        i = j + 1;
    }
    return cur;
}

std::wstring winFiles_c::winPath(const std::string& host) const {
    std::error_code ec;
    std::string abs = fs::absolute(host, ec).lexically_normal().string();
    if (abs.compare(0, m_root.size(), m_root) != 0) return {};
    std::string rest = abs.substr(m_root.size());
    std::wstring w = L"C:" + fromUtf8(rest);
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    if (w == L"C:") w = L"C:\\";
    return w;
}

std::wstring winFiles_c::tempFolder() {
    std::wstring t = (m_tempRoot.empty() ? L"C:\\Temp" : L"T:") + (L"\\qmlhost-" + fromUtf8(m_instance) + L"\\");
    std::error_code ec;
    fs::create_directories(hostPath(t), ec);
    return t;
}

uint32_t GetFileAttributesW(const wchar_t* path) {
    if (!path) return INVALID_FILE_ATTRIBUTES;
    struct stat st{};
    if (stat(winFiles_c::get().hostPath(path).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    uint32_t a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    return a;
}

int CreateDirectoryW(const wchar_t* path, void*) {
    if (!path) return 0;
    std::string hp = winFiles_c::get().hostPath(path);
    std::error_code ec;
    if (!fs::create_directory(hp, ec)) return 0;
    hostLogLine("folder created " + toUtf8(winFiles_c::get().absolute(path)));
    return 1;
}

int DeleteFileW(const wchar_t* path) {
    if (!path) return 0;
    std::string hp = winFiles_c::get().hostPath(path);
    std::error_code ec;
    if (!fs::is_regular_file(hp, ec) || !fs::remove(hp, ec)) return 0;
    hostLogLine("file deleted " + toUtf8(winFiles_c::get().absolute(path)));
    return 1;
}

int CopyFileW(const wchar_t* from, const wchar_t* to, int failIfExists) {
    if (!from || !to) return 0;
    auto& f = winFiles_c::get();
    std::error_code ec;
    auto opt = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    if (!fs::copy_file(f.hostPath(from), f.hostPath(to), opt, ec)) return 0;
    hostLogLine("file copied " + toUtf8(f.absolute(from)) + " to " + toUtf8(f.absolute(to)));
    return 1;
}

unsigned GetCurrentDirectoryW(unsigned size, wchar_t* buf) {
    const std::wstring& c = winFiles_c::get().currentDirectory();
    if (!buf || size <= c.size()) return static_cast<unsigned>(c.size() + 1);
    c.copy(buf, c.size());
    buf[c.size()] = 0;
    return static_cast<unsigned>(c.size());
}

int SetCurrentDirectoryW(const wchar_t* path) {
    if (!path || !(GetFileAttributesW(path) & FILE_ATTRIBUTE_DIRECTORY) || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return 0;
    winFiles_c::get().setCurrentDirectory(path);
    return 1;
}

unsigned GetTempPathW(unsigned size, wchar_t* buf) {
    std::wstring t = winFiles_c::get().tempFolder();
    if (!buf || size <= t.size()) return static_cast<unsigned>(t.size() + 1);
    t.copy(buf, t.size());
    buf[t.size()] = 0;
    return static_cast<unsigned>(t.size());
}

bool wildcardMatchNoCase(const std::wstring& pattern, const std::wstring& name) {
    std::wstring p = lowerW(pattern), n = lowerW(name);
    size_t pi = 0, ni = 0, star = std::wstring::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == L'?' || p[pi] == n[ni])) { ++pi; ++ni; }
        else if (pi < p.size() && p[pi] == L'*') { star = pi++; mark = ni; }
        else if (star != std::wstring::npos) { pi = star + 1; ni = ++mark; }
        else return false;
    }
    while (pi < p.size() && p[pi] == L'*') ++pi;
    return pi == p.size();
}

std::vector<std::wstring> findFiles(const std::wstring& folder, const std::wstring& pattern) {
    std::vector<std::wstring> out;
    std::string hp = winFiles_c::get().hostPath(folder);
    if (DIR* d = opendir(hp.c_str())) {
        while (dirent* e = readdir(d)) {
            std::wstring n = fromUtf8(e->d_name);
            if (n == L"." || n == L"..") continue;
            if (wildcardMatchNoCase(pattern, n)) out.push_back(n);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool readFileBytes(const std::wstring& winPath, std::string& out) {
    std::ifstream in(winFiles_c::get().hostPath(winPath), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFileBytes(const std::wstring& winPath, const std::string& bytes) {
    auto& f = winFiles_c::get();
    std::string hp = f.hostPath(winPath);
    std::ofstream o(hp, std::ios::binary | std::ios::trunc);
    if (!o) {
        hostLogLine("file not written " + toUtf8(f.absolute(winPath)));
        return false;
    }
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    o.close();
    if (!o) {
        hostLogLine("file not written " + toUtf8(f.absolute(winPath)));
        return false;
    }
    hostLogLine("file written " + toUtf8(f.absolute(winPath)));
    return true;
}

bool writeTextFile(const std::wstring& winPath, const std::wstring& text) {
    std::string narrow = toAnsi(text), crlf;
    crlf.reserve(narrow.size() + narrow.size() / 16);
    for (char c : narrow) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return writeFileBytes(winPath, crlf);
}
