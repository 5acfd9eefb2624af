// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// The live progress line on a terminal's standard error: files, MiB read,
// addresses and speed, redrawn five times a second by a thread of its own,
// so that it moves while one big file or a stream is read (the bytes are
// the process's own count of what it has read). Draws nothing when
// standard error is not a terminal.
class ProgressLine {
public:
    explicit ProgressLine(bool wanted);
    // Clears the line.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The counts shown at the next redraw.
    void update(std::uint64_t files, std::uint64_t addresses);

    // The bytes the process has read so far (rchar of /proc/self/io).
    static std::uint64_t bytesRead();

private:
    void draw();

    int m_fd = -1;
    std::chrono::steady_clock::time_point m_started;
    std::uint64_t m_readBefore = 0;
    std::atomic<std::uint64_t> m_files{0};
    std::atomic<std::uint64_t> m_addresses{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_over = false;
    std::thread m_thread;
};
