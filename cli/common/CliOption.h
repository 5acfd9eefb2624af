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

    bool takesValue() const { return value != nullptr; }
};
