// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/InputFile.h"

#include "text/FilePlace.h"
#include "text/ReadProgress.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kel {

namespace {
// O_NONBLOCK: should the name have turned into a FIFO since it was looked
// at, open() must not wait for a writer. It stays on: it changes nothing
// for a regular file, and clearing it would cost a system call per file.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
} // namespace

InputFile::~InputFile() {
    close();
}

InputFile::Open InputFile::open(const std::string& path) {
    close();
    m_path = path;
    return openLooking(AT_FDCWD, path.c_str());
}

InputFile::Open InputFile::open(const std::string& path, const FilePlace& place) {
    // A path too long to open stays unreadable, as when queued by hand.
    if (!place.folder || path.size() >= PATH_MAX)
        return open(path);
    close();
    m_path = path;
    const char* name = path.c_str() + path.rfind('/') + 1;
    if (!place.plain)
        return openLooking(place.folder->fd(), name);
    // The listing saw a regular file here. Should the name have become a
    // link since, it is looked at before it is followed.
    m_fd = ::openat(place.folder->fd(), name, kReadFlags | O_NOFOLLOW);
    if (m_fd < 0 && errno == ELOOP)
        return openLooking(place.folder->fd(), name);
    return opened(m_fd < 0 ? errno : 0);
}

InputFile::Open InputFile::openSameAs(const InputFile& other) {
    close();
    m_path = other.m_path;
    if (other.m_fd < 0)
        return opened(EBADF);
    m_fd = ::fcntl(other.m_fd, F_DUPFD_CLOEXEC, 0);
    return opened(m_fd < 0 ? errno : 0);
}

InputFile::Open InputFile::openLooking(int folder, const char* name) {
    // Opening a FIFO or a device has effects of its own (a waiting writer
    // goes on, a tape rewinds): look before opening.
    struct stat before {};
    if (::fstatat(folder, name, &before, 0) == 0 && !S_ISREG(before.st_mode)) {
        m_status = IoStatus::failure("Not a regular file: " + m_path);
        return Open::Missing;
    }
    m_fd = ::openat(folder, name, kReadFlags);
    return opened(m_fd < 0 ? errno : 0);
}

// What open() gave (err: its errno, 0 when it succeeded), checked once more
// on the descriptor: the name may have been replaced since it was looked at.
InputFile::Open InputFile::opened(int err) {
    if (m_fd < 0) {
        m_status = IoStatus::fromErrno("Cannot open", m_path, err);
        return err == ENOENT || err == ENOTDIR ? Open::Missing : Open::Unreadable;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        m_status = IoStatus::failure("Not a regular file: " + m_path);
        return Open::Missing;
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_status = IoStatus::success();
    return Open::Ok;
}

// Runs one read call again while a signal interrupts it.
template <typename Call> std::ptrdiff_t InputFile::retrying(Call call) {
    if (m_fd < 0)
        return 0;
    for (;;) {
        const ssize_t n = call();
        if (n >= 0) {
            if (m_progress != nullptr)
                m_progress->add(static_cast<std::uint64_t>(n));
            return n;
        }
        if (errno == EINTR)
            continue;
        m_status = IoStatus::fromErrno("Cannot read", m_path, errno);
        return -1;
    }
}

std::ptrdiff_t InputFile::read(char* buf, std::size_t size) {
    return retrying([&] { return ::read(m_fd, buf, size); });
}

std::ptrdiff_t InputFile::readAt(char* buf, std::size_t size, std::uint64_t offset) {
    return retrying([&] { return ::pread(m_fd, buf, size, static_cast<off_t>(offset)); });
}

void InputFile::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

int openForWriting(const std::string& path, int flags, mode_t mode,
                   const std::atomic<bool>* cancel) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO && errno != EINTR)
            return -1;
        // ENXIO: a FIFO that no one reads yet.
        if (cancel != nullptr && cancel->load()) {
            errno = EINTR;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace kel
