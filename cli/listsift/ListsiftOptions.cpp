// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListsiftOptions.h"

#include "ListCommands.h"

#include <algorithm>

namespace {

const char* const kEpilogue =
    "Exit status: 0 done, 1 an output could not be written or memory ran out, 2 a\n"
    "usage error or a list that could not be read, 130 interrupted (no output is\n"
    "replaced); a reader of standard output that goes away ends it by SIGPIPE.\n";

// The usage lines of every command, then what each does.
std::string synopsis() {
    // The first usage line starts with "Usage: ". Each later line is padded with seven spaces so
    // the tool names line up under it.
    std::string text;
    std::size_t widest = 0;
    for (const ListCommand* command : listCommands()) {
        text += text.empty() ? "Usage: " : "       ";
        text += std::string("listsift-cli ") + command->name() + " [options] " +
                command->operands() + '\n';
        widest = std::max(widest, std::string_view(command->name()).size());
    }
    text += '\n';
    // Every name is padded to the widest name plus two spaces, and each description line starts at
    // that column. Example: with "dedupe" and "subtract", the indent is 10 spaces, so "dedupe"
    // gets 4 spaces of padding.
    const std::string indent(widest + 2, ' ');
    for (const ListCommand* command : listCommands()) {
        const std::string name = command->name();
        text += name + std::string(indent.size() - name.size(), ' ');
        // After each '\n' inside a description the indent is added, so the continuation lines line
        // up under the first line of the description.
        for (const char* c = command->description(); *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n')
                text += indent;
        }
        text += '\n';
    }
    return text + "A FILE may be \"-\" (standard input) or a FIFO; dedupe without a FILE\n"
                  "reads standard input when it is not a terminal.\n";
}

// The .command field ties --found to subtract. Entries without a letter have only a long form.
std::vector<CliOption> options() {
    return {
        {.name = "output",
         .letter = 'o',
         .value = "FILE",
         .help = "write the lines to FILE (CR LF after every line)\n"
                 "instead of standard output (LF); \"-\" is standard output"},
        {.name = "found",
         .value = "FILE",
         .help = "subtract: write the lines of A found in B to FILE",
         .command = "subtract"},
        {.name = "line-ending", .value = "lf|crlf", .help = "the line end of every output"},
        {.name = "ignore-case",
         .letter = 'i',
         .help = "lines that differ only in the case of ASCII letters\n"
                 "count as the same (other bytes, UTF-8 letters too, as\n"
                 "they are); the first spelling is the one kept"},
        {.name = "trim",
         .help = "spaces and tabs at either end of a line do not count\n"
                 "in telling lines apart; the line is kept as it stands"},
    };
}

} // namespace

const CliTool& listsiftTool() {
    // Built once, on the first call, from the synopsis, the options and the epilogue.
    static const CliTool tool("listsift-cli", "Kelsieve", synopsis(), options(), kEpilogue);
    return tool;
}

std::optional<ListsiftOptions> readListsiftOptions(const CliArgs& args, std::string& error) {
    ListsiftOptions o;
    o.output.path = args.value("output");
    // Only lf and crlf are accepted. When --line-ending is absent, lineEnd stays empty and
    // ListOutput::lineEndOr picks the end by destination.
    if (const auto ending = args.value("line-ending")) {
        if (*ending == "lf") {
            o.output.lineEnd = "\n";
        } else if (*ending == "crlf") {
            o.output.lineEnd = "\r\n";
        } else {
            error = "--line-ending takes lf or crlf";
            return std::nullopt;
        }
    }
    // The first positional argument is the command and the rest are its operands. An unknown
    // command name passes here and is refused later, when findListCommand finds nothing.
    if (args.positional().empty()) {
        error = "no command given";
        return std::nullopt;
    }
    o.command = args.positional().front();
    o.operands.assign(args.positional().begin() + 1, args.positional().end());
    // --found is read for every command. Dedupe's misuse check refuses it.
    o.found = args.value("found");
    o.keys.ignoreCase = args.has("ignore-case");
    o.keys.trim = args.has("trim");
    return o;
}
