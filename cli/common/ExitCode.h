// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exit statuses of both tools, as grep and the standard tools give
// them.
namespace ExitCode {

inline constexpr int Done = 0;
// An output could not be written, or the work could not be finished
// (memory ran out, a list failed part way).
inline constexpr int Failed = 1;
// A usage error, or an input that could not be read.
inline constexpr int Trouble = 2;
// Stopped by Ctrl-C or SIGTERM: 128 + SIGINT.
inline constexpr int Interrupted = 130;
// The reader of standard output or of a FIFO went away: the tool ends by
// SIGPIPE, as the standard filters do, and 128 + SIGPIPE is what a shell
// reports for it.
inline constexpr int ReaderGone = 141;

} // namespace ExitCode
