// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRunner.h"
#include "SmallFileSystem.h"
#include "TempTree.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace kel {
namespace {

using test::TempTree;

// A file a user keeps, written by one of the command-line programs.
struct Output {
    const char* name;
    const char* program;
    const char* fileName;
    // The arguments that write the file at target, reading inputs from work.
    std::function<std::vector<std::string>(const std::string& target, const TempTree& work)> args;
    // The file as it was before: the bytes, or a program run that wrote it.
    std::string oldBytes;
    std::function<void(const std::string& target, const TempTree& work)> writeOld = {};
};

const std::vector<Output>& outputs() {
    static const std::vector<Output> kOutputs = {
        {"mailscan-cli -o", MAILSCAN_CLI, "found.txt",
         [](const std::string& target, const TempTree& work) {
             return std::vector<std::string>{"-q", "-o", target, work.path("page.txt")};
         },
         "kept@old.zz\r\n"},
        {"mailscan-cli --state", MAILSCAN_CLI, "mxpl.dll",
         [](const std::string& target, const TempTree& work) {
             return std::vector<std::string>{"-q", "--state", target, work.path("page.txt")};
         },
         "",
         [](const std::string& target, const TempTree& work) {
             test::ProgramRun first;
             first.args = {"-q", "--state", target, work.path("first.txt")};
             test::runProgram(MAILSCAN_CLI, first);
         }},
        {"listsift-cli -o", LISTSIFT_CLI, "clean.txt",
         [](const std::string& target, const TempTree& work) {
             return std::vector<std::string>{"dedupe", "-o", target, work.path("a.txt")};
         },
         "kept@old.zz\r\n"},
        {"listsift-cli --found", LISTSIFT_CLI, "found.txt",
         [](const std::string& target, const TempTree& work) {
             return std::vector<std::string>{"subtract",        "-o",   work.path("new.txt"),
                                             "--found",         target, work.path("a.txt"),
                                             work.path("b.txt")};
         },
         "kept@old.zz\r\n"},
    };
    return kOutputs;
}

void writeInputs(const TempTree& work) {
    ::chmod(work.root().c_str(), 0755); // readable by "nobody" too
    work.write("first.txt", "first@a.zz\n");
    work.write("page.txt", "Write to new@b.zz or other@c.zz.\n");
    work.write("a.txt", "x@y.zz\r\nz@y.zz\r\nx@y.zz\r\n");
    work.write("b.txt", "z@y.zz\r\n");
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The old file is written, the fault made, the program run: it must fail
// with exit 1 and a message naming the file and the cause, keep the old
// file byte for byte and leave nothing else behind.
void expectOldFileKept(const Output& output, const std::string& target, int cause,
                       const std::function<void()>& makeFault, bool asNobody) {
    TempTree work;
    writeInputs(work);
    if (output.writeOld)
        output.writeOld(target, work);
    else
        std::ofstream(target, std::ios::binary) << output.oldBytes;
    const std::string old = TempTree::read(target);
    ASSERT_FALSE(old.empty()) << output.name;
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    makeFault();
    const std::set<std::string> namesBefore = namesIn(folder);

    test::ProgramRun run;
    run.args = output.args(target, work);
    run.unprivileged = asNobody;
    const test::CliOutcome o = test::runProgram(output.program, run);
    EXPECT_EQ(o.code, 1) << output.name << ": " << o.err;
    EXPECT_NE(o.err.find(target + ": " + std::strerror(cause)), std::string::npos)
        << output.name << ": " << o.err;
    EXPECT_EQ(TempTree::read(target), old) << output.name;
    EXPECT_EQ(namesIn(folder), namesBefore) << output.name;
}

// Every kept file, its folder on a file system with no space left.
TEST(DiskFaults, AFullFileSystemKeepsTheOldFile) {
    for (const Output& output : outputs()) {
        test::SmallFileSystem small;
        if (!small.mounted())
            GTEST_SKIP() << small.why();
        const std::string target = small.tree().path(output.fileName);
        expectOldFileKept(
            output, target, ENOSPC, [&] { small.fill(); }, false);
    }
}

// Every kept file, its folder read-only: as an ordinary user in a folder
// without write permission, and on a file system mounted read-only (which
// binds root too).
TEST(DiskFaults, AReadOnlyFolderKeepsTheOldFile) {
    for (const Output& output : outputs()) {
        TempTree place;
        ::chmod(place.root().c_str(), 0755);
        const std::string folder = place.mkdir("read-only");
        const std::string target = place.path(std::string("read-only/") + output.fileName);
        expectOldFileKept(
            output, target, EACCES, [&] { ::chmod(folder.c_str(), 0555); }, true);
        ::chmod(folder.c_str(), 0755);
    }
    for (const Output& output : outputs()) {
        test::SmallFileSystem small;
        if (!small.mounted())
            GTEST_SKIP() << small.why();
        const std::string target = small.tree().path(output.fileName);
        expectOldFileKept(
            output, target, EROFS, [&] { ASSERT_TRUE(small.makeReadOnly()); }, false);
    }
}

} // namespace
} // namespace kel
