// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/LineEscape.h"

#include <cstring>

namespace kel {

bool needsEscape(std::string_view value) {
    // A leading backslash counts too, so unescapeLine can spot every escaped line by its first
    // byte; an empty value never needs escaping.
    return (!value.empty() && value.front() == '\\') ||
           std::memchr(value.data(), '\n', value.size()) != nullptr ||
           std::memchr(value.data(), '\r', value.size()) != nullptr;
}

std::string escapeLine(std::string_view value) {
    if (!needsEscape(value))
        return std::string(value);
    // The marker backslash comes first, then each backslash, LF and CR becomes two characters: the
    // value a, LF, b is written as backslash, a, backslash, n, b.
    std::string line = "\\";
    line.reserve(value.size() + 8);
    for (const char c : value) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
    return line;
}

std::string unescapeLine(std::string_view line) {
    if (line.empty() || line.front() != '\\')
        return std::string(line);
    std::string value;
    value.reserve(line.size());
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != '\\') {
            value += line[i];
            continue;
        }
        // A lone backslash at the very end reads as an invalid escape, so the whole line is
        // returned as it stands.
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (next != '\\' && next != 'n' && next != 'r')
            return std::string(line); // not written by escapeLine
        value += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
        // Skips the escape letter just decoded.
        ++i;
    }
    // escapeLine leaves such a value as it is: this line was not made by it.
    return needsEscape(value) ? value : std::string(line);
}

} // namespace kel
