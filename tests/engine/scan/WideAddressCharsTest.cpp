// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/WideAddressChars.h"

#include "base/AddressChars.h"

#include <gtest/gtest.h>
#include <string>

namespace kel {
namespace {

// Runs of every length up to past two blocks, each ended by every byte
// value in turn, must end where a byte-by-byte walk says: the blocks'
// ranges and their ends are where such code goes wrong.
TEST(WideAddressChars, RunsEndWhereEachByteSaysForEveryByteValue) {
    for (std::size_t length = 0; length <= 40; ++length) {
        for (int value = 0; value < 256; ++value) {
            const char stop = static_cast<char>(value);
            const auto byte = static_cast<unsigned char>(value);
            // A domain run from 3 on, then the byte, then more letters.
            std::string text = "x@@" + std::string(length, 'a') + stop + std::string(20, 'b');
            const std::size_t domainEnd =
                AddressChars::isAddressChar(byte) ? text.size() : 3 + length;
            EXPECT_EQ(WideAddressChars::domainEnd(text.data(), 3, text.size()), domainEnd)
                << length << " " << value;
            // A local run ending at the "@", the byte before it.
            text = std::string(20, 'b') + stop + std::string(length, '+') + "@x";
            const std::size_t at = text.size() - 2;
            const std::size_t localStart = AddressChars::isLocalChar(byte) ? 0 : 21;
            EXPECT_EQ(WideAddressChars::localStart(text.data(), 0, at), localStart)
                << length << " " << value;
            // Never below the floor, nor past the end.
            EXPECT_EQ(WideAddressChars::localStart(text.data(), 21, at), 21U);
            EXPECT_EQ(WideAddressChars::domainEnd(text.data(), at, at), at);
        }
    }
}

TEST(WideAddressChars, LowerCopyLowersOnlyTheLettersAToZAtAnyLength) {
    for (std::size_t length = 0; length <= 40; ++length) {
        for (int value = 0; value < 256; ++value) {
            std::string in;
            for (std::size_t i = 0; i < length; ++i)
                in += static_cast<char>((value + static_cast<int>(i) * 37) % 256);
            std::string out(length + 2, '#');
            WideAddressChars::lowerCopy(out.data() + 1, in.data(), length);
            std::string expected = "#";
            for (const char c : in)
                expected += AddressChars::lower(c);
            EXPECT_EQ(out, expected + "#") << length << " " << value;
        }
    }
}

} // namespace
} // namespace kel
