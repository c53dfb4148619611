#pragma once
#include "qmlexport.h"
#include <cstdint>
#include <string>
#include <vector>

// Files with Windows path rules. The system keeps backslash paths with drive
// letters; they live under one root folder: "C:\a\b" is <root>/a/b and any
// other drive "D:\a" is <root>/D/a. Existing names are matched without regard
// to case; a relative path is taken from the current folder.
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

class QMLAPI winFiles_c {
public:
    static winFiles_c& get();
    void setRoot(const std::string& dir);
    const std::string& root() const { return m_root; }
    // The host path of a Windows path (created parts keep the given case).
    std::string hostPath(const std::wstring& winPath) const;
    // Windows path "C:\..." of a host path under the root; empty outside it.
    std::wstring winPath(const std::string& hostPath) const;
    // Normalised absolute Windows path: drive letter upper case, "\" only.
    std::wstring absolute(const std::wstring& winPath) const;
    void setCurrentDirectory(const std::wstring& dir) { m_cwd = absolute(dir); }
    const std::wstring& currentDirectory() const { return m_cwd; }
    // Per host instance: "C:\Temp\qmlhost-<id>\", or "T:\qmlhost-<id>\"
    // once the temporary files have a folder of their own (drive T: maps there).
    std::wstring tempFolder();
    void setTempRoot(const std::string& dir) { m_tempRoot = dir; }
    void setInstanceId(const std::string& id) { m_instance = id; }
    // The folder the host was installed in ("C:\Program Files\qmlhost"): a
    // library "<name>.dll" there is the module of that name of the build (so
    // "qmljpeg.dll" is there when it is built).
    void setProgramFolder(const std::wstring& winDir) { m_program = absolute(winDir); }

private:
    std::string m_root = ".";
    std::wstring m_cwd = L"C:\\";
    std::string m_instance = "0";
    std::wstring m_program = L"C:\\Program Files\\qmlhost";
    std::string m_tempRoot;
};

QMLAPI uint32_t GetFileAttributesW(const wchar_t* path);
QMLAPI int CreateDirectoryW(const wchar_t* path, void* security = nullptr);
QMLAPI int DeleteFileW(const wchar_t* path);
QMLAPI int CopyFileW(const wchar_t* from, const wchar_t* to, int failIfExists);
QMLAPI unsigned GetCurrentDirectoryW(unsigned size, wchar_t* buf);
QMLAPI int SetCurrentDirectoryW(const wchar_t* path);
QMLAPI unsigned GetTempPathW(unsigned size, wchar_t* buf);

// Names in a folder matching a pattern with "*" and "?" (no case).
QMLAPI std::vector<std::wstring> findFiles(const std::wstring& folder, const std::wstring& pattern);
QMLAPI bool readFileBytes(const std::wstring& winPath, std::string& out);
// Writes bytes as they are; logs "file written <path>".
QMLAPI bool writeFileBytes(const std::wstring& winPath, const std::string& bytes);
// Writes text in text mode: single-byte ANSI, "\n" becomes CR LF on disk.
QMLAPI bool writeTextFile(const std::wstring& winPath, const std::wstring& text);
QMLAPI bool wildcardMatchNoCase(const std::wstring& pattern, const std::wstring& name);
