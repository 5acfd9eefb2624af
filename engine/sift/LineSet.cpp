// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/LineSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kel {

LineSet::LineSet(std::string content, LineKeys keys)
    : m_content(std::move(content)), m_keys(keys), m_lines(keys.ignoreCase) {
    const char* pos = m_content.data();
    const char* const end = pos + m_content.size();
    m_lines.reserve(static_cast<std::size_t>(std::count(pos, end, '\n')) + 1);
    // Lines are inserted a block at a time, each slot prefetched well ahead.
    constexpr std::size_t kBlock = 4096;
    constexpr std::size_t kAhead = 32;
    const bool exact = keys.exact();
    std::vector<HashedLine> block;
    block.reserve(kBlock);
    const auto insertBlock = [&] {
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (i + kAhead < block.size())
                m_lines.prefetchSlot(block[i + kAhead]);
            m_lines.insert(block[i], [](std::string_view kept) { return kept; });
        }
        block.clear();
    };
    while (pos < end) {
        const auto* lf =
            static_cast<const char*>(std::memchr(pos, '\n', static_cast<std::size_t>(end - pos)));
        const char* lineEnd = lf != nullptr ? lf : end;
        std::size_t len = static_cast<std::size_t>(lineEnd - pos);
        if (lf != nullptr && len > 0 && pos[len - 1] == '\r')
            --len;
        const std::string_view line(pos, len);
        block.push_back(exact ? HashedLine{line, StringHash{}(line)} : keys.hashed(line));
        if (block.size() == kBlock)
            insertBlock();
        pos = lf != nullptr ? lf + 1 : end;
    }
    insertBlock();
}

} // namespace kel
