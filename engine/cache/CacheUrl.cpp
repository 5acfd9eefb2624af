// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/CacheUrl.h"

#include "base/HexDigit.h"

namespace kel {

namespace {

bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool CacheUrl::isWeb(std::string_view url) {
    return startsWithIgnoringCase(url, "http://") || startsWithIgnoringCase(url, "https://");
}

std::string CacheUrl::fileName(std::string_view url) {
    // Query and fragment are cut first, so "a/b.js?x=/c" names "b.js" and not "c".
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = url.find("://");
    std::string_view path;
    if (scheme != std::string_view::npos) {
        const std::size_t slash = url.find('/', scheme + 3);
        path = slash == std::string_view::npos ? std::string_view("/") : url.substr(slash);
    } else {
        path = url;
    }
    const std::size_t last = path.rfind('/');
    const std::string_view segment = last == std::string_view::npos ? path : path.substr(last + 1);
    if (segment.empty())
        return "index.html";

    std::string name;
    name.reserve(segment.size());
    for (std::size_t i = 0; i < segment.size(); ++i) {
        char c = segment[i];
        // An escape is decoded only when two hex digits follow it; "%zz" stays as typed.
        if (c == '%' && i + 2 < segment.size() && hexDigitValue(segment[i + 1]) >= 0 &&
            hexDigitValue(segment[i + 2]) >= 0) {
            c = static_cast<char>(hexDigitValue(segment[i + 1]) * 16 +
                                  hexDigitValue(segment[i + 2]));
            i += 2;
        }
        const auto u = static_cast<unsigned char>(c);
        // Control bytes and a decoded "/" (from "%2F") become "_", so the name stays one path
        // component.
        name += (u < 0x20 || u == 0x7f || c == '/') ? '_' : c;
    }
    // A segment of "%2E" decodes to "." and would name a folder, not a file, so it is replaced
    // like an empty one.
    if (name == "." || name == "..")
        return "index.html";
    return name;
}

} // namespace kel
