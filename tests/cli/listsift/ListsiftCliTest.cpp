// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListsiftCli.h"

#include "CliRunner.h"
#include "KelVersion.h"
#include "ProgramRunner.h"
#include "TempTree.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kel {
namespace {

using test::TempTree;

using Outcome = test::CliOutcome;

// Calls test::runCli with runListsiftCli and the program name "listsift-cli", which every expected
// message below starts with. The tests that pass stop as true expect exit code 130 and no output
// written.
Outcome run(std::vector<std::string> args, bool stop = false) {
    return test::runCli(runListsiftCli, "listsift-cli", std::move(args), stop);
}

// Each usage error must exit with 2, print nothing on standard output, and print exactly two lines
// on standard error: the message after the program name, then the hint to --help. The list exists
// and holds a valid address, so each failure comes from the arguments alone.
TEST(ListsiftCli, UsageErrorsAreOneLineAndWhereTheUsageIs) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "a@x.zz\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    // Subtract is refused with one list and with three, so it takes exactly two. A trailing "-o"
    // has no value to take, and --found is accepted only by subtract.
    const std::vector<Case> cases = {
        {"no command", {}, "no command given"},
        {"unknown command", {"sort", a}, "unknown command sort"},
        {"subtract with one list", {"subtract", a}, "subtract needs two lists, A and B"},
        {"subtract with three lists", {"subtract", a, a, a}, "subtract needs two lists, A and B"},
        {"unknown option", {"dedupe", "--sort", a}, "unknown option --sort"},
        {"-o without its value", {"dedupe", a, "-o"}, "option -o needs a value"},
        {"--found with dedupe", {"dedupe", "--found", "x", a}, "--found belongs to subtract"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << c.name;
        // The exact match also proves that the message is a single line and not a wrapped usage
        // text.
        EXPECT_EQ(o.err, "listsift-cli: " + c.message + "\nTry 'listsift-cli --help'.\n") << c.name;
        EXPECT_TRUE(o.out.empty()) << c.name;
    }
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    // rfind from position 0 matches only at the start, so this checks that standard output begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: listsift-cli", 0), 0u);
}

TEST(ListsiftCli, DedupePrintsTheFoundLinesAndTheSummary) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "ann@x.zz\r\nANN@X.ZZ\r\nann@x.zz\r\n\r\nhello\r\n");
    // The leading space and the non-ASCII byte are printed unchanged. The last line has no line
    // end and still gets one.
    const std::string b = tree.write("b.txt", " bo@x.zz\nANN@X.ZZ\ncaf\xE9@x.zz");
    const std::string missing = tree.path("gone.txt");

    // The file opens, but its leading dot gets it refused as hidden, so its address is never
    // counted.
    const std::string hidden = tree.write(".c.txt", "c@x.zz\r\n");

    // The missing list and the hidden list are reported in argument order, and the other lists are
    // still read. These failures turn the exit code from 0 into 2.
    const Outcome o = run({"dedupe", a, missing, hidden, b});
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.out, "ann@x.zz\nANN@X.ZZ\n bo@x.zz\ncaf\xE9@x.zz\n");
    EXPECT_EQ(o.err, "listsift-cli: cannot open " + missing + ": No such file or directory" +
                         "\nlistsift-cli: cannot open " + hidden + ": a hidden file, skipped" +
                         "\nEmails Found:4\nDuplicate Emails:2\nInvalid Emails:2\n");

    const std::string out = tree.path("clean.txt");
    // With -o the lines go to the file with CRLF endings, while standard output above uses LF.
    // Nothing is printed to standard output.
    const Outcome toFile = run({"dedupe", "-o", out, a, b});
    EXPECT_EQ(toFile.code, 0);
    EXPECT_TRUE(toFile.out.empty());
    EXPECT_EQ(TempTree::read(out), "ann@x.zz\r\nANN@X.ZZ\r\n bo@x.zz\r\ncaf\xE9@x.zz\r\n");

    // The output may replace one of the inputs: everything is read first.
    const Outcome inPlace = run({"dedupe", "-o", a, a});
    EXPECT_EQ(inPlace.code, 0);
    // Only a.txt is read, so its repeat, the blank line and "hello" are dropped, and the file
    // shrinks to its two distinct addresses.
    EXPECT_EQ(TempTree::read(a), "ann@x.zz\r\nANN@X.ZZ\r\n");
}

