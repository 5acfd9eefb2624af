// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliRunner.h"
#include "MailscanCli.h"

#include <string>
#include <vector>

namespace kel::test {

// mailscan-cli's run in this process, its output captured.
inline CliOutcome runMailscan(std::vector<std::string> args, bool stop = false) {
    return runCli(
        [](int argc, char** argv, std::ostream& out, std::ostream& err,
           const std::atomic<bool>& flag) { return runMailscanCli(argc, argv, out, err, flag); },
        "mailscan-cli", std::move(args), stop);
}

} // namespace kel::test
