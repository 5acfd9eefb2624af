// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace kel {

// The command line of a window program: --help, --version, and paths.
struct WindowArguments {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // Absolute and lexically clean, as bytes; relative ones against the
    // working folder.
    std::vector<std::string> paths;
    std::string error; // for Error: the option that is not known
};

// argv as the program got it (Qt's own options already taken out when the
// application object exists). "--" ends the options.
WindowArguments parseWindowArguments(int argc, const char* const* argv,
                                     const std::string& workingFolder);

// What --help tells of one program.
struct WindowUsage {
    const char* program;     // "mailscan"
    const char* displayName; // "Kelvane"
    const char* operands;    // "[FOLDER|FILE]..."
    const char* description; // what the program does with them
};

// Answers --help and --version on standard output and an unknown option on
// standard error. Returns the exit code, or -1 when the window should run.
int answerWithoutWindow(const WindowArguments& arguments, const WindowUsage& usage);

// The working folder as bytes, empty when it cannot be known.
std::string workingFolder();

} // namespace kel
