// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SameBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace kel {
namespace {

// Every length up to past the inline limit, with the one differing byte at
// every position (the words overlap, so each must be looked at), and the
// text placed at every alignment.
TEST(SameBytes, FindsTheOneDifferingByteAtAnyLengthAndPosition) {
    for (std::size_t n = 0; n <= 40; ++n) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            std::string a(offset, '#');
            for (std::size_t i = 0; i < n; ++i)
                a += static_cast<char>('a' + i % 26);
            std::string b = a;
            EXPECT_TRUE(sameBytes(a.data() + offset, b.data() + offset, n)) << n;
            for (std::size_t at = 0; at < n; ++at) {
                b[offset + at] ^= 0x20;
                EXPECT_FALSE(sameBytes(a.data() + offset, b.data() + offset, n))
                    << "length " << n << ", byte " << at;
                b[offset + at] ^= 0x20;
            }
        }
    }
}

} // namespace
} // namespace kel
