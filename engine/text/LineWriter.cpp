#include "text/LineWriter.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kel {

namespace {
constexpr std::size_t kFlushAt = 256 * 1024;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

LineWriter::~LineWriter() { abandon(); }

IoStatus LineWriter::open(const std::string& path, Mode mode) {
    abandon();
    m_mode = mode;
    m_path = path;
    m_status = IoStatus::success();
    m_buf.clear();
    if (mode == Mode::Atomic) {
        m_tempPath = path + ".XXXXXX";
        m_fd = ::mkostemp(m_tempPath.data(), O_CLOEXEC);
    } else {
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (m_fd < 0) {
        m_tempPath.clear();
        return IoStatus::fromErrno("Cannot write", path, errno);
    }
    return m_status;
}

void LineWriter::writeLine(std::string_view line) {
    if (m_fd < 0 || !m_status.ok)
        return;
    m_buf.append(line);
    m_buf.append("\r\n");
    if (m_buf.size() >= kFlushAt)
        flush();
}

void LineWriter::flush() {
    std::size_t done = 0;
    while (done < m_buf.size() && m_status.ok) {
        const ssize_t n = ::write(m_fd, m_buf.data() + done, m_buf.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("Cannot write", n < 0 ? errno : ENOSPC);
        else
            done += static_cast<std::size_t>(n);
    }
    m_buf.clear();
}

void LineWriter::fail(const char* what, int errnum) {
    if (m_status.ok)
        m_status = IoStatus::fromErrno(what, m_path, errnum);
}

IoStatus LineWriter::commit() {
    if (m_fd < 0)
        return m_status.ok ? IoStatus::failure("Not open: " + m_path) : m_status;
    flush();
    if (m_mode == Mode::Atomic && m_status.ok && ::fsync(m_fd) != 0)
        fail("Cannot write", errno);
    if (::close(m_fd) != 0)
        fail("Cannot write", errno);
    m_fd = -1;
    if (m_mode == Mode::Atomic) {
        if (m_status.ok && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
            fail("Cannot replace", errno);
        if (!m_status.ok)
            ::unlink(m_tempPath.c_str());
        else if (const int dir = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        m_tempPath.clear();
    }
    return m_status;
}

void LineWriter::abandon() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

} // namespace kel
