// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliArgs.h"

#include <algorithm>
#include <getopt.h>

// Builds both getopt_long tables from the one option list. Each long option returns 256 plus its
// index, and each letter returns itself, so the two kinds of code never collide.
CliArgs::CliArgs(int argc, char** argv, const std::vector<CliOption>& options) {
    // ":" first: a missing value comes back as ':' instead of a printed message.
    std::string shortOptions = ":";
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const CliOption& o = options[i];
        longOptions.push_back({o.name, o.takesValue() ? required_argument : no_argument, nullptr,
                               static_cast<int>(256 + i)});
        if (o.letter != 0) {
            shortOptions += o.letter;
            if (o.takesValue())
                shortOptions += ':';
        }
    }
    // The all-null entry ends the long-option table, as getopt_long requires.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long hands back only the letters given to it and 256 + index.
    const auto indexOf = [&](int code) -> std::size_t {
        // Example: the third option in the list returns 258, which gives index 2. A letter is
        // found by searching the list for it.
        if (code >= 256)
            return static_cast<std::size_t>(code - 256);
        return static_cast<std::size_t>(
            std::find_if(options.begin(), options.end(),
                         [&](const CliOption& o) { return o.letter == code; }) -
            options.begin());
    };
    // The option as the user wrote it, for messages.
    const auto spelled = [&](int code) -> std::string {
        if (code > 0 && code < 256)
            return std::string("-") + static_cast<char>(code);
        // argv[optind - 1] is the argument just handled. Text from '=' on is cut, so "--name=x" is
        // reported as "--name".
        std::string arg = argv[optind - 1];
        return arg.substr(0, arg.find('='));
    };

    // getopt keeps its place in globals; 0 starts it afresh (the tests run
    // the tools many times in one process).
    optind = 0;
    // With opterr at 0, getopt prints nothing itself, and every complaint comes from m_error.
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
        if (c == -1)
            break;
        if (c == '?') {
            // A long option given a value it does not take reports 256 plus its index in optopt.
            // An unknown long option reports 0, so its spelling is taken from argv.
            if (optopt >= 256)
                m_error = "option " + spelled(0) + " takes no value";
            else
                m_error = "unknown option " + (optopt != 0 ? spelled(optopt) : spelled(0));
            return;
        }
        if (c == ':') {
            m_error = "option " + (optopt > 0 && optopt < 256 ? spelled(optopt) : spelled(0)) +
                      " needs a value";
            return;
        }
        // Options are kept in the order given, with an empty string where there is no value.
        // value() later takes the last one and values() takes them all.
        m_given.emplace_back(options[indexOf(c)].name,
                             optarg != nullptr ? std::string(optarg) : std::string());
    }
    // Everything from optind on is positional, including anything after "--".
    for (int i = optind; i < argc; ++i)
        m_positional.emplace_back(argv[i]);
}

bool CliArgs::has(std::string_view name) const {
    return std::any_of(m_given.begin(), m_given.end(),
                       [&](const auto& g) { return g.first == name; });
}

// Scans every option given, so the last one wins. Returns nullopt if the option never appeared,
// and an empty string for an option without a value.
std::optional<std::string> CliArgs::value(std::string_view name) const {
    std::optional<std::string> last;
    for (const auto& [given, value] : m_given)
        if (given == name)
            last = value;
    return last;
}

std::vector<std::string> CliArgs::values(std::string_view name) const {
    std::vector<std::string> all;
    for (const auto& [given, value] : m_given)
        if (given == name)
            all.push_back(value);
    return all;
}
