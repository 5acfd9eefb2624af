// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/InputFile.h"

#include "text/ReadProgress.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kel {

InputFile::~InputFile() {
    close();
}

InputFile::Open InputFile::open(const std::string& path) {
    close();
    m_path = path;
    // Opening a FIFO or a device has effects of its own (a waiting writer
    // goes on, a tape rewinds): look before opening.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        m_status = IoStatus::failure("Not a regular file: " + path);
        return Open::Missing;
    }
    // O_NONBLOCK: should the path have turned into a FIFO since, open()
    // must not wait for a writer.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0) {
        const int err = errno;
        m_status = IoStatus::fromErrno("Cannot open", path, err);
        return err == ENOENT || err == ENOTDIR ? Open::Missing : Open::Unreadable;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        m_status = IoStatus::failure("Not a regular file: " + path);
        return Open::Missing;
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    // O_NONBLOCK stays: it changes nothing for a regular file, and clearing
    // it would cost a system call per file.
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