TEST(ListsiftCli, DedupeReportsWhatItCouldNotReadOrWrite) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "a@x.zz\r\n");
    // The link opens but reading through it fails, so the error says "Cannot read", not the
    // "cannot open" of a missing file.
    std::filesystem::create_symlink("/proc/self/mem", tree.path("bad.txt"));

    const Outcome o = run({"dedupe", tree.path("bad.txt"), a});
    // A read failure adds an "Unreadable Files" line to the summary and gives exit 2, while a.txt
    // after it is still printed.
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.out, "a@x.zz\n");
    EXPECT_NE(o.err.find("listsift-cli: Cannot read " + tree.path("bad.txt")), std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("Unreadable Files:1\n"), std::string::npos) << o.err;

    // A folder that does not exist for -o is a write failure. It exits with 1, which sets it apart
    // from the exit 2 of input failures.
    const Outcome unwritable = run({"dedupe", "-o", tree.path("no/such/folder/out.txt"), a});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("Cannot write"), std::string::npos) << unwritable.err;

    // An interrupted run prints none of its lines, even though a.txt holds a valid address.
    const Outcome stopped = run({"dedupe", a}, true);
    EXPECT_EQ(stopped.code, 130);
    EXPECT_TRUE(stopped.out.empty());
}

TEST(ListsiftCli, SubtractSortsTheLinesOfAByB) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "x@z.zz\r\ny@z.zz\r\nx@z.zz\r\n\r\nY@Z.ZZ\r\n");
    const std::string b = tree.write("b.txt", "y@z.zz\nq@z.zz\n");

    const Outcome o = run({"subtract", a, b});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "x@z.zz\nx@z.zz\n\nY@Z.ZZ\n");
    EXPECT_EQ(o.err, "New: 4\nFound in B: 1\n");

    const std::string out = tree.path("new.txt");
    const std::string found = tree.path("found.txt");
    // --found writes the lines of A that matched B to a file of their own. Both files get CRLF
    // endings, as dedupe -o does.
    const Outcome toFiles = run({"subtract", "-o", out, "--found", found, a, b});
    EXPECT_EQ(toFiles.code, 0);
    EXPECT_TRUE(toFiles.out.empty());
    EXPECT_EQ(TempTree::read(out), "x@z.zz\r\nx@z.zz\r\n\r\nY@Z.ZZ\r\n");
    EXPECT_EQ(TempTree::read(found), "y@z.zz\r\n");
}

