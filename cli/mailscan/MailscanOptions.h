// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliArgs.h"
#include "CliTool.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What a mailscan-cli command line asks for.
struct MailscanOptions {
    std::vector<std::string> routes;
    std::optional<std::string> filesFrom;
    bool nullSeparated = false;
    std::optional<std::string> extensions;
    // --exclude: names the walk leaves out.
    std::vector<std::string> excluded;
    // keep-domains, remove-domains, keep-names, remove-names, in the order
    // of the search's filters.
    std::array<std::optional<std::string>, 4> filters;
    bool knownTopLevelDomains = false;
    std::optional<std::string> statePath;
    // How often a run saves the state on the way, at most; 0: never.
    std::chrono::milliseconds checkpointEvery{30000};
    // 0: one per core.
    unsigned threads = 0;
    bool progress = false;
    bool csv = false;
    bool domains = false;
    bool sort = false;
    // None or "-": standard output.
    std::optional<std::string> output;
    // None: CR LF in a file and in CSV, LF on standard output.
    std::optional<std::string> lineEnd;
    bool quiet = false;
    // --files: list what the routes would have read; --merge: the
    // positional arguments are result CSVs of shards, in shard order.
    bool listFiles = false;
    bool merge = false;
};

// mailscan-cli's name, usage and table of options.
const CliTool& mailscanTool();

// The options of a command line that went through the opening; none, with
// the usage error in error, when they do not fit together.
std::optional<MailscanOptions> readMailscanOptions(const CliArgs& args, std::string& error);
