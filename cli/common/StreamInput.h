// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/IoStatus.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Inputs named on a command line that are not regular files or folders:
// "-" (standard input), a FIFO, /dev/stdin, a process substitution. They
// can be read once, from the start, as a stream.
namespace StreamInput {

// Whether the route names such a stream ("-" or anything that is neither a
// regular file nor a folder once links are followed).
bool isStream(const std::string& route);

// Opens the stream for reading (standard input for "-"); -1 and the
// reason in status when it cannot be opened.
int open(const std::string& route, kel::IoStatus& status);

// Reads the stream to its end, handing over the bytes in pieces that each
// end after a byte for which cut is true (the last piece may end anywhere).
// Stops early when stop is set or piece returns false. Closes fd unless it
// is standard input.
kel::IoStatus readPieces(int fd, const std::string& route, const std::function<bool(char)>& cut,
                         const std::function<bool(std::string_view)>& piece,
                         const std::atomic<bool>& stop);

// The names in a list file: one per line, or NUL-separated; empty names
// are skipped. "-" reads standard input.
kel::IoStatus readNames(const std::string& route, bool nulSeparated,
                        std::vector<std::string>& names);

// Copies a stream into a nameless temporary file and returns a path that
// opens it as a regular file (/proc/self/fd/N); "" and status on failure.
std::string spool(const std::string& route, kel::IoStatus& status, const std::atomic<bool>& stop);

} // namespace StreamInput