// --trim and --ignore-case, alone and together: which lines count as one,
// the first spelling kept with its own bytes, and the counts.
TEST(ListsiftCli, TrimAndIgnoreCaseTellWhichLinesAreTheSame) {
    TempTree tree;
    // The CR before a LF is the line end's, before any trimming; UTF-8
    // letters keep their case.
    const std::string list =
        tree.write("list.txt", "Bob@X.com\r\nbob@x.com\n bob@x.com \r\n\tbob@x.com\nBOB@x.com\t\n"
                               "caf\xC3\xA9@x.zz\ncaf\xC3\x89@x.zz\nBob@X.com\nhello\n");
    // The found count is not stored per case; it is derived from the number of lines in out.
    struct DedupeCase {
        std::vector<std::string> options;
        std::string out;
        int duplicates;
    };
    const std::vector<DedupeCase> dedupes = {
        {{},
         "Bob@X.com\nbob@x.com\n bob@x.com \n\tbob@x.com\nBOB@x.com\t\ncaf\xC3\xA9@x.zz\n"
         "caf\xC3\x89@x.zz\n",
         1},
        {{"--trim"}, "Bob@X.com\nbob@x.com\nBOB@x.com\t\ncaf\xC3\xA9@x.zz\ncaf\xC3\x89@x.zz\n", 3},
        {{"--ignore-case"},
         "Bob@X.com\n bob@x.com \n\tbob@x.com\nBOB@x.com\t\ncaf\xC3\xA9@x.zz\ncaf\xC3\x89@x.zz\n",
         2},
        {{"-i", "--trim"}, "Bob@X.com\ncaf\xC3\xA9@x.zz\ncaf\xC3\x89@x.zz\n", 5},
    };
    for (const DedupeCase& c : dedupes) {
        std::vector<std::string> args = {"dedupe"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(list);
        const Outcome o = run(args);
        // A case is named by its first option, so the combined case reports as "-i".
        const std::string name = c.options.empty() ? "exact" : c.options.front();
        EXPECT_EQ(o.code, 0) << name;
        EXPECT_EQ(o.out, c.out) << name;
        // Every printed line ends with LF, so the LF count is the number of addresses found.
        const int found = static_cast<int>(std::count(c.out.begin(), c.out.end(), '\n'));
        EXPECT_EQ(o.err, "Emails Found:" + std::to_string(found) + "\nDuplicate Emails:" +
                             std::to_string(c.duplicates) + "\nInvalid Emails:1\n")
            << name;
    }

    const std::string a =
        tree.write("a.txt", "Bob@X.com\n new@x.zz\nbob@x.com \r\nOther@Y.org\nBob@X.com\n");
    const std::string b = tree.write("b.txt", "BOB@X.COM\r\nnew@x.zz\t\r\nother@y.org\n");
    struct SubtractCase {
        std::vector<std::string> options;
        std::string newLines;
        std::string foundLines;
    };
    const std::vector<SubtractCase> subtracts = {
        {{}, "Bob@X.com\n new@x.zz\nbob@x.com \nOther@Y.org\nBob@X.com\n", ""},
        {{"--trim"}, "Bob@X.com\nbob@x.com \nOther@Y.org\nBob@X.com\n", " new@x.zz\n"},
        {{"-i"}, " new@x.zz\nbob@x.com \n", "Bob@X.com\nOther@Y.org\nBob@X.com\n"},
        {{"--ignore-case", "--trim"},
         "",
         "Bob@X.com\n new@x.zz\nbob@x.com \nOther@Y.org\nBob@X.com\n"},
    };
    for (const SubtractCase& c : subtracts) {
        // The same --found file is reused, and each case rewrites it.
        const std::string found = tree.path("found.txt");
        // --line-ending lf makes the --found file use LF, like standard output, so both compare
        // against plain LF strings.
        std::vector<std::string> args = {"subtract", "--line-ending", "lf", "--found", found};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {a, b});
        const Outcome o = run(args);
        const std::string name = c.options.empty() ? "exact" : c.options.front();
        EXPECT_EQ(o.code, 0) << name;
        EXPECT_EQ(o.out, c.newLines) << name;
        EXPECT_EQ(TempTree::read(found), c.foundLines) << name;
        const auto count = [](const std::string& text) {
            return std::to_string(std::count(text.begin(), text.end(), '\n'));
        };
        EXPECT_EQ(o.err,
                  "New: " + count(c.newLines) + "\nFound in B: " + count(c.foundLines) + "\n")
            << name;
    }
}

