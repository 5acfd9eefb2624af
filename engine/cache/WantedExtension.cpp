// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/WantedExtension.h"

namespace kel {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithDotExtension(std::string_view name, std::string_view extension) {
    // "*" is checked before any size test, so it matches even an empty name.
    if (extension == "*")
        return true;
    if (name.size() < extension.size() + 1)
        return false;
    const std::size_t start = name.size() - extension.size();
    // The extension must follow a dot. For "x.htm" and "htm", start is 2 and name[1] is '.'. An
    // empty extension needs only a trailing dot.
    if (name[start - 1] != '.')
        return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        if (lowerAscii(name[start + i]) != lowerAscii(extension[i]))
            return false;
    }
    return true;
}

} // namespace

bool hasWantedExtension(std::string_view fileName, std::string_view extensions) {
    for (;;) {
        const std::size_t comma = extensions.find(',');
        if (comma == std::string_view::npos)
            return !extensions.empty() && endsWithDotExtension(fileName, extensions);
        if (endsWithDotExtension(fileName, extensions.substr(0, comma)))
            return true;
        extensions.remove_prefix(comma + 1);
    }
}

} // namespace kel
