// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <iosfwd>

using CliRun = int (*)(int argc, char** argv, std::ostream& out, std::ostream& err,
                       const std::atomic<bool>& stop);

// A tool's main(): standard output straight onto its descriptor, the stop
// signals installed, and memory that runs out told instead of aborting.
int cliMain(int argc, char** argv, const char* program, CliRun run);
