#pragma once
#include "qmlexport.h"

#include <cstdint>

// Open files by handle, with Windows path rules (see files.h).
struct winFileHandle_s;
using HANDLE = winFileHandle_s*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});
constexpr uint32_t GENERIC_READ = 0x80000000u;
constexpr uint32_t GENERIC_WRITE = 0x40000000u;
constexpr uint32_t FILE_SHARE_READ = 0x1;
constexpr uint32_t CREATE_ALWAYS = 2;
constexpr uint32_t OPEN_EXISTING = 3;

// Sharing modes are not enforced: a file open for reading may still be
// deleted by name. A file written through a handle is logged as "file
// written <path>" when it is closed.
QMLAPI HANDLE CreateFileW(const wchar_t* path, uint32_t access, uint32_t share, void* security, uint32_t disposition,
                          uint32_t attributes, HANDLE templateFile);
QMLAPI int WriteFile(HANDLE h, const void* data, uint32_t size, uint32_t* written, void* overlapped);
QMLAPI int CloseHandle(HANDLE h);
// Test hook: every write through a handle fails, as on a full disk.
QMLAPI void setFileWritesFail(bool fail);
