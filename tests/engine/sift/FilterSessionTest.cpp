// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/FilterSession.h"

#include "SiftTestUtil.h"
#include "TempTree.h"
#include "sift/FilterRun.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace kel {
namespace {

using test::rows;
using test::TempTree;

// Kind picks how makeFiles creates the entry: a written file, a folder, a link whose read fails,
// or nothing at all.
struct File {
    enum class Kind { Text, Folder, Unreadable, Missing };
    std::string name;
    std::string bytes;
    Kind kind = Kind::Text;
};

// Everything a run leaves behind, gathered so the three ways of running can be compared field by
// field.
struct Outcome {
    std::vector<std::string> found;
    std::vector<std::string> processed;
    FilterCounters counters;
    std::string summary;
};

// Creates the files and returns their full paths in queue order.
std::vector<std::string> makeFiles(const TempTree& tree, const std::vector<File>& files) {
    std::vector<std::string> paths;
    for (const File& f : files) {
        switch (f.kind) {
        case File::Kind::Text:
            // Missing entries get a path but no file, so the session finds them gone when it
            // reaches them.
            paths.push_back(tree.write(f.name, f.bytes));
            break;
        case File::Kind::Folder:
            tree.mkdir(f.name);
            paths.push_back(tree.path(f.name));
            break;
        case File::Kind::Unreadable:
            // A regular file whose first read fails.
            std::filesystem::create_symlink("/proc/self/mem", tree.path(f.name));
            paths.push_back(tree.path(f.name));
            break;
        case File::Kind::Missing:
            paths.push_back(tree.path(f.name));
            break;
        }
    }
    return paths;
}

Outcome outcomeOf(const FilterSession& session) {
    return {rows(*session.found()), rows(*session.processed()), session.counters(),
            session.summary()};
}

// mapped: the files are mapped where they can be, as the command line has it.
Outcome runByTicks(const std::vector<std::string>& paths, bool mapped = false) {
    FilterSession session;
    session.setMapFiles(mapped);
    for (const std::string& path : paths)
        session.addToQueue(path);
    while (session.processNextFile()) {
    }
    return outcomeOf(session);
}

// On a worker thread, reporting after every file and block; checks that
// the batches only ever grow.
Outcome runOnWorker(const std::vector<std::string>& paths) {
    FilterSession session;
    for (const std::string& path : paths)
        session.addToQueue(path);
    // A zero interval makes the run report after every file and block, so the growth check sees as
    // many batches as it can.
    FilterRun run(session, {std::chrono::milliseconds(0)});
    FilterBatch previous;
    bool grows = true;
    FilterResult result;
    std::thread worker([&] {
        const std::atomic<bool> stop{false};
        // The batch sizes must never shrink from one report to the next, because a display reading
        // rows below them must not lose any.
        result = run.run(stop, [&](const FilterBatch& b) {
            grows = grows && b.foundSize >= previous.foundSize &&
                    b.processedSize >= previous.processedSize;
            previous = b;
        });
    });
    worker.join();
    EXPECT_TRUE(grows);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.summary, session.summary());
    // The last batch must cover the whole found list as it stands after the run.
    EXPECT_EQ(result.last.foundSize, session.found()->size());
    return outcomeOf(session);
}

// Every address is written twice, so the duplicate count equals distinct.
std::string manyLines(std::size_t distinct) {
    std::string bytes;
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < distinct; ++i)
            bytes += "user" + std::to_string(i) + "@example.zz\r\n";
    return bytes;
}

std::vector<std::string> manyEntries(std::size_t distinct) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < distinct; ++i)
        entries.push_back("user" + std::to_string(i) + "@example.zz");
    return entries;
}

