// SPDX-License-Identifier: GPL-3.0-or-later
#include "FdStreambuf.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

// Writes until every byte is out or an error is kept. The loop runs only while m_error is 0, so
// after the first failure every later call writes nothing and returns false. The stop flag is read
// before each write, so a write that a signal ended with EINTR is retried only while the stop is
// unset; otherwise the error becomes EINTR.
bool FdStreambuf::writeAll(const char* data, std::size_t size) {
    while (size > 0 && m_error == 0) {
        if (m_stop != nullptr && m_stop->load()) {
            m_error = EINTR;
            break;
        }
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that moves no bytes sets no errno, so it is recorded as ENOSPC to keep the
            // error nonzero.
            m_error = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return m_error == 0;
}

bool FdStreambuf::drain() {
    const bool ok = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // The buffer is reset even when the write failed, so the bytes it held are dropped, not sent
    // again.
    setp(m_buf.data(), m_buf.data() + m_buf.size());
    return ok;
}

// The full buffer is sent first, then c goes into the emptied buffer; an eof c only drains.
FdStreambuf::int_type FdStreambuf::overflow(int_type c) {
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FdStreambuf::sync() {
    return drain() ? 0 : -1;
}

// Bytes that fit are only copied into the buffer. Otherwise what is buffered goes out first, to
// keep the order, and s is written straight from the caller: with 60 KiB buffered, a 10 KiB call
// sends the 60 KiB, then the 10 KiB.
std::streamsize FdStreambuf::xsputn(const char* s, std::streamsize n) {
    const auto size = static_cast<std::size_t>(n);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    if (!drain() || !writeAll(s, size))
        return 0;
    return n;
}

std::string streamFailure(const std::ostream& stream) {
    // dynamic_cast gives null for any other kind of streambuf, such as the one under std::cout.
    if (const auto* buf = dynamic_cast<const FdStreambuf*>(stream.rdbuf());
        buf && buf->error() != 0)
        return std::strerror(buf->error());
    return "write error";
}

int streamError(const std::ostream& stream) {
    const auto* buf = dynamic_cast<const FdStreambuf*>(stream.rdbuf());
    return buf != nullptr ? buf->error() : 0;
}
