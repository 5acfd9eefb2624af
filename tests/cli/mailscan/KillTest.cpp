// SPDX-License-Identifier: GPL-3.0-or-later
// mailscan-cli killed with SIGKILL at any moment, during its work or while it
// saves its state, leaves a state file that loads whole and nothing partial
// beside it, and running it again with that file ends with the result of one
// uninterrupted run.
#include "ChildProcess.h"
#include "KillDuringWrite.h"
#include "TempTree.h"
#include "files/SettingsFile.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace kel {
namespace {

using test::ChildProcess;
using test::TempTree;
using Clock = std::chrono::steady_clock;

// A saved state is whole when its last line is the last folder after the
// three lists, each closed by "end" (no queue entry, path or address is
// "end" itself).
bool isWholeState(const std::string& bytes) {
    if (!bytes.ends_with("\r\n"))
        return false;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        lines.push_back(std::string_view(bytes).substr(at, end - at));
        at = end + 2;
    }
    std::vector<std::size_t> ends;
    for (std::size_t i = 5; i < lines.size(); ++i)
        if (lines[i] == "end")
            ends.push_back(i);
    return ends.size() == 3 && ends.back() + 2 == lines.size();
}

class MailscanKill : public ::testing::Test {
protected:
    void SetUp() override {
        // Many distinct addresses, so that the state file takes a while to write.
        for (int f = 0; f < 400; ++f) {
            std::string text;
            for (int l = 0; l < 300; ++l)
                text += "u" + std::to_string(f) + "x" + std::to_string(l) + "@d" +
                        std::to_string(l % 13) + ".zz\n";
            m_tree.write("t/" + std::to_string(f % 7) + "/f" + std::to_string(f) + ".txt", text);
        }
        m_tree.mkdir("out"); // the outputs, apart from the states
        const auto started = Clock::now();
        ChildProcess whole(MAILSCAN_CLI, args(m_tree.path("whole.dll"), m_tree.path("all.txt")));
        ASSERT_EQ(whole.wait(), 0);
        m_runTime = Clock::now() - started;
        m_all = TempTree::read(m_tree.path("all.txt"));
        m_wholeStateSize = std::filesystem::file_size(m_tree.path("whole.dll"));
    }

    std::vector<std::string> args(const std::string& state, const std::string& output) const {
        return {"-q", "--threads", "2", "--state", state, "-o", output, m_tree.path("t")};
    }

    std::string readIfThere(const std::string& path) const {
        return std::filesystem::exists(path) ? TempTree::read(path) : std::string();
    }

    // The state after a kill: the one before the run or a whole new one, and
    // it loads without error; no partial state is left beside it.
    void expectIntactState(const std::string& state, const std::string& before,
                           const std::string& when) const {
        const std::string name = std::filesystem::path(state).filename().string();
        // A kill between naming the finished state and renaming it over the
        // old one leaves it whole under its hidden name, for the next save.
        for (const std::string& left : test::namesIn(m_tree.root().string()))
            if (left.starts_with("." + name)) {
                EXPECT_TRUE(isWholeState(TempTree::read(m_tree.root().string() + "/" + left)))
                    << when << ": " << left << " left behind";
            }
        if (!std::filesystem::exists(state)) {
            EXPECT_TRUE(before.empty()) << when << ": the state file vanished";
            return;
        }
        const std::string after = TempTree::read(state);
        EXPECT_TRUE(after == before || isWholeState(after))
            << when << ": a partial state file of " << after.size() << " bytes";
        IoStatus status;
        SettingsFile::load(state, "/", &status);
        EXPECT_TRUE(status.ok) << when << ": " << status.message;
    }

    // Runs to the end with the state and compares with the uninterrupted run.
    void expectResumesToTheWhole(const std::string& state, const std::string& when) {
        const std::string output = m_tree.path("out/resumed.txt");
        ChildProcess resumed(MAILSCAN_CLI, args(state, output));
        ASSERT_EQ(resumed.wait(), 0) << when;
        EXPECT_EQ(TempTree::read(output), m_all) << when;
    }

    TempTree m_tree;
    Clock::duration m_runTime{};
    std::string m_all;
    std::uintmax_t m_wholeStateSize = 0;
};

