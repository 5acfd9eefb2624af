// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/FilePattern.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

// Each comma-separated part gets "*." in front, and the parts are joined with ";". Spaces and
// empty parts stay as typed: "htm, txt" gives "*.htm;*. txt", and "htm,,txt" gives an empty part,
// "*.". A lone "*" stays "*".
TEST(FilePattern, IsBuiltFromTheExtensionListAsTyped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"txt", "*.txt"},
        {"asp,htm", "*.asp;*.htm"},
        {"htm, txt", "*.htm;*. txt"},
        {"htm,,txt", "*.htm;*.;*.txt"},
        {",htm", "*.;*.htm"},
        {"htm,", "*.htm;*."},
        {"TXT", "*.TXT"},
        {"*", "*"},
        {"txt,*", "*.txt;*"},
    };
    for (const auto& [extensions, pattern] : cases)
        EXPECT_EQ(FilePattern::fromExtensions(extensions).text(), pattern) << extensions;
}

// A pattern must match the whole name, with ASCII case ignored. So "txt" misses "a.txt.bak", and
// an empty part, "*.", matches "odd." but not "noext". Wildcards inside a part work: "t?t" matches
// "a.tXt".
TEST(FilePattern, MatchesNamesIgnoringAsciiCase) {
    struct Case {
        const char* extensions;
        const char* name;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"htm,txt", "index.htm", true},
        {"htm,txt", "READ.ME.TXT", true},
        {"htm", "page.html", false},
        {"html", "page.html", true},
        {"htm, txt", "notes.txt", false},
        {"htm, txt", "notes. txt", true},
        {"htm,,txt", "odd.", true},
        {"htm,,txt", "noext", false},
        {"txt", ".txt", true},
        {"txt", "txt", false},
        {"TXT", "a.tXt", true},
        {"t?t", "a.tXt", true},
        {"h*", "a.html", true},
        {"txt", "a.txt.bak", false},
        {"txt", "t\xC3\xA9.txt", true},
        {"*", "Inbox", true},
        {"*", "report.docx", true},
        {"txt,*", "Sent", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilePattern::fromExtensions(c.extensions).matches(c.name), c.matches)
            << c.extensions << " / " << c.name;
}

} // namespace
} // namespace kel
