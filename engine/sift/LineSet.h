// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/LineHash.h"
#include "sift/HashedLine.h"
#include "sift/LineKeys.h"
#include "sift/LineTable.h"
#include "sift/MappedText.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

// The lines of a text held in memory, for exact whole-line lookups. The
// text is split as LineReader splits a file: at line feeds, one carriage
// return before a line feed dropped, a last line without a terminator
// counted, a lone carriage return kept as an ordinary byte. Lines are
// the same as keys tells.
class LineSet {
public:
    explicit LineSet(std::string content, LineKeys keys = {});
    explicit LineSet(std::shared_ptr<const MappedText> content, LineKeys keys = {});
    LineSet(const LineSet&) = delete;
    LineSet& operator=(const LineSet&) = delete;

    bool contains(std::string_view line) const { return contains(m_keys.hashed(line)); }
    // line: a key of keys, hashed.
    bool contains(const HashedLine& line) const { return m_lines.contains(line); }
    // Fetch the memory a later contains(line) will touch: first the slot,
    // then, once it is in, the line it holds.
    void prefetch(const HashedLine& line) const { m_lines.prefetchSlot(line); }
    void prefetchLine(const HashedLine& line) const { m_lines.prefetchLine(line); }
    // Distinct lines.
    std::size_t size() const { return m_lines.size(); }

private:
    void insertLines(std::string_view text);

    std::string m_content;
    std::shared_ptr<const MappedText> m_mapped;
    LineKeys m_keys;
    // Views into m_content or m_mapped.
    LineTable m_lines;
};

} // namespace kel
