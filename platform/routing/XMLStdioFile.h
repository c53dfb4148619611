#pragma once
#include "routing/XMLFile.h"

#include <string>

// An XML file on disk. Opened with the class library's create flag (0x1000)
// it is written anew: the document written into it replaces the old file
// when the file is closed (Close or the destructor); a file closed without
// a document is left empty. Logs "file written <path>".
class QMLAPI XMLStdioFile_c : public XMLFile_c {
public:
    XMLStdioFile_c(const wchar_t* path, unsigned flags);
    ~XMLStdioFile_c() override;
    void Close();
    const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
    bool m_open = false;
};
