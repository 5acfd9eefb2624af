// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

// Undoes the content codings a response was stored with (gzip, deflate and
// br, in any sequence; identity). Nothing when a coding is unknown, the data
// is damaged or cut short, or the decoded body would exceed maxBytes.
class BodyDecoder {
public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{256} << 20;

    static std::optional<std::string> decode(std::string_view body,
                                             std::string_view contentEncoding,
                                             std::size_t maxBytes = kDefaultMaxBytes);

    static std::optional<std::string> gunzip(std::string_view data, std::size_t maxBytes);
    // HTTP's "deflate" is meant to be zlib-wrapped; some servers send bare
    // deflate data, which is accepted as well.
    static std::optional<std::string> inflate(std::string_view data, std::size_t maxBytes);
    static std::optional<std::string> unbrotli(std::string_view data, std::size_t maxBytes);
};

} // namespace kel
