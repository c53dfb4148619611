/*
 * Maps Windows paths to host files and carries out file operations on them. A path is made
 * absolute and folded, then matched name by name without regard to case, in the root tree or in an
 * output tree laid over it. With an output tree set, reads look there first, writes go there, and
 * deleting a root file is only remembered in a list. The Windows-named functions and the writers
 * share the one winFiles_c object, and with it the current folder, both trees and that list.
 * Folder listings are cached, and the functions here that make or remove files report it through
 * touched().
 */
#include "win/files.h"
#include "afx/CString.h"
#include "log/hostLog.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <time.h>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

winFiles_c& winFiles_c::get() {
    static winFiles_c f;
    return f;
}

void winFiles_c::setRoot(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    // lexically_normal() keeps a final "/", which the loop below strips: "/data/x/" becomes
    // "/data/x". resolve() puts its own "/" before each name, and winPath() cuts the root off by
    // its length.
    m_root = ec ? dir : p.lexically_normal().string();
    while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

namespace {
// Whether p is already in the folded form absolute() gives: an upper-case
// drive, "\" only, no empty, "." or ".." part, no "\" at the end but the
// drive's own. Most paths asked for are, and they need no folding again.
bool isFolded(const std::wstring& p) {
    // The shortest folded path is a bare drive such as "C:\", hence three characters. "c:\a" fails
    // on its lower-case drive and takes the long way in absolute().
    if (p.size() < 3 || p[1] != L':' || p[2] != L'\\' || !std::iswalpha(static_cast<wint_t>(p[0])) ||
        static_cast<wint_t>(std::towupper(static_cast<wint_t>(p[0]))) != static_cast<wint_t>(p[0]))
        return false;
    if (p.size() == 3) return true;
    size_t start = 3;
    // Runs one past the end so that the last part is checked like the others. For "C:\a\" the
    // final round finds a part of length 0 and answers false.
    for (size_t i = 3; i <= p.size(); ++i) {
        if (i < p.size() && p[i] == L'/') return false;
        if (i < p.size() && p[i] != L'\\') continue;
        size_t n = i - start;
        if (n == 0 || (p[start] == L'.' && (n == 1 || (n == 2 && p[start + 1] == L'.')))) return false;
        start = i + 1;
    }
    return true;
}
}  // namespace

std::wstring winFiles_c::absolute(const std::wstring& in) const {
    if (isFolded(in)) return in;
    std::wstring p = in;
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    bool hasDrive = p.size() >= 2 && p[1] == L':' && std::iswalpha(static_cast<wint_t>(p[0]));
    if (!hasDrive) {
        // A path that starts with "\" takes only the drive of the current folder; any other path
        // without a drive is joined to the whole current folder.
        if (!p.empty() && p[0] == L'\\') p = m_cwd.substr(0, 2) + p;
        else p = m_cwd + (m_cwd.empty() || m_cwd.back() == L'\\' ? L"" : L"\\") + p;
    }
    p[0] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(p[0])));
    // Fold "." and ".." so a path cannot climb out of its drive.
    std::vector<std::wstring> parts;
    // Starts behind the drive's colon. "C:\a\..\b" gives the parts "", "a", "..", "b" and ends as
    // "C:\b"; a ".." with nothing left to drop is ignored. "C:x" comes out as "C:\x".
    size_t i = 2;
    while (i <= p.size()) {
        size_t j = p.find(L'\\', i);
        if (j == std::wstring::npos) j = p.size();
        std::wstring seg = p.substr(i, j - i);
        if (seg == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != L".") parts.push_back(seg);
        i = j + 1;
    }
    std::wstring out = p.substr(0, 2) + L"\\";
    for (size_t k = 0; k < parts.size(); ++k) out += (k ? L"\\" : L"") + parts[k];
    return out;
}