// Unlike dedupe, subtract does nothing when either list cannot be opened or read. It exits with 2,
// starts standard error with "Please Enter File!", names the path with its reason, and prints no
// line, whichever of A or B failed.
TEST(ListsiftCli, SubtractWithoutTwoReadableListsSaysPleaseEnterFile) {
    TempTree tree;
    // A's content is not an address; it only has to be readable.
    const std::string a = tree.write("a.txt", "x\r\n");
    const std::string bad = tree.path("bad.txt");
    std::filesystem::create_symlink("/proc/self/mem", bad);
    const std::string none = tree.path("none.txt");
    // A folder given as B is refused with the system's "Is a directory" reason.
    const std::string folder = tree.mkdir("folder");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<Case> cases = {
        {"missing A", {"subtract", none, a}, none + ": No such file or directory"},
        {"missing B", {"subtract", a, none}, none + ": No such file or directory"},
        {"B a folder", {"subtract", a, folder}, folder + ": Is a directory"},
        {"B unreadable", {"subtract", a, bad}, bad},
        {"A unreadable", {"subtract", bad, a}, bad},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << c.name;
        EXPECT_EQ(o.err.rfind("listsift-cli: Please Enter File! ", 0), 0u)
            << c.name << ": " << o.err;
        EXPECT_NE(o.err.find(c.named), std::string::npos) << c.name << ": " << o.err;
        EXPECT_TRUE(o.out.empty()) << c.name;
    }
}

// Runs the built program through the shell, with standard error sent to a file, and expects the
// same output and summary as the in-test runs.
TEST(ListsiftCli, TheProgramRunsTheSameCore) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "a@x.zz\r\na@x.zz\r\nb@x.zz\r\n");
    const std::string out = tree.path("out.txt");
    const std::string command =
        std::string(LISTSIFT_CLI) + " dedupe -o " + out + " " + a + " 2>" + tree.path("err.txt");
    // std::system returns a wait status, so the exit code is read with WIFEXITED and WEXITSTATUS.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TempTree::read(out), "a@x.zz\r\nb@x.zz\r\n");
    EXPECT_EQ(TempTree::read(tree.path("err.txt")),
              "Emails Found:2\nDuplicate Emails:1\nInvalid Emails:0\n");
}

