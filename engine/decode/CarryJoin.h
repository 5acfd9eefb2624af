// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kel::decode {

// What a stage reads next: the bytes it held back at the end of the last
// piece (rare: something cut there), then the new piece. The carry is
// emptied; joined holds the bytes while they are read.
inline std::string_view carryJoin(std::string& carry, std::string_view piece, std::string& joined) {
    if (carry.empty())
        return piece;
    joined = std::move(carry);
    carry.clear();
    joined.append(piece);
    return joined;
}

} // namespace kel::decode
