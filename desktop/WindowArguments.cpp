// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WindowArguments.h"

#include "KelVersion.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace kel {

namespace {

// Joins a relative path to base and then normalizes it on text alone, without touching the disk:
// "a/../b" against "/home/u" gives "/home/u/b". With an empty base, a relative path stays
// relative.
std::string absoluteClean(const std::string& path, const std::string& base) {
    std::filesystem::path p(path);
    if (p.is_relative() && !base.empty())
        p = std::filesystem::path(base) / p;
    return p.lexically_normal().string();
}

} // namespace

WindowArguments parseWindowArguments(int argc, const char* const* argv,
                                     const std::string& workingFolder) {
    WindowArguments parsed;
    // Cleared by "--". From then on every argument, even "-x" or "--help", is taken as a path.
    bool options = true;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            parsed.action = WindowArguments::Action::Help;
            return parsed;
        } else if (options && arg == "--version") {
            parsed.action = WindowArguments::Action::Version;
            return parsed;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            parsed.action = WindowArguments::Action::Error;
            parsed.error = std::string(arg);
            return parsed;
        } else if (!arg.empty()) {
            parsed.paths.push_back(absoluteClean(std::string(arg), workingFolder));
        }
    }
    return parsed;
}

int answerWithoutWindow(const WindowArguments& arguments, const WindowUsage& usage) {
    switch (arguments.action) {
    case WindowArguments::Action::Run:
        // -1 tells the caller to go on and open the window.
        return -1;
    case WindowArguments::Action::Version:
        std::printf("%s %s\n", usage.displayName, kVersion);
        break;
    case WindowArguments::Action::Help:
        std::printf("Usage: %s [OPTION]... %s\n%s\n\n"
                    "  -h, --help     show this help and exit\n"
                    "      --version  show the version and exit\n",
                    usage.program, usage.operands, usage.description);
        break;
    case WindowArguments::Action::Error:
        std::fprintf(stderr, "%s: unknown option '%s'\nTry '%s --help'.\n", usage.program,
                     arguments.error.c_str(), usage.program);
        // 2 is the exit code of a usage error. Only standard error was written, so standard output
        // is not checked.
        return 2;
    }
    // Version and Help end here. A failed flush or an earlier write error on standard output gives
    // 1 instead of 0.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

std::string workingFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    // A failure to read the folder becomes an empty string, and absoluteClean then leaves relative
    // paths as they are.
    return error ? std::string() : folder.string();
}

} // namespace kel
