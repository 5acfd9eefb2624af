// SPDX-License-Identifier: GPL-3.0-or-later
#include "KelVersion.h"
#include "MailscanRunner.h"
#include "ProgramRunner.h"
#include "TempTree.h"

#include <csignal>
#include <fcntl.h>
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

// Same wrapper as elsewhere; stop is set only by the state test below, which expects exit 130.
Outcome run(std::vector<std::string> args, bool stop = false) {
    return test::runMailscan(std::move(args), stop);
}

// Every case must exit with 2 and print nothing on standard output; the messages are matched as
// substrings, so a help hint may follow the checkpoint messages too.
TEST(MailscanCli, RefusesWhatCannotStart) {
    TempTree tree;
    const std::string folder = tree.mkdir("d");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    // A single route that does not exist counts as no route at all, giving the start-up message
    // rather than a cannot-open error.
    const std::vector<Case> cases = {
        {"empty extension list",
         {"--ext", "", folder},
         "mailscan-cli: Specify at least one file extension type to start searching.\n"},
        {"only a missing route",
         {tree.path("nothing-here")},
         "mailscan-cli: Specify the directory to start with.\n"},
        {"unknown option",
         {"--frobnicate", folder},
         "mailscan-cli: unknown option --frobnicate\nTry 'mailscan-cli --help'.\n"},
        {"missing value",
         {folder, "-o"},
         "mailscan-cli: option -o needs a value\nTry 'mailscan-cli --help'.\n"},
        {"bad thread count",
         {"--threads", "zero", folder},
         "mailscan-cli: --threads takes a number from 1 to 256\nTry 'mailscan-cli --help'.\n"},
        {"a checkpoint interval that is no number of seconds",
         {"--state", tree.path("s.dll"), "--checkpoint", "-1", folder},
         "mailscan-cli: --checkpoint takes a number of seconds from 0 to 86400\n"},
        {"a checkpoint without a state",
         {"--checkpoint", "5", folder},
         "mailscan-cli: --checkpoint belongs to --state\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << c.name;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.name << ": " << o.err;
        EXPECT_TRUE(o.out.empty()) << c.name;
    }
}

TEST(MailscanCli, PrintsAddressesAndTheSummary) {
    TempTree tree;
    tree.write("d/a.txt", "Hi A1@b.zz, c2@d.zz\r\nspam@x.zz a1@b.zz\n");
    tree.write("d/sub/b.htm", "<a href=\"mailto:Zed@q.zz\">");
    tree.write("d/c.bin", "bin@n.zz");
    const Outcome o = run({"--remove-names", "spam", "--sort", tree.path("d")});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "a1@b.zz\nc2@d.zz\nzed@q.zz\n");
    EXPECT_EQ(o.err, "Total files: 2\nProcessed files: 2\nFiles in queue: 0\nEmails found: 3\n"
                     "Duplicates: 1\nFiltered: 1\nUnreadable files: 0\nElapsed: 0 Seconds\n");
}

// Names that only look like addresses (image names, version specs, typos)
// pass by default and are dropped, as filtered, with --known-tlds.
TEST(MailscanCli, KnownTopLevelDomainsOnlyWhenAsked) {
    TempTree tree;
    const std::string file =
        tree.write("notes.txt", "logo@2x.png Jo@Cd.COM pnpm@7.x ann@site.example x@y.z\n");
    // Without --known-tlds all five are printed, lowercased and in the order met.
    const Outcome all = run({"-q", file});
    EXPECT_EQ(all.out, "logo@2x.png\njo@cd.com\npnpm@7.x\nann@site.example\nx@y.z\n");
    const Outcome known = run({"--known-tlds", file});
    EXPECT_EQ(known.code, 0);
    EXPECT_EQ(known.out, "jo@cd.com\nann@site.example\n");
    // Emails found counts only the two kept, while the three dropped count as filtered.
    EXPECT_NE(known.err.find("Emails found: 2\nDuplicates: 0\nFiltered: 3\n"), std::string::npos)
        << known.err;
}

