// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/LineSet.h"

#include "sift/TextLines.h"

#include <algorithm>
#include <vector>

namespace kel {

LineSet::LineSet(std::string content, LineKeys keys)
    : m_content(std::move(content)), m_keys(keys), m_lines(keys.ignoreCase) {
    // The stored string is split, not the moved-from parameter: the table keeps views into these
    // bytes.
    insertLines(m_content);
}

LineSet::LineSet(std::shared_ptr<const MappedText> content, LineKeys keys)
    : m_mapped(std::move(content)), m_keys(keys), m_lines(keys.ignoreCase) {
    insertLines(m_mapped->bytes());
}

void LineSet::insertLines(std::string_view text) {
    // One slot per line feed plus an unterminated last line, so the table never grows while
    // inserting.
    m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // Lines are inserted a block at a time, each slot prefetched well ahead.
    constexpr std::size_t kBlock = 4096;
    constexpr std::size_t kAhead = 32;
    const bool exact = m_keys.exact();
    std::vector<HashedLine> block;
    block.reserve(kBlock);
    TextLines lines(text);
    for (;;) {
        const std::vector<std::string_view>& next = lines.next(kBlock);
        if (next.empty())
            break;
        block.clear();
        for (const std::string_view line : next)
            block.push_back(exact ? HashedLine{line, lineHash(line)} : m_keys.hashed(line));
        for (std::size_t i = 0; i < block.size(); ++i) {
            // The last 32 lines of a block are inserted without a prefetch.
            if (i + kAhead < block.size())
                m_lines.prefetchSlot(block[i + kAhead]);
            // The key is kept as a view into the text as it lies, with no copy.
            m_lines.insert(block[i], [](std::string_view kept) { return kept; });
        }
    }
}

} // namespace kel
