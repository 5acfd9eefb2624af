// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/TextLines.h"

#include <emmintrin.h>

namespace kel {

namespace {

// The line from begin to a line feed at lf, or to the end of the text.
std::string_view lineBefore(const char* begin, const char* lf) {
    std::size_t len = static_cast<std::size_t>(lf - begin);
    if (len > 0 && begin[len - 1] == '\r')
        --len;
    return {begin, len};
}

} // namespace

const std::vector<std::string_view>& TextLines::next(std::size_t most) {
    // Looking for the "@" too costs next to nothing beside the line feeds.
    return next(most, m_hasAt);
}

const std::vector<std::string_view>& TextLines::next(std::size_t most,
                                                     std::vector<std::uint8_t>& hasAt) {
    m_lines.clear();
    hasAt.clear();
    const char* start = m_pos; // of the line being read
    const char* p = m_pos;     // what lies before was looked at
    bool at = false;           // an "@" between start and p
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i atSign = _mm_set1_epi8('@');
    while (m_lines.size() < most && m_end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
        auto ats = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, atSign)));
        while (lfs != 0) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(lfs));
            const unsigned upTo = (2U << k) - 1; // bits 0..k
            m_lines.push_back(lineBefore(start, p + k));
            hasAt.push_back(at || (ats & upTo) != 0);
            ats &= ~upTo;
            at = false;
            start = p + k + 1;
            lfs &= lfs - 1;
            if (m_lines.size() == most) {
                m_pos = start;
                return m_lines;
            }
        }
        at = at || ats != 0;
        p += 16;
    }
    // The last bytes, fewer than a vector's.
    for (; m_lines.size() < most && p < m_end; ++p) {
        if (*p == '@') {
            at = true;
        } else if (*p == '\n') {
            m_lines.push_back(lineBefore(start, p));
            hasAt.push_back(at);
            at = false;
            start = p + 1;
        }
    }
    if (m_lines.size() < most && p == m_end && start < m_end) {
        m_lines.emplace_back(start, static_cast<std::size_t>(m_end - start));
        hasAt.push_back(at);
        start = m_end;
    }
    m_pos = start;
    return m_lines;
}

} // namespace kel
