// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliArgs.h"
#include "CliTool.h"
#include "ListOutput.h"
#include "sift/LineKeys.h"

#include <optional>
#include <string>
#include <vector>

// What a listsift-cli command line asks for.
struct ListsiftOptions {
    std::string command;
    // The lists after the command, in order.
    std::vector<std::string> operands;
    ListOutput output;
    // subtract: where A's lines found in B go.
    std::optional<std::string> found;
    // --trim, --ignore-case: which lines count as the same.
    kel::LineKeys keys;
};

// listsift-cli's name, usage (its commands' lines included) and table of
// options.
const CliTool& listsiftTool();

// The options of a command line that went through the opening; none, with
// the usage error in error, when they cannot be used.
std::optional<ListsiftOptions> readListsiftOptions(const CliArgs& args, std::string& error);