namespace {
// Names of the folders looked in, lower case -> name on disk, so that a name
// that is not there yet costs no read of its folder. The layer keeps them up
// to date for what it creates and removes itself; a folder whose change time
// moved was changed from outside and is read again. A listing read in the
// same moment as an outside change is not trusted (the change time is too
// coarse to show another change right after it) and is read again, until
// the layer's own change is the folder's last.
struct folderNames_s {
    // The folder's change time when the names were read, or after the layer's last own change to
    // it.
    timespec mtime{};
    // Set when the folder had been unchanged for a while before it was read, see settled().
    bool trusted = false;
    bool lastChangeOurs = false;
    std::unordered_map<std::wstring, std::string> names;
};
// Keyed by the host path of the folder. Adding entries to an unordered_map does not move the
// others, so a pointer from namesOf() holds until that folder's own entry is replaced or erased.
std::unordered_map<std::string, folderNames_s>& folderCache() {
    static std::unordered_map<std::string, folderNames_s> c;
    return c;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the change lies more than 50 ms back. A change 10 ms old is not settled, nor is a time
// ahead of the clock, whose age is negative.
bool settled(const timespec& mtime) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    double age = static_cast<double>(now.tv_sec - mtime.tv_sec) + (now.tv_nsec - mtime.tv_nsec) * 1e-9;
    return age > 0.05;
}

// Listing of dir from the cache, read from disk when it is missing, out of date or not to be
// relied on. Null when dir is no folder, in which case its entry is dropped too.
const folderNames_s* namesOf(const std::string& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        folderCache().erase(dir);
        return nullptr;
    }
    auto& cache = folderCache();
    auto it = cache.find(dir);
    if (it != cache.end() && sameTime(it->second.mtime, st.st_mtim) &&
        (it->second.trusted || it->second.lastChangeOurs))
        return &it->second;
    folderNames_s f;
    // This time was taken before the names are read. If the folder changes during the reading, the
    // stored time is the older one and the next call sees the difference.
    f.mtime = st.st_mtim;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) f.names.emplace(lowerW(fromUtf8(e->d_name)), e->d_name);
        closedir(d);
    }
    f.trusted = settled(f.mtime);
    return &(cache[dir] = std::move(f));
}

// The name in dir that equals seg without regard to case; empty when none.
// dir is lent to try the name as given and handed back as it came.
std::string nameIn(std::string& dir, const std::string& seg) {
    struct stat st {};
    const size_t dirSize = dir.size();
    dir += '/';
    dir += seg;
    // lstat counts a symbolic link as present even when its target is missing.
    bool there = lstat(dir.c_str(), &st) == 0;
    // dir must be the plain folder again before namesOf() uses it as the cache key.
    dir.resize(dirSize);
    // The name as given is there: no need to look further.
    if (there) return seg;
    const folderNames_s* f = namesOf(dir);
    if (!f) return {};
    auto it = f->names.find(lowerW(fromUtf8(seg)));
    return it == f->names.end() ? std::string() : it->second;
}

// The layer made or removed hostPath: its folder's names follow.
void touched(const std::string& hostPath) {
    // The layer's paths are plain "/"-joined names: split them by hand.
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return;
    // For a name directly under "/" the slash itself is the folder, so "/x" splits into "/" and
    // "x".
    const std::string folder = hostPath.substr(0, slash == 0 ? 1 : slash), name = hostPath.substr(slash + 1);
    auto& cache = folderCache();
    auto it = cache.find(folder);
    // A folder that was never listed needs no update; namesOf() will read it when asked.
    if (it == cache.end()) return;
    struct stat st {};
    std::wstring key = lowerW(fromUtf8(name));
    // The disk decides whether the name is added or dropped, so one call serves making, removing
    // and attempts that failed.
    if (lstat(hostPath.c_str(), &st) == 0) it->second.names[key] = name;
    else it->second.names.erase(key);
    if (stat(folder.c_str(), &st) == 0) {
        // Taking over the new change time makes the entry match the folder again, which spares
        // namesOf() a new reading.
        it->second.mtime = st.st_mtim;
        it->second.lastChangeOurs = true;
    } else {
        cache.erase(it);
    }
}

// Folders made on the way down to hostPath: each one is news to its parent.
void touchedDown(const std::string& from, const std::string& hostPath) {
    if (hostPath.compare(0, from.size(), from) != 0) return;
    // With from "/out" and hostPath "/out/Temp/x" this reports "/out/Temp" and then "/out/Temp/x",
    // parents before children.
    for (size_t i = from.size() + 1; i <= hostPath.size(); ++i)
        if (i == hostPath.size() || hostPath[i] == '/') touched(hostPath.substr(0, i));
}

// A folder removed with what it held: forget it and everything below.
void forgetBelow(const std::string& dir) {
    auto& cache = folderCache();
    // A plain prefix test: for "/r/Temp" it drops "/r/Temp/a" and also "/r/Temp2". An entry
    // dropped needlessly only costs another reading.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->first.compare(0, dir.size(), dir) == 0 ? cache.erase(it) : std::next(it);
    touched(dir);
}
}  // namespace