// Each case runs three ways: by ticks, on a worker thread, and with files mapped. All three must
// give the same rows, processed list and counters.
TEST(FilterRun, KeepsEachLineWithAnAtOnceAndCountsTheRest) {
    struct Case {
        const char* name;
        std::vector<File> files;
        std::vector<std::string> found;
        std::uint64_t duplicates;
        std::uint64_t invalid;
        std::uint64_t unreadable;
        std::string summary; // checked when given
    };
    // Lines without an at sign count as invalid, the empty line included. Lines are compared byte
    // for byte, so case forms and lines with blanks are different entries. Hidden, missing and
    // folder paths add to no counter. The summary has an Unreadable Files line only in the case
    // that has an unreadable file.
    const std::vector<Case> cases = {
        {"five lines: case forms, a repeat, an empty line, a word",
         {{"a.txt", "ann@example.zz\r\nANN@EXAMPLE.ZZ\r\nann@example.zz\r\n\r\nhello\r\n"}},
         {"ann@example.zz", "ANN@EXAMPLE.ZZ"},
         1,
         2,
         0,
         "Emails Found:2\r\nDuplicate Emails:1\r\nInvalid Emails:2"},
        {"blanks around an address are part of the entry",
         {{"a.txt", " bo@example.zz \r\nbo@example.zz\r\n\tbo@example.zz\r\n"}},
         {" bo@example.zz ", "bo@example.zz", "\tbo@example.zz"},
         0,
         0,
         0,
         ""},
        {"two files sharing addresses: the second counts them",
         {{"a.txt", "a@x.zz\r\nb@x.zz\r\n"}, {"b.txt", "b@x.zz\r\nc@x.zz\r\na@x.zz\r\n"}},
         {"a@x.zz", "b@x.zz", "c@x.zz"},
         2,
         0,
         0,
         "Emails Found:3\r\nDuplicate Emails:2\r\nInvalid Emails:0"},
        {"a vanished path, a folder and a hidden file are skipped silently",
         {{"gone.txt", "", File::Kind::Missing},
          {"folder.txt", "", File::Kind::Folder},
          {".hidden.txt", "h@x.zz\r\n"},
          {"a.txt", "a@x.zz\r\n"}},
         {"a@x.zz"},
         0,
         0,
         0,
         "Emails Found:1\r\nDuplicate Emails:0\r\nInvalid Emails:0"},
        {"CR LF, LF and no final terminator",
         {{"a.txt", "a@x.zz\r\nb@x.zz\nc@x.zz"}},
         {"a@x.zz", "b@x.zz", "c@x.zz"},
         0,
         0,
         0,
         ""},
        {"any line with an at sign, whole, whatever else it holds",
         {{"a.txt", "write to a@x.zz or b@x.zz\r\n@\r\nlogo@2x.png\r\nx@@\r\n"}},
         {"write to a@x.zz or b@x.zz", "@", "logo@2x.png", "x@@"},
         0,
         0,
         0,
         ""},
        {"a lone carriage return and other bytes stay in the entry",
         {{"a.txt", std::string("a@x.zz\rb\r\nc\xE9@x.zz\r\nd@x.zz\0e\r\n", 27)}},
         {"a@x.zz\rb", "c\xE9@x.zz", std::string("d@x.zz\0e", 8)},
         0,
         0,
         0,
         ""},
        {"an empty file contributes nothing", {{"a.txt", ""}}, {}, 0, 0, 0, ""},
        {"an empty queue ends at once",
         {},
         {},
         0,
         0,
         0,
         "Emails Found:0\r\nDuplicate Emails:0\r\nInvalid Emails:0"},
        {"a file that cannot be read is counted as unreadable",
         {{"bad.txt", "", File::Kind::Unreadable}, {"a.txt", "a@x.zz\r\nno\r\n"}},
         {"a@x.zz"},
         0,
         1,
         1,
         "Emails Found:1\r\nDuplicate Emails:0\r\nInvalid Emails:1\r\nUnreadable Files:1"},
        {"more entries and repeats than a 16-bit count holds",
         {{"big.txt", manyLines(40000)}},
         manyEntries(40000),
         40000,
         0,
         0,
         "Emails Found:40000\r\nDuplicate Emails:40000\r\nInvalid Emails:0"},
    };
    for (const Case& c : cases) {
        TempTree tree;
        // A fresh tree for each case, so files from one case cannot leak into the next.
        const std::vector<std::string> paths = makeFiles(tree, c.files);
        const Outcome ticks = runByTicks(paths);
        const Outcome worker = runOnWorker(paths);
        const Outcome mapped = runByTicks(paths, /*mapped=*/true);
        for (const Outcome* o : {&ticks, &worker, &mapped}) {
            const char* how = o == &ticks ? " (ticks)" : o == &worker ? " (worker)" : " (mapped)";
            EXPECT_EQ(o->found, c.found) << c.name << how;
            // Every queued path ends in the processed list, skipped or not.
            EXPECT_EQ(o->processed, paths) << c.name << how;
            // In the 16-bit case, 40000 distinct lines each appear twice, giving 40000 found and
            // 40000 duplicates.
            EXPECT_EQ(o->counters.duplicateCount, c.duplicates) << c.name << how;
            EXPECT_EQ(o->counters.invalidCount, c.invalid) << c.name << how;
            EXPECT_EQ(o->counters.unreadableCount, c.unreadable) << c.name << how;
            if (!c.summary.empty()) {
                EXPECT_EQ(o->summary, c.summary) << c.name << how;
            }
        }
    }
}

