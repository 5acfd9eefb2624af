// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/ByteBlock.h"
#include "sift/EntryList.h"
#include "text/InputFile.h"
#include "text/IoStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Reads a text file in large blocks and hands out all complete lines of a
// block at once, split exactly as LineReader splits them (at line feeds,
// one carriage return before a line feed dropped, a lone carriage return
// kept, a last line without a terminator counted). Seeing many lines ahead
// lets a caller prefetch their hash slots.
class BlockLineReader {
public:
    static constexpr std::size_t kDefaultBlock = 1 << 20;

    explicit BlockLineReader(std::size_t blockSize = kDefaultBlock);

    InputFile::Open open(const std::string& path);
    // The lines of the next block, valid until the following call; empty at
    // the end of the file or after a read error (see failed()). A missing
    // file has no lines and has not failed.
    const std::vector<std::string_view>& next();
    bool failed() const { return m_failed; }
    const IoStatus& status() const { return m_file.status(); }
    // Stores a line of the last block in list. A line that fills most of
    // a buffer grown for it is not copied: the buffer goes to the list and
    // the reader goes on in a new one (the other lines stay valid).
    std::string_view keepIn(EntryList& list, std::string_view line);
    // Releases the file; the buffers stay for the next one, unless one grew
    // for a long line.
    void close();

private:
    void grow();

    InputFile m_file;
    std::size_t m_blockSize;
    ByteBlock m_buf;
    std::size_t m_capacity = 0;
    std::uint64_t m_read = 0;  // bytes read since open
    std::size_t m_begin = 0;   // start of the unfinished line
    std::size_t m_scanned = 0; // bytes known to hold no line feed
    std::size_t m_end = 0;
    std::vector<std::string_view> m_lines;
    bool m_eof = true;
    bool m_failed = false;
};

} // namespace kel
