// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace kel {

// Characters of an entry that a list shows; the rest is elided, so that no
// paint or size hint ever measures a multi-megabyte line.
inline constexpr std::size_t kShownChars = 300;

// The bytes that hold the first chars characters of UTF-8 text (all of it
// when it is shorter); a character's continuation bytes stay with it.
std::size_t shownPrefixBytes(std::string_view text, std::size_t chars = kShownChars);

} // namespace kel