TEST(FilterSession, TheQueueNeverHoldsAPathTwice) {
    FilterSession session;
    EXPECT_TRUE(session.addToQueue("/l/a.txt"));
    EXPECT_TRUE(session.addToQueue("/l/b.txt"));
    EXPECT_FALSE(session.addToQueue("/l/a.txt"));
    // Paths compare byte for byte, so a different letter case is a new queue entry.
    EXPECT_TRUE(session.addToQueue("/l/A.txt")); // paths compare exactly
    EXPECT_TRUE(session.isQueued("/l/b.txt"));

    // A path that is not queued is ignored by removeFromQueue.
    session.removeFromQueue({"/l/b.txt", "/l/never.txt"});
    EXPECT_EQ(session.queue(), (std::deque<std::string>{"/l/a.txt", "/l/A.txt"}));
    EXPECT_FALSE(session.isQueued("/l/b.txt"));

    // A processed path may be queued again.
    ASSERT_TRUE(session.processNextFile());
    EXPECT_FALSE(session.isQueued("/l/a.txt"));
    EXPECT_TRUE(session.addToQueue("/l/a.txt"));

    session.clearQueue();
    EXPECT_TRUE(session.queue().empty());
    EXPECT_TRUE(session.addToQueue("/l/A.txt"));
}

// Many keys (the table grows while folding case) and a line longer than
// the reader's block (kept in the block itself): each line's first
// spelling is kept whole, the later ones count as duplicates.
TEST(FilterSession, LineKeysHoldAcrossTableGrowthAndLongLines) {
    TempTree tree;
    std::string first, second;
    // Every line in second differs from its twin in first only by blanks around it, its line
    // ending and letter case, which the trim and ignoreCase keys remove.
    constexpr int kLines = 5000;
    for (int i = 0; i < kLines; ++i) {
        first += "User" + std::to_string(i) + "@X.zz\n";
        second += "\t user" + std::to_string(i) + "@x.ZZ \r\n";
    }
    // The 3 MiB line is longer than the reader's block, and its blanks at each end make the trim
    // rule matter.
    const std::string longLine = " " + std::string(3 << 20, 'a') + "@Long.zz ";
    first += longLine + "\n";
    // upper is the long line without its end blanks, upper-cased, so it matches longLine only
    // through trim and ignoreCase.
    std::string upper = longLine.substr(1, longLine.size() - 2);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    second += upper + "\n";

    FilterSession session;
    session.setLineKeys({.trim = true, .ignoreCase = true});
    session.addToQueue(tree.write("first.txt", first));
    session.addToQueue(tree.write("second.txt", second));
    while (session.processNextFile()) {
    }
    const std::vector<std::string> found = rows(*session.found());
    ASSERT_EQ(found.size(), static_cast<std::size_t>(kLines + 1));
    EXPECT_EQ(found.front(), "User0@X.zz");
    EXPECT_EQ(found[kLines - 1], "User" + std::to_string(kLines - 1) + "@X.zz");
    // The first spelling is kept as read, blanks included, even though the key trimmed them.
    EXPECT_EQ(found.back(), longLine);
    // Every line of second is a duplicate: 5000 addresses plus the long line.
    EXPECT_EQ(session.counters().duplicateCount, kLines + 1);
}

