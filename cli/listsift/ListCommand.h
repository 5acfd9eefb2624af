// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListsiftOptions.h"

#include <atomic>
#include <iosfwd>
#include <string>

// One command of listsift-cli: what the usage says of it, the check of the
// options given to it and its run.
class ListCommand {
public:
    virtual ~ListCommand() = default;

    const char* name() const { return m_name; }
    // As the usage line shows them: "FILE...".
    const char* operands() const { return m_operands; }
    // Its lines in the usage, '\n' between them.
    const char* description() const { return m_description; }

    // Whether, given no list, it reads standard input when that is not a
    // terminal, as the standard filters do.
    virtual bool filtersStandardInput() const { return false; }
    // The usage error of options that do not fit the command; empty when
    // they fit.
    virtual std::string misuse(const ListsiftOptions& options) const = 0;
    // Returns the exit code.
    virtual int run(const ListsiftOptions& options, std::ostream& out, std::ostream& err,
                    const std::atomic<bool>& stop) const = 0;

protected:
    ListCommand(const char* name, const char* operands, const char* description)
        : m_name(name), m_operands(operands), m_description(description) {}

private:
    const char* m_name;
    const char* m_operands;
    const char* m_description;
};
