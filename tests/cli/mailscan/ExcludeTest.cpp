// SPDX-License-Identifier: GPL-3.0-or-later
// --exclude: the names a walk leaves out, in --files, in a search, in the
// names --files-from lists and in a resumed state.
#include "MailscanRunner.h"
#include "TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace kel {
namespace {

using test::CliOutcome;
using test::TempTree;

// Forwards to the shared runner with stop passed on unchanged; no test in this file sets it.
CliOutcome run(std::vector<std::string> args, bool stop = false) {
    return test::runMailscan(std::move(args), stop);
}

// Splits on '\n' and keeps only pieces that a newline ends, so "a\nb" gives {"a"} and "" gives an
// empty list; program output always ends its last line, so nothing is lost here.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        items.push_back(text.substr(start, end - start));
    return items;
}

// Every file holds one address named after it.
void writeTree(const TempTree& tree) {
    for (const char* name : {"t/keep.txt", "t/notes.bak.txt", "t/x1.txt", "t/x22.txt",
                             "t/Build/out.txt", "t/build/gen.txt", "t/src/main.txt",
                             "t/src/build/deep.txt", "t/src/lib/util.txt", "t/.cache/c.txt"}) {
        std::string user = name;
        std::replace_if(
            user.begin(), user.end(), [](char c) { return c == '/' || c == '.'; }, '_');
        tree.write(name, user + "@x.zz\n");
    }
}

// The plain --files run gives the reference list, and each case expects that list with its gone
// names removed and the order kept.
TEST(Exclude, LeavesOutMatchingFoldersAndFilesAtAnyDepth) {
    TempTree tree;
    writeTree(tree);
    const std::string t = tree.path("t");
    const CliOutcome all = run({"--files", t});
    ASSERT_EQ(all.code, 0) << all.err;
    const std::vector<std::string> everything = lines(all.out);
    // All ten are listed by default, so the hidden .cache folder is walked unless excluded.
    ASSERT_EQ(everything.size(), 10U);

    struct Case {
        std::vector<std::string> globs;
        std::set<std::string> gone; // below t/
    };
    // Globs match whole names and are case-sensitive: "x?.txt" takes x1.txt but not x22.txt,
    // "build" misses Build, and "*.TXT" and "BUILD" leave everything in.
    const std::vector<Case> cases = {
        {{"build"}, {"build/gen.txt", "src/build/deep.txt"}},
        {{"[Bb]uild"}, {"Build/out.txt", "build/gen.txt", "src/build/deep.txt"}},
        {{"*.bak.*"}, {"notes.bak.txt"}},
        {{"x?.txt"}, {"x1.txt"}},
        {{"x*"}, {"x1.txt", "x22.txt"}},
        {{".*"}, {".cache/c.txt"}},
        {{"src"}, {"src/main.txt", "src/build/deep.txt", "src/lib/util.txt"}},
        {{"lib", "*.bak.txt", "keep.txt"}, {"src/lib/util.txt", "notes.bak.txt", "keep.txt"}},
        {{"*.TXT", "BUILD", "nothing"}, {}},
        // A route named on the command line is searched all the same.
        {{"t"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--files"};
        for (const std::string& glob : c.globs)
            args.insert(args.end(), {"--exclude", glob});
        args.push_back(t);
        const CliOutcome o = run(args);
        std::vector<std::string> expected;
        for (const std::string& file : everything)
            if (!c.gone.contains(file.substr(t.size() + 1)))
                expected.push_back(file);
        EXPECT_EQ(o.code, 0) << c.globs.front() << ": " << o.err;
        EXPECT_EQ(lines(o.out), expected) << c.globs.front();
    }

    // A file named on the command line is listed even though its name matches, as the route "t" in
    // the last case is still searched.
    const CliOutcome named = run({"--files", "--exclude", "*.txt", tree.path("t/keep.txt")});
    EXPECT_EQ(named.out, tree.path("t/keep.txt") + "\n");
}

TEST(Exclude, ASearchNeitherReadsNorCountsWhatItLeavesOut) {
    TempTree tree;
    writeTree(tree);
    // x1.txt is named on the command line, so "x*" does not drop it, while the walk of t/src drops
    // src/build/deep.txt; --sort orders the three addresses.
    const CliOutcome o = run({"--sort", "--exclude", "build", "--exclude", "x*", tree.path("t/src"),
                              tree.path("t/x1.txt")});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "t_src_lib_util_txt@x.zz\nt_src_main_txt@x.zz\nt_x1_txt@x.zz\n");
    // Only the three files read are counted, so src/build/deep.txt adds neither to the totals nor
    // to the unreadable files.
    EXPECT_NE(o.err.find("Total files: 3\nProcessed files: 3\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("Unreadable files: 0\n"), std::string::npos) << o.err;
}

// A list names files (and folders) by their paths: a name that matches is
// left out, silently, whichever folders lie above it.
TEST(Exclude, AppliesToTheNamesFilesFromLists) {
    TempTree tree;
    writeTree(tree);
    const std::string list =
        tree.write("list", tree.path("t/keep.txt") + "\n" + tree.path("t/notes.bak.txt") + "\n" +
                               tree.path("t/build/gen.txt") + "\n" + tree.path("t/src") + "\n");
    // "src" drops the listed folder t/src, whose own name matches, while t/build/gen.txt stays
    // because only its own name, gen.txt, is tested against "build".
    const CliOutcome o = run({"--files", "--exclude", "*.bak.txt", "--exclude", "src", "--exclude",
                              "build", "--files-from", list});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, tree.path("t/keep.txt") + "\n" + tree.path("t/build/gen.txt") + "\n");
    // Nothing is said on standard error about the names left out.
    EXPECT_EQ(o.err, "");
}

// A state saved before --exclude was given, its queue holding entries
// below the route: those whose names match are dropped at the resume and
// never recorded as processed; a route named again is searched.
TEST(Exclude, AResumeLeavesOutTheQueuedEntriesThatMatch) {
    TempTree tree;
    writeTree(tree);
    const std::string t = tree.path("t");
    const std::string state = tree.write(
        "mxpl.dll", "txt\r\n\r\n\r\n\r\n\r\n" + t + "/src/\r\n" + t + "/notes.bak.txt\r\n" + t +
                        "/keep.txt\r\n" + t + "/x1.txt\r\nend\r\nend\r\nend\r\n\r\n");
    const CliOutcome o = run({"-q", "--state", state, "--exclude", "src", "--exclude", "*.bak.*",
                              "--exclude", "x*", t + "/x1.txt"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "t_keep_txt@x.zz\nt_x1_txt@x.zz\n");
    const std::string saved = TempTree::read(state);
    // The processed list holds keep.txt and then x1.txt, right after the now empty queue's "end".
    EXPECT_NE(saved.find("end\r\n" + t + "/keep.txt\r\n" + t + "/x1.txt\r\nend\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("src"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("bak"), std::string::npos) << saved;
}

// Each case must exit with 2 and point at --exclude and --help: a glob with a slash, an empty
// glob, and --exclude with --merge.
TEST(Exclude, RefusesWhatIsNoNameGlob) {
    TempTree tree;
    const std::string folder = tree.mkdir("d");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--exclude", "a/b", folder},
                                               {"--exclude", "", folder},
                                               {"--merge", "--exclude", "x", folder}}) {
        const CliOutcome o = run(args);
        EXPECT_EQ(o.code, 2) << args[1];
        EXPECT_NE(o.err.find("--exclude"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("Try 'mailscan-cli --help'."), std::string::npos) << o.err;
    }
}

} // namespace
} // namespace kel
