// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/EntryList.h"

#include <atomic>
#include <iosfwd>
#include <optional>
#include <string>

// Where a list goes: the file named (CR LF after every line) or standard
// output (LF) when none or "-" is named; --line-ending sets the line end
// of either.
struct ListOutput {
    std::optional<std::string> path;
    std::optional<std::string> lineEnd;

    // The line end set, or CR LF in a file and LF on standard output.
    std::string lineEndOr() const { return lineEnd.value_or(path && *path != "-" ? "\r\n" : "\n"); }

    // The exit code of the write: done, failed (the reason told on err),
    // interrupted by stop (the old file stays) or the reader gone.
    int write(const kel::EntryList& lines, std::ostream& out, std::ostream& err,
              const std::atomic<bool>& stop) const;
};
