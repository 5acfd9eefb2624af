// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/FilePattern.h"

#include "base/AddressChars.h"

#include <algorithm>

namespace kel {

// Splits the text at each ";". A piece "*.EXT" with no other "*" or "?" becomes the lowered ending
// ".ext", checked without the glob matcher; every other piece is kept as a glob.
FilePattern::FilePattern(std::string pattern) : m_text(std::move(pattern)) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = m_text.find(';', start);
        // When no ";" is left, semi is npos and substr takes the rest of the text.
        const std::string_view glob = std::string_view(m_text).substr(start, semi - start);
        if (glob.starts_with("*.") && glob.find_first_of("*?", 1) == std::string_view::npos) {
            std::string& ending = m_endings.emplace_back(glob.substr(1));
            for (char& c : ending)
                c = AddressChars::lower(c);
        } else {
            m_globs.emplace_back(glob);
        }
        if (semi == std::string::npos)
            break;
        start = semi + 1;
    }
}

FilePattern FilePattern::fromExtensions(std::string_view extensions) {
    std::string pattern;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = extensions.find(',', start);
        const std::string_view item = extensions.substr(start, comma - start);
        // "*" is every file, names without an extension too.
        pattern += item == "*" ? ";" : ";*.";
        // Example: "txt,*" builds ";*.txt;*", and cutting the leading ";" below leaves "*.txt;*".
        pattern += item;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return FilePattern(pattern.substr(1));
}

bool FilePattern::matches(std::string_view fileName) const {
    const bool ends = std::any_of(m_endings.begin(), m_endings.end(), [&](const std::string& e) {
        // Endings were lowered when built, so only the name's bytes are lowered here, and the
        // ending must sit at the very end of the name.
        return fileName.size() >= e.size() &&
               std::equal(e.begin(), e.end(),
                          fileName.end() - static_cast<std::ptrdiff_t>(e.size()),
                          [](char a, char b) { return a == AddressChars::lower(b); });
    });
    return ends || std::any_of(m_globs.begin(), m_globs.end(), [&](const std::string& glob) {
               return globMatchIgnoringCase(glob, fileName);
           });
}

// Iterative wildcard match with single-star backtracking.
bool globMatchIgnoringCase(std::string_view glob, std::string_view name) {
    // g and n walk the glob and the name; starG and starN remember the last "*" seen and the name
    // position where it began.
    std::size_t g = 0, n = 0;
    std::size_t starG = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (g < glob.size() && glob[g] == '*') {
            starG = g++;
            starN = n;
        } else if (g < glob.size() && (glob[g] == '?' || AddressChars::lower(glob[g]) ==
                                                             AddressChars::lower(name[n]))) {
            ++g;
            ++n;
        } else if (starG != std::string_view::npos) {
            // On a mismatch after a "*", that star takes one more name character and matching
            // resumes just after it: "a*c" against "abbc" retries at n 2, then n 3, where "c"
            // matches.
            g = starG + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Once the name is used up, only trailing stars may remain in the glob.
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

} // namespace kel
