// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cache/CacheEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kel {

// Firefox's cache2 entry files ("cache2/entries/<40 hex digits>"): the body
// first, then the metadata (a hash of itself, a hash per 256 KiB chunk of the
// body, a header, the key and NUL-separated name/value elements such as
// "response-head"), and last the 4-byte offset of the metadata, since format
// version 4 preceded by a copy of the version. Numbers are big-endian.
class FirefoxCache2 {
public:
    static constexpr std::size_t kChunkSize = 256 * 1024;

    static bool isEntryFileName(std::string_view name);
    // The integrity hash the cache uses (Bob Jenkins' lookup2, seed 0).
    static std::uint32_t hash(std::string_view data);
    // Keys are tags ("a,", "O^...,", "p,") followed by ":" and the URL.
    static std::optional<std::string_view> urlOfKey(std::string_view key);
    // Nothing when the file is not a complete, intact entry.
    static std::optional<CacheEntry> parse(std::string_view file);
};

} // namespace kel
