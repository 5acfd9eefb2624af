// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FileScan.h"

#include "TempTree.h"
#include "text/ReadProgress.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace kel {
namespace {

using test::TempTree;

std::vector<std::string> texts(const FileScanResult& r) {
    std::vector<std::string> out;
    for (const FindList::Find& f : r.finds.items())
        out.emplace_back(f.text);
    return out;
}

std::vector<std::uint64_t> counts(const FileScanResult& r) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < r.finds.size(); ++i)
        out.push_back(r.counts.of(i));
    return out;
}

// A file cut into segments scans to exactly the finds and counts of the
// whole file: the segments start after line feeds, and a line break ends
// every candidate.
TEST(FileScan, SegmentsFindWhatTheWholeFileFinds) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::mt19937 rng(99);
    std::string random;
    const std::string alphabet = "ab.Z9-_@@ \n\r\n,\xC3\xA9";
    for (int i = 0; i < 200000; ++i)
        random += alphabet[rng() % alphabet.size()];
    std::string repeated;
    for (int i = 0; i < 5000; ++i)
        repeated += "x" + std::to_string(i % 700) + "@Host" + std::to_string(i % 9) + ".zz, spam" +
                    std::to_string(i % 50) + "@s.zz\r\n";
    const std::vector<Case> cases = {
        {"random bytes", random},
        {"repeated addresses, CR LF", repeated},
        {"no line feed at all",
         std::string(5000, 'a') + "@b.zz " + std::string(3000, 'c') + "@d.zz"},
        {"one address per line, no final break", "a@b.zz\nc@d.zz\na@b.zz\ne@f.zz"},
        {"empty", ""},
    };
    ResultFilters filters({"", "", "", "spam"});
    TempTree tree;
    for (const Case& c : cases) {
        const std::string path = tree.write("f.txt", c.bytes);
        const FileScanResult whole = scanFile(path, filters);
        for (unsigned parts : {2U, 3U, 7U}) {
            const FileScanResult cut = scanFileInSegments(path, filters, parts);
            EXPECT_EQ(cut.outcome, FileScanResult::Outcome::Scanned) << c.name;
            EXPECT_EQ(texts(cut), texts(whole)) << c.name << ", " << parts << " parts";
            EXPECT_EQ(cut.repeats, whole.repeats) << c.name << ", " << parts << " parts";
            EXPECT_EQ(counts(cut), counts(whole)) << c.name << ", " << parts << " parts";
            EXPECT_EQ(cut.filtered, whole.filtered) << c.name << ", " << parts << " parts";
            EXPECT_EQ(cut.bytes, c.bytes.size()) << c.name;
        }
    }
}

// A file is read in pieces of more than one size; an address across any
// boundary between two reads is still found whole. Addresses straddle every
// 64 KiB boundary of a 3 MiB file, each cut at a different place, so that
// reads of any power of two from 64 KiB up are crossed by some; the file
// finds exactly what its text finds in one piece.
TEST(FileScan, AFileReadInPiecesFindsWhatItsWholeTextFinds) {
    constexpr std::size_t kBoundary = 64 << 10;
    std::string text;
    std::vector<std::string> placed;
    for (std::size_t b = 1; b * kBoundary < (3U << 20); ++b) {
        const std::string address =
            "Name" + std::to_string(b) + "@host" + std::to_string(b % 7) + ".zz";
        const std::size_t before = 1 + b % (address.size() - 1); // bytes before the boundary
        const std::size_t start = b * kBoundary - before;
        while (text.size() < start)
            text += text.size() % 61 == 60 ? '\n' : 'w';
        text.back() = ' ';
        text += address + " ";
        placed.push_back(address);
    }
    text += "end\n";
    TempTree tree;
    const std::string path = tree.write("big.txt", text);
    const ResultFilters filters;
    const FileScanResult file = scanFile(path, filters);
    const FileScanResult whole = scanText(text, filters);
    EXPECT_EQ(texts(file), texts(whole));
    EXPECT_EQ(counts(file), counts(whole));
    ASSERT_EQ(texts(file).size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        std::string lower = placed[i];
        toLowerAscii(lower);
        EXPECT_EQ(texts(file)[i], lower);
    }
}