void winFiles_c::noteMade(const std::string& hostPath) const {
    touched(hostPath);
}

// Host path for p, which must be in the form absolute() gives, as the drive is read from p[0] and
// the names start at index 3. Drive C is base itself and other drives are folders in it: with base
// "/r", "C:\a" gives "/r/a" and "D:\a" gives "/r/D/a". Names found on disk take their case from
// there. With caseBase a second tree is walked in step, to supply the case of names that base
// lacks.
std::string winFiles_c::resolve(const std::string& base, const std::wstring& p, const std::string* caseBase) const {
    std::string drive = p[0] != L'C' ? "/" + toUtf8(std::wstring(1, p[0])) : std::string();
    std::string cur = base + drive, other = caseBase ? *caseBase + drive : std::string();
    size_t i = 3;
    while (i < p.size()) {
        size_t j = p.find(L'\\', i);
        if (j == std::wstring::npos) j = p.size();
        std::string seg = toUtf8(p.substr(i, j - i));
        std::string match = nameIn(cur, seg), otherMatch = caseBase ? nameIn(other, seg) : std::string();
        // A name new here takes the case it has in the other tree.
        if (match.empty()) match = otherMatch.empty() ? seg : otherMatch;
        cur += '/';
        cur += match;
        // The second tree goes on under its own spelling, since the same folder may be written
        // differently in the two.
        if (caseBase) {
            other += '/';
            other += otherMatch.empty() ? match : otherMatch;
        }
        i = j + 1;
    }
    return cur;
}

// Where to read a path from. The order matters: a library of the build, then the output tree, then
// the root.
std::string winFiles_c::hostPath(const std::wstring& winPathIn) const {
    std::wstring p = absolute(winPathIn);
    // Libraries in the program folder are the modules of the build.
    if (p.size() > m_program.size() + 5 && p[m_program.size()] == L'\\' &&
        equalNoCase(p.substr(0, m_program.size()), m_program)) {
        // The length test above leaves at least five characters here, as in "a.dll", so taking the
        // last four cannot run below zero.
        std::wstring rest = p.substr(m_program.size() + 1);
        if (rest.find(L'\\') == std::wstring::npos && equalNoCase(rest.substr(rest.size() - 4), L".dll")) {
            std::string so = moduleLoader_c::get().pathFor(moduleLoader_c::normalise(rest));
            if (!so.empty()) return so;
        }
    }
    if (m_out.empty()) return resolve(m_root, p);
    std::string written = resolve(m_out, p);
    std::error_code ec;
    // A deleted path is answered with its place in the output tree even if nothing is there;
    // otherwise the root's file would show through.
    if (fs::exists(written, ec) || isDeletedHere(p)) return written;
    return resolve(m_root, p);
}

std::string winFiles_c::hostPathInRoot(const std::wstring& winPath) const {
    return resolve(m_root, absolute(winPath));
}

std::string winFiles_c::hostPathForWrite(const std::wstring& winPathIn) const {
    std::wstring p = absolute(winPathIn);
    std::string hp = m_out.empty() ? resolve(m_root, p) : resolve(m_out, p, &m_root);
    if (!m_out.empty()) {
        // The folders above exist for the host when the root has them.
        std::wstring parent = p.substr(0, p.find_last_of(L'\\'));
        std::error_code ec;
        // The folder is made only if the host can already see it, so a write into a missing folder
        // still fails. A file directly on a drive has the two-character parent "C:" and skips
        // this.
        if (parent.size() > 2 && fs::is_directory(hostPath(parent), ec) &&
            fs::create_directories(fs::path(hp).parent_path(), ec))
            touchedDown(m_out, fs::path(hp).parent_path().string());
    }
    return hp;
}

void winFiles_c::setOutputRoot(const std::string& dir) {
    // The list describes the former output tree, so it goes with any change. An empty dir then
    // turns the overlay off, and reads and writes both use the root.
    m_deleted.clear();
    if (dir.empty()) {
        m_out.clear();
        return;
    }
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    m_out = ec ? dir : p.lexically_normal().string();
    while (m_out.size() > 1 && m_out.back() == '/') m_out.pop_back();
}

