// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/ListComparison.h"

#include "SiftTestUtil.h"
#include "TempTree.h"
#include "sift/ComparisonRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace kel {
namespace {

using test::rows;
using test::TempTree;
using Lines = std::vector<std::string>;

// The two lists one comparison yields, as strings: lines of A with no equal line in B, and lines
// of A that have one.
struct Sorted {
    Lines newLines;
    Lines inB;
};

// mapped: the lists are mapped where they can be, as the command line has it.
Sorted byTicks(const std::string& a, const std::string& b, bool mapped = false) {
    // Drives the comparison on the calling thread, one sortNextLine call per step until it returns
    // false, then requires an ok status and a stopped comparison. mapped is passed as start's last
    // argument, and the other two arguments stay fixed.
    ListComparison comparison;
    EXPECT_EQ(comparison.start(a, b, true, {}, mapped), ListComparison::Start::Started);
    while (comparison.sortNextLine()) {
    }
    EXPECT_TRUE(comparison.status().ok);
    EXPECT_FALSE(comparison.isRunning());
    return {rows(*comparison.newLines()), rows(*comparison.linesInB())};
}

// Runs the same comparison through ComparisonRun on a thread of its own. It takes from the last
// batch only as many rows as its newSize and foundSize give.
Sorted onWorker(const std::string& a, const std::string& b) {
    ListComparison comparison;
    CompareResult result;
    std::thread worker([&] {
        // Never set, so the run has no cause to end early and must report Completed.
        const std::atomic<bool> stop{false};
        result = ComparisonRun(comparison, {a, b, std::chrono::milliseconds(0)}).run(stop);
    });
    // Joining before result is read makes the worker's write to it complete and visible here.
    worker.join();
    EXPECT_EQ(result.outcome, CompareResult::Outcome::Completed);
    return {rows(*result.last.newLines, result.last.newSize),
            rows(*result.last.linesInB, result.last.foundSize)};
}

// Every case is sorted three ways, by ticks, on a worker and by ticks with mapping, and all must
// agree. The cases fix the rules. A line of A is found only when B holds exactly its bytes as a
// whole line. A line ends at a line feed, which drops one carriage return before it, while a lone
// carriage return stays in the line. A last line without a terminator still counts. Lines of A
// keep their order and repeats.
TEST(ListComparison, SortsEachLineOfAByWholeLinesOfB) {
    struct Case {
        const char* name;
        std::string a, b;
        Lines newLines, inB;
    };
    // In the first case x is no line of B, so both x lines go to newLines in order. y matches B's
    // first line, and z, found only in B, shows nowhere.
    const std::vector<Case> cases = {
        {"A = x, y, x against B = y, z", "x\r\ny\r\nx\r\n", "y\r\nz\r\n", {"x", "x"}, {"y"}},
        {"a line found only inside a longer line of B",
         "ann@x.zz\r\n",
         "joann@x.zz\r\nann@x.zzz\r\nann@x.zz;bo@x.zz\r\n",
         {"ann@x.zz"},
         {}},
        {"case differs", "ANN@X.ZZ\r\n", "ann@x.zz\r\n", {"ANN@X.ZZ"}, {}},
        {"blanks are part of the line",
         " ann@x.zz\r\nann@x.zz \r\n",
         "ann@x.zz\r\n",
         {" ann@x.zz", "ann@x.zz "},
         {}},
        {"B with line feeds only matches every line",
         "a\r\nb\r\nc\r\nd\r\n",
         "a\nb\nc\n",
         {"d"},
         {"a", "b", "c"}},
        {"B without a final terminator", "a\r\nb\r\n", "b\r\na", {}, {"a", "b"}},
        {"A with line feeds only and no final terminator",
         "a\nz\nb",
         "a\r\nb\r\n",
         {"z"},
         {"a", "b"}},
        {"an empty line of A is found only when B has one", "\r\nx\r\n", "x\r\n", {""}, {"x"}},
        {"B with an empty line", "\r\nx\r\n", "x\r\n\r\ny\r\n", {}, {"", "x"}},
        {"an empty B finds nothing", "x\r\n\r\n", "", {"x", ""}, {}},
        {"an empty A sorts nothing", "", "x\r\n", {}, {}},
        {"a lone carriage return belongs to the line",
         "abc\r\nabc\rdef\r\n",
         "abc\rdef\r\n",
         {"abc"},
         {"abc\rdef"}},
        {"high bytes compare exactly",
         "caf\xE9@x.zz\r\ncaf\xC3\xA9@x.zz\r\n",
         "caf\xC3\xA9@x.zz\r\n",
         {"caf\xE9@x.zz"},
         {"caf\xC3\xA9@x.zz"}},
    };
    for (const Case& c : cases) {
        TempTree tree;
        const std::string a = tree.write("a.txt", c.a);
        const std::string b = tree.write("b.txt", c.b);
        const Sorted ticks = byTicks(a, b);
        const Sorted worker = onWorker(a, b);
        const Sorted mapped = byTicks(a, b, /*mapped=*/true);
        EXPECT_EQ(ticks.newLines, c.newLines) << c.name;
        EXPECT_EQ(ticks.inB, c.inB) << c.name;
        EXPECT_EQ(mapped.newLines, c.newLines) << c.name << " (mapped)";
        EXPECT_EQ(mapped.inB, c.inB) << c.name << " (mapped)";
        EXPECT_EQ(worker.newLines, c.newLines) << c.name << " (worker)";
        EXPECT_EQ(worker.inB, c.inB) << c.name << " (worker)";
    }
}

TEST(ListComparison, RefusesToStartWithoutTwoOrdinaryFiles) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "x\r\n");
    const std::string b = tree.write("b.txt", "x\r\n");
    const std::string hidden = tree.write(".b.txt", "x\r\n");
    const std::string folder = tree.mkdir("folder");
    ListComparison comparison;
    // One line is sorted first so linesInB holds x, and every refused start afterwards must leave
    // that list as it was.
    ASSERT_EQ(comparison.start(a, b), ListComparison::Start::Started);
    ASSERT_TRUE(comparison.sortNextLine());
    // The handle is kept to compare with later ones, so a refused start that replaced the list
    // would show.
    const auto shown = comparison.linesInB();

    const std::vector<std::pair<std::string, std::string>> refused = {
        {a, ""}, {"", b}, {a, tree.path("missing.txt")}, {folder, b}, {a, hidden}};
    // Each pair lacks an ordinary file on one side: an empty path, a missing file, a folder, or a
    // name starting with a dot.
    for (const auto& [pathA, pathB] : refused) {
        EXPECT_FALSE(ListComparison::filesGiven(pathA, pathB)) << pathA << " " << pathB;
        EXPECT_EQ(comparison.start(pathA, pathB), ListComparison::Start::MissingFile);
        // The lists keep what they held.
        EXPECT_EQ(comparison.linesInB(), shown);
        EXPECT_EQ(rows(*comparison.linesInB()), Lines{"x"});
    }
    EXPECT_EQ(kPleaseEnterFile, "Please Enter File!");
}