TEST(FileScan, FindsAreLowerCaseOnceEachWithTheirRepeatsCounted) {
    TempTree tree;
    const FileScanResult r =
        scanFile(tree.write("a.txt", "Jo@Cd.zz\r\njo@cd.ZZ x@y.zz jo@cd.zz"), {});
    EXPECT_EQ(texts(r), (std::vector<std::string>{"jo@cd.zz", "x@y.zz"}));
    EXPECT_EQ(r.repeats, 2U);
    EXPECT_EQ(counts(r), (std::vector<std::uint64_t>{3, 1}));
    for (const FindList::Find& f : r.finds.items())
        EXPECT_EQ(f.hash, FindList::hashOf(f.text));
}

// A sparse file of that many zero bytes: cheap to make, long to read.
std::string sparseFile(const TempTree& tree, const std::string& name, std::uint64_t size) {
    const std::string path = tree.write(name, "a@b.zz\n");
    EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    return path;
}

// A file is read up to the size it had when it was opened: one that keeps
// growing (here by a gigabyte at a time, faster than any reader) still ends.
TEST(FileScan, AGrowingFileIsReadUpToItsSizeAtOpening) {
    TempTree tree;
    for (unsigned parallel : {1U, 2U}) {
        const std::uint64_t initial = 1ULL << 30;
        const std::string path =
            sparseFile(tree, "grow" + std::to_string(parallel) + ".txt", initial);
        std::atomic<bool> done{false};
        auto scan = std::async(std::launch::async, [&] { return scanFile(path, {}, parallel); });
        std::thread grower([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the scan has opened it
            for (std::uint64_t size = initial; !done.load() && size < (1ULL << 40);
                 size += 1ULL << 30)
                ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
        });
        const bool ended = scan.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        done = true;
        grower.join();
        ASSERT_TRUE(ended) << parallel;
        const FileScanResult r = scan.get();
        EXPECT_EQ(r.outcome, FileScanResult::Outcome::Scanned);
        EXPECT_EQ(r.bytes, initial) << parallel;
        EXPECT_EQ(texts(r), std::vector<std::string>{"a@b.zz"});
    }
}

// A cancel ends the scan of a large file within moments, wherever it is: in
// the probe for line feeds of a file without any, in a segment, in the merge.
TEST(FileScan, ACancelEndsTheScanOfALargeFileAtOnce) {
    TempTree tree;
    const std::string path =
        sparseFile(tree, "big.txt", 64ULL << 30); // no line feed after the first line
    for (unsigned parallel : {1U, 2U, 4U}) {
        std::atomic<bool> cancel{false};
        const auto started = std::chrono::steady_clock::now();
        auto scan =
            std::async(std::launch::async, [&] { return scanFile(path, {}, parallel, &cancel); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
        ASSERT_EQ(scan.wait_for(std::chrono::seconds(20)), std::future_status::ready) << parallel;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << parallel;
        EXPECT_EQ(scan.get().outcome, FileScanResult::Outcome::Cut) << parallel;
    }
}

// A cancel keeps what the bytes read by then gave, the progress having seen
// them read: text with addresses, then a sparse tail that a scan would take
// minutes over.
TEST(FileScan, ACutKeepsTheFindsOfWhatWasReadAsTheProgressSawIt) {
    TempTree tree;
    std::string text;
    for (int line = 0; text.size() < (6U << 20); ++line)
        text += line % 997 == 0 ? "to n" + std::to_string(line) + "@a.zz and N7@A.ZZ\n"
                                : "nothing to see on this line at all\n";
    const FileScanResult head = scanFile(tree.write("head.txt", text), {});
    const std::string path = tree.write("big.txt", text);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(64ULL << 30)), 0);
    std::atomic<bool> cancel{false};
    ReadProgress progress;
    auto scan = std::async(std::launch::async,
                           [&] { return scanFile(path, {}, 1, &cancel, nullptr, &progress); });
    while (progress.bytes.load() < text.size() + (4U << 20))
        std::this_thread::yield();
    cancel = true;
    const FileScanResult cut = scan.get();
    EXPECT_EQ(progress.size.load(), 64ULL << 30);
    ASSERT_EQ(cut.outcome, FileScanResult::Outcome::Cut);
    EXPECT_GE(cut.bytes, text.size());
    EXPECT_EQ(texts(cut), texts(head));
    EXPECT_EQ(counts(cut), counts(head));
    EXPECT_EQ(cut.repeats, head.repeats);
}

} // namespace
} // namespace kel
