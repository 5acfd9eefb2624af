// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace kel::test {

// What a command-line tool's main function printed and returned.
struct CliOutcome {
    int code;
    std::string out, err;
};

using CliMain =
    std::function<int(int, char**, std::ostream&, std::ostream&, const std::atomic<bool>&)>;

// Calls main with program and args as its argv, capturing both streams;
// stop is the tool's stop flag as a signal would have left it.
CliOutcome runCli(const CliMain& main, const std::string& program, std::vector<std::string> args,
                  bool stop = false);

} // namespace kel::test