TEST_F(MailscanKill, KilledAtRandomMomentsOfTheRun) {
    std::mt19937 random(17);
    int killed = 0;
    for (int round = 0; round < 12; ++round) {
        const std::string state = m_tree.path("state" + std::to_string(round) + ".dll");
        // First killed outright, then stopped with SIGINT (which saves a part),
        // then killed again: each step starts from what the one before left.
        for (int step = 0; step < 3; ++step) {
            const std::string when =
                "round " + std::to_string(round) + " step " + std::to_string(step);
            const std::string before = readIfThere(state);
            ChildProcess run(MAILSCAN_CLI, args(state, m_tree.path("out/part.txt")));
            const auto delay = std::uniform_real_distribution<double>(0.0, 1.2)(random) * m_runTime;
            if (step == 1) {
                while (run.running() && !run.catches(SIGINT))
                    ::usleep(1000);
                std::this_thread::sleep_for(delay / 2);
                run.signal(SIGINT);
                run.wait();
            } else {
                const auto until = Clock::now() + delay;
                killed += run.killWhen([&] { return Clock::now() >= until; });
            }
            expectIntactState(state, before, when);
        }
        expectResumesToTheWhole(state, "round " + std::to_string(round));
    }
    std::printf("%d of 24 runs killed before their end\n", killed);
}

TEST_F(MailscanKill, KilledWhileSavingTheState) {
    const std::string folder = m_tree.root().string();
    const std::string state = m_tree.path("state.dll");
    // A temporary file beside the state (without a name, or named after
    // it), or the state itself rewritten in place, that has grown to the
    // given part of a whole state.
    const auto saveReached = [&](double part, std::uintmax_t sizeBefore, pid_t writer) {
        if (const auto unnamed = test::unnamedFileIn(folder, writer);
            unnamed && *unnamed >= part * m_wholeStateSize)
            return true;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            std::error_code gone;
            const std::uintmax_t size = std::filesystem::file_size(entry.path(), gone);
            if (gone || size < part * m_wholeStateSize)
                continue;
            if (name.starts_with(".state.dll.") || (name == "state.dll" && size != sizeBefore))
                return true;
        }
        return false;
    };
    int caught = 0;
    for (int attempt = 0; attempt < 40 && caught < 8; ++attempt) {
        // Temporaries left by the kills before would be taken for this save.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".state.dll."))
                std::filesystem::remove(entry.path());
        const std::string before = readIfThere(state);
        const double part = (caught % 4) / 4.0;
        ChildProcess run(MAILSCAN_CLI, args(state, m_tree.path("out/part.txt")));
        if (run.killWhen([&] { return saveReached(part, before.size(), run.pid()); }))
            ++caught;
        expectIntactState(state, before, "attempt " + std::to_string(attempt));
    }
    std::printf("%d runs killed while saving\n", caught);
    EXPECT_GT(caught, 0) << "no run was caught while saving";
    expectResumesToTheWhole(state, "after the kills at the save");
}

// A run long enough to save its state on the way, killed outright after
// such a save: the next run resumes from that save, not from nothing, and
// ends as an uninterrupted run.
TEST(MailscanCheckpoint, AKilledRunResumesFromItsLastSaveOnTheWay) {
    TempTree tree;
    for (int f = 0; f < 3000; ++f) {
        std::string text;
        for (int l = 0; l < 100; ++l)
            text += "v" + std::to_string(f) + "y" + std::to_string(l) + "@e" +
                    std::to_string(l % 11) + ".zz\n";
        tree.write("t/" + std::to_string(f % 5) + "/g" + std::to_string(f) + ".txt", text);
    }
    tree.mkdir("out");
    const auto args = [&](const std::string& state, const std::string& output) {
        return std::vector<std::string>{"-q",   "--threads",   "2",   "--checkpoint",
                                        "0.01", "--state",     state, "-o",
                                        output, tree.path("t")};
    };
    ChildProcess whole(MAILSCAN_CLI, args(tree.path("whole.dll"), tree.path("out/all.txt")));
    ASSERT_EQ(whole.wait(), 0);

    const std::string state = tree.path("state.dll");
    ChildProcess killed(MAILSCAN_CLI, args(state, tree.path("out/part.txt")));
    // Killed once a save holds some of the files read (the first may come
    // before any).
    std::uintmax_t seenSize = 0;
    const auto savedWork = [&] {
        std::error_code gone;
        const std::uintmax_t size = std::filesystem::file_size(state, gone);
        if (gone || size == seenSize)
            return false;
        seenSize = size;
        return !SettingsFile::read(state, "/").state.processed.empty();
    };
    ASSERT_TRUE(killed.killWhen(savedWork)) << "the run saved no work before its end";
    IoStatus status;
    const SearchState saved = SettingsFile::load(state, "/", &status);
    ASSERT_TRUE(status.ok) << status.message;
    EXPECT_FALSE(saved.processed.empty()) << "the save holds no work";
    EXPECT_FALSE(saved.queue.empty()) << "the save is the one at the end";

    ChildProcess resumed(MAILSCAN_CLI, args(state, tree.path("out/resumed.txt")));
    ASSERT_EQ(resumed.wait(), 0);
    EXPECT_EQ(TempTree::read(tree.path("out/resumed.txt")),
              TempTree::read(tree.path("out/all.txt")));
    std::printf("the save on the way held %zu of the files\n", saved.processed.size());
}

} // namespace
} // namespace kel
