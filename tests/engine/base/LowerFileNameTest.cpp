// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LowerFileName.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

// Each case gives a path and expects name() to be the last part after the final slash with only
// ASCII letters lowercased, and extension() to be the text after the last dot of that name; a
// leading dot still counts, as in ".profile", and a trailing dot or slash gives an empty result.
TEST(LowerFileName, LastPartOfThePathInLowerCaseAndItsExtension) {
    const struct {
        const char* path;
        const char* name;
        const char* extension;
    } cases[] = {
        {"Mail/Inbox.D/Notes.TXT", "notes.txt", "txt"},
        {"Backup.tar.GZ", "backup.tar.gz", "gz"},
        {"src.d/README", "readme", ""},
        {"home/.Profile", ".profile", "profile"},
        {"ends-with.", "ends-with.", ""},
        {"folder/", "", ""},
        {"ÄB/Ünï.HTM", "Ünï.htm", "htm"}, // only ASCII letters change
    };
    for (const auto& c : cases) {
        const LowerFileName lower(c.path);
        // The path is streamed after each check so a failure names the case that failed.
        EXPECT_EQ(lower.name(), c.name) << c.path;
        EXPECT_EQ(lower.extension(), c.extension) << c.path;
    }
}

} // namespace
} // namespace kel
