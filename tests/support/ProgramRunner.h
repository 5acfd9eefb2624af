// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliRunner.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kel::test {

// How to start a real program for a test.
struct ProgramRun {
    std::vector<std::string> args;
    // Standard input: a pipe holding these bytes (small), or /dev/null.
    std::optional<std::string> stdinPipe;
    // Standard output to this file (e.g. /dev/full) instead of being captured.
    std::string stdoutPath;
    // Further descriptors, each a pipe holding the bytes (as a shell's <(...)).
    std::map<int, std::string> pipes;
    std::string cwd;
    // When run as root, the program runs as "nobody", so permissions count:
    // a copy of it that nobody can reach, wherever the build lies. A run
    // that cannot be set up exits 127 or 97 with the reason on standard error.
    bool unprivileged = false;
    // The most address space the program may take, in bytes (as ulimit -v).
    std::optional<std::uint64_t> memoryLimit;
};

// Runs program with the arguments and waits; the exit code (128 + signal
// when killed) and what it wrote to standard output and error.
CliOutcome runProgram(const std::string& program, const ProgramRun& run);

} // namespace kel::test
