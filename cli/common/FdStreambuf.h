// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <streambuf>
#include <string>

// An output buffer straight onto a file descriptor that remembers why a
// write failed, so a tool can name the reason (a full disk, a closed pipe).
// Once stop is set nothing more is written, and a write blocked on a stalled
// reader ends at the signal that set it: the error is then EINTR.
class FdStreambuf : public std::streambuf {
public:
    explicit FdStreambuf(int fd, const std::atomic<bool>* stop = nullptr) : m_fd(fd), m_stop(stop) {
        setp(m_buf.data(), m_buf.data() + m_buf.size());
    }
    ~FdStreambuf() override { sync(); }

    // The errno of the first failed write, 0 while all went well.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    bool drain();
    bool writeAll(const char* data, std::size_t size);

    int m_fd;
    const std::atomic<bool>* m_stop;
    int m_error = 0;
    std::array<char, 64 * 1024> m_buf{};
};

// "<why>" for a stream that failed: the reason a FdStreambuf kept, or a
// plain "write error".
std::string streamFailure(const std::ostream& stream);

// The errno a FdStreambuf under the stream kept; 0 for another stream.
int streamError(const std::ostream& stream);