TEST(ComparisonRun, ReportsFilesThatCannotBeRead) {
    TempTree tree;
    const std::string good = tree.write("good.txt", "x\r\n");
    const std::string bad = tree.path("bad.txt");
    // bad links to /proc/self/mem, and the cases expect Unreadable whichever side it is on, told
    // apart from a path that does not exist.
    std::filesystem::create_symlink("/proc/self/mem", bad);
    using Outcome = CompareResult::Outcome;
    const std::atomic<bool> stop{false};
    struct Case {
        const char* name;
        std::string a, b;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"B cannot be loaded", good, bad, Outcome::Unreadable},
        {"A fails on its first read", bad, good, Outcome::Unreadable},
        {"a missing file", good, tree.path("none.txt"), Outcome::MissingFile},
    };
    for (const Case& c : cases) {
        ListComparison comparison;
        const CompareResult result = ComparisonRun(comparison, {c.a, c.b}).run(stop);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        // An unreadable file leaves the status not ok, while a missing file leaves it ok and shows
        // only in the outcome.
        EXPECT_EQ(result.status.ok, c.outcome == Outcome::MissingFile) << c.name;
        EXPECT_EQ(result.last.newSize + result.last.foundSize, 0u) << c.name;
        EXPECT_FALSE(comparison.isRunning()) << c.name;
    }
}

