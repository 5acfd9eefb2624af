// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListCommand.h"

// The lines of A that are not a whole line of B, in A's order.
class SubtractCommand : public ListCommand {
public:
    SubtractCommand();

    std::string misuse(const ListsiftOptions& options) const override;
    int run(const ListsiftOptions& options, std::ostream& out, std::ostream& err,
            const std::atomic<bool>& stop) const override;
};
