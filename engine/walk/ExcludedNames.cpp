// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/ExcludedNames.h"

#include <algorithm>
#include <fnmatch.h>

namespace kel {

ExcludedNames::ExcludedNames(std::vector<std::string> globs) : m_globs(std::move(globs)) {}

bool ExcludedNames::matches(const char* name) const {
    return std::any_of(m_globs.begin(), m_globs.end(), [&](const std::string& glob) {
        // Globs are tried in order until one matches; with no globs, no name matches.
        return ::fnmatch(glob.c_str(), name, 0) == 0;
    });
}

bool ExcludedNames::matchesLastName(std::string_view path) const {
    // Example: "/home/a/" and "/home/a" both give "a"; "/" strips to nothing, which never matches.
    while (path.ends_with('/'))
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // The copy gives fnmatch the null-terminated name that a string_view cannot promise.
    return !path.empty() && matches(std::string(path));
}

} // namespace kel
