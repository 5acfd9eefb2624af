// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListsiftCli.h"

#include "ExitCode.h"
#include "ListCommands.h"
#include "ListsiftOptions.h"

#include <new>
#include <ostream>
#include <unistd.h>

int runListsiftCli(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop) {
    const CliTool& tool = listsiftTool();
    const CliArgs args = tool.parse(argc, argv);
    // When the opening settles the run by itself, its exit code is returned unchanged and no
    // command runs.
    if (const auto settled = tool.openingExit(args, out, err))
        return *settled;
    std::string misuse;
    std::optional<ListsiftOptions> options = readListsiftOptions(args, misuse);
    if (!options)
        return tool.usageError(err, misuse);
    const ListCommand* command = findListCommand(options->command);
    if (command == nullptr)
        return tool.usageError(err, "unknown command " + options->command);
    // When no files are given, a command that filters standard input gets "-" as its operand, but
    // only when standard input is not a terminal. This happens before misuse, so misuse checks it
    // like a typed operand.
    if (options->operands.empty() && command->filtersStandardInput() && ::isatty(STDIN_FILENO) == 0)
        options->operands.emplace_back("-");
    if (misuse = command->misuse(*options); !misuse.empty())
        return tool.usageError(err, misuse);
    // Only allocation failures during the run are caught. Every earlier step returns its own exit
    // code.
    try {
        return command->run(*options, out, err, stop);
    } catch (const std::bad_alloc&) {
        // Every output is written whole or not at all: a file not yet
        // written when memory ran out is the old one.
        tool.complain(err, "out of memory");
        return ExitCode::Failed;
    }
}
