// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListCommand.h"

// Every line with an "@" once, in order of first appearance over the files.
class DedupeCommand : public ListCommand {
public:
    DedupeCommand();

    bool filtersStandardInput() const override { return true; }
    std::string misuse(const ListsiftOptions& options) const override;
    int run(const ListsiftOptions& options, std::ostream& out, std::ostream& err,
            const std::atomic<bool>& stop) const override;
};
