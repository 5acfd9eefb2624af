// SPDX-License-Identifier: GPL-3.0-or-later
// Kelvane killed with SIGKILL while it saves its settings at quit leaves
// either the old settings file or the complete new one, and it loads.
#include "KillDuringWrite.h"
#include "TempTree.h"
#include "files/SettingsFile.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace kel {
namespace {

using test::TempTree;

TEST(KelvaneSaveKill, TheSettingsFileIsTheOldOrTheWholeNewOneAndLoads) {
    TempTree tree;
    const std::string programFolder = tree.mkdir("program");
    const std::string queued = tree.mkdir("mail");
    const std::string settings = tree.path("config/mxpl.dll");
    SearchState state = SearchState::initial();
    for (int i = 0; i < 200000; ++i)
        state.results.append("name" + std::to_string(i) + "@d" + std::to_string(i % 17) + ".zz");
    for (int i = 0; i < 50000; ++i)
        state.processed.append("/home/user/mail/folder" + std::to_string(i % 50) + "/message" +
                               std::to_string(i) + ".eml");
    ASSERT_TRUE(SettingsFile::save(settings, state).ok);
    const std::string old = TempTree::read(settings);

    const test::KilledWrites runs = test::killWhileWriting(
        KELVANE_SAVE_DRIVER, {settings, programFolder, queued}, settings,
        [&] {
            // Temporaries left by earlier kills would be taken for this write.
            std::filesystem::remove_all(tree.path("config"));
            tree.write("config/mxpl.dll", old);
        },
        [&](const std::string& whole, int run) {
            EXPECT_EQ(test::neitherOldNorWhole(TempTree::read(settings), old, whole), "")
                << "run " << run;
            EXPECT_EQ(SettingsFile::read(settings, programFolder).outcome,
                      SettingsLoad::Outcome::Loaded)
                << "run " << run;
        });
    ASSERT_EQ(runs.wholeExit, 0);
    // The whole new file holds the old state and the path queued.
    const SettingsLoad saved =
        SettingsFile::read(tree.write("whole/mxpl.dll", runs.whole), programFolder);
    ASSERT_EQ(saved.outcome, SettingsLoad::Outcome::Loaded);
    EXPECT_NE(std::find(saved.state.queue.begin(), saved.state.queue.end(), queued),
              saved.state.queue.end());
    EXPECT_EQ(saved.state.results.size(), state.results.size());
    EXPECT_GT(runs.killedWriting, 0) << "no run was caught while writing";
    EXPECT_TRUE(runs.leftBeside.empty()) << "a killed write left " << *runs.leftBeside.begin();
}

} // namespace
} // namespace kel
