// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kel {

// What the cache listing needs to know of a cached entry's address.
class CacheUrl {
public:
    // http and https addresses only; the caches also keep other kinds.
    static bool isWeb(std::string_view url);
    // The last path segment, query and fragment cut off, percent escapes
    // decoded, "index.html" for a path ending in "/". Characters that
    // cannot stand in a file name become "_".
    static std::string fileName(std::string_view url);
};

} // namespace kel
