// SPDX-License-Identifier: GPL-3.0-or-later
// --files and --merge: a search cut into shards of the --files list and
// merged in order gives the very bytes of one search.
#include "MailscanRunner.h"
#include "ProgramRunner.h"
#include "TempTree.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kel {
namespace {

using test::CliOutcome;
using test::TempTree;

CliOutcome run(std::vector<std::string> args) {
    return test::runMailscan(std::move(args));
}

// Splits text into the pieces that each end with the separator, so "a\0b\0" gives {"a", "b"} with
// start stopping at 4, the size. A trailing piece with no separator is left out and the check
// below fails on it. Empty text gives no items and passes.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        items.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last name ends with its separator";
    return items;
}

// Joins names[from, to) with a NUL after each, the form that --files-from reads with -0. When from
// equals to, the result is an empty string.
std::string joined(const std::vector<std::string>& names, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i)
        text += names[i] + '\0';
    return text;
}

// Folders within folders, repeats within and across files, a name that CSV
// must quote, files the extension list leaves out, a hidden file.
void writeTree(const TempTree& tree) {
    tree.write("t/a.txt", "Zed@q.zz one@x.zz one@x.zz\n");
    tree.write("t/b.htm", "two@y.zz ONE@x.zz\n");
    tree.write("t/skip.bin", "bin@n.zz\n");
    tree.write("t/.hidden.txt", "hid@n.zz\n");
    tree.write("t/sub/c,\"q\".txt", "three@x.zz two@y.zz\n");
    tree.write("t/sub/deeper/d.eml", "four@z.zz zed@q.zz\n");
    tree.write("t/sub/e.txt", "five@y.zz\n");
    tree.write("t/Up/f.txt", "six@x.zz one@x.zz\n");
    tree.write("single.txt", "seven@w.zz two@y.zz\n");
}

TEST(ShardModes, FilesListsWhatTheSearchReadsInItsOrder) {
    TempTree tree;
    writeTree(tree);
    const std::string t = tree.path("t");
    // A file named twice is read once, at its first turn; folders go
    // breadth-first, subfolders before the files beside them.
    const CliOutcome o = run({"--files", tree.path("single.txt"), t, tree.path("t/a.txt")});
    EXPECT_EQ(o.code, 0) << o.err;
    // Traced: single.txt comes first as the first route. Then come t's own files a and b, sub's
    // files c and e, Up's file f, and last deeper's d. The second naming of t/a.txt adds nothing,
    // and skip.bin and .hidden.txt are absent.
    EXPECT_EQ(o.out, tree.path("single.txt") + "\n" + t + "/a.txt\n" + t + "/b.htm\n" + t +
                         "/sub/c,\"q\".txt\n" + t + "/sub/e.txt\n" + t + "/Up/f.txt\n" + t +
                         "/sub/deeper/d.eml\n");
    EXPECT_EQ(o.err, "");

    // -0 ends each name with a NUL instead of a newline. --ext bin,eml replaces the extension
    // list, so the .txt and .htm files drop out and skip.bin comes in.
    const CliOutcome nul = run({"--files", "-0", "--ext", "bin,eml", t});
    EXPECT_EQ(nul.out, t + "/skip.bin" + '\0' + t + "/sub/deeper/d.eml" + '\0');

    const std::string list = tree.path("list");
    // With -o the list goes to the file. A route into a subfolder still yields full paths.
    EXPECT_EQ(run({"--files", "-o", list, tree.path("t/sub/deeper")}).code, 0);
    EXPECT_EQ(TempTree::read(list), t + "/sub/deeper/d.eml\n");
}

TEST(ShardModes, FilesNamesWhatItCannotList) {
    TempTree tree;
    ::chmod(tree.root().c_str(), 0755);
    writeTree(tree);
    const std::string t = tree.path("t");
    ::chmod(tree.path("t/sub").c_str(), 0700);
    struct Case {
        const char* name;
        test::ProgramRun run;
        int code;
        std::string out;
        std::string errHas;
    };
    // Each failing case exits 2 yet lists what it could. A missing route is named and the next
    // route is still listed. Search options such as --sort are refused before anything is listed.
    const std::vector<Case> cases = {
        {"a missing route",
         {{"--files", tree.path("gone"), tree.path("single.txt")}},
         2,
         tree.path("single.txt") + "\n",
         "mailscan-cli: cannot open " + tree.path("gone") + ": No such file or directory\n"},
        {"a folder that cannot be listed",
         {{"--files", t}, {}, "", {}, "", true},
         2,
         t + "/a.txt\n" + t + "/b.htm\n" + t + "/Up/f.txt\n",
         "mailscan-cli: cannot open " + t + "/sub/: Permission denied\n"},
        {"a stream",
         {{"--files", "-", tree.path("single.txt")}, "x@y.zz"},
         2,
         tree.path("single.txt") + "\n",
         "mailscan-cli: cannot list a stream: -\n"},
        {"options of a search",
         {{"--files", "--sort", t}},
         2,
         "",
         "--sort does not go with --files"},
    };
    for (const Case& c : cases) {
        const CliOutcome o = test::runProgram(MAILSCAN_CLI, c.run);
        EXPECT_EQ(o.code, c.code) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, c.out) << c.name;
        // errHas need only appear somewhere in the error output, not match it whole.
        EXPECT_NE(o.err.find(c.errHas), std::string::npos) << c.name << ": " << o.err;
    }
    ::chmod(tree.path("t/sub").c_str(), 0755);
}

