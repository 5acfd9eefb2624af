// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/LineReader.h"

#include <cstring>

namespace kel {

namespace {
// Starting buffer size; fill doubles it when one line fills it, and open never shrinks it, so a
// reused reader keeps its largest buffer.
constexpr std::size_t kChunk = 64 * 1024;
}

InputFile::Open LineReader::open(const std::string& path) {
    m_begin = m_end = 0;
    const InputFile::Open result = m_file.open(path);
    // Any result but Ok leaves m_eof set, so the first fill fails and next reports no lines.
    m_eof = result != InputFile::Open::Ok;
    if (m_buf.size() < kChunk)
        m_buf.resize(kChunk);
    return result;
}

// Moves the unread bytes to the front, grows the buffer when one line fills
// it, and reads more. False when nothing more can be read.
bool LineReader::fill() {
    if (m_eof)
        return false;
    if (m_begin > 0) {
        // Moving the pending bytes to the front makes room at the end, but it invalidates any view
        // that next returned earlier.
        std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_buf.size())
        m_buf.resize(m_buf.size() * 2);
    const std::ptrdiff_t n = m_file.read(m_buf.data() + m_end, m_buf.size() - m_end);
    if (n <= 0) {
        m_eof = true;
        return false;
    }
    m_end += static_cast<std::size_t>(n);
    return true;
}

bool LineReader::next(std::string_view& line) {
    // scanned is where the search for LF resumes, so bytes already searched are not searched again
    // after each fill.
    std::size_t scanned = m_begin;
    for (;;) {
        const char* start = m_buf.data() + scanned;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', m_end - scanned));
        if (lf != nullptr) {
            const std::size_t lfPos = static_cast<std::size_t>(lf - m_buf.data());
            std::size_t len = lfPos - m_begin;
            // Example: buffered "ab" CR LF gives lfPos 3 and len 3, cut to 2 by the CR; m_begin
            // then moves to 4.
            if (len > 0 && m_buf[lfPos - 1] == '\r')
                --len;
            line = std::string_view(m_buf.data() + m_begin, len);
            m_begin = lfPos + 1;
            return true;
        }
        const std::size_t pending = m_end - m_begin;
        if (!fill()) {
            if (failed() || pending == 0)
                return false;
            line = std::string_view(m_buf.data() + m_begin, pending);
            m_begin = m_end;
            return true;
        }
        // The new bytes start pending bytes past m_begin, wherever fill moved the unread ones.
        scanned = m_begin + pending;
    }
}

} // namespace kel