// The real program in pipelines and under faults, as the standard tools
// behave.
TEST(ListsiftCli, FollowsTheConventionsOfTheStandardTools) {
    TempTree tree;
    ::chmod(tree.root().c_str(), 0755);
    const std::string a = tree.write("a.txt", "a@x.zz\r\nb@x.zz\r\na@x.zz\r\n");
    const std::string b = tree.write("b.txt", "b@x.zz\r\n");
    const std::string locked = tree.write("locked.txt", "l@x.zz\r\n");
    ::chmod(locked.c_str(), 0);
    tree.write("ro/old.txt", "old\r\n");
    ::chmod(tree.path("ro").c_str(), 0555);
    const std::string fifo = tree.path("fifo");
    // The FIFO is fed by a writer thread in the one case that sets fifoBytes.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    // a.txt and the standard-input case each hold three lines, one of them a repeat: 2 found, 1
    // duplicate.
    const std::string counts = "Emails Found:2\nDuplicate Emails:1\nInvalid Emails:0\n";

    // Each text in errHas must appear somewhere on standard error. When file is set, it must hold
    // exactly fileHolds after the run.
    struct Case {
        const char* name;
        test::ProgramRun run;
        int code;
        std::string out;
        std::vector<std::string> errHas;
        std::string fifoBytes = {};
        std::string file = {}, fileHolds = {};
    };
    // "-" and /dev/stdin read standard input, /dev/fd/5 reads the bytes handed to descriptor 5,
    // and a FIFO is read when named. With the tree root as working directory, a.txt, ./a.txt and
    // .//a.txt name one file, and the counts equal those of one read. /dev/full makes every write
    // fail with "No space left on device", giving exit 1.
    const std::vector<Case> cases = {
        {"- reads standard input",
         {{"dedupe", "-"}, "q@x.zz\nq@x.zz\nr@x.zz\n"},
         0,
         "q@x.zz\nr@x.zz\n",
         {counts}},
        {"a pipe as /dev/stdin", {{"dedupe", "/dev/stdin"}, "q@x.zz\n"}, 0, "q@x.zz\n", {}},
        {"a process substitution",
         {{"subtract", "/dev/fd/5", b}, {}, "", {{5, "b@x.zz\nc@x.zz\n"}}},
         0,
         "c@x.zz\n",
         {"New: 1\n"}},
        {"a FIFO named explicitly", {{"dedupe", fifo}}, 0, "w@x.zz\n", {}, "w@x.zz\n"},
        {"subtract - B", {{"subtract", "-", b}, "b@x.zz\nd@x.zz\n"}, 0, "d@x.zz\n", {}},
        {"a missing list is named, the rest goes on, exit 2",
         {{"dedupe", tree.path("none.txt"), a}},
         2,
         "a@x.zz\nb@x.zz\n",
         {"listsift-cli: cannot open " + tree.path("none.txt") + ": No such file or directory\n"}},
        {"an unreadable list says why",
         {{"dedupe", locked, a}, {}, "", {}, "", true},
         2,
         "a@x.zz\nb@x.zz\n",
         {"Permission denied"}},
        {"duplicate spellings read the list once",
         {{"dedupe", "a.txt", "./a.txt", ".//a.txt"}, {}, "", {}, tree.root().string()},
         0,
         "a@x.zz\nb@x.zz\n",
         {counts}},
        {"bundled -oFILE",
         {{"dedupe", "-o" + tree.path("o1.txt"), a}},
         0,
         "",
         {},
         "",
         tree.path("o1.txt"),
         "a@x.zz\r\nb@x.zz\r\n"},
        {"--output=FILE --line-ending lf",
         {{"dedupe", "--output=" + tree.path("o2.txt"), "--line-ending", "lf", a}},
         0,
         "",
         {},
         "",
         tree.path("o2.txt"),
         "a@x.zz\nb@x.zz\n"},
        {"-o - is standard output, LF as without -o",
         {{"dedupe", "-o", "-", a}},
         0,
         "a@x.zz\nb@x.zz\n",
         {}},
        {"--version",
         {{"--version"}},
         0,
         std::string("listsift-cli (Kelsieve) ") + kVersion + "\n",
         {}},
        {"a full disk on standard output",
         {{"dedupe", a}, {}, "/dev/full"},
         1,
         "",
         {"listsift-cli: cannot write standard output: No space left on device\n"}},
        {"a full disk on -o",
         {{"dedupe", "-o", "/dev/full", a}},
         1,
         "",
         {"No space left on device"}},
        {"-o that cannot be written keeps the old file",
         {{"dedupe", "-o", tree.path("ro/old.txt"), a}, {}, "", {}, "", true},
         1,
         "",
         {"Permission denied"},
         "",
         tree.path("ro/old.txt"),
         "old\r\n"},
        {"a bad line ending",
         {{"dedupe", "--line-ending", "cr", a}},
         2,
         "",
         {"--line-ending takes lf or crlf"}},
    };
    for (const Case& c : cases) {
        std::thread writer;
        if (!c.fifoBytes.empty())
            writer = std::thread([&] { std::ofstream(fifo, std::ios::binary) << c.fifoBytes; });
        const test::CliOutcome o = test::runProgram(LISTSIFT_CLI, c.run);
        if (writer.joinable()) {
            // A program that never opened the FIFO must not leave the writer waiting.
            const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            writer.join();
            // The read end is closed only after the join, so the writer never writes into a FIFO
            // that has no reader.
            if (unblock >= 0)
                ::close(unblock);
        }
        EXPECT_EQ(o.code, c.code) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, c.out) << c.name;
        // Parts are searched instead of the whole text because the messages carry system reasons.
        for (const std::string& part : c.errHas)
            EXPECT_NE(o.err.find(part), std::string::npos) << c.name << ": " << o.err;
        if (!c.file.empty()) {
            EXPECT_EQ(TempTree::read(c.file), c.fileHolds) << c.name;
        }
    }
    ::chmod(tree.path("ro").c_str(), 0755);
}

