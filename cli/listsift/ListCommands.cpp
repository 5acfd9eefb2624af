// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListCommands.h"

#include "DedupeCommand.h"
#include "SubtractCommand.h"

// Each command and the list are built once, on the first call. The pointers stay valid for the
// rest of the program, and the vector's order is the order the usage shows.
const std::vector<const ListCommand*>& listCommands() {
    static const DedupeCommand dedupe;
    static const SubtractCommand subtract;
    static const std::vector<const ListCommand*> commands = {&dedupe, &subtract};
    return commands;
}

// A linear search for an exact match on the name; returns nullptr when no command has that name.
const ListCommand* findListCommand(std::string_view name) {
    for (const ListCommand* command : listCommands())
        if (command->name() == name)
            return command;
    return nullptr;
}
