// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressLine.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
// Waiting 200 ms between redraws gives five redraws a second. The destructor's notify ends a wait
// early, so closing does not wait out the full 200 ms.
constexpr std::chrono::milliseconds kDrawEvery{200};
}

ProgressLine::ProgressLine(bool wanted) {
    // With no terminal, no thread is started. m_thread then stays unjoinable, so the destructor
    // returns at once, and update only stores counts that nothing reads.
    if (!wanted || ::isatty(STDERR_FILENO) == 0)
        return;
    m_fd = STDERR_FILENO;
    m_started = std::chrono::steady_clock::now();
    // This baseline makes the MiB shown count only the reads made after the line was created.
    m_readBefore = bytesRead();
    m_thread = std::thread([this] {
        std::unique_lock lock(m_mutex);
        // wait_for returns false at each 200 ms timeout while m_over is unset, and then draw runs.
        // Once the destructor sets m_over and notifies, it returns true and the loop ends.
        while (!m_wake.wait_for(lock, kDrawEvery, [this] { return m_over; }))
            draw();
    });
}

ProgressLine::~ProgressLine() {
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        // m_over is set under the mutex so the thread cannot test the predicate between this store
        // and the notify, which would lose the wakeup.
        m_over = true;
    }
    m_wake.notify_one();
    m_thread.join();
    // A carriage return followed by erase-to-end-of-line leaves the cursor at the start of an
    // empty line for the output that follows.
    constexpr std::string_view kClear = "\r\033[K";
    [[maybe_unused]] const ssize_t n = ::write(m_fd, kClear.data(), kClear.size());
}

void ProgressLine::update(std::uint64_t files, std::uint64_t addresses) {
    m_files.store(files, std::memory_order_relaxed);
    m_addresses.store(addresses, std::memory_order_relaxed);
}

std::uint64_t ProgressLine::bytesRead() {
    const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[512];
    // At most 511 bytes are read so that the terminating null added below still fits. A failed
    // open or read gives 0.
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    buf[n] = '\0';
    const char* rchar = std::strstr(buf, "rchar:");
    // strtoull skips the spaces after the six-character "rchar:" label and reads the decimal
    // count.
    return rchar != nullptr ? std::strtoull(rchar + 6, nullptr, 10) : 0;
}

void ProgressLine::draw() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    // For example, 3,145,728 bytes read since construction gives 3.0 MiB, and after 2 seconds the
    // speed shown is 1.5 MiB/s.
    const double mib = static_cast<double>(bytesRead() - m_readBefore) / (1024.0 * 1024.0);
    char line[160];
    const int n = std::snprintf(
        line, sizeof line, "\r\033[Kfiles %llu, %.1f MiB, addresses %llu, %.1f MiB/s",
        static_cast<unsigned long long>(m_files.load()), mib,
        static_cast<unsigned long long>(m_addresses.load()), seconds > 0 ? mib / seconds : 0.0);
    // snprintf returns the length it would have written, which can exceed the buffer. The min
    // limits the write to the 159 characters actually stored.
    if (n > 0) [[maybe_unused]]
        const ssize_t written =
            ::write(m_fd, line, std::min(static_cast<std::size_t>(n), sizeof line - 1));
}
