/*
 * Tests scanFile and scanFileInSegments on files written to a temporary tree. Splitting a file
 * into 2, 3 or 7 segments must give the same find texts, repeats, counts, filtered total and byte
 * total as scanning it whole. A short file checks that finds are lowered and kept once each, with
 * per-find counts and stored hashes. texts lists the find texts in the order of the find list.
 */
#include <gtest/gtest.h>

#include <random>

#include "TempTree.h"
#include "search/FileScan.h"

namespace kel {
namespace {

using test::TempTree;

std::vector<std::string> texts(const FileScanResult& r) {
    std::vector<std::string> out;
    for (const FindList::Find& f : r.finds.items())
        out.emplace_back(f.text);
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
        {"no line feed at all", std::string(5000, 'a') + "@b.zz " + std::string(3000, 'c') + "@d.zz"},
        {"one address per line, no final break", "a@b.zz\nc@d.zz\na@b.zz\ne@f.zz"},
        {"empty", ""},
    };
    // Only the fourth list, the names to remove, is set.
    ResultFilters filters({"", "", "", "spam"});
    TempTree tree;
    for (const Case& c : cases) {
        // Every case rewrites the same path.
        const std::string path = tree.write("f.txt", c.bytes);
        const FileScanResult whole = scanFile(path, filters);
        for (unsigned parts : {2U, 3U, 7U}) {
            const FileScanResult cut = scanFileInSegments(path, filters, parts);
            EXPECT_EQ(cut.outcome, FileScanResult::Outcome::Scanned) << c.name;
            EXPECT_EQ(texts(cut), texts(whole)) << c.name << ", " << parts << " parts";
            EXPECT_EQ(cut.repeats, whole.repeats) << c.name << ", " << parts << " parts";
            EXPECT_EQ(cut.counts, whole.counts) << c.name << ", " << parts << " parts";
            EXPECT_EQ(cut.filtered, whole.filtered) << c.name << ", " << parts << " parts";
            EXPECT_EQ(cut.bytes, c.bytes.size()) << c.name;
        }
    }
}

TEST(FileScan, FindsAreLowerCaseOnceEachWithTheirRepeatsCounted) {
    TempTree tree;
    // Three spellings lower to one find. The two extra sightings give repeats of 2 and a count of
    // 3, next to 1 for the other address.
    const FileScanResult r = scanFile(tree.write("a.txt", "Jo@Cd.zz\r\njo@cd.ZZ x@y.zz jo@cd.zz"), {});
    EXPECT_EQ(texts(r), (std::vector<std::string>{"jo@cd.zz", "x@y.zz"}));
    EXPECT_EQ(r.repeats, 2U);
    EXPECT_EQ(r.counts, (std::vector<std::uint64_t>{3, 1}));
    for (const FindList::Find& f : r.finds.items())
        EXPECT_EQ(f.hash, FindList::hashOf(f.text));
}

} // namespace
} // namespace kel
