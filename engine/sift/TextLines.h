// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kel {

// The lines of a text held in memory, a block at a time, split as
// LineReader splits a file: at line feeds, one carriage return before a
// line feed dropped, a last line without a terminator counted, a lone
// carriage return kept as an ordinary byte.
class TextLines {
public:
    explicit TextLines(std::string_view text = {})
        : m_pos(text.data()), m_end(text.data() + text.size()) {}

    // Up to `most` further lines, valid as long as the text; empty at its end.
    const std::vector<std::string_view>& next(std::size_t most);
    // The same, and for each line whether it holds an "@": the text is
    // then looked at once, for both bytes at a time.
    const std::vector<std::string_view>& next(std::size_t most, std::vector<std::uint8_t>& hasAt);

private:
    const char* m_pos;
    const char* m_end;
    std::vector<std::string_view> m_lines;
    std::vector<std::uint8_t> m_hasAt;
};

} // namespace kel
