// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/InputFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Reads a text file line by line on raw bytes. A line is the bytes up to a
// line feed, with one carriage return before it dropped; a lone carriage
// return is an ordinary byte; a last line without a terminator counts.
class LineReader {
public:
    InputFile::Open open(const std::string& path);
    // The next line, valid until the following call; false at the end or on
    // a read error (see failed()).
    bool next(std::string_view& line);
    bool failed() const { return !m_file.status().ok; }
    const IoStatus& status() const { return m_file.status(); }

private:
    bool fill();

    InputFile m_file;
    std::vector<char> m_buf;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_eof = true;
};

} // namespace kel
