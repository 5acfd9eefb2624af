// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/BlockLineReader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace kel {

BlockLineReader::BlockLineReader(std::size_t blockSize)
    : m_blockSize(blockSize > 0 ? blockSize : 1) {}

InputFile::Open BlockLineReader::open(const std::string& path) {
    m_begin = m_scanned = m_end = 0;
    m_read = 0;
    m_lines.clear();
    const InputFile::Open result = m_file.open(path);
    m_eof = result != InputFile::Open::Ok;
    m_failed = result == InputFile::Open::Unreadable;
    if (!m_buf) {
        m_buf = allocateBytes(m_blockSize);
        m_capacity = m_blockSize;
    }
    return result;
}

// One line fills the whole buffer. It grows to hold the rest of the file as
// it was at open, or to twice its size when that is less: a file read
// whole then ends in a buffer of its own size, not up to twice that.
void BlockLineReader::grow() {
    const std::uint64_t size = m_file.sizeAtOpen();
    const std::uint64_t rest = m_read < size ? size - m_read : m_capacity;
    // One byte more than the rest, so that the end shows without growing.
    const std::size_t capacity =
        m_capacity + static_cast<std::size_t>(std::min<std::uint64_t>(m_capacity, rest + 1));
    void* moved = std::realloc(m_buf.get(), capacity);
    if (moved == nullptr)
        throw std::bad_alloc();
    (void)m_buf.release();
    m_buf.reset(static_cast<char*>(moved));
    m_capacity = capacity;
}

const std::vector<std::string_view>& BlockLineReader::next() {
    m_lines.clear();
    while (m_lines.empty() && !m_eof) {
        if (m_begin > 0) {
            std::memmove(m_buf.get(), m_buf.get() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_scanned -= m_begin;
            m_begin = 0;
        }
        if (m_end == m_capacity)
            grow();
        const std::ptrdiff_t n = m_file.read(m_buf.get() + m_end, m_capacity - m_end);
        if (n < 0) {
            m_eof = m_failed = true;
            break;
        }
        if (n == 0) {
            m_eof = true;
            if (m_end > m_begin)
                m_lines.emplace_back(m_buf.get() + m_begin, m_end - m_begin);
            m_begin = m_scanned = m_end;
            break;
        }
        m_end += static_cast<std::size_t>(n);
        m_read += static_cast<std::uint64_t>(n);
        const char* const data = m_buf.get();
        while (const auto* lf = static_cast<const char*>(
                   std::memchr(data + m_scanned, '\n', m_end - m_scanned))) {
            const auto lfPos = static_cast<std::size_t>(lf - data);
            std::size_t len = lfPos - m_begin;
            if (len > 0 && data[lfPos - 1] == '\r')
                --len;
            m_lines.emplace_back(data + m_begin, len);
            m_begin = m_scanned = lfPos + 1;
        }
        m_scanned = m_end;
    }
    return m_lines;
}

std::string_view BlockLineReader::keepIn(EntryList& list, std::string_view line) {
    const char* const buf = m_buf.get();
    const bool inBuffer =
        m_buf && std::greater_equal<const char*>{}(line.data(), buf) &&
        std::less_equal<const char*>{}(line.data() + line.size(), buf + m_capacity);
    if (!inBuffer || line.size() <= m_blockSize || line.size() < m_capacity / 2)
        return list.append(line);
    // The bytes not yet handed out move to the new buffer.
    const std::size_t rest = m_end - m_begin;
    ByteBlock fresh = allocateBytes(std::max(m_blockSize, rest));
    std::memcpy(fresh.get(), buf + m_begin, rest);
    m_scanned -= m_begin;
    m_end = rest;
    m_begin = 0;
    m_capacity = std::max(m_blockSize, rest);
    return list.adopt(std::exchange(m_buf, std::move(fresh)), line);
}

void BlockLineReader::close() {
    m_file.close();
    m_lines.clear();
    m_begin = m_scanned = m_end = 0;
    m_eof = true;
    if (m_capacity > m_blockSize) {
        m_buf.reset();
        m_capacity = 0;
    }
}

} // namespace kel
