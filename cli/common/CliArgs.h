#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small command-line reader: options with or without a value, then the
// plain arguments. "--" ends the options.
class CliArgs {
public:
    CliArgs(int argc, char** argv, std::vector<std::string> valueOptions);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    bool has(std::string_view option) const;
    std::optional<std::string> value(std::string_view option) const;
    const std::vector<std::string>& positional() const { return m_positional; }
    // Options that were given but are not in the known list.
    std::vector<std::string> unknown(const std::vector<std::string>& known) const;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_options;
    std::vector<std::string> m_positional;
    std::string m_error;
};
