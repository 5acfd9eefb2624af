// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/TextLines.h"

#include <cstring>

namespace kel {

const std::vector<std::string_view>& TextLines::next(std::size_t most) {
    m_lines.clear();
    while (m_pos < m_end && m_lines.size() < most) {
        const auto* lf = static_cast<const char*>(
            std::memchr(m_pos, '\n', static_cast<std::size_t>(m_end - m_pos)));
        const char* lineEnd = lf != nullptr ? lf : m_end;
        std::size_t len = static_cast<std::size_t>(lineEnd - m_pos);
        if (lf != nullptr && len > 0 && m_pos[len - 1] == '\r')
            --len;
        m_lines.emplace_back(m_pos, len);
        m_pos = lf != nullptr ? lf + 1 : m_end;
    }
    return m_lines;
}

} // namespace kel
