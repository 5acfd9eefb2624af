// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kel {

// The bytes of a regular file mapped read-only: lines found in them are
// kept as they lie in the page cache, with no copy and no fresh memory for
// them. The file's size is taken when it is mapped; its first megabyte is
// read in then, the rest as it is touched. A file cut short by another
// program while mapped, or a read error past the first megabyte, raises
// SIGBUS on the bytes it cost, so a host that maps lists says what happens
// then.
class MappedText {
public:
    // None when the path is no regular file with bytes in it, or when it
    // cannot be mapped or its start read: the caller reads it the ordinary
    // way, which tells why.
    static std::shared_ptr<const MappedText> map(const std::string& path);

    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;
    ~MappedText();

    std::string_view bytes() const { return {m_data, m_size}; }

private:
    MappedText(const char* data, std::size_t size) : m_data(data), m_size(size) {}

    const char* m_data;
    std::size_t m_size;
};

} // namespace kel
