#include "sift/BlockLineReader.h"

#include <cstring>

namespace kel {

BlockLineReader::BlockLineReader(std::size_t blockSize)
    : m_blockSize(blockSize > 0 ? blockSize : 1) {}

InputFile::Open BlockLineReader::open(const std::string& path) {
    m_begin = m_scanned = m_end = 0;
    m_lines.clear();
    const InputFile::Open result = m_file.open(path);
    m_eof = result != InputFile::Open::Ok;
    m_failed = result == InputFile::Open::Unreadable;
    if (m_buf.size() < m_blockSize)
        m_buf.resize(m_blockSize);
    return result;
}

const std::vector<std::string_view>& BlockLineReader::next() {
    m_lines.clear();
    while (m_lines.empty() && !m_eof) {
        if (m_begin > 0) {
            std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_scanned -= m_begin;
            m_begin = 0;
        }
        // One line fills the whole buffer.
        if (m_end == m_buf.size())
            m_buf.resize(m_buf.size() * 2);
        const std::ptrdiff_t n = m_file.read(m_buf.data() + m_end, m_buf.size() - m_end);
        if (n < 0) {
            m_eof = m_failed = true;
            break;
        }
        if (n == 0) {
            m_eof = true;
            if (m_end > m_begin)
                m_lines.emplace_back(m_buf.data() + m_begin, m_end - m_begin);
            m_begin = m_scanned = m_end;
            break;
        }
        m_end += static_cast<std::size_t>(n);
        const char* const data = m_buf.data();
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

void BlockLineReader::close() {
    m_file.close();
    m_lines.clear();
    m_begin = m_scanned = m_end = 0;
    m_eof = true;
}

} // namespace kel