TEST(FilterSession, ClearingTheFoundListKeepsTheCountersAndOldReaders) {
    TempTree tree;
    const std::string path = tree.write("a.txt", "a@x.zz\r\na@x.zz\r\nword\r\n");
    FilterSession session;
    session.filterFile(path);
    // The shared pointer taken before the clear keeps the old list alive and unchanged.
    const std::shared_ptr<const EntryList> shown = session.found();

    session.clearFound();
    EXPECT_TRUE(session.found()->empty());
    EXPECT_EQ(rows(*shown), std::vector<std::string>{"a@x.zz"});
    // The same lines are new again after the clear; the counters go on.
    session.filterFile(path);
    EXPECT_EQ(rows(*session.found()), std::vector<std::string>{"a@x.zz"});
    // The first pass gives 1 duplicate and 1 invalid. The second pass, after the clear, adds 1
    // more of each.
    EXPECT_EQ(session.counters().duplicateCount, 2u);
    EXPECT_EQ(session.counters().invalidCount, 2u);

    session.resetCounters();
    EXPECT_EQ(session.counters().duplicateCount, 0u);
    // The counters restart at zero, while the found count in the summary comes from the list,
    // which still holds one row.
    EXPECT_EQ(session.summary(), "Emails Found:1\r\nDuplicate Emails:0\r\nInvalid Emails:0");
}

// Walks this process's open descriptors through /proc/self/fd. The error_code keeps a descriptor
// that closes during the walk from throwing.
bool isOpenHere(const std::string& path) {
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(fd.path(), ec) == path)
            return true;
    }
    return false;
}

TEST(FilterSession, AFileIsNotKeptOpenAfterItsTick) {
    TempTree tree;
    const std::string path = tree.write("a.txt", "a@x.zz\r\n");
    FilterSession session;
    session.addToQueue(path);
    bool openWhileRead = false;
    // The callback runs while the file is being read, so it sees the file open; once the tick
    // returns, the file is closed.
    ASSERT_TRUE(session.processNextFile([&] { openWhileRead = isOpenHere(path); }));
    EXPECT_TRUE(openWhileRead);
    EXPECT_FALSE(isOpenHere(path));
}

// A window's commands during a run, posted from the progress callback,
// which runs between two files: they act as commands between two ticks.
TEST(FilterRun, PostedRequestsActBetweenFilesLikeCommandsBetweenTicks) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "a@x.zz\r\n");
    const std::string b = tree.write("b.txt", "b@x.zz\r\n");
    const std::string c = tree.write("c.txt", "c@x.zz\r\na@x.zz\r\n");
    const std::string d = tree.write("d.txt", "d@x.zz\r\n");

    struct Case {
        const char* name;
        // Posted once the first file is processed.
        FilterRun::Request request;
        std::vector<std::string> found;
        std::vector<std::string> processed;
        std::uint64_t duplicates;
    };
    const std::vector<Case> cases = {
        {"add a file and remove a queued one",
         [&](FilterSession& s) {
             s.addToQueue(d);
             s.removeFromQueue({b});
         },
         {"a@x.zz", "c@x.zz", "d@x.zz"},
         {a, c, d},
         1},
        {"clear the queue and the found list: the run ends, counters kept",
         [&](FilterSession& s) {
             s.clearQueue();
             s.clearFound();
         },
         {},
         {a},
         0},
        {"clear only the found list: earlier lines are new again",
         [&](FilterSession& s) { s.clearFound(); },
         {"b@x.zz", "c@x.zz", "a@x.zz"},
         {a, b, c},
         0},
    };
    for (const Case& cs : cases) {
        FilterSession session;
        for (const std::string& p : {a, b, c})
            session.addToQueue(p);
        FilterRun run(session, {std::chrono::milliseconds(0)});
        bool posted = false;
        const std::atomic<bool> stop{false};
        const FilterResult result = run.run(stop, [&](const FilterBatch& batch) {
            // posted guards against posting twice, since later batches can also report one
            // processed file.
            if (!posted && batch.processedSize == 1)
                posted = run.post(cs.request);
        });
        EXPECT_TRUE(posted) << cs.name;
        EXPECT_TRUE(result.completed) << cs.name;
        EXPECT_EQ(rows(*session.found()), cs.found) << cs.name;
        EXPECT_EQ(rows(*session.processed()), cs.processed) << cs.name;
        EXPECT_EQ(session.counters().duplicateCount, cs.duplicates) << cs.name;
        EXPECT_EQ(result.summary, session.summary()) << cs.name;
        // After the end the window applies its commands itself.
        EXPECT_FALSE(run.post([](FilterSession&) {})) << cs.name;
    }
}

