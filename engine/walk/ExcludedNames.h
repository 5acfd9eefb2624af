// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Names a walk leaves alone: a folder whose name matches one of the globs
// is not entered, a file whose name matches is not read. A glob is matched
// as fnmatch(3) matches it without flags against the name alone, so "*",
// "?" and "[...]" match a leading "." too, and case counts.
class ExcludedNames {
public:
    ExcludedNames() = default;
    explicit ExcludedNames(std::vector<std::string> globs);

    bool empty() const { return m_globs.empty(); }
    bool matches(const std::string& name) const { return matches(name.c_str()); }
    bool matches(const char* name) const;
    // Whether the last name of the path matches; a "/" at its end does not
    // count, and the root has no name to match.
    bool matchesLastName(std::string_view path) const;
    const std::vector<std::string>& globs() const { return m_globs; }

private:
    std::vector<std::string> m_globs;
};

} // namespace kel
