#pragma once
#include "qmlexport.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Files with Windows path rules. The system keeps backslash paths with drive
// letters; they live under one root folder: "C:\a\b" is <root>/a/b and any
// other drive "D:\a" is <root>/D/a. Existing names are matched without regard
// to case; a relative path is taken from the current folder. A file marked
// read-only (FILE_ATTRIBUTE_READONLY) is not written over, replaced or
// deleted until its attributes are set back to normal.
//
// With an output folder set, the root is only read: every file written,
// copied or made lands in the same place under the output folder, a read
// finds a file there before the root's, and a root file that is deleted is
// gone for this host (the root keeps it).
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

class QMLAPI winFiles_c {
public:
    static winFiles_c& get();
    void setRoot(const std::string& dir);
    const std::string& root() const { return m_root; }
    // The host path of a Windows path to read (created parts keep the given
    // case): under the output folder when the file is there, else the root's.
    std::string hostPath(const std::wstring& winPath) const;
    // The host path to write a Windows path to (under the output folder when
    // one is set); the folders above it are made.
    std::string hostPathForWrite(const std::wstring& winPath) const;
    // A file just made at hostPath by a writer outside this layer: its
    // folder's cached names take it, so the next look-up there needs no
    // fresh read of the folder.
    void noteMade(const std::string& hostPath) const;
    // The host path under the root alone.
    std::string hostPathInRoot(const std::wstring& winPath) const;
    // Writes land under dir from now on; empty: in the root again.
    void setOutputRoot(const std::string& dir);
    const std::string& outputRoot() const { return m_out; }
    // Whether the path names a root file deleted for this host.
    bool isDeletedHere(const std::wstring& winPath) const;
    void markDeleted(const std::wstring& winPath, bool deleted);
    // Windows path "C:\..." of a host path under the root; empty outside it.
    std::wstring winPath(const std::string& hostPath) const;
    // Normalised absolute Windows path: drive letter upper case, "\" only.
    std::wstring absolute(const std::wstring& winPath) const;
    void setCurrentDirectory(const std::wstring& dir) { m_cwd = absolute(dir); }
    const std::wstring& currentDirectory() const { return m_cwd; }
    // Per host instance: "C:\Temp\qmlhost-<id>\", made on first use.
    std::wstring tempFolder();
    void setInstanceId(const std::string& id) { m_instance = id; }
    // The folder the host was installed in ("C:\Program Files\qmlhost"): a
    // library "<name>.dll" there is the module of that name of the build (so
    // "qmljpeg.dll" is there when it is built).
    void setProgramFolder(const std::wstring& winDir) { m_program = absolute(winDir); }
    // Removes the instance's temporary folder with what it holds (host
    // shutdown); answers 1 when there was one.
    int removeTempFolder();
    // Empty files made only to prove that a name can be written (the
    // start-route dialog's): removeEmptyProbeFiles deletes each one that is
    // still empty and not among keep (absolute paths, any case), and forgets
    // those that are no longer empty. Answers how many it deleted.
    void noteProbeFile(const std::wstring& winPath);
    int removeEmptyProbeFiles(const std::vector<std::wstring>& keep);

private:
    // Host path of an absolute Windows path under base, matching existing
    // names without case; a name missing under base takes its case from
    // caseBase when that tree has it.
    std::string resolve(const std::string& base, const std::wstring& abs, const std::string* caseBase = nullptr) const;
    std::string m_root = ".";
    std::string m_out;
    std::vector<std::wstring> m_deleted;  // lower-case absolute paths
    std::vector<std::wstring> m_probes;   // absolute paths
    std::wstring m_cwd = L"C:\\";
    std::string m_instance = "0";
    std::wstring m_program = L"C:\\Program Files\\qmlhost";
};

QMLAPI uint32_t GetFileAttributesW(const wchar_t* path);
QMLAPI int CreateDirectoryW(const wchar_t* path, void* security = nullptr);
QMLAPI int DeleteFileW(const wchar_t* path);
QMLAPI int CopyFileW(const wchar_t* from, const wchar_t* to, int failIfExists);
QMLAPI int SetFileAttributesW(const wchar_t* path, uint32_t attributes);
// Renames a file within the host's files, replacing the target; logs
// "file moved <from> to <to>".
QMLAPI int MoveFileReplaceW(const wchar_t* from, const wchar_t* to);
QMLAPI unsigned GetCurrentDirectoryW(unsigned size, wchar_t* buf);
QMLAPI int SetCurrentDirectoryW(const wchar_t* path);
QMLAPI unsigned GetTempPathW(unsigned size, wchar_t* buf);

// Names in a folder matching a pattern with "*" and "?" (no case), sorted.
QMLAPI std::vector<std::wstring> findFiles(const std::wstring& folder, const std::wstring& pattern);
QMLAPI bool readFileBytes(const std::wstring& winPath, std::string& out);
// Writes bytes as they are; logs "file written <path>".
QMLAPI bool writeFileBytes(const std::wstring& winPath, const std::string& bytes);
// A file written piece by piece, its bytes as they are, for a writer that
// should not hold a whole large file. close() logs "file written <path>",
// or "file not written <path>" when a piece or the file failed.
class QMLAPI winFileWriter_c {
public:
    winFileWriter_c() = default;
    ~winFileWriter_c();
    winFileWriter_c(const winFileWriter_c&) = delete;
    winFileWriter_c& operator=(const winFileWriter_c&) = delete;
    // Creates or empties the file; false (and logged) when it cannot be.
    bool open(const std::wstring& winPath);
    bool isOpen() const { return m_file != nullptr; }
    void write(const char* data, size_t size);
    // True when every piece reached the file.
    bool close();
    // Closes the file and removes it: a writer that found its file cannot
    // be whole leaves none. Logs "file not written <path>: abandoned".
    void abandon();

private:
    std::wstring m_path;
    std::FILE* m_file = nullptr;
    bool m_ok = false;
};
// Writes bytes beside the path first and renames them over it, so the path
// holds either its old bytes or all the new ones; logs "file written
// <path>". A failure leaves the old file as it was and removes the copy.
QMLAPI bool writeFileAtomic(const std::wstring& winPath, const std::string& bytes);
// Size of a file in bytes; -1 when there is none.
QMLAPI long long fileSizeOf(const std::wstring& winPath);
// Writes text in text mode: single-byte ANSI, "\n" becomes CR LF on disk.
QMLAPI bool writeTextFile(const std::wstring& winPath, const std::wstring& text);
QMLAPI bool wildcardMatchNoCase(const std::wstring& pattern, const std::wstring& name);
