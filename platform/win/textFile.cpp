/*
 * Appends text through a file descriptor, widening line ends on the way; a failure during writing
 * is remembered and reported when the file is closed.
 */
#include "win/textFile.h"
#include "afx/CString.h"
#include "log/hostLog.h"
#include "win/files.h"

#include <fcntl.h>
#include <unistd.h>

int winTextFile_c::open(const std::wstring& winPath) {
    // A file still open is closed and logged first, while m_path still names it.
    close();
    auto& files = winFiles_c::get();
    const std::string hp = files.hostPathForWrite(winPath);
    m_fd = ::open(hp.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) return 0;
    files.noteMade(hp);
    m_path = files.absolute(winPath);
    m_failed = false;
    return 1;
}

void winTextFile_c::write(const std::string& bytes) {
    if (m_fd < 0) return;
    std::string out;
    out.reserve(bytes.size() + 8);
    for (char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    size_t done = 0;
    // A write may take only part of the bytes, so the rest is offered again from where it stopped.
    while (done < out.size()) {
        ssize_t n = ::write(m_fd, out.data() + done, out.size() - done);
        if (n <= 0) {
            m_failed = true;
            return;
        }
        done += static_cast<size_t>(n);
    }
}

void winTextFile_c::close() {
    if (m_fd < 0) return;
    bool ok = ::close(m_fd) == 0 && !m_failed;
    m_fd = -1;
    hostLogLine((ok ? "file written " : "file not written ") + toUtf8(m_path));
}
