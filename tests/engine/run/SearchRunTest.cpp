// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SearchRun.h"

#include "TempTree.h"
#include "files/SettingsFile.h"
#include "run/SessionGate.h"
#include "text/OpenFolder.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kel {
namespace {

using test::TempTree;

// A tree of nested folders whose files share addresses, with repeated and
// filtered finds, unwanted extensions, a missing file and an unreadable one.
void buildTree(const TempTree& tree) {
    std::mt19937 rng(7);
    const std::vector<std::string> names = {"sales", "info", "Jo", "admin", "spam", "x"};
    const std::vector<std::string> exts = {"txt", "htm", "bin", "TXT"};
    for (int f = 0; f < 120; ++f) {
        std::string text;
        for (int l = 0; l < 30; ++l) {
            text += "line " + std::to_string(l) + " " + names[rng() % names.size()] +
                    std::to_string(rng() % 40) + "@d" + std::to_string(rng() % 5) + ".zz,\r\n";
        }
        const std::string folder = "t/" + std::to_string(f % 4) + "/" + std::to_string(f % 7);
        tree.write(folder + "/f" + std::to_string(f) + "." + exts[rng() % exts.size()], text);
    }
    std::filesystem::create_symlink("/proc/self/mem", tree.path("t/1/bad.txt"));
}

struct Snapshot {
    std::vector<std::string> queue, processed, results;
    std::int64_t found, duplicates, filtered, unreadable, processedCount;
    std::uint64_t queuePops;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const SearchSession& s) {
    const auto& st = s.state();
    const SearchCounters& c = s.counters();
    return {{st.queue.begin(), st.queue.end()},
            {st.processed.begin(), st.processed.end()},
            {st.results.begin(), st.results.end()},
            c.found,
            c.duplicates,
            c.filtered,
            c.unreadable,
            c.processed,
            s.queuePops()};
}

SearchState startState(const TempTree& tree) {
    SearchState state;
    state.options.extensions = "txt,htm";
    state.options.filters[ResultFilters::RemoveNames] = "spam";
    state.queue = {tree.path("t") + "/", tree.path("t/1/f1.txt"), tree.path("missing.txt")};
    return state;
}

Snapshot runSequentially(SearchState state) {
    SearchSession s(std::move(state));
    s.start();
    while (s.isRunning())
        s.step();
    return snapshot(s);
}

// Saves the state as a quit would, loads it as the next start would, and
// resumes the search there to its end.
Snapshot resumeFromSave(const std::string& settings, const SearchState& state) {
    EXPECT_TRUE(SettingsFile::save(settings, state).ok);
    SearchSession resumed(SettingsFile::load(settings, "/prog/"));
    EXPECT_EQ(resumed.start(), SearchSession::StartResult::Started);
    SearchRun(resumed, {2, std::chrono::milliseconds(0)}).run(std::atomic<bool>{false});
    return snapshot(resumed);
}

// Where each result was first found and how often.
std::vector<std::pair<std::string, std::uint64_t>> sources(const SearchSession& s) {
    std::vector<std::pair<std::string, std::uint64_t>> out;
    for (std::size_t i = 0; i < s.state().results.size(); ++i) {
        const auto source = s.state().sources.at(i);
        out.emplace_back(source ? std::string(source->firstFile) : "", source ? source->count : 0);
    }
    return out;
}

TEST(SearchRun, ParallelRunsEndExactlyAsTheOneEntryAtATimeRun) {
    TempTree tree;
    buildTree(tree);
    const Snapshot expected = runSequentially(startState(tree));
    ASSERT_GT(expected.results.size(), 100U);
    ASSERT_EQ(expected.unreadable, 1);
    for (unsigned threads : {1U, 2U, 5U}) {
        SearchSession s(startState(tree));
        s.start();
        std::atomic<bool> stop{false};
        SearchRun(s, {threads, std::chrono::milliseconds(0)}).run(stop);
        EXPECT_FALSE(s.isRunning());
        EXPECT_TRUE(snapshot(s) == expected) << threads << " threads";
    }
}

// The window pumps the run from its event loop without ever waiting.
TEST(SearchRun, PumpingInShortSlicesWithoutWaitingEndsTheSame) {
    TempTree tree;
    buildTree(tree);
    const Snapshot expected = runSequentially(startState(tree));
    SearchSession s(startState(tree));
    s.start();
    SearchRun run(s, {2, std::chrono::milliseconds(0)});
    int pumps = 0;
    while (run.pump(SearchRun::Clock::now() + std::chrono::microseconds(200), false))
        ++pumps;
    EXPECT_GT(pumps, 1);
    EXPECT_TRUE(snapshot(s) == expected);
}

// Stopping at any point, saving, loading and resuming gives the same
// result list and processed list as one uninterrupted run.
TEST(SearchRun, StopSaveLoadAndResumeEndsAsOneUninterruptedRun) {
    TempTree tree;
    buildTree(tree);
    const Snapshot expected = runSequentially(startState(tree));
    const std::string settings = tree.path("state/mxpl.dll");
    for (int stopAfter : {1, 5, 40}) {
        SearchSession first(startState(tree));
        first.start();
        std::atomic<bool> stop{false};
        int reports = 0;
        SearchRun(first, {2, std::chrono::milliseconds(0)}).run(stop, [&](const SearchSession&) {
            if (++reports == stopAfter)
                stop = true;
        });
        ASSERT_FALSE(first.isRunning());
        ASSERT_FALSE(first.state().queue.empty()) << stopAfter;
        const Snapshot got = resumeFromSave(settings, first.state());
        EXPECT_EQ(got.results, expected.results) << stopAfter;
        EXPECT_EQ(got.processed, expected.processed) << stopAfter;
        EXPECT_TRUE(got.queue.empty());
    }
}

// A run saves its state on the way; whichever save a kill leaves, loading
// and resuming it ends as one uninterrupted run, and the run itself ends
// the same with the saves as without.
TEST(SearchRun, EveryCheckpointResumesToTheEndOfOneUninterruptedRun) {
    TempTree tree;
    buildTree(tree);
    const Snapshot expected = runSequentially(startState(tree));
    SearchSession s(startState(tree));
    s.start();
    std::vector<SearchState> checkpoints;
    RunParams params{2, std::chrono::milliseconds(0)};
    params.checkpointEvery = std::chrono::milliseconds(0);
    params.checkpoint = [&](const SearchState& state) {
        checkpoints.push_back(state);
    };
    // Entries a millisecond apart, so that saves that take microseconds
    // come many times; how many depends on the machine.
    SearchRun(s, params).run(std::atomic<bool>{false}, [](const SearchSession&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(snapshot(s) == expected);
    ASSERT_FALSE(checkpoints.empty());
    const std::string settings = tree.path("state/mxpl.dll");
    for (const std::size_t i :
         std::set<std::size_t>{0, checkpoints.size() / 2, checkpoints.size() - 1}) {
        EXPECT_FALSE(checkpoints[i].queue.empty()) << i;
        const Snapshot got = resumeFromSave(settings, checkpoints[i]);
        EXPECT_EQ(got.results, expected.results) << i;
        EXPECT_EQ(got.processed, expected.processed) << i;
    }
}

TEST(SearchRun, AStopBeforeTheFirstEntryEndsTheRunWithNothingDone) {
    TempTree tree;
    buildTree(tree);
    SearchSession s(startState(tree));
    s.start();
    std::atomic<bool> stop{true};
    SearchRun(s, {2, std::chrono::milliseconds(0)}).run(stop);
    EXPECT_FALSE(s.isRunning());
    EXPECT_EQ(s.state().queue.size(), 3U);
    EXPECT_EQ(s.statusLine(), "Search Completed.");
}

// The caller's stop flag reaches the workers: a run busy with a huge file
// (on a worker, or on the pumping thread lending a hand) ends at once.
TEST(SearchRun, AStopReachesTheWorkersInTheMiddleOfAHugeFile) {
    TempTree tree;
    const std::string path = tree.write("huge.txt", "a@b.zz\n");
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(64ULL << 30)), 0);
    for (unsigned threads : {1U, 2U}) {
        SearchState state;
        state.options.extensions = "txt";
        state.queue = {path};
        SearchSession s(std::move(state));
        s.start();
        std::atomic<bool> stop{false};
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop = true;
        });
        const auto started = std::chrono::steady_clock::now();
        SearchRun(s, {threads, std::chrono::milliseconds(50)}).run(stop);
        const auto took = std::chrono::steady_clock::now() - started;
        stopper.join();
        EXPECT_LT(took, std::chrono::seconds(2)) << threads;
        EXPECT_FALSE(s.isRunning());
        // Nothing of the cut-short scan was applied.
        EXPECT_EQ(s.state().queue.size(), 1U);
        EXPECT_EQ(s.counters().unreadable, 0);
        EXPECT_TRUE(s.state().processed.empty());
    }
}

