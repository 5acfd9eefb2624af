// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kel {

// Keeps values holding CR or LF on one line of a line-based file (the
// settings file, the file lists). Such a value is written as "\" followed
// by the value with "\" as "\\", CR as "\r" and LF as "\n". Ordinary
// values are written as they are: no path (always absolute), address or
// cache entry begins with "\", so today's files read unchanged. A value
// that itself begins with "\" is escaped too, and a line that begins with
// "\" but is no valid escape is taken as it stands.
bool needsEscape(std::string_view value);
std::string escapeLine(std::string_view value);
// The value a line stands for.
std::string unescapeLine(std::string_view line);

} // namespace kel
