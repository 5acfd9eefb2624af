// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One option a tool accepts: its long name (without "--"), its short letter
// (0 for none) and whether it takes a value.
struct CliOption {
    const char* name;
    char letter;
    bool takesValue;
};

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
    const std::vector<std::string>& positional() const { return m_positional; }

private:
    std::vector<std::pair<std::string, std::string>> m_given;
    std::vector<std::string> m_positional;
    std::string m_error;
};

// The route made absolute and cleaned without looking at the disk: no "."
// parts, no empty parts, no trailing "/" (".." stays: a link may lie
// before it). "./f", "f/" and "f" are one route.
std::string normalizedRoute(const std::string& route);
