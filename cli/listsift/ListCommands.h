// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListCommand.h"

#include <string_view>
#include <vector>

// listsift-cli's commands, in the order the usage shows them.
const std::vector<const ListCommand*>& listCommands();

// The command of that name; none for a name no command has.
const ListCommand* findListCommand(std::string_view name);
