#pragma once

#include "text/StringHash.h"

#include <absl/container/flat_hash_set.h>
#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

// The lines of a text held in memory, for exact whole-line lookups. The
// text is split as LineReader splits a file: at line feeds, one carriage
// return before a line feed dropped, a last line without a terminator
// counted, a lone carriage return kept as an ordinary byte.
class LineSet {
public:
    explicit LineSet(std::string content);
    LineSet(const LineSet&) = delete;
    LineSet& operator=(const LineSet&) = delete;

    bool contains(std::string_view line) const { return m_lines.contains(line); }
    // Fetches the memory a later contains(line) will touch.
    void prefetch(std::string_view line) const { m_lines.prefetch(line); }
    // Distinct lines.
    std::size_t size() const { return m_lines.size(); }

private:
    std::string m_content;
    // Views into m_content.
    absl::flat_hash_set<std::string_view, StringHash> m_lines;
};

} // namespace kel
