// SPDX-License-Identifier: GPL-3.0-or-later
// cli-docs KIND TOOL [TEMPLATE]: the manual page (TEMPLATE with its options
// line filled in) or the bash, zsh or fish completion of mailscan-cli or
// listsift-cli, on standard output. Run by the build; not installed.
#include "CliDocs.h"
#include "ListCommands.h"
#include "ListsiftOptions.h"
#include "MailscanOptions.h"
#include "tables/SearchState.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// The line of a manual page's template that the options replace.
const std::string kOptionsMark = ".\\\" OPTIONS FROM THE TABLE";

int usage() {
    std::cerr << "Usage: cli-docs man|bash|zsh|fish mailscan-cli|listsift-cli [TEMPLATE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const std::string kind = argv[1];
    const std::string program = argv[2];
    std::optional<CliDocs> docs;
    if (program == "mailscan-cli") {
        docs.emplace(CliDocs{mailscanTool(), {}, {std::string(kel::kInternetCacheEntry)}});
    } else if (program == "listsift-cli") {
        docs.emplace(CliDocs{listsiftTool(), {}, {}});
        for (const ListCommand* command : listCommands())
            docs->commands.emplace_back(command->name());
    } else {
        return usage();
    }
    if (kind == "bash") {
        std::cout << docs->bash();
    } else if (kind == "zsh") {
        std::cout << docs->zsh();
    } else if (kind == "fish") {
        std::cout << docs->fish();
    } else if (kind == "man" && argc == 4) {
        std::ifstream in(argv[3]);
        bool marked = false;
        for (std::string line; std::getline(in, line);) {
            if (line == kOptionsMark) {
                std::cout << docs->manOptions();
                marked = true;
            } else {
                std::cout << line << '\n';
            }
        }
        if (!marked) {
            std::cerr << "cli-docs: " << argv[3] << " has no line " << kOptionsMark << "\n";
            return 1;
        }
    } else {
        return usage();
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
