// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cache/CacheEntry.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace kel {

// The "simple" disk cache of Chromium-based browsers. Each entry lives in a
// file "<16 hex digits>_0": a header and the key, stream 1 (the response
// body) and its end record, then stream 0 (the pickled response info), an
// optional SHA-256 of the key and the end record of stream 0. All numbers are
// little-endian.
class ChromiumSimpleCache {
public:
    static constexpr std::size_t kHeaderSize = 24;
    static constexpr std::size_t kEofSize = 24;

    static bool isEntryFileName(std::string_view name);
    // The key length the header gives; nothing unless the first kHeaderSize
    // bytes are an entry header of the version understood here.
    static std::optional<std::size_t> keyLength(std::string_view header);
    // Keys look like "1/0/_dk_<site> <site> <url>": the URL is the last part.
    static std::string_view urlOfKey(std::string_view key);
    // Nothing when the file is not a complete, intact entry.
    static std::optional<CacheEntry> parse(std::string_view file);
};

} // namespace kel
