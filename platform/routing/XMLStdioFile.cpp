/*
 * Writes the finished document to its path at most once, and only if opened with the create flag.
 */
#include "routing/XMLStdioFile.h"
#include "win/files.h"

XMLStdioFile_c::XMLStdioFile_c(const wchar_t* path, unsigned flags) : m_path(path ? path : L"") {
    m_open = !m_path.empty() && (flags & 0x1000u);
}

XMLStdioFile_c::~XMLStdioFile_c() {
    // Close needs the document, which the base destructor frees afterwards.
    Close();
}

void XMLStdioFile_c::Close() {
    if (!m_open) return;
    m_open = false;
    writeFileBytes(m_path, bytes());
}