// A holds x, y and z and B only y, so after two steps x is new and y is found, and a stop then
// keeps both and ends the run.
TEST(ListComparison, StopKeepsTheListsAndAStartBeginsAgainFromTheTop) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "x\r\ny\r\nz\r\n");
    const std::string b = tree.write("b.txt", "y\r\n");
    ListComparison comparison;
    ASSERT_EQ(comparison.start(a, b), ListComparison::Start::Started);
    ASSERT_TRUE(comparison.sortNextLine());
    ASSERT_TRUE(comparison.sortNextLine());
    comparison.stop();
    EXPECT_FALSE(comparison.isRunning());
    EXPECT_FALSE(comparison.sortNextLine());
    EXPECT_EQ(rows(*comparison.newLines()), Lines{"x"});
    EXPECT_EQ(rows(*comparison.linesInB()), Lines{"y"});

    // A second start on the same object empties both lists and sorts from A's first line, giving x
    // and z new and y found.
    ASSERT_EQ(comparison.start(a, b), ListComparison::Start::Started);
    EXPECT_TRUE(comparison.newLines()->empty());
    EXPECT_TRUE(comparison.linesInB()->empty());
    while (comparison.sortNextLine()) {
    }
    EXPECT_EQ(rows(*comparison.newLines()), (Lines{"x", "z"}));
    EXPECT_EQ(rows(*comparison.linesInB()), Lines{"y"});
}

TEST(ComparisonRun, AStoppedRunHoldsTheFirstLinesOfTheFullResult) {
    TempTree tree;
    std::string a, b;
    for (int i = 0; i < 100000; ++i) {
        a += "l" + std::to_string(i) + "@x.zz\r\n";
        if (i % 3 == 0)
            b += "l" + std::to_string(i) + "@x.zz\r\n";
    }
    const std::string pathA = tree.write("a.txt", a);
    const std::string pathB = tree.write("b.txt", b);
    const Sorted full = byTicks(pathA, pathB);

    ListComparison comparison;
    std::atomic<bool> stop{false};
    int batches = 0;
    const CompareResult result =
        ComparisonRun(comparison, {pathA, pathB, std::chrono::milliseconds(0)})
            .run(stop, [&](const CompareBatch& batch) {
                // The first batch comes right after the start.
                if (batches++ == 0)
                    EXPECT_EQ(batch.newSize + batch.foundSize, 0u);
                else
                    stop.store(true);
            });
    ASSERT_EQ(result.outcome, CompareResult::Outcome::Stopped);
    const Lines newLines = rows(*result.last.newLines, result.last.newSize);
    const Lines inB = rows(*result.last.linesInB, result.last.foundSize);
    EXPECT_GT(newLines.size() + inB.size(), 0u);
    EXPECT_LT(newLines.size() + inB.size(), 100000u);
    // Each partial list must equal the start of its full list, so a stop cuts the result short but
    // does not reorder it.
    EXPECT_TRUE(std::equal(newLines.begin(), newLines.end(), full.newLines.begin()));
    EXPECT_TRUE(std::equal(inB.begin(), inB.end(), full.inB.begin()));
    EXPECT_FALSE(comparison.isRunning());
}

} // namespace
} // namespace kel
