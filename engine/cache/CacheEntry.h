// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kel {

// One entry of a browser's disk cache, as read from its file.
struct CacheEntry {
    std::string url;
    // Holds a complete response body (the only kind worth a local copy).
    bool ordinary = false;
    // The response's Content-Encoding; the body is stored still encoded.
    std::string contentEncoding;
    std::string contentType;
    std::string body;
};

} // namespace kel