// With -o the file gets CRLF endings, and the last address gets one even though the input ends
// without a newline; -q leaves standard error empty.
TEST(MailscanCli, WritesTheAddressFileWithCrLf) {
    TempTree tree;
    const std::string file = tree.write("in.eml", "x@y.zz\nb@c.zz");
    const std::string out = tree.path("KelEmail.txt");
    const Outcome o = run({"-q", "-o", out, file});
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(o.out.empty());
    EXPECT_TRUE(o.err.empty());
    EXPECT_EQ(TempTree::read(out), "x@y.zz\r\nb@c.zz\r\n");
}

TEST(MailscanCli, StateFileKeepsTheWorkAcrossRuns) {
    TempTree tree;
    tree.write("d/a.txt", "a@a.zz");
    tree.write("e/b.txt", "b@b.zz");
    const std::string state = tree.path("state/mxpl.dll");

    // Stopped before the first entry: the queue is saved whole.
    Outcome o = run({"-q", "--state", state, "--ext", "txt", tree.path("d")}, /*stop=*/true);
    // 130 is the exit code of a stopped run; the state holds "txt" and four empty lines, the queue
    // with d as a folder ending in a slash, three "end" lines and a closing empty line.
    EXPECT_EQ(o.code, 130);
    EXPECT_EQ(TempTree::read(state),
              "txt\r\n\r\n\r\n\r\n\r\n" + tree.path("d") + "/\r\nend\r\nend\r\nend\r\n" + "\r\n");

    // The next run keeps the saved options and queue and adds its own route.
    o = run({"-q", "--state", state, tree.path("e")});
    // The second run gives no --ext, so the saved "txt" applies, and its route e is queued after
    // the saved d.
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "a@a.zz\nb@b.zz\n");
    const std::string saved = TempTree::read(state);
    // The processed paths and then the addresses follow, each list closed by "end".
    EXPECT_NE(saved.find("end\r\n" + tree.path("d/a.txt") + "\r\n" + tree.path("e/b.txt") +
                         "\r\nend\r\na@a.zz\r\nb@b.zz\r\nend\r\n"),
              std::string::npos)
        << saved;
}

// Whether the process has installed a handler for the signal yet: before
// that, the signal would simply end it.
bool catches(pid_t pid, int signal) {
    // The SigCgt line of /proc/<pid>/status is a hex mask of caught signals with bit signal-1;
    // SIGINT is 2, so bit 1 (mask 0x2). A process already gone has no file, and the answer is
    // false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U;
    return false;
}

// The real program, interrupted by SIGINT at an arbitrary moment and run
// again with the same state, ends with the list of one uninterrupted run.
TEST(MailscanCli, InterruptedRunResumesToTheSameResult) {
    TempTree tree;
    // 3000 files of 200 addresses drawn from 997 users at 13 domains, so most addresses repeat
    // across files and a lost or doubled file would change the list.
    for (int f = 0; f < 3000; ++f) {
        std::string text;
        for (int l = 0; l < 200; ++l)
            text +=
                "n" + std::to_string((f * 7 + l) % 997) + "@d" + std::to_string(l % 13) + ".zz ";
        tree.write("t/" + std::to_string(f % 9) + "/f" + std::to_string(f) + ".txt", text);
    }
    const std::string state = tree.path("mxpl.dll");
    const std::string all = tree.path("all.txt");
    ASSERT_EQ(run({"-q", "-o", all, tree.path("t")}).code, 0);

    const pid_t child = ::fork();
    // The child runs the program with two threads; if exec fails it exits with 127, which the
    // checks below reject.
    if (child == 0) {
        ::execl(MAILSCAN_CLI, MAILSCAN_CLI, "-q", "--threads", "2", "--state", state.c_str(), "-o",
                tree.path("part.txt").c_str(), tree.path("t").c_str(), nullptr);
        ::_exit(127);
    }
    // Waits up to 2000 times 5 ms for the handler, then 20 ms more so the run is under way; an
    // earlier SIGINT would kill the child by the signal and fail WIFEXITED.
    for (int wait = 0; wait < 2000 && !catches(child, SIGINT); ++wait)
        ::usleep(5000);
    ::usleep(20000);
    ::kill(child, SIGINT);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) {
        // Finished before the signal came: nothing left to resume.
        EXPECT_EQ(TempTree::read(tree.path("part.txt")), TempTree::read(all));
        return;
    }
    ASSERT_EQ(WEXITSTATUS(status), 130);
    const std::string resumed = tree.path("resumed.txt");
    // No route is given: the saved queue alone drives the resumed run, and it must end with the
    // same list as the uninterrupted one.
    ASSERT_EQ(run({"-q", "--state", state, "-o", resumed}).code, 0);
    EXPECT_EQ(TempTree::read(resumed), TempTree::read(all));
}

