#include "sift/LineSet.h"

#include <algorithm>
#include <cstring>

namespace kel {

LineSet::LineSet(std::string content) : m_content(std::move(content)) {
    const char* pos = m_content.data();
    const char* const end = pos + m_content.size();
    m_lines.reserve(static_cast<std::size_t>(std::count(pos, end, '\n')) + 1);
    while (pos < end) {
        const auto* lf =
            static_cast<const char*>(std::memchr(pos, '\n', static_cast<std::size_t>(end - pos)));
        const char* lineEnd = lf != nullptr ? lf : end;
        std::size_t len = static_cast<std::size_t>(lineEnd - pos);
        if (lf != nullptr && len > 0 && pos[len - 1] == '\r')
            --len;
        const std::string_view line(pos, len);
        m_lines.insert(HashedLine{line, StringHash{}(line)}, [](std::string_view kept) { return kept; });
        pos = lf != nullptr ? lf + 1 : end;
    }
}

} // namespace kel
