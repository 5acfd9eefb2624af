// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliOption.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line read with getopt_long, as the standard tools do:
// bundled short options (-qo FILE), -oFILE, --name=value, "--" ends the
// options, "-" is an ordinary argument. Options are looked up by their
// long name.
class CliArgs {
public:
    CliArgs(int argc, char** argv, const std::vector<CliOption>& options);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    bool has(std::string_view name) const;
    // The last value given for the option.
    std::optional<std::string> value(std::string_view name) const;
    // Every value given for an option that may be repeated, in order.
    std::vector<std::string> values(std::string_view name) const;
    const std::vector<std::string>& positional() const { return m_positional; }

private:
    std::vector<std::pair<std::string, std::string>> m_given;
    std::vector<std::string> m_positional;
    std::string m_error;
};
