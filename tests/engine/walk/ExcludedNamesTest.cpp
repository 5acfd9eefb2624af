// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/ExcludedNames.h"

#include "TempTree.h"
#include "walk/FolderLister.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

using test::TempTree;

// Only the name after the last slash is matched, with a trailing slash ignored: "/x/tmp1/" is
// matched as "tmp1" against "tmp?". "[!a-zA-Z.]*" catches names that begin with anything other
// than a letter or a dot, such as "_under".
TEST(ExcludedNames, MatchesTheLastNameOfAPathAsFnmatchDoes) {
    const ExcludedNames excluded({"*.log", "tmp?", "[Bb]uild", "[!a-zA-Z.]*", "x\\*y"});
    struct Case {
        const char* path;
        bool excluded;
    };
    const std::vector<Case> cases = {
        {"/x/app.log", true},
        {"/x/.hidden.log", true}, // a leading dot is matched by "*"
        {"/x/app.log.txt", false},
        {"/x/APP.LOG", false}, // case counts
        {"/x/tmp1/", true},
        {"/x/tmp12/", false},
        {"/x/tmp/", false},
        {"/x/build/", true},
        {"/x/Build", true},
        {"/x/rebuild/", false},
        {"/x/build/inner.txt", false}, // only the last name
        {"/x/_under", true},
        {"/x/x*y", true}, // an escaped "*" is itself
        {"/x/xay", false},
        {"relative.log", true},
        {"/", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(excluded.matchesLastName(c.path), c.excluded) << c.path;
    // A list built with no patterns leaves every name in.
    EXPECT_FALSE(ExcludedNames().matchesLastName("/x/anything"));
}

// "build" is matched with its case, so Build/ is listed and build/ is not. "drop.*" removes
// drop.txt, and ".git" removes a hidden folder that a listing would otherwise keep.
TEST(ExcludedNames, AListingLeavesOutExcludedFoldersAndFiles) {
    TempTree tree;
    tree.write("top/keep.txt", "");
    tree.write("top/drop.txt", "");
    tree.write("top/build/a.txt", "");
    tree.write("top/Build/a.txt", "");
    tree.write("top/src/a.txt", "");
    tree.write("top/.git/a.txt", "");
    const std::string top = tree.path("top") + "/";
    const FolderListing listing = listFolder(top, FilePattern::fromExtensions("txt"),
                                             ExcludedNames({"build", "drop.*", ".git"}));
    EXPECT_EQ(listing.entries,
              (std::vector<std::string>{top + "Build/", top + "src/", top + "keep.txt"}));
    EXPECT_EQ(listing.failure, "");
}

} // namespace
} // namespace kel
