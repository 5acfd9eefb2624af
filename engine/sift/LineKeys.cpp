// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/LineKeys.h"

#include "base/AddressChars.h"
#include "base/LineHash.h"

#include <string>

namespace kel {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::string_view LineKeys::keyOf(std::string_view line) const {
    if (!trim)
        return line;
    // For example, " \tab c " gives "ab c", and a line of blanks only gives an empty key.
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

std::size_t LineKeys::hashOf(std::string_view key) const {
    if (!ignoreCase)
        return lineHash(key);
    // Reused on every call, one per thread, so folding a key does not allocate afresh each time
    // and threads never share it.
    thread_local std::string folded;
    folded.resize(key.size());
    for (std::size_t i = 0; i < key.size(); ++i)
        folded[i] = AddressChars::lower(key[i]);
    return lineHash(folded);
}

// The caller checks first that the lengths agree. It folds as hashOf does, so lines equal here
// also hash alike.
bool sameIgnoringAsciiCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (AddressChars::lower(a[i]) != AddressChars::lower(b[i]))
            return false;
    return true;
}

} // namespace kel