// A stop inside a long file keeps what its reading had found, the file
// staying at the head, and makes the run resumable. Read again on resuming
// (here it has ended since, after the part read), it adds only the rest:
// the lists, the counters and each result's occurrences end as in one run.
TEST(SearchRun, AStopInsideAFileKeepsWhatWasReadAndResumingEndsAsOneRun) {
    TempTree tree;
    std::string text;
    for (int line = 0; text.size() < (6U << 20); ++line)
        text += line % 997 == 0 ? "to n" + std::to_string(line % 4000) + "@a.zz\n"
                                : "nothing to see on this line\n";
    const std::string big = tree.write("big.txt", text);
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(64ULL << 30)), 0);
    SearchState state;
    state.options.extensions = "txt";
    state.queue = {big, tree.write("small.txt", "n0@a.zz last@c.zz\n")};
    SearchSession s(state);
    s.start();
    std::atomic<bool> stop{false};
    // One thread: a file is not cut into segments, whose search for line
    // feeds in the sparse tail would come first.
    RunParams params{1, std::chrono::milliseconds(10)};
    params.keepCutHead = true;
    {
        SearchRun run(s, params);
        // The stop comes once the text has been read and the sparse tail goes on.
        std::thread stopper([&] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (;;) {
                const auto reading = run.headReading();
                if ((reading && reading->bytes > text.size() + (4U << 20)) ||
                    std::chrono::steady_clock::now() > giveUp)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            stop = true;
        });
        run.run(stop);
        stopper.join();
    }
    SearchState textAlone;
    textAlone.options = state.options;
    textAlone.queue = {tree.write("head.txt", text)};
    EXPECT_FALSE(s.isRunning());
    EXPECT_EQ(s.state().queue, state.queue);
    EXPECT_TRUE(s.state().processed.empty());
    EXPECT_EQ(snapshot(s).results, runSequentially(textAlone).results);
    EXPECT_TRUE(s.canResume());
    EXPECT_NE(s.statusLine().find("Stopped inside " + big), std::string::npos) << s.statusLine();

    tree.write("big.txt", text + "and n1@a.zz then later@b.zz\n");
    SearchSession whole(state);
    whole.start();
    while (whole.isRunning())
        whole.step();
    ASSERT_EQ(s.start(), SearchSession::StartResult::Started);
    SearchRun(s, {2, std::chrono::milliseconds(0)}).run(std::atomic<bool>{false});
    EXPECT_TRUE(snapshot(s) == snapshot(whole));
    EXPECT_EQ(sources(s), sources(whole));
}

