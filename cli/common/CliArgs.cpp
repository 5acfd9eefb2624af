#include "CliArgs.h"

#include <algorithm>

CliArgs::CliArgs(int argc, char** argv, std::vector<std::string> valueOptions) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            m_positional.push_back(std::move(arg));
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const bool takesValue =
            std::find(valueOptions.begin(), valueOptions.end(), arg) != valueOptions.end();
        if (takesValue && !value) {
            if (i + 1 >= argc) {
                m_error = "option " + arg + " needs a value";
                return;
            }
            value = argv[++i];
        } else if (!takesValue && value) {
            m_error = "option " + arg + " takes no value";
            return;
        }
        m_options.emplace_back(std::move(arg), std::move(value));
    }
}

bool CliArgs::has(std::string_view option) const {
    return std::any_of(m_options.begin(), m_options.end(),
                       [&](const auto& o) { return o.first == option; });
}

std::optional<std::string> CliArgs::value(std::string_view option) const {
    std::optional<std::string> last;
    for (const auto& [name, value] : m_options)
        if (name == option)
            last = value;
    return last;
}

std::vector<std::string> CliArgs::unknown(const std::vector<std::string>& known) const {
    std::vector<std::string> result;
    for (const auto& [name, value] : m_options)
        if (std::find(known.begin(), known.end(), name) == known.end())
            result.push_back(name);
    return result;
}
