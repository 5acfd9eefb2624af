// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace kel {

// A line with its hash worked out once: a table of these never reads the
// bytes of its lines again when it grows, and compares bytes only when the
// hashes agree.
struct HashedLine {
    std::string_view text;
    std::size_t hash = 0;

    bool operator==(const HashedLine& other) const {
        return hash == other.hash && text == other.text;
    }
    template <typename H> friend H AbslHashValue(H state, const HashedLine& line) {
        return H::combine(std::move(state), line.hash);
    }
};

} // namespace kel
