// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/EntryList.h"

#include <iosfwd>
#include <optional>
#include <string>

// Where a list goes: the file named (CR LF after every line) or standard
// output (LF) when none is named, "-" (CR LF); --line-ending sets the line
// end of either.
struct ListOutput {
    std::optional<std::string> path;
    std::optional<std::string> lineEnd;

    // False, the reason told on err, when the lines could not be written.
    bool write(const kel::EntryList& lines, std::ostream& out, std::ostream& err) const;
};
