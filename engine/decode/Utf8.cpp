// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/Utf8.h"

namespace kel::decode {

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Surrogates cannot be encoded on their own, and U+10FFFF is the highest code point.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
    auto put = [&out](std::uint32_t byte) {
        out.push_back(static_cast<char>(byte));
    };
    // Each branch adds one byte for a wider range. U+00E9 becomes C3 A9, and U+20AC becomes E2 82
    // AC.
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

} // namespace kel::decode
