// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/HashedLine.h"

#include <cstddef>
#include <string_view>

namespace kel {

// How the list engines tell two lines to be the same: by their exact bytes
// (the default), or by a key that leaves out spaces and tabs at either end
// (trim) and the case of the ASCII letters (ignoreCase; other bytes, UTF-8
// letters among them, count as they are). A line keeps its own bytes
// either way; the key is a part of it, never a copy.
struct LineKeys {
    bool trim = false;
    bool ignoreCase = false;

    bool exact() const { return !trim && !ignoreCase; }
    // The part of the line that counts.
    std::string_view keyOf(std::string_view line) const;
    // The same for keys that count as the same.
    std::size_t hashOf(std::string_view key) const;
    HashedLine hashed(std::string_view line) const {
        const std::string_view key = keyOf(line);
        return {key, hashOf(key)};
    }
};

bool sameIgnoringAsciiCase(const char* a, const char* b, std::size_t n);

} // namespace kel
