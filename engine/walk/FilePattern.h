// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kel {

// The file pattern of a search: "*.<item>" for every item of the extension
// list, joined by ";". Matching ignores ASCII case; "*" and "?" are
// wildcards.
class FilePattern {
public:
    FilePattern() = default;
    explicit FilePattern(std::string pattern);

    // "asp,htm" -> "*.asp;*.htm". Nothing is trimmed; an empty item gives "*.";
    // the item "*" gives "*", every file.
    static FilePattern fromExtensions(std::string_view extensions);

    const std::string& text() const { return m_text; }
    bool matches(std::string_view fileName) const;

private:
    std::string m_text;
    // "*.<item>" without wildcards in the item, as its lower-case ".<item>":
    // a test of the name's end.
    std::vector<std::string> m_endings;
    std::vector<std::string> m_globs;
};

bool globMatchIgnoringCase(std::string_view glob, std::string_view name);

} // namespace kel
