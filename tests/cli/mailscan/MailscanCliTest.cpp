#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "MailscanCli.h"
#include "CliRunner.h"
#include "TempTree.h"

namespace kel {
namespace {

using test::TempTree;

using Outcome = test::CliOutcome;

Outcome run(std::vector<std::string> args, bool stop = false) {
    return test::runCli([](int argc, char** argv, std::ostream& out, std::ostream& err,
                           const std::atomic<bool>& flag) { return runMailscanCli(argc, argv, out, err, flag); },
                        "mailscan-cli", std::move(args), stop);
}

TEST(MailscanCli, RefusesWhatCannotStart) {
    TempTree tree;
    const std::string folder = tree.mkdir("d");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"empty extension list", {"--ext", "", folder},
         "Specify at least one file extension type to start searching.\n"},
        {"no route", {}, "Specify the directory to start with.\n"},
        {"only a missing route", {tree.path("nothing-here")}, "Specify the directory to start with.\n"},
        {"unknown option", {"--frobnicate", folder}, "unknown option --frobnicate"},
        {"missing value", {folder, "-o"}, "option -o needs a value"},
        {"bad thread count", {"--threads", "zero", folder}, "--threads"},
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
    EXPECT_EQ(o.err,
              "Total files: 2\nProcessed files: 2\nFiles in queue: 0\nEmails found: 3\n"
              "Duplicates: 1\nFiltered: 1\nUnreadable files: 0\nElapsed: 0 Seconds\n");
}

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
    EXPECT_EQ(o.code, 130);
    EXPECT_EQ(TempTree::read(state),
              "txt\r\n\r\n\r\n\r\n\r\n" + tree.path("d") + "/\r\nend\r\nend\r\nend\r\n" +
                  "\r\n");

    // The next run keeps the saved options and queue and adds its own route.
    o = run({"-q", "--state", state, tree.path("e")});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "a@a.zz\nb@b.zz\n");
    const std::string saved = TempTree::read(state);
    EXPECT_NE(saved.find("end\r\n" + tree.path("d/a.txt") + "\r\n" + tree.path("e/b.txt") +
                         "\r\nend\r\na@a.zz\r\nb@b.zz\r\nend\r\n"),
              std::string::npos)
        << saved;
}

// Whether the process has installed a handler for the signal yet: before
// that, the signal would simply end it.
bool catches(pid_t pid, int signal) {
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
    for (int f = 0; f < 3000; ++f) {
        std::string text;
        for (int l = 0; l < 200; ++l)
            text += "n" + std::to_string((f * 7 + l) % 997) + "@d" + std::to_string(l % 13) + ".zz ";
        tree.write("t/" + std::to_string(f % 9) + "/f" + std::to_string(f) + ".txt", text);
    }
    const std::string state = tree.path("mxpl.dll");
    const std::string all = tree.path("all.txt");
    ASSERT_EQ(run({"-q", "-o", all, tree.path("t")}).code, 0);

    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(MAILSCAN_CLI, MAILSCAN_CLI, "-q", "--threads", "2", "--state", state.c_str(),
                "-o", tree.path("part.txt").c_str(), tree.path("t").c_str(), nullptr);
        ::_exit(127);
    }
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
    ASSERT_EQ(run({"-q", "--state", state, "-o", resumed}).code, 0);
    EXPECT_EQ(TempTree::read(resumed), TempTree::read(all));
}

} // namespace
} // namespace kel
