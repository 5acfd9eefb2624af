// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace kel::AddressChars {

// Byte classes of the address scanner.
constexpr bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isAlnum(unsigned char c) {
    return isLetter(c) || (c >= '0' && c <= '9');
}
constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

namespace detail {
constexpr std::array<bool, 256> makeTable(bool withPlus) {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = isAlnum(static_cast<unsigned char>(c)) || c == '.' ||
                                         c == '_' || c == '-' || (withPlus && c == '+');
    return t;
}
inline constexpr std::array<bool, 256> kTable = makeTable(false);
inline constexpr std::array<bool, 256> kLocalTable = makeTable(true);
} // namespace detail

// Letters, digits, ".", "_" and "-"; nothing else, no byte above 127.
constexpr bool isAddressChar(unsigned char c) {
    return detail::kTable[c];
}
// The characters of a local part: the address characters and "+"
// (sub-addresses such as name+news@example.com).
constexpr bool isLocalChar(unsigned char c) {
    return detail::kLocalTable[c];
}

} // namespace kel::AddressChars