// Every way of cutting the list into one, two or three shards merges into
// the bytes of one search, for every report and with the filters.
TEST(ShardModes, ShardsMergeIntoOneSearch) {
    TempTree tree;
    writeTree(tree);
    const std::vector<std::string> routes = {tree.path("t"), tree.path("single.txt")};
    std::vector<std::string> listArgs = {"--files", "-0"};
    listArgs.insert(listArgs.end(), routes.begin(), routes.end());
    // The order of this list is the order the search reads. Its seven files are the six listable
    // files under t plus single.txt.
    const std::vector<std::string> files = split(run(listArgs).out, '\0');
    ASSERT_EQ(files.size(), 7U);

    const std::vector<std::vector<std::string>> reports = {
        {"--format", "csv"},
        {},
        {"--sort", "--format", "csv"},
        {"--domains"},
        {"--remove-domains", "y.zz", "--keep-names", "o", "--format", "csv"},
    };
    const auto search = [&](std::vector<std::string> args) {
        args.insert(args.end(), routes.begin(), routes.end());
        return run(args);
    };
    // Each cut holds the indices where a new shard starts: {} is one shard, {a} two, {a, b} three.
    // With seven files that gives 1 + 6 + 15 = 22 cuts.
    std::vector<std::vector<std::size_t>> cuts = {{}};
    for (std::size_t a = 1; a < files.size(); ++a) {
        cuts.push_back({a});
        for (std::size_t b = a + 1; b < files.size(); ++b)
            cuts.push_back({a, b});
    }
    for (const auto& cut : cuts) {
        std::vector<std::string> parts;
        std::size_t from = 0;
        // i runs one past the last cut, so the final shard ends at files.size(). For example, cut
        // {2, 5} gives shards [0,2), [2,5) and [5,7).
        for (std::size_t i = 0; i <= cut.size(); ++i) {
            const std::size_t to = i < cut.size() ? cut[i] : files.size();
            const std::string shard =
                tree.write("shard" + std::to_string(i), joined(files, from, to));
            parts.push_back(tree.path("part" + std::to_string(i) + ".csv"));
            // Every shard is searched quietly into a CSV part, whatever the report. That CSV is
            // the form --merge reads back.
            ASSERT_EQ(
                run({"-q", "--files-from", shard, "-0", "--format", "csv", "-o", parts.back()})
                    .code,
                0);
            from = to;
        }
        for (const auto& report : reports) {
            std::vector<std::string> args = report;
            args.push_back("--merge");
            args.insert(args.end(), parts.begin(), parts.end());
            const CliOutcome merged = run(args);
            // The same report run as one search over the same routes is what the merge must
            // reproduce byte for byte.
            const CliOutcome whole = search(report);
            std::string what = std::to_string(parts.size()) + " parts, " +
                               (report.empty() ? "text" : report.front());
            EXPECT_EQ(merged.code, 0) << what << merged.err;
            EXPECT_EQ(merged.out, whole.out) << what;
            // The search's own counts, less those of files and time.
            const std::string counts = whole.err.substr(whole.err.find("Emails found"));
            EXPECT_EQ(merged.err, counts.substr(0, counts.find("Unreadable"))) << what;
        }
    }
}

