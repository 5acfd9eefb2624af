// SPDX-License-Identifier: GPL-3.0-or-later
// listsift-cli killed with SIGKILL while it writes its output leaves either
// the old file or the complete new one, never a part, and nothing beside it.
#include "ChildProcess.h"
#include "KillDuringWrite.h"
#include "TempTree.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace kel {
namespace {

using test::ChildProcess;
using test::neitherOldNorWhole;
using test::TempTree;
using test::writeReached;
using Clock = std::chrono::steady_clock;

class ListsiftKill : public ::testing::Test {
protected:
    void SetUp() override {
        std::string list;
        for (int i = 0; i < 400000; ++i)
            list += "name" + std::to_string(i * 7919LL % 300000) + "@d" + std::to_string(i % 17) +
                    ".zz\r\n";
        m_list = m_tree.write("in/list.txt", list);
        m_tree.write("in/b.txt", "name1@d1.zz\r\nname2@d2.zz\r\n");
        m_tree.mkdir("out");
    }

    // What an uninterrupted run writes, and how long it takes.
    std::string wholeOutput(const std::vector<std::string>& args, const std::string& output) {
        const auto started = Clock::now();
        ChildProcess run(LISTSIFT_CLI, args);
        EXPECT_EQ(run.wait(), 0);
        m_runTime = Clock::now() - started;
        const std::string whole = TempTree::read(output);
        std::filesystem::remove(output);
        return whole;
    }

    TempTree m_tree;
    std::string m_list;
    Clock::duration m_runTime{};
};

TEST_F(ListsiftKill, OutputIsTheOldOrTheWholeNewFile) {
    const std::string output = m_tree.path("out/clean.txt");
    const std::string found = m_tree.path("out/found.txt");
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"dedupe -o", {"dedupe", "-o", output, m_list}},
        {"subtract -o --found",
         {"subtract", "-o", output, "--found", found, m_list, m_tree.path("in/b.txt")}},
    };
    std::mt19937 random(17);
    for (const Case& c : cases) {
        const std::string whole = wholeOutput(c.args, output);
        std::filesystem::remove(found);
        const std::string old = "old@list.zz\r\nkept@list.zz\r\n";
        int killedWriting = 0;
        for (int attempt = 0; attempt < 16; ++attempt) {
            // Temporaries left by the kills before would be taken for this write.
            std::filesystem::remove_all(m_tree.path("out"));
            m_tree.write("out/clean.txt", old);
            ChildProcess run(LISTSIFT_CLI, c.args);
            const std::string when = std::string(c.name) + ", attempt " + std::to_string(attempt);
            if (attempt % 2 == 0) {
                const double part = (attempt / 2 % 4) / 4.0;
                killedWriting += run.killWhen([&] {
                    return writeReached(output, old.size(), whole.size(), part, run.pid());
                });
            } else {
                const auto until =
                    Clock::now() +
                    std::uniform_real_distribution<double>(0.0, 1.1)(random) * m_runTime;
                run.killWhen([&] { return Clock::now() >= until; });
            }
            EXPECT_EQ(neitherOldNorWhole(TempTree::read(output), old, whole), "") << when;
            // Nothing partial beside them, hidden or not. A kill between naming
            // the finished file and renaming it over the old one leaves that
            // whole file under its hidden name, for the next write to remove.
            for (const std::string& name : test::namesIn(m_tree.path("out")))
                if (name != "clean.txt" && name != "found.txt") {
                    EXPECT_TRUE(name.starts_with(".clean.txt.kel-") &&
                                TempTree::read(m_tree.path("out/" + name)) == whole)
                        << when << ": " << name;
                }
        }
        EXPECT_GT(killedWriting, 0) << c.name << ": no run was caught while writing";
    }
}

} // namespace
} // namespace kel

namespace kel {
namespace {

// A list cut short by another program while it is mapped, or a read error
// on the way, raises SIGBUS: the run ends with exit 1 and the old output
// stays. The program is held on a FIFO no one writes while it gets one.
TEST(ListsiftSigbus, EndsTheRunWithExitOneAndKeepsTheOutput) {
    TempTree tree;
    const std::string fifo = tree.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string out = tree.write("out.txt", "old\r\n");
    // A sanitizer's runtime catches SIGBUS from the program's first moment,
    // before the program's own handler is set: the wait below must see the
    // program's.
    const char* const sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string saved = sanitizer != nullptr ? sanitizer : "";
    ::setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "handle_sigbus=0").c_str(), 1);
    ChildProcess run(LISTSIFT_CLI, {"dedupe", "-o", out, fifo});
    sanitizer != nullptr ? ::setenv("ASAN_OPTIONS", saved.c_str(), 1) : ::unsetenv("ASAN_OPTIONS");
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // Until the exec, the child is a copy of this process and its handlers.
    const auto programCatches = [&] {
        std::error_code error;
        const auto exe =
            std::filesystem::read_symlink("/proc/" + std::to_string(run.pid()) + "/exe", error);
        return !error && exe == std::filesystem::canonical(LISTSIFT_CLI) && run.catches(SIGBUS);
    };
    while (!programCatches() && run.running() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(programCatches());
    run.signal(SIGBUS);
    EXPECT_EQ(run.wait(), 1);
    EXPECT_EQ(TempTree::read(out), "old\r\n");
}

} // namespace
} // namespace kel