bool winFiles_c::isDeletedHere(const std::wstring& winPath) const {
    if (m_deleted.empty()) return false;
    // Keys are absolute and lower case, as markDeleted() stores them, so any spelling of the path
    // is found.
    std::wstring key = lowerW(absolute(winPath));
    return std::find(m_deleted.begin(), m_deleted.end(), key) != m_deleted.end();
}

void winFiles_c::markDeleted(const std::wstring& winPath, bool deleted) {
    // Without an output tree DeleteFileW() removes the file itself, so there is nothing to
    // remember.
    if (m_out.empty()) return;
    std::wstring key = lowerW(absolute(winPath));
    auto it = std::find(m_deleted.begin(), m_deleted.end(), key);
    if (deleted && it == m_deleted.end()) m_deleted.push_back(key);
    if (!deleted && it != m_deleted.end()) m_deleted.erase(it);
}

std::wstring winFiles_c::winPath(const std::string& host) const {
    std::error_code ec;
    std::string abs = fs::absolute(host, ec).lexically_normal().string();
    // With root "/r", "/r/a/b" gives "C:\a\b"; a path that does not begin with the root gives an
    // empty string.
    if (abs.compare(0, m_root.size(), m_root) != 0) return {};
    std::string rest = abs.substr(m_root.size());
    std::wstring w = L"C:" + fromUtf8(rest);
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    if (w == L"C:") w = L"C:\\";
    return w;
}

std::wstring winFiles_c::tempFolder() {
    std::wstring t = L"C:\\Temp\\qmlhost-" + fromUtf8(m_instance) + L"\\";
    std::error_code ec;
    // Resolved directly because hostPathForWrite() makes only folders whose Windows counterpart is
    // already visible, and this one may have no "Temp" above it yet.
    std::string base = m_out.empty() ? m_root : m_out, hp = resolve(base, absolute(t));
    if (fs::create_directories(hp, ec)) touchedDown(base, hp);
    return t;
}

int winFiles_c::removeTempFolder() {
    std::wstring t = absolute(L"C:\\Temp\\qmlhost-" + fromUtf8(m_instance));
    std::string hp = resolve(m_out.empty() ? m_root : m_out, t);
    std::error_code ec;
    if (!fs::is_directory(hp, ec)) return 0;
    fs::remove_all(hp, ec);
    forgetBelow(hp);
    // An empty "Temp" that only the host made goes too.
    fs::remove(fs::path(hp).parent_path(), ec);
    // fs::remove leaves a folder that still holds something, so a "Temp" in use stays; touched()
    // finds out from the disk which it was.
    touched(fs::path(hp).parent_path().string());
    return 1;
}

