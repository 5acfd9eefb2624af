// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliArgs.h"
#include "CliOption.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A command-line tool as its user meets it: its name, the table of its
// options, which both parses the command line and makes --help, and the
// opening every run goes through (--help, --version, a command line that
// cannot be read).
class CliTool {
public:
    // The usage is synopsis, the options (-h and --version added last) and
    // epilogue, a blank line between them; product names the --version line.
    CliTool(std::string program, std::string product, std::string synopsis,
            std::vector<CliOption> options, std::string epilogue);

    const std::string& program() const { return m_program; }
    const std::string& product() const { return m_product; }
    // Every option, -h and --version included: what --help, the manual
    // pages and the shell completions are made from.
    const std::vector<CliOption>& options() const { return m_options; }
    CliArgs parse(int argc, char** argv) const;
    // The exit code when the opening settles the run: 0 after --help or
    // --version, 2 after a command line that could not be read; none when
    // the run goes on.
    std::optional<int> openingExit(const CliArgs& args, std::ostream& out, std::ostream& err) const;
    std::string usage() const;
    // The message and where the usage is, as the standard tools say it:
    // "tool: message" and "Try 'tool --help'."; returns the exit code of a
    // usage error.
    int usageError(std::ostream& err, std::string_view message) const;
    // The message on a line of its own, after the program's name.
    void complain(std::ostream& err, std::string_view message) const;

private:
    std::string m_program;
    std::string m_product;
    std::string m_synopsis;
    std::vector<CliOption> m_options;
    std::string m_epilogue;
};
