// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UnalignedLoad.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kel {

// The hash of a list line or a find, inline: both are a few dozen bytes,
// where a call into the hash library costs more than the hashing. Words of the line are
// mixed by 64 x 64 -> 128-bit products folded to 64 bits; a line is read in
// overlapping words and nothing outside it is read.
inline std::size_t lineHash(std::string_view line) {
    constexpr std::uint64_t k0 = 0xa0761d6478bd642fULL;
    constexpr std::uint64_t k1 = 0xe7037ed1a0b428dbULL;
    constexpr std::uint64_t k2 = 0x8ebc6af09c88c6e3ULL;
    __extension__ using Wide = unsigned __int128;
    const auto mix = [](std::uint64_t a, std::uint64_t b) {
        const Wide product = static_cast<Wide>(a) * b;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    };
    const auto word = loadWord;
    const auto half = [](const char* p) {
        return std::uint64_t{loadHalf(p)};
    };
    const char* p = line.data();
    std::size_t n = line.size();
    std::uint64_t seed = k0 ^ n;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (n <= 16) {
        if (n >= 4) {
            const std::size_t step = (n >> 3) << 2;
            a = (half(p) << 32) | half(p + step);
            b = (half(p + n - 4) << 32) | half(p + n - 4 - step);
        } else if (n > 0) {
            a = (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
                (std::uint64_t{static_cast<unsigned char>(p[n >> 1])} << 8) |
                static_cast<unsigned char>(p[n - 1]);
        }
    } else {
        while (n > 16) {
            seed = mix(word(p) ^ k1, word(p + 8) ^ seed);
            p += 16;
            n -= 16;
        }
        a = word(p + n - 16);
        b = word(p + n - 8);
    }
    return static_cast<std::size_t>(mix(k2 ^ line.size(), mix(a ^ k1, b ^ seed)));
}

} // namespace kel