TEST(ShardModes, MergeTakesPartsInOrder) {
    TempTree tree;
    const std::string head = "address,count,first_file\r\n";
    const std::string p1 = head + "b@x.zz,2,/f/1\r\na@x.zz,1,/f/1\r\nc@y.zz,5,/f/2\r\n";
    // This part's second row has a quoted first_file holding a comma, doubled quotes and a CRLF,
    // which the merged output must carry through unchanged.
    const std::string p2 =
        head + "a@x.zz,3,/g/1\r\nd@y.zz,1,\"/g/a,\"\"b\"\"\r\nc\"\r\n" + "b@x.zz,1,/g/2\r\n";
    // This part uses LF line ends and has a row with an empty count and an empty first_file.
    const std::string p3 = "address,count,first_file\nc@y.zz,1,/h\ne@x.zz,,\n";
    // The last case must leave this file as it was, which is checked after the loop.
    const std::string old = tree.write("out.csv", "old\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> parts; // contents; "" names a missing part
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string errHas;
    };
    // Traced: b gets 2+1 = 3 and a gets 1+3 = 4, with first file /f/1 from p1. c gets 5+1 = 6, d
    // first appears in p2, and e in p3 keeps its empty count. In the expected summary, Duplicates
    // 10 is 15 finds less 5 addresses, taking e's empty count as one find.
    const std::string summary = "Emails found: 5\nDuplicates: 10\nFiltered: 0\n";
    const std::vector<Case> cases = {
        {"first finds in order, counts added, the earliest part's first file",
         {p1, p2, p3},
         {"--format", "csv"},
         0,
         head +
             "b@x.zz,3,/f/1\r\na@x.zz,4,/f/1\r\nc@y.zz,6,/f/2\r\nd@y.zz,1,\"/g/"
             "a,\"\"b\"\"\r\nc\"\r\n" +
             "e@x.zz,,\r\n",
         summary},
        {"the other order",
         {p2, p1},
         {"--format", "csv"},
         0,
         head + "a@x.zz,4,/g/1\r\nd@y.zz,1,\"/g/a,\"\"b\"\"\r\nc\"\r\nb@x.zz,3,/g/2\r\n" +
             "c@y.zz,5,/f/2\r\n",
         "Emails found: 4\nDuplicates: 9\nFiltered: 0\n"},
        {"text, sorted", {p3, p1}, {"--sort"}, 0, "a@x.zz\nb@x.zz\nc@y.zz\ne@x.zz\n", ""},
        {"domains", {p1, p2, p3}, {"--domains"}, 0, "3 x.zz\n2 y.zz\n", ""},
        {"filters count what they drop",
         {p1, p2},
         {"--remove-domains", "y.zz"},
         0,
         "b@x.zz\na@x.zz\n",
         "Emails found: 2\nDuplicates: 5\nFiltered: 6\n"},
        {"one part alone", {head}, {"--format", "csv"}, 0, head, "Emails found: 0\n"},
        {"a missing part", {p1, ""}, {}, 2, "", "part1.csv: No such file or directory"},
        {"an address list",
         {p1, "a@x.zz\r\nb@x.zz\r\n"},
         {},
         2,
         "",
         "part1.csv: not a result CSV (address,count,first_file): row 1, not three fields"},
        {"an empty file", {""}, {}, 2, "", "part0.csv: not a result CSV"},
        {"a count that is no number",
         {head + "a@x.zz,two,/f\r\n"},
         {},
         2,
         "",
         "row 2, a count that is not a number"},
        {"a quote that never ends",
         {head + "a@x.zz,1,\"/f\r\n"},
         {},
         2,
         "",
         "row 2, a quoted field that never ends"},
        {"four fields", {p1, head + "a@x.zz,1,/f,g\r\n"}, {}, 2, "", "row 2, not three fields"},
        {"a bad part replaces no output", {p1, "x"}, {"-o", old}, 2, "", "part1.csv"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--merge");
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            const std::string name = "part" + std::to_string(i) + ".csv";
            // Removes the part a previous case left, so that an empty entry really names a missing
            // file.
            std::remove(tree.path(name).c_str());
            // Empty content is written only in the case that tests an empty file; in every other
            // case it stays a missing part.
            if (!c.parts[i].empty() || std::string(c.name) == "an empty file")
                tree.write(name, c.parts[i]);
            args.push_back(tree.path(name));
        }
        const CliOutcome o = run(args);
        EXPECT_EQ(o.code, c.code) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, c.out) << c.name;
        EXPECT_NE(o.err.find(c.errHas), std::string::npos) << c.name << ": " << o.err;
    }
    EXPECT_EQ(TempTree::read(old), "old\r\n");
    // --merge with no parts fails. So does --merge with --ext, which is an option of a search.
    EXPECT_EQ(run({"--merge"}).code, 2);
    EXPECT_EQ(run({"--merge", "--ext", "txt", tree.path("part0.csv")}).code, 2);
}

} // namespace
} // namespace kel
