#pragma once
#include "qmlexport.h"

#include <string>

// A file opened for appending in text mode: bytes go out as given, each "\n"
// as CR LF. Closing logs "file written <path>".
class QMLAPI winTextFile_c {
public:
    winTextFile_c() = default;
    ~winTextFile_c() { close(); }
    winTextFile_c(const winTextFile_c&) = delete;
    winTextFile_c& operator=(const winTextFile_c&) = delete;

    // 1 when the file could be opened (made when missing).
    int open(const std::wstring& winPath);
    int isOpen() const { return m_fd >= 0; }
    // Single-byte text as it stands.
    void write(const std::string& bytes);
    void close();

private:
    int m_fd = -1;
    std::wstring m_path;
    bool m_failed = false;
};
