// SPDX-License-Identifier: GPL-3.0-or-later
// Kelsieve killed with SIGKILL while SAVE writes its list leaves either the
// old file or the complete new one, never a part.
#include "KillDuringWrite.h"
#include "TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kel {
namespace {

using test::TempTree;

TEST(KelsieveSaveKill, TheSavedListIsTheOldOrTheWholeNewFile) {
    TempTree tree;
    std::string list;
    for (int i = 0; i < 300000; ++i)
        list += "name" + std::to_string(i * 7919LL % 200000) + "@d" + std::to_string(i % 17) +
                ".zz\r\n";
    const std::string input = tree.write("in/list.txt", list);
    const std::string target = tree.path("out/clean.txt");
    const std::string old = "old@list.zz\r\nkept@list.zz\r\n";

    const test::KilledWrites runs = test::killWhileWriting(
        KELSIEVE_SAVE_DRIVER, {input, target}, target,
        [&] {
            // Temporaries left by earlier kills would be taken for this write.
            std::filesystem::remove_all(tree.path("out"));
            tree.write("out/clean.txt", old);
        },
        [&](const std::string& whole, int run) {
            EXPECT_EQ(test::neitherOldNorWhole(TempTree::read(target), old, whole), "")
                << "run " << run;
        });
    ASSERT_EQ(runs.wholeExit, 0);
    EXPECT_NE(runs.whole, old);
    EXPECT_EQ(runs.whole.rfind("name0@d0.zz\r\n", 0), 0u);
    EXPECT_GT(runs.killedWriting, 0) << "no run was caught while writing";
    EXPECT_TRUE(runs.leftBeside.empty()) << "a killed write left " << *runs.leftBeside.begin();
}

} // namespace
} // namespace kel
