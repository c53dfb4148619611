/*
 * Puts Windows-style file handles on top of C stdio. CreateFileW maps the path through winFiles_c,
 * opens the file and allocates the handle, WriteFile writes through it, and CloseHandle closes the
 * file and frees the handle, which must not be used afterwards. One process-wide switch makes
 * writes fail.
 */
#include "win/fileHandles.h"
#include "afx/CString.h"
#include "log/hostLog.h"
#include "win/files.h"

#include <cstdio>
#include <string>

struct winFileHandle_s {
    std::FILE* f = nullptr;
    std::wstring path;
    bool written = false;
};

namespace {
bool g_writesFail = false;
}

void setFileWritesFail(bool fail) {
    g_writesFail = fail;
}

HANDLE CreateFileW(const wchar_t* path, uint32_t access, uint32_t, void*, uint32_t disposition, uint32_t, HANDLE) {
    if (!path) return INVALID_HANDLE_VALUE;
    const char* mode = nullptr;
    // Two combinations are served: writing with CREATE_ALWAYS, which empties an existing file, and
    // reading with OPEN_EXISTING. Others get INVALID_HANDLE_VALUE.
    if ((access & GENERIC_WRITE) && disposition == CREATE_ALWAYS) mode = "wb";
    else if ((access & GENERIC_READ) && disposition == OPEN_EXISTING) mode = "rb";
    if (!mode) return INVALID_HANDLE_VALUE;
    // A file marked read-only is not written over.
    if (mode[0] == 'w' && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES &&
        (GetFileAttributesW(path) & FILE_ATTRIBUTE_READONLY))
        return INVALID_HANDLE_VALUE;
    // Writes land under the output folder when the host has one.
    std::string host = mode[0] == 'w' ? winFiles_c::get().hostPathForWrite(path) : winFiles_c::get().hostPath(path);
    std::FILE* f = std::fopen(host.c_str(), mode);
    if (!f) return INVALID_HANDLE_VALUE;
    auto* h = new winFileHandle_s;
    h->f = f;
    // Made absolute at opening, so a later change of the current folder does not alter the name
    // logged at closing.
    h->path = winFiles_c::get().absolute(path);
    h->written = mode[0] == 'w';
    return h;
}

int WriteFile(HANDLE h, const void* data, uint32_t size, uint32_t* written, void*) {
    if (written) *written = 0;
    if (!h || h == INVALID_HANDLE_VALUE || !h->f || g_writesFail) return 0;
    // A short write returns 0 but still reports the bytes taken; size 0 succeeds without reading
    // data.
    size_t n = size ? std::fwrite(data, 1, size, h->f) : 0;
    if (written) *written = static_cast<uint32_t>(n);
    return n == size ? 1 : 0;
}

int CloseHandle(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return 0;
    // fclose writes out what is still buffered, so a full disk may show only here. The handle is
    // freed either way.
    int ok = h->f && std::fclose(h->f) == 0 ? 1 : 0;
    if (h->written && ok) hostLogLine("file written " + toUtf8(h->path));
    delete h;
    return ok;
}
