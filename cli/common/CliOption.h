// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// One option a tool accepts, as it is parsed and as --help shows it.
struct CliOption {
    // The long name, without "--".
    const char* name;
    // The short letter, 0 for none.
    char letter = 0;
    // What the value stands for in --help ("FILE", "text|csv"); none for an
    // option that takes no value.
    const char* value = nullptr;
    // Its lines in --help, '\n' between them.
    std::string help;
    // Shown in line with the long names of the options that have a letter,
    // as the standard tools show --version.
    bool alignWithLetters = false;
    // The values a shell completes for it, ' ' between them; none: those
    // of a "a|b" value, file names for a FILE, nothing for the rest.
    const char* choices = nullptr;
    // The one command it belongs to, for a tool with commands; none: all.
    const char* command = nullptr;

    bool takesValue() const { return value != nullptr; }
    bool takesFile() const { return value != nullptr && std::string(value) == "FILE"; }
    // The values completed for it, as choices or the value's "a|b" says.
    std::string completedValues() const;
};
