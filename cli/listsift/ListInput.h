// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <iosfwd>
#include <string>

// The path the engines read a list from: the file's own, or, for a stream
// ("-", a FIFO), a temporary copy of it. Empty, the reason told on err,
// when the stream cannot be read.
std::string readablePath(const std::string& file, const std::atomic<bool>& stop, std::ostream& err);
