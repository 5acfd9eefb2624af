// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UnalignedLoad.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kel {

// Whether n bytes at a and b are equal. Addresses and list lines are a few
// dozen bytes: compared here in overlapping words, inline, where a call to
// memcmp would cost more than the comparison. Reads nothing outside the n
// bytes.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    const auto word = loadWord;
    const auto half = loadHalf;
    if (n > 32)
        return std::memcmp(a, b, n) == 0;
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (word(a + i) != word(b + i))
                return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    if (n >= 4)
        return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace kel