// While a later entry takes long (a cache listing here, held until the test
// lets it go), the entries before it are applied: the run's own thread
// never takes on later work while it waits for the head.
TEST(SearchRun, AnEntryStillBeingReadHoldsBackOnlyWhatComesAfterIt) {
    TempTree tree;
    SearchState state;
    state.options.extensions = "txt";
    for (int i = 0; i < 40; ++i)
        state.queue.push_back(
            tree.write("f" + std::to_string(i) + ".txt", "n" + std::to_string(i) + "@a.zz\n"));
    state.queue.push_back(std::string(kInternetCacheEntry));
    std::atomic<bool> release{false};
    SearchSession s(
        std::move(state), {},
        [&](std::string_view, const std::atomic<bool>* cancel, const std::vector<std::string>&) {
            while (!release && (cancel == nullptr || !*cancel))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::vector<std::string>{};
        });
    s.start();
    // Read as the window reads: under the gate, while the run goes on.
    SessionGate gate;
    const auto applied = [&] {
        const SessionGate::ReadLock lock(gate);
        return s.state().results.size();
    };
    std::atomic<bool> stop{false};
    std::thread run([&] {
        RunParams params{1, std::chrono::milliseconds(1)};
        params.gate = &gate;
        SearchRun(s, params).run(stop);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (applied() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::size_t beforeRelease = applied();
    release = true;
    run.join();
    EXPECT_GT(beforeRelease, 0U);
    EXPECT_EQ(s.state().results.size(), 40U);
}

// Searches top/, changing the tree once top/ is listed (change gets the
// tree): one entry at a time (threads 0), or on worker threads.
Snapshot searchChangedAfterListing(const TempTree& tree, unsigned threads,
                                   const std::function<void(const TempTree&)>& change) {
    SearchState state;
    state.options.extensions = "txt";
    state.queue = {tree.path("top") + "/"};
    SearchSession s(std::move(state));
    s.start();
    if (threads == 0) {
        s.step();
        change(tree);
        while (s.isRunning())
            s.step();
        return snapshot(s);
    }
    SearchRun run(s, {threads, std::chrono::milliseconds(0)});
    // Up to the listing's end only: the deadline has passed.
    while (s.queuePops() == 0 && run.pump(SearchRun::Clock::now(), true)) {
    }
    EXPECT_EQ(s.state().queue.size(), 1U);
    change(tree);
    while (run.pump(SearchRun::Clock::now() + std::chrono::seconds(1), true)) {
    }
    return snapshot(s);
}

struct ChangeCase {
    const char* what;
    std::function<void(const TempTree&)> change;
    std::vector<std::string> results;
    std::int64_t unreadable = 0;
};

void rename(const TempTree& tree, const char* from, const char* to) {
    std::filesystem::rename(tree.path(from), tree.path(to));
}

// Each case on one thread and on two, over a tree holding only `file`;
// `listedFile` when the file itself was listed before the change, and so
// is recorded as processed whatever became of it.
void expectChangesAfterListing(const std::vector<ChangeCase>& cases, const char* file,
                               bool listedFile) {
    for (const ChangeCase& c : cases) {
        for (const unsigned threads : {0U, 2U}) {
            TempTree tree;
            tree.write(file, "listed@a.zz\n");
            const Snapshot done = searchChangedAfterListing(tree, threads, c.change);
            EXPECT_EQ(done.results, c.results) << c.what << ", threads " << threads;
            EXPECT_EQ(done.unreadable, c.unreadable) << c.what << ", threads " << threads;
            if (listedFile) {
                EXPECT_EQ(done.processed, std::vector<std::string>{tree.path(file)}) << c.what;
            }
        }
    }
}

// What becomes of a file between its folder's listing and its reading: it
// is read from the folder that was listed, or not at all, never from what
// the path leads to now, and a FIFO is never waited on.
TEST(SearchRun, AListedFileIsReadFromTheFolderThatWasListed) {
    const auto replaceBy = [](const TempTree& tree, const std::function<void(std::string)>& make) {
        std::filesystem::remove(tree.path("top/f.txt"));
        make(tree.path("top/f.txt"));
    };
    const std::vector<ChangeCase> cases = {
        {"unchanged", [](const TempTree&) {}, {"listed@a.zz"}},
        {"folder renamed", [](const TempTree& t) { rename(t, "top", "moved"); }, {"listed@a.zz"}},
        {"folder replaced by another holding the same name",
         [](const TempTree& t) {
             rename(t, "top", "moved");
             t.write("top/f.txt", "other@b.zz\n");
         },
         {"listed@a.zz"}},
        {"file removed",
         [](const TempTree& t) { std::filesystem::remove(t.path("top/f.txt")); },
         {}},
        {"file replaced by a FIFO",
         [&](const TempTree& t) {
             replaceBy(t, [](const std::string& p) { ::mkfifo(p.c_str(), 0600); });
         },
         {}},
        {"file replaced by a folder",
         [&](const TempTree& t) {
             replaceBy(t, [](const std::string& p) { std::filesystem::create_directory(p); });
         },
         {}},
        {"file replaced by a link to a file",
         [&](const TempTree& t) {
             const std::string target = t.write("elsewhere.txt", "linked@c.zz\n");
             replaceBy(t,
                       [&](const std::string& p) { std::filesystem::create_symlink(target, p); });
         },
         {"linked@c.zz"}},
        {"file replaced by a link to a FIFO",
         [&](const TempTree& t) {
             ::mkfifo(t.path("pipe").c_str(), 0600);
             replaceBy(t, [&](const std::string& p) {
                 std::filesystem::create_symlink(t.path("pipe"), p);
             });
         },
         {}},
        {"file replaced by a link to one that fails to read",
         [&](const TempTree& t) {
             replaceBy(t, [](const std::string& p) {
                 std::filesystem::create_symlink("/proc/self/mem", p);
             });
         },
         {},
         1},
    };
    expectChangesAfterListing(cases, "top/f.txt", true);
}

// The same for a subfolder between the listing of the folder above it and
// its own: it is walked as it was listed, and never through a link.
TEST(SearchRun, AListedFolderIsWalkedAsItWasListed) {
    const std::vector<ChangeCase> cases = {
        {"unchanged", [](const TempTree&) {}, {"listed@a.zz"}},
        {"folder above renamed",
         [](const TempTree& t) { rename(t, "top", "moved"); },
         {"listed@a.zz"}},
        {"folder above replaced by another holding the same names",
         [](const TempTree& t) {
             rename(t, "top", "moved");
             t.write("top/sub/f.txt", "other@b.zz\n");
         },
         {"listed@a.zz"}},
        {"removed", [](const TempTree& t) { std::filesystem::remove_all(t.path("top/sub")); }, {}},
        {"replaced by a link to it",
         [](const TempTree& t) {
             rename(t, "top/sub", "elsewhere");
             std::filesystem::create_directory_symlink(t.path("elsewhere"), t.path("top/sub"));
         },
         {}},
    };
    expectChangesAfterListing(cases, "top/sub/f.txt", false);
}

// More folders wait for their files to be read than are held open: the
// files of the rest are opened by their paths. Also in a process that may
// open few descriptors, where fewer folders are held.
TEST(SearchRun, AWalkWiderThanTheFoldersHeldOpenReadsEveryFile) {
    TempTree tree;
    constexpr int kFolders = OpenFolder::kMaxHeld + 40;
    for (int i = 0; i < kFolders; ++i)
        tree.write("top/" + std::to_string(i) + "/f.txt", "n" + std::to_string(i) + "@a.zz\n");
    SearchState state;
    state.options.extensions = "txt";
    state.queue = {tree.path("top") + "/"};
    const Snapshot expected = runSequentially(state);
    ASSERT_EQ(expected.results.size(), static_cast<std::size_t>(kFolders));
    ASSERT_EQ(expected.unreadable, 0);
    const auto runOnWorkers = [&] {
        SearchSession s(state);
        s.start();
        SearchRun(s, {2, std::chrono::milliseconds(0)}).run(std::atomic<bool>{false});
        return snapshot(s);
    };
    EXPECT_TRUE(runOnWorkers() == expected);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit few{64, 64};
        ::_exit(::setrlimit(RLIMIT_NOFILE, &few) != 0 ? 2 : runOnWorkers() == expected ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
} // namespace kel