// The real program in pipelines and under faults, as the standard tools
// behave: streams, lists of files, routes that cannot be opened, a full
// disk, option spellings.
TEST(MailscanCli, FollowsTheConventionsOfTheStandardTools) {
    TempTree tree;
    ::chmod(tree.root().c_str(), 0755);
    tree.write("a.txt", "Hi A@b.zz\n");
    tree.write("f/t.txt", "x@y.zz c@d.zz\n");
    const std::string locked = tree.write("locked.txt", "l@l.zz\n");
    ::chmod(locked.c_str(), 0);
    tree.write("ro/old.txt", "old\r\n");
    ::chmod(tree.path("ro").c_str(), 0555);
    tree.write("walk/seen.txt", "w@k.zz\n");
    tree.write("walk/shut/inside.txt", "never@read.zz\n");
    ::chmod(tree.path("walk/shut").c_str(), 0);
    const std::string fifo = tree.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string summaryOfOne = "Processed files: 1\n";

    struct Case {
        const char* name;
        test::ProgramRun run;
        int code;
        std::string out;
        std::vector<std::string> errHas;
        std::string fifoBytes = {};
        std::string file = {}, fileHolds = {};
    };
    const std::vector<Case> cases = {
        {"- reads standard input", {{"-q", "-"}, "x A@b.zz y"}, 0, "a@b.zz\n", {}},
        {"/dev/stdin from a pipe", {{"-q", "/dev/stdin"}, "p@q.zz\n"}, 0, "p@q.zz\n", {}},
        {"a process substitution",
         {{"-q", "/dev/fd/5"}, {}, "", {{5, "s@t.zz"}}},
         0,
         "s@t.zz\n",
         {}},
        {"a FIFO named explicitly", {{"-q", fifo}}, 0, "w@v.zz\n", {}, "w@v.zz\n"},
        {"--files-from - with -0",
         {{"-q0", "--files-from", "-"},
          "a.txt" + std::string(1, '\0') + "f" + std::string(1, '\0'),
          "",
          {},
          tree.root().string()},
         0,
         "a@b.zz\nx@y.zz\nc@d.zz\n",
         {}},
        {"a missing route is named, the rest goes on, exit 2",
         {{"-q", tree.path("nothing"), tree.path("a.txt")}},
         2,
         "a@b.zz\n",
         {"mailscan-cli: cannot open " + tree.path("nothing") + ": No such file or directory\n"}},
        {"an unreadable route says why",
         {{"-q", locked, tree.path("a.txt")}, {}, "", {}, "", true},
         2,
         "a@b.zz\n",
         {"mailscan-cli: cannot open " + locked + ": Permission denied\n"}},
        {"a folder met on the way that cannot be opened is named and counted, the rest goes on",
         {{tree.path("walk")}, {}, "", {}, "", true},
         2,
         "w@k.zz\n",
         {"mailscan-cli: " + tree.path("walk/shut") + "/: cannot open folder: Permission denied\n",
          "Processed files: 1\n", "Unreadable files: 1\n"}},
        {"duplicate spellings read the file once",
         {{"f", "./f", "f//t.txt", "f/", "./f/./t.txt"}, {}, "", {}, tree.root().string()},
         0,
         "x@y.zz\nc@d.zz\n",
         {summaryOfOne, "Duplicates: 0\n"}},
        {"bundled -qo FILE",
         {{"-qo", tree.path("o1.txt"), tree.path("a.txt")}},
         0,
         "",
         {},
         "",
         tree.path("o1.txt"),
         "a@b.zz\r\n"},
        {"-oFILE and --quiet",
         {{"--quiet", "-o" + tree.path("o2.txt"), tree.path("a.txt")}},
         0,
         "",
         {},
         "",
         tree.path("o2.txt"),
         "a@b.zz\r\n"},
        {"--output=FILE",
         {{"-q", "--output=" + tree.path("o3.txt"), tree.path("a.txt")}},
         0,
         "",
         {},
         "",
         tree.path("o3.txt"),
         "a@b.zz\r\n"},
        {"-o - is standard output, LF as without -o",
         {{"-q", "-o", "-", tree.path("a.txt")}},
         0,
         "a@b.zz\n",
         {}},
        {"--line-ending crlf on standard output",
         {{"-q", "--line-ending", "crlf", tree.path("a.txt")}},
         0,
         "a@b.zz\r\n",
         {}},
        {"--line-ending lf in a file",
         {{"-q", "--line-ending=lf", "-o", tree.path("o4.txt"), tree.path("a.txt")}},
         0,
         "",
         {},
         "",
         tree.path("o4.txt"),
         "a@b.zz\n"},
        {"--version",
         {{"--version"}},
         0,
         std::string("mailscan-cli (Kelvane) ") + kVersion + "\n",
         {}},
        {"a full disk on standard output",
         {{"-q", tree.path("a.txt")}, {}, "/dev/full"},
         1,
         "",
         {"mailscan-cli: cannot write standard output: No space left on device\n"}},
        {"a full disk on -o",
         {{"-q", "-o", "/dev/full", tree.path("a.txt")}},
         1,
         "",
         {"mailscan-cli: Cannot write /dev/full: No space left on device\n"}},
        {"-o that cannot be written keeps the old file",
         {{"-q", "-o", tree.path("ro/old.txt"), tree.path("a.txt")}, {}, "", {}, "", true},
         1,
         "",
         {"Permission denied"},
         "",
         tree.path("ro/old.txt"),
         "old\r\n"},
        {"an unknown option",
         {{"-x", tree.path("a.txt")}},
         2,
         "",
         {"mailscan-cli: unknown option -x\n"}},
    };
    for (const Case& c : cases) {
        std::thread writer;
        if (!c.fifoBytes.empty())
            writer = std::thread([&] { std::ofstream(fifo, std::ios::binary) << c.fifoBytes; });
        const test::CliOutcome o = test::runProgram(MAILSCAN_CLI, c.run);
        if (writer.joinable()) {
            // A program that never opened the FIFO must not leave the writer waiting.
            const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            writer.join();
            if (unblock >= 0)
                ::close(unblock);
        }
        EXPECT_EQ(o.code, c.code) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, c.out) << c.name;
        for (const std::string& part : c.errHas)
            EXPECT_NE(o.err.find(part), std::string::npos) << c.name << ": " << o.err;
        if (!c.file.empty()) {
            EXPECT_EQ(TempTree::read(c.file), c.fileHolds) << c.name;
        }
    }
    ::chmod(tree.path("ro").c_str(), 0755);
    ::chmod(tree.path("walk/shut").c_str(), 0755);
}

// A state file that cannot be read is never replaced: the run does not
// start, and says why.
TEST(MailscanCli, AStateThatCannotBeReadStopsTheRun) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "a@a.zz");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"binary data", std::string("t\r\n\0\x01\x02\r\n", 8)},
        {"cut mid-line", "txt\r\n\r\n\r\n\r\n\r\n/q/\r\nen"},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string state = tree.write("mxpl.dll", bytes);
        const Outcome o = run({"-q", "--state", state, a});
        EXPECT_EQ(o.code, 2) << name;
        EXPECT_NE(o.err.find("Not a settings file"), std::string::npos) << name << ": " << o.err;
        EXPECT_TRUE(o.out.empty()) << name;
        // The rejected file keeps its exact bytes, so a failed load never writes the state.
        EXPECT_EQ(TempTree::read(state), bytes) << name;
    }
    const std::string folder = tree.mkdir("state-folder");
    // A folder given as the state is refused with the same exit code.
    EXPECT_EQ(run({"-q", "--state", folder, a}).code, 2);
}

} // namespace
} // namespace kel