uint32_t GetFileAttributesW(const wchar_t* path) {
    if (!path || winFiles_c::get().isDeletedHere(path)) return INVALID_FILE_ATTRIBUTES;
    struct stat st {};
    if (stat(winFiles_c::get().hostPath(path).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    uint32_t a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // Only the owner's write bit counts, the same bit that SetFileAttributesW() changes.
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    return a;
}

namespace {
// A file marked read-only is not written over, whoever the process runs as.
bool isReadOnly(const std::wstring& winPath) {
    uint32_t a = GetFileAttributesW(winPath.c_str());
    // A missing file is not read-only, so new files can be written.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

int CreateDirectoryW(const wchar_t* path, void*) {
    if (!path) return 0;
    auto& f = winFiles_c::get();
    std::error_code ec;
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) return 0;
    std::wstring abs = f.absolute(path);
    std::wstring parent = abs.substr(0, abs.find_last_of(L'\\'));
    // Makes one level only: the parent must already be a folder. For "C:\a" the parent is "C:", a
    // drive, which is not checked.
    if (parent.size() > 2) {
        uint32_t a = GetFileAttributesW(parent.c_str());
        if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    }
    std::string hp = f.hostPathForWrite(path);
    if (!fs::create_directory(hp, ec)) return 0;
    touched(hp);
    f.markDeleted(path, false);
    hostLogLine("folder created " + toUtf8(winFiles_c::get().absolute(path)));
    return 1;
}

int DeleteFileW(const wchar_t* path) {
    if (!path) return 0;
    auto& f = winFiles_c::get();
    if (f.isDeletedHere(path) || isReadOnly(path)) return 0;
    std::string hp = f.hostPath(path);
    std::error_code ec;
    if (!fs::is_regular_file(hp, ec)) return 0;
    // The "/" in the comparison matters: without it "/out2/a" would pass for a file under "/out".
    if (!f.outputRoot().empty() && hp.compare(0, f.outputRoot().size() + 1, f.outputRoot() + "/") != 0) {
        // A file of the root: gone for this host, kept on disk.
        f.markDeleted(path, true);
    } else if (!fs::remove(hp, ec)) {
        return 0;
    } else {
        touched(hp);
    }
    hostLogLine("file deleted " + toUtf8(winFiles_c::get().absolute(path)));
    return 1;
}

int CopyFileW(const wchar_t* from, const wchar_t* to, int failIfExists) {
    if (!from || !to) return 0;
    auto& f = winFiles_c::get();
    std::error_code ec;
    uint32_t source = GetFileAttributesW(from);
    if (source == INVALID_FILE_ATTRIBUTES || (source & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    if (failIfExists && GetFileAttributesW(to) != INVALID_FILE_ATTRIBUTES) return 0;
    if (isReadOnly(to)) return 0;
    // Asked only after the refusals above, because hostPathForWrite() may create folders.
    std::string sourcePath = f.hostPath(from), target = f.hostPathForWrite(to);
    // Copying a file onto itself is refused, also when the two paths are spelled differently or
    // linked.
    if (fs::equivalent(sourcePath, target, ec)) return 0;
    if (!fs::copy_file(sourcePath, target, fs::copy_options::overwrite_existing, ec)) return 0;
    touched(target);
    f.markDeleted(to, false);
    hostLogLine("file copied " + toUtf8(f.absolute(from)) + " to " + toUtf8(f.absolute(to)));
    return 1;
}

int SetFileAttributesW(const wchar_t* path, uint32_t attributes) {
    uint32_t now = path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
    if (now == INVALID_FILE_ATTRIBUTES) return 0;
    auto& f = winFiles_c::get();
    std::string hp = f.hostPath(path);
    // With an output tree set, a file that is still the root's keeps its permissions and the call
    // fails.
    if (!f.outputRoot().empty() && hp.compare(0, f.outputRoot().size() + 1, f.outputRoot() + "/") != 0) return 0;
    std::error_code ec;
    // Read-only is the owner's write permission taken away; normal gives it back.
    fs::permissions(hp, fs::perms::owner_write,
                    (attributes & FILE_ATTRIBUTE_READONLY) ? fs::perm_options::remove : fs::perm_options::add, ec);
    return ec ? 0 : 1;
}

int MoveFileReplaceW(const wchar_t* from, const wchar_t* to) {
    if (!from || !to) return 0;
    auto& f = winFiles_c::get();
    if (GetFileAttributesW(from) == INVALID_FILE_ATTRIBUTES || isReadOnly(to)) return 0;
    std::string source = f.hostPath(from);
    // Moving would take the file out of the root tree, so with an output tree only files already
    // under it can move.
    if (!f.outputRoot().empty() && source.compare(0, f.outputRoot().size() + 1, f.outputRoot() + "/") != 0) return 0;
    std::string target = f.hostPathForWrite(to);
    std::error_code ec;
    // Replaces an existing target file in one step. Between two file systems rename fails, and the
    // function returns 0.
    fs::rename(source, target, ec);
    if (ec) return 0;
    touched(source);
    touched(target);
    f.markDeleted(to, false);
    hostLogLine("file moved " + toUtf8(f.absolute(from)) + " to " + toUtf8(f.absolute(to)));
    return 1;
}

// -1 stands for a missing path, a folder or an error, which keeps 0 for a file that exists and is
// empty; removeEmptyProbeFiles() relies on that.
long long fileSizeOf(const std::wstring& winPath) {
    uint32_t a = GetFileAttributesW(winPath.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return -1;
    std::error_code ec;
    auto n = fs::file_size(winFiles_c::get().hostPath(winPath), ec);
    return ec ? -1 : static_cast<long long>(n);
}

unsigned GetCurrentDirectoryW(unsigned size, wchar_t* buf) {
    const std::wstring& c = winFiles_c::get().currentDirectory();
    // Too small a buffer is left untouched and the answer is the size needed with the final null;
    // on success it is the length without it. For "C:\Temp", a size of 7 returns 8, and a size of
    // 8 fills the buffer and returns 7.
    if (!buf || size <= c.size()) return static_cast<unsigned>(c.size() + 1);
    c.copy(buf, c.size());
    buf[c.size()] = 0;
    return static_cast<unsigned>(c.size());
}

int SetCurrentDirectoryW(const wchar_t* path) {
    uint32_t a = path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    winFiles_c::get().setCurrentDirectory(path);
    return 1;
}

unsigned GetTempPathW(unsigned size, wchar_t* buf) {
    // The folder is made even when the caller only asks for the size.
    std::wstring t = winFiles_c::get().tempFolder();
    if (!buf || size <= t.size()) return static_cast<unsigned>(t.size() + 1);
    t.copy(buf, t.size());
    buf[t.size()] = 0;
    return static_cast<unsigned>(t.size());
}

// Matches without recursion by going back to the last "*" only. For "*.prt" and "a.b.prt" the star
// first takes nothing, then "a"; after "." the "b" fails against "p", so it grows to "a." and
// "a.b", and ".prt" fits the rest.
bool wildcardMatchNoCase(const std::wstring& pattern, const std::wstring& name) {
    std::wstring p = lowerW(pattern), n = lowerW(name);
    size_t pi = 0, ni = 0, star = std::wstring::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == L'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == L'*') {
            // Remembers the star and where its match began; it starts by taking no characters.
            star = pi++;
            mark = ni;
        } else if (star != std::wstring::npos) {
            // On a mismatch the last star takes one more character and the pattern resumes right
            // behind it.
            pi = star + 1;
            ni = ++mark;
        } else return false;
    }
    while (pi < p.size() && p[pi] == L'*') ++pi;
    // The name is used up, so whatever remains of the pattern besides stars means no match.
    return pi == p.size();
}

std::vector<std::wstring> findFiles(const std::wstring& folderIn, const std::wstring& pattern) {
    auto& f = winFiles_c::get();
    std::vector<std::wstring> out;
    // Names already listed, without case: a big folder stays linear.
    std::unordered_set<std::wstring> seenNames;
    std::wstring folder = f.absolute(folderIn);
    std::wstring prefix = folder + (folder.back() == L'\\' ? L"" : L"\\");
    // The output folder's names first, then the root's that it does not hide.
    std::vector<std::string> places;
    // Gives the folder's place in the output tree, with names it lacks spelled as in the root.
    if (!f.outputRoot().empty()) places.push_back(f.hostPathForWrite(folder));
    places.push_back(f.hostPathInRoot(folder));
    for (const std::string& hp : places) {
        if (hp.empty()) continue;
        if (DIR* d = opendir(hp.c_str())) {
            while (dirent* e = readdir(d)) {
                std::wstring n = fromUtf8(e->d_name);
                if (n == L"." || n == L"..") continue;
                if (!wildcardMatchNoCase(pattern, n) || f.isDeletedHere(prefix + n)) continue;
                // Only the first sighting of a name is listed, so the output tree's spelling wins
                // over the root's.
                if (seenNames.insert(lowerW(n)).second) out.push_back(n);
            }
            closedir(d);
        }
    }
    // readdir promises no order; sorting makes the result repeatable. It goes by character code,
    // so "B" comes before "a".
    std::sort(out.begin(), out.end());
    return out;
}

bool readFileBytes(const std::wstring& winPath, std::string& out) {
    if (winFiles_c::get().isDeletedHere(winPath)) return false;
    // One read of the whole file: a character-by-character copy made every
    // start of the add-in (its toolbar icons are read back) the slowest step
    // of a short session under the sanitizers.
    std::ifstream in(winFiles_c::get().hostPath(winPath), std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so the position is the file's size.
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0) in.read(out.data(), size);
    // An empty file succeeds with empty bytes; fewer bytes than the size measured count as
    // failure.
    return !in.bad() && in.gcount() == size;
}

bool writeFileBytes(const std::wstring& winPath, const std::string& bytes) {
    winFileWriter_c file;
    if (!file.open(winPath)) return false;
    file.write(bytes.data(), bytes.size());
    // write() remembers a failure and close() reports it, so this one result covers both.
    return file.close();
}

winFileWriter_c::~winFileWriter_c() {
    // A writer left open is completed and logged like any other; to drop the file, call abandon()
    // first.
    if (m_file) close();
}

bool winFileWriter_c::open(const std::wstring& winPath) {
    if (m_file) close();
    auto& f = winFiles_c::get();
    m_path = winPath;
    if (isReadOnly(winPath)) {
        hostLogLine("file not written " + toUtf8(f.absolute(winPath)) + ": read-only");
        return false;
    }
    std::string hp = f.hostPathForWrite(winPath);
    // Opening empties an existing file at once, so a later failure has already lost the old
    // content; writeFileAtomic() keeps it.
    m_file = std::fopen(hp.c_str(), "wb");
    touched(hp);
    if (!m_file) {
        hostLogLine("file not written " + toUtf8(f.absolute(winPath)));
        return false;
    }
    m_ok = true;
    return true;
}

void winFileWriter_c::write(const char* data, size_t size) {
    // Once false, m_ok stays false until the next open(), so a later good write cannot hide an
    // earlier short one.
    if (m_file && size && std::fwrite(data, 1, size, m_file) != size) m_ok = false;
}

bool winFileWriter_c::close() {
    if (!m_file) return false;
    // Buffered bytes may reach the disk only now, so a failure here counts as a failed write.
    if (std::fclose(m_file) != 0) m_ok = false;
    m_file = nullptr;
    auto& f = winFiles_c::get();
    if (!m_ok) {
        hostLogLine("file not written " + toUtf8(f.absolute(m_path)));
        return false;
    }
    // Only a complete file lifts the deleted mark; after a failure the path stays hidden if it was
    // before.
    f.markDeleted(m_path, false);
    hostLogLine("file written " + toUtf8(f.absolute(m_path)));
    return true;
}

void winFileWriter_c::abandon() {
    if (!m_file) return;
    std::fclose(m_file);
    // Without this the destructor would close the file a second time.
    m_file = nullptr;
    DeleteFileW(m_path.c_str());
    hostLogLine("file not written " + toUtf8(winFiles_c::get().absolute(m_path)) + ": abandoned");
}

// Writes a file beside the target and renames it over it, so the target holds either its old
// content or all of the new. A failure leaves the old file in place.
bool writeFileAtomic(const std::wstring& winPath, const std::string& bytes) {
    auto& f = winFiles_c::get();
    std::wstring abs = f.absolute(winPath);
    if (isReadOnly(abs)) {
        hostLogLine("file not written " + toUtf8(abs) + ": read-only");
        return false;
    }
    std::string target = f.hostPathForWrite(abs);
    // The same folder means the same file system, which the rename needs.
    std::string aside = target + ".~write";
    std::error_code ec;
    bool ok = false;
    {
        std::ofstream o(aside, std::ios::binary | std::ios::trunc);
        if (o) {
            o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Closed before the stream is tested, because a full disk may show only when the
            // buffer is written out.
            o.close();
            ok = static_cast<bool>(o);
        }
    }
    if (ok) {
        fs::rename(aside, target, ec);
        ok = !ec;
    }
    touched(target);
    if (!ok) {
        // The error is ignored, as the side file may never have been made.
        fs::remove(aside, ec);
        hostLogLine("file not written " + toUtf8(abs));
        return false;
    }
    f.markDeleted(abs, false);
    hostLogLine("file written " + toUtf8(abs));
    return true;
}

bool writeTextFile(const std::wstring& winPath, const std::wstring& text) {
    std::string narrow = toAnsi(text), crlf;
    crlf.reserve(narrow.size() + narrow.size() / 16);
    for (char c : narrow) {
        // Expects bare "\n" line ends: "a\nb" is written as "a\r\nb".
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return writeFileBytes(winPath, crlf);
}

void winFiles_c::noteProbeFile(const std::wstring& winPath) {
    // Stored absolute, so a later change of the current folder does not shift it.
    const std::wstring abs = absolute(winPath);
    for (const std::wstring& p : m_probes)
        if (lowerW(p) == lowerW(abs)) return;
    m_probes.push_back(abs);
}

int winFiles_c::removeEmptyProbeFiles(const std::vector<std::wstring>& keep) {
    int removed = 0;
    std::vector<std::wstring> still;
    for (const std::wstring& p : m_probes) {
        bool kept = false;
        // keep may hold relative paths in any case; both sides are brought to one form before
        // comparing.
        for (const std::wstring& k : keep) kept = kept || lowerW(absolute(k)) == lowerW(p);
        // A file written since is a document now: it is no probe any more.
        if (fileSizeOf(p) != 0) continue;
        // An empty file on the keep list stays noted for the next call. Others are tried once: a
        // failed delete is not counted and the path is forgotten.
        if (kept) still.push_back(p);
        else if (DeleteFileW(p.c_str())) ++removed;
    }
    m_probes = std::move(still);
    return removed;
}
