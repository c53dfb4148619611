#pragma once
#include "win/fileHandles.h"

#include <cstdint>

// Folder listings by pattern, with Windows path rules (see files.h). A
// listing holds "." and ".." first, then the names of the folder in name
// order without regard to case. A symbolic link is reported as a reparse
// point (with FILE_ATTRIBUTE_DIRECTORY when it leads to a folder), as a
// Windows junction or link is, so a walk over folders can tell it apart.
constexpr uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

struct WIN32_FIND_DATAW {
    uint32_t dwFileAttributes = 0;
    wchar_t cFileName[260] = {};
};

// The first entry of folder\pattern ("*" and "?", no case) in *data, and a
// handle for the rest; INVALID_HANDLE_VALUE when the folder cannot be
// listed or nothing matches.
QMLAPI HANDLE FindFirstFileW(const wchar_t* path, WIN32_FIND_DATAW* data);
// The next entry; 0 when there is none left.
QMLAPI int FindNextFileW(HANDLE h, WIN32_FIND_DATAW* data);
QMLAPI int FindClose(HANDLE h);
