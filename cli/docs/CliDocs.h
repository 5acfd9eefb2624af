// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliTool.h"

#include <string>
#include <vector>

// What the manual pages and the shell completions say of a tool's options,
// made from the table --help and the command line are made from, so that
// none of them can drift from the program.
struct CliDocs {
    const CliTool& tool;
    // The tool's commands, the first word after the options; none for a
    // tool without commands.
    std::vector<std::string> commands;
    // Words offered besides file names for an operand.
    std::vector<std::string> operandWords;

    // The OPTIONS of the manual page, in roff.
    std::string manOptions() const;
    std::string bash() const;
    std::string zsh() const;
    std::string fish() const;
};
