// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kel::decode {

// Replaces the RFC 2047 encoded words of a header field
// ("=?UTF-8?Q?jo=40example.com?=", "=?utf-16?B?...?=") by their text;
// the space between two encoded words goes, as the RFC has it. A word
// that does not decode (unknown encoding, bad base64) stays as it stands.
std::string decodeEncodedWords(std::string_view field);

} // namespace kel::decode
