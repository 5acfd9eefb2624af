// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/FolderLister.h"

#include "TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kel {
namespace {

using test::TempTree;

TEST(FolderLister, QueuesSubfoldersThenMatchingFilesEachSortedIgnoringCase) {
    TempTree tree;
    tree.mkdir("top/beta");
    tree.mkdir("top/Alpha");
    tree.mkdir("top/.git");
    tree.write("top/b.txt", "");
    tree.write("top/A.TXT", "");
    tree.write("top/a.txt", "");
    tree.write("top/c.bin", "");
    tree.write("top/.hidden.txt", "");
    ::mkfifo(tree.path("top/pipe.txt").c_str(), 0600);
    std::filesystem::create_symlink(tree.path("top/b.txt"), tree.path("top/link.txt"));
    std::filesystem::create_symlink(tree.path("top/beta"), tree.path("top/dirlink"));

    const std::string top = tree.path("top") + "/";
    const std::vector<std::string> expected = {
        top + ".git/", top + "Alpha/", top + "beta/",    top + "A.TXT",
        top + "a.txt", top + "b.txt",  top + "link.txt",
    };
    EXPECT_EQ(listFolder(top, FilePattern::fromExtensions("txt")), expected);
}

TEST(FolderLister, AFolderThatCannotBeListedYieldsNothing) {
    TempTree tree;
    const FilePattern pattern = FilePattern::fromExtensions("txt");
    EXPECT_TRUE(listFolder(tree.path("missing") + "/", pattern).empty());
    EXPECT_TRUE(listFolder(tree.write("file.txt", "") + "/", pattern).empty());
    EXPECT_TRUE(listFolder(tree.mkdir("empty"), pattern).empty());
}

TEST(FolderLister, TheRootGetsNoDoubledSlash) {
    for (const std::string& entry : listFolder("/", FilePattern::fromExtensions("*")))
        EXPECT_FALSE(entry.starts_with("//")) << entry;
}

} // namespace
} // namespace kel