TEST(FilterRun, AFileQueuedAsTheQueueRunsDryIsReadInTheSameRun) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "a@x.zz\r\n");
    const std::string b = tree.write("b.txt", "b@x.zz\r\n");
    FilterSession session;
    session.addToQueue(a);
    FilterRun run(session, {std::chrono::milliseconds(0)});
    const std::atomic<bool> stop{false};
    bool posted = false;
    const FilterResult result = run.run(stop, [&](const FilterBatch& batch) {
        if (!posted && batch.processedSize == 1)
            posted = run.post([&](FilterSession& s) { s.addToQueue(b); });
    });
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(rows(*session.processed()), (std::vector<std::string>{a, b}));
    EXPECT_EQ(rows(*session.found()), (std::vector<std::string>{"a@x.zz", "b@x.zz"}));
}

TEST(FilterRun, StopEndsBetweenFilesAndKeepsWhatWasSorted) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "a@x.zz\r\nzz\r\n");
    const std::string b = tree.write("b.txt", "b@x.zz\r\n");
    const std::string c = tree.write("c.txt", "c@x.zz\r\n");
    FilterSession session;
    for (const std::string& p : {a, b, c})
        session.addToQueue(p);
    FilterRun run(session, {std::chrono::milliseconds(0)});
    std::atomic<bool> stop{false};
    const FilterResult result = run.run(stop, [&](const FilterBatch& batch) {
        if (batch.processedSize == 1) {
            // Posted before the stop is seen: still applied.
            run.post([&](FilterSession& s) { s.removeFromQueue({c}); });
            stop.store(true);
        }
    });
    EXPECT_FALSE(result.completed);
    // A stopped run gives no summary. The last batch still carries the counters, including the
    // invalid line "zz".
    EXPECT_TRUE(result.summary.empty());
    EXPECT_EQ(rows(*session.found()), std::vector<std::string>{"a@x.zz"});
    EXPECT_EQ(rows(*session.processed()), std::vector<std::string>{a});
    EXPECT_EQ(session.queue(), std::deque<std::string>{b});
    EXPECT_EQ(result.last.counters.invalidCount, 1u);
    EXPECT_FALSE(run.post([](FilterSession&) {}));
}

// The display reads rows below the sizes of each batch on its own thread
// while the run appends more, as a window's list models do.
TEST(FilterRun, BatchesCanBeShownFromAnotherThreadWhileTheRunGoesOn) {
    TempTree tree;
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "u" + std::to_string(i % 150000) + "@x.zz\r\n";
    const std::string path = tree.write("big.txt", big);

    FilterSession session;
    session.addToQueue(path);
    FilterRun run(session, {std::chrono::milliseconds(0)});
    std::mutex mutex;
    std::vector<FilterBatch> inbox;
    std::atomic<bool> finished{false};
    std::size_t shown = 0;
    bool rowsMatch = true;
    bool sawPartOfTheFile = false;
    std::thread display([&] {
        for (bool last = false; !last;) {
            // finished is read before the inbox is swapped. Since the final batch is pushed before
            // finished is set, the last pass still drains it.
            last = finished.load();
            std::vector<FilterBatch> batches;
            {
                const std::lock_guard lock(mutex);
                batches.swap(inbox);
            }
            for (const FilterBatch& b : batches) {
                // A batch with rows found but no file finished shows that reports arrive partway
                // through a file.
                sawPartOfTheFile = sawPartOfTheFile || (b.processedSize == 0 && b.foundSize > 0);
                for (; shown < b.foundSize; ++shown)
                    rowsMatch =
                        rowsMatch && (*b.found)[shown] == "u" + std::to_string(shown) + "@x.zz";
            }
        }
    });
    const std::atomic<bool> stop{false};
    const FilterResult result = run.run(stop, [&](const FilterBatch& b) {
        const std::lock_guard lock(mutex);
        inbox.push_back(b);
    });
    {
        const std::lock_guard lock(mutex);
        // result.last goes in as well, so the display reaches the final size even if no callback
        // reported it.
        inbox.push_back(result.last);
    }
    finished.store(true);
    display.join();
    EXPECT_TRUE(rowsMatch);
    EXPECT_TRUE(sawPartOfTheFile);
    EXPECT_EQ(shown, 150000u);
    EXPECT_EQ(result.last.counters.duplicateCount, 50000u);
}

} // namespace
} // namespace kel