// Ctrl-C during a run leaves -o as it was and says so.
TEST(ListsiftCli, AnInterruptedRunReplacesNoOutput) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "a@x.zz\r\n");
    const std::string out = tree.write("out.txt", "old\r\n");
    // Both commands write with -o to a file that already holds "old". Subtract takes a.txt as both
    // A and B.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dedupe", "-o", out, a},
          std::vector<std::string>{"subtract", "-o", out, a, a}}) {
        const Outcome o = run(args, /*stop=*/true);
        EXPECT_EQ(o.code, 130) << args[0];
        EXPECT_NE(o.err.find("listsift-cli: interrupted"), std::string::npos) << o.err;
        // The file still holds its old bytes, so the interrupted run replaced nothing.
        EXPECT_EQ(TempTree::read(out), "old\r\n") << args[0];
    }
}

// A line larger than the memory the program may take ends the run with a
// message and exit 1, leaving every output as it was.
TEST(ListsiftCli, RunningOutOfMemoryKeepsTheOldOutputs) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here";
#endif
    TempTree tree;
    // 256 << 20 is 268,435,456 bytes, a quarter of the single line below.
    constexpr std::uint64_t kLimit = 256 << 20;
    // One line of a gigabyte, sparse: nothing of it is written to the disk.
    const std::string big = tree.write("big.txt", "");
    // truncate grows the empty file to 1 << 30 = 1,073,741,824 zero bytes, with no line end among
    // them.
    ASSERT_EQ(::truncate(big.c_str(), off_t{1} << 30), 0);
    {
        std::ofstream tail(big, std::ios::binary | std::ios::app);
        // The appended text ends that one line, so the whole gigabyte plus "@b.zz" has to be held
        // as a single line.
        tail << "@b.zz\n";
    }
    const std::string small = tree.write("small.txt", "a@b.zz\r\n");
    // The outputs sit in a folder of their own so that counting its entries shows whether any
    // extra file was left.
    const std::string out = tree.path("out/list.txt");
    const std::string found = tree.path("out/found.txt");
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    // The long line goes to dedupe with and without -o, and to subtract as A and as B; all four
    // must fail the same way.
    const std::vector<Case> cases = {
        {"dedupe -o", {"dedupe", "-o", out, big}},
        {"dedupe to standard output", {"dedupe", big}},
        {"subtract, the long line in A", {"subtract", "-o", out, "--found", found, big, small}},
        {"subtract, the long line in B", {"subtract", "-o", out, "--found", found, small, big}},
    };
    const std::string old = "old@list.zz\r\n";
    for (const Case& c : cases) {
        // Each case starts from a fresh folder holding two old files, so nothing left by an
        // earlier case can hide or cause a failure.
        std::filesystem::remove_all(tree.path("out"));
        tree.write("out/list.txt", old);
        tree.write("out/found.txt", old);
        // runProgram runs the built binary with memoryLimit set, which run() above has no way to
        // do.
        test::ProgramRun run{.args = c.args};
        run.memoryLimit = kLimit;
        const test::CliOutcome o = test::runProgram(LISTSIFT_CLI, run);
        EXPECT_EQ(o.code, 1) << c.name << ": " << o.err;
        EXPECT_NE(o.err.find("listsift-cli: out of memory"), std::string::npos)
            << c.name << ": " << o.err;
        // Nothing reaches standard output either, even in the case that prints there.
        EXPECT_TRUE(o.out.empty()) << c.name;
        EXPECT_EQ(TempTree::read(out), old) << c.name;
        EXPECT_EQ(TempTree::read(found), old) << c.name;
        // No temporary of a write left beside them.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.path("out")),
                                std::filesystem::directory_iterator()),
                  2)
            << c.name;
    }
}

} // namespace
} // namespace kel
