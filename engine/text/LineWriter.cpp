// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/LineWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kel {

namespace {
constexpr std::size_t kFlushAt = 256 * 1024;
// Temporaries are hidden and named after their target:
// ".<name>.kel-XXXXXX" beside "<name>".
constexpr std::string_view kTempMark = ".kel-";

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string tempPrefix(const std::string& path) {
    const std::string folder = folderOf(path);
    return (folder == "/" ? "/" : folder + "/") + "." + nameOf(path) + std::string(kTempMark);
}

// The file a write to path replaces: symbolic links followed, so the link
// itself stays (a settings file kept elsewhere and linked in).
std::string resolveLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buf.size())
            return current;
        std::string link(buf.data(), static_cast<std::size_t>(n));
        current = link.front() == '/' ? link : folderOf(current) + "/" + link;
    }
    return current;
}

std::string procPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// A file with no name in the folder, which nothing but this writer sees
// and which vanishes with the process unless linked into place; -1 (errno
// set) where the file system or the kernel cannot make one, or where /proc
// is missing to link it by.
int openUnnamed(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 && ::access(procPath(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        errno = EOPNOTSUPP;
        return -1;
    }
    return fd;
}

// Kernels and file systems without O_TMPFILE refuse it with one of these.
bool noUnnamedFiles(int err) {
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL;
}

std::string randomSuffix() {
    static constexpr std::string_view kChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::string suffix(6, 'X');
    for (char& c : suffix)
        c = kChars[random() % kChars.size()];
    return suffix;
}

mode_t processUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}
} // namespace

LineWriter::~LineWriter() {
    abandon();
}

IoStatus LineWriter::open(const std::string& path) {
    abandon();
    m_path = path;
    m_target = resolveLinks(path);
    m_status = IoStatus::success();
    m_buf.clear();

    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return IoStatus::fromErrno("Cannot write", path, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            return IoStatus::fromErrno("Cannot write", path, errno);
        return m_status;
    }
    removeStaleTemporaries(m_target);
    m_fd = openUnnamed(folderOf(m_target));
    m_unnamed = m_fd >= 0;
    if (!m_unnamed && !noUnnamedFiles(errno))
        return IoStatus::fromErrno("Cannot write", path, errno);
    if (!m_unnamed) {
        m_tempPath = tempPrefix(m_target) + "XXXXXX";
        m_fd = ::mkostemp(m_tempPath.data(), O_CLOEXEC);
        if (m_fd < 0) {
            const int err = errno;
            m_tempPath.clear();
            return IoStatus::fromErrno("Cannot write", path, err);
        }
    }
    // Held until the file is in place: tells a later cleaner that this
    // temporary is still being written.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    ::fchmod(m_fd, exists ? (st.st_mode & 07777) : (0666 & ~processUmask()));
    return m_status;
}

void LineWriter::writeLine(std::string_view line) {
    if (m_fd < 0 || !m_status.ok)
        return;
    // A long line goes out as it is rather than through a copy in the buffer.
    if (line.size() >= kFlushAt) {
        flush();
        writeAll(line);
    } else {
        m_buf.append(line);
    }
    m_buf.append(m_lineEnd);
    if (m_buf.size() >= kFlushAt)
        flush();
}

void LineWriter::flush() {
    writeAll(m_buf);
    m_buf.clear();
}

void LineWriter::writeAll(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size() && m_status.ok) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("Cannot write", n < 0 ? errno : ENOSPC);
        else
            done += static_cast<std::size_t>(n);
    }
}

void LineWriter::fail(const char* what, int errnum) {
    if (m_status.ok)
        m_status = IoStatus::fromErrno(what, m_path, errnum);
}

IoStatus LineWriter::commit() {
    if (m_fd < 0)
        return m_status.ok ? IoStatus::failure("Not open: " + m_path) : m_status;
    flush();
    const bool atomic = m_unnamed || !m_tempPath.empty();
    if (atomic && m_status.ok && ::fsync(m_fd) != 0)
        fail("Cannot write", errno);
    if (!atomic) {
        if (::close(m_fd) != 0)
            fail("Cannot write", errno);
        m_fd = -1;
        return m_status;
    }
    if (m_status.ok && m_unnamed)
        linkIntoPlace();
    else if (m_status.ok && ::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        fail("Cannot replace", errno);
    if (!m_status.ok) {
        abandon();
        return m_status;
    }
    m_tempPath.clear();
    m_unnamed = false;
    if (::close(m_fd) != 0)
        fail("Cannot write", errno);
    m_fd = -1;
    if (const int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return m_status;
}

// A new file takes its name at once. An old one is replaced by a rename
// from a hidden name, the only moment a kill leaves something behind
// (removed by the next write).
void LineWriter::linkIntoPlace() {
    const std::string source = procPath(m_fd);
    struct stat st {};
    if (::lstat(m_target.c_str(), &st) != 0 && errno == ENOENT) {
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, m_target.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (errno != EEXIST)
            return fail("Cannot replace", errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string named = tempPrefix(m_target) + randomSuffix();
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return fail("Cannot replace", errno);
        }
        if (::rename(named.c_str(), m_target.c_str()) != 0) {
            const int err = errno;
            ::unlink(named.c_str());
            fail("Cannot replace", err);
        }
        return;
    }
    fail("Cannot replace", EEXIST);
}

void LineWriter::abandon() {
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    m_unnamed = false;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int LineWriter::removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = "." + nameOf(path) + std::string(kTempMark);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return 0;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view name(e->d_name);
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
            stale.emplace_back(name);
    }
    int removed = 0;
    const int dirFd = ::dirfd(dir.get());
    for (const std::string& name : stale) {
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A writer still at work holds the lock.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(dirFd, name.c_str(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

} // namespace kel
