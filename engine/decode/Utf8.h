// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kel::decode {

// Appends a code point as UTF-8; surrogates and values beyond U+10FFFF
// become U+FFFD.
void appendUtf8(std::string& out, std::uint32_t codePoint);

} // namespace kel::decode
