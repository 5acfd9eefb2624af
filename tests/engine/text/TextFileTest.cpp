// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextFile.h"

#include "TempTree.h"
#include "text/InputFile.h"
#include "text/LineReader.h"
#include "text/LineWriter.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kel {
namespace {

using test::TempTree;

// Each case writes its bytes to the same name, f.txt, and reads it back through the path write
// returns. A line ends only at LF, and only the one CR right before that LF is dropped. For
// example, "a\r\r\n" gives "a\r", and a lone "a\r" at the end is kept whole.
TEST(LineReader, SplitsAtLineFeedsDroppingOneCarriageReturn) {
    struct Case {
        const char* name;
        // Bytes with a NUL inside are built from a pointer and a length, because a plain literal
        // would stop at the first NUL.
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"no final terminator", "a\r\nb", {"a", "b"}},
        {"empty file", "", {}},
        {"empty lines kept", "\r\n\n\r\nx", {"", "", "", "x"}},
        {"lone CR is ordinary", "a\rb\r\n", {"a\rb"}},
        {"only one CR dropped", "a\r\r\n", {"a\r"}},
        {"trailing CR without LF kept", "a\r", {"a\r"}},
        {"NUL and high bytes kept",
         std::string("n\0\xFF\xC3\xA9\n", 6),
         {std::string("n\0\xFF\xC3\xA9", 5)}},
        {"line longer than a buffer",
         std::string(200000, 'x') + "\ny",
         {std::string(200000, 'x'), "y"}},
    };
    TempTree tree;
    for (const Case& c : cases) {
        const auto lines = readLines(tree.write("f.txt", c.bytes));
        // A read failure comes back as nullopt, while an empty file gives an engaged but empty
        // vector.
        ASSERT_TRUE(lines.has_value()) << c.name;
        EXPECT_EQ(*lines, c.lines) << c.name;
    }
}

// Only a regular file counts as existing, reached directly or through a symbolic link. Names that
// begin with a dot, folders, FIFOs, links to folders and missing paths all count as absent.
TEST(TextFile, ExistenceMeansAVisibleRegularFile) {
    TempTree tree;
    const std::string file = tree.write("a.txt", "x");
    tree.write(".hidden.txt", "x");
    tree.mkdir("folder");
    ::mkfifo(tree.path("pipe.txt").c_str(), 0600);
    // link.txt points at a regular file and so exists, unlike dirlink, which points at a folder.
    std::filesystem::create_symlink(file, tree.path("link.txt"));
    std::filesystem::create_symlink(tree.path("folder"), tree.path("dirlink"));

    const std::vector<std::pair<std::string, bool>> cases = {
        {"a.txt", true},     {"link.txt", true}, {".hidden.txt", false}, {"folder", false},
        {"pipe.txt", false}, {"dirlink", false}, {"missing.txt", false},
    };
    for (const auto& [name, exists] : cases)
        EXPECT_EQ(fileExists(tree.path(name)), exists) << name;
}

// A FIFO is reported like a missing file: an engaged empty list, not nullopt. A read that fails on
// a regular file gives nullopt instead, and the status says so.
TEST(TextFile, ReadersNeverOpenAFifoAndReportReadErrors) {
    TempTree tree;
    ::mkfifo(tree.path("pipe").c_str(), 0600);
    // Reading a FIFO with no writer would block forever; it counts as missing.
    const auto lines = readLines(tree.path("pipe"));
    ASSERT_TRUE(lines.has_value());
    EXPECT_TRUE(lines->empty());

    // A regular file whose read fails half-way (an I/O error).
    std::filesystem::create_symlink("/proc/self/mem", tree.path("bad.txt"));
    // readLines fills this out-parameter, so the caller learns that the read failed and not just
    // that nothing came back.
    IoStatus status;
    EXPECT_FALSE(readLines(tree.path("bad.txt"), &status).has_value());
    EXPECT_FALSE(status.ok);
    // readAll reports the same failure as nullopt, whereas a missing file gives it an empty
    // string.
    EXPECT_FALSE(readAll(tree.path("bad.txt")).has_value());
}

// Opening a FIFO, even without blocking, would let a writer waiting on it
// go on: the readers must look before they open.
TEST(TextFile, AFifoWithAWaitingWriterIsNeverOpened) {
    TempTree tree;
    const std::string fifo = tree.path("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> writerWentOn{false};
    // The writer's open blocks until some reader opens the FIFO. So if any reader below opened it,
    // even without blocking, the flag would turn true.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY); // blocks until a reader opens
        writerWentOn = true;
        if (fd >= 0)
            ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the writer is waiting by now
    EXPECT_TRUE(readLines(fifo).has_value());
    EXPECT_TRUE(readAll(fifo).has_value());
    InputFile file;
    // InputFile::open classes the FIFO as Missing without opening it, just as readLines and
    // readAll do.
    EXPECT_EQ(file.open(fifo), InputFile::Open::Missing);
    // This gives a writer that was wrongly released time to set its flag before the flag is
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(writerWentOn.load());
    // A non-blocking read-side open returns at once and releases the blocked writer. Without it,
    // join would wait forever.
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // lets the writer finish
    writer.join();
    ::close(release);
}

TEST(TextFile, ReadAllKeepsEveryByte) {
    TempTree tree;
    // The length argument keeps the trailing NUL. The expected bytes hold CR LF, a lone CR, LF and
    // NUL, all returned unchanged.
    const std::string bytes("a\r\nb\rc\n\0d", 9);
    EXPECT_EQ(readAll(tree.write("f", bytes)), bytes);
    // A missing file reads as an empty string, not as a failure.
    EXPECT_EQ(readAll(tree.path("missing")), std::string());
}

// The target starts with 5000 'z' bytes and none of them survive. Each line, the empty one and the
// last included, is followed by CR LF.
TEST(LineWriter, EndsEveryLineWithCrLfAndReplacesTheOldFile) {
    TempTree tree;
    const std::string path = tree.write("out.txt", std::string(5000, 'z'));
    // A line longer than the writer's buffer goes out past it, in its place.
    const std::string longLine(300000, 'L');
    const std::vector<std::string> lines = {"a@b.zz", "", longLine, "x\xC3\xA9"};
    ASSERT_TRUE(writeLines(path, lines).ok);
    EXPECT_EQ(TempTree::read(path), "a@b.zz\r\n\r\n" + longLine + "\r\nx\xC3\xA9\r\n");
}

// If a writer is destroyed without commit, the old content stays as it was.
TEST(LineWriter, AnAtomicWriteThatIsNotCommittedLeavesTheOldFileWhole) {
    TempTree tree;
    const std::string path = tree.write("settings", "old\r\n");
    {
        LineWriter writer;
        ASSERT_TRUE(writer.open(path).ok);
        for (int i = 0; i < 100000; ++i)
            writer.writeLine("new line that is never committed");
    } // as if the program died here
    EXPECT_EQ(TempTree::read(path), "old\r\n");
    // Exactly one entry remains in the folder, so the writer leaves no file of its own behind once
    // it is destroyed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 1);
}

// Collects the names of a folder's direct entries, without recursion, as a set that can be
// compared before and after.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A process killed with SIGKILL in the middle of a write leaves the folder
// as it was: no partial file, hidden or not, until some later write.
TEST(LineWriter, AWriterKilledMidWriteLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool targetExists;
    };
    // One case writes over an existing file and one creates a file that was never there; in the
    // second, list.txt must not appear at all.
    for (const Case c : {Case{"over an old file", true}, Case{"a new file", false}}) {
        TempTree tree;
        const std::string path = tree.path("list.txt");
        if (c.targetExists)
            tree.write("list.txt", "old\r\n");
        const std::set<std::string> before = namesIn(tree.root());
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes its lines without committing, reports through the pipe, then waits in
        // pause until the kill. It uses _exit so that the parent's copied stdio buffers and exit
        // handlers never run in it.
        if (child == 0) {
            LineWriter writer;
            if (!writer.open(path))
                ::_exit(1);
            for (int i = 0; i < 200000; ++i)
                writer.writeLine("a line of the new file that is never finished");
            // The byte goes out only after all 200000 lines are written, so the kill lands after
            // real data has passed through the writer.
            if (::write(ready[1], "w", 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent closed its own write end first. So if the child exits early, this read sees
        // end of file and returns 0 instead of blocking.
        const bool wrote = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_TRUE(wrote) << c.name << ": the writer failed before it was killed";
        // The folder's names must equal those from before the write, so no partial file, hidden or
        // not, is left.
        EXPECT_EQ(namesIn(tree.root()), before) << c.name;
        if (c.targetExists) {
            EXPECT_EQ(TempTree::read(path), "old\r\n") << c.name;
        }
    }
}

// A replaced file keeps its permissions (through a symbolic link too, which
// stays a link); a new one gets those the umask allows.
TEST(LineWriter, TheNewFileHasThePermissionsOfTheOldOneOrOfTheUmask) {
    TempTree tree;
    const std::string kept = tree.write("kept.txt", "old\r\n");
    ::chmod(kept.c_str(), 0640);
    const std::string target = tree.write("target.txt", "old\r\n");
    ::chmod(target.c_str(), 0604);
    const std::string link = tree.path("link.txt");
    std::filesystem::create_symlink(target, link);
    // With umask 027, read-write for all gives 0666 & ~027 = 0640, which is the mode expected for
    // new.txt.
    const mode_t oldUmask = ::umask(027);
    struct Case {
        std::string written;
        std::string checked;
        mode_t mode;
    };
    // The link case writes through link.txt but checks target.txt. Its 0604 differs from the 0640
    // the umask would give, so it shows the old mode is carried over.
    for (const Case& c : {Case{kept, kept, 0640}, Case{link, target, 0604},
                          Case{tree.path("new.txt"), tree.path("new.txt"), 0640}}) {
        ASSERT_TRUE(writeLines(c.written, std::vector<std::string>{"new"}).ok) << c.written;
        EXPECT_EQ(TempTree::read(c.checked), "new\r\n") << c.written;
        struct stat st {};
        ASSERT_EQ(::stat(c.checked.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.written;
    }
    ::umask(oldUmask);
    // The link is still a link, so the writer replaced the file it points to rather than the link
    // itself.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Exactly these four names remain: no working file is left, and no extra file appears beside
    // the link.
    EXPECT_EQ(namesIn(tree.root()),
              (std::set<std::string>{"kept.txt", "link.txt", "new.txt", "target.txt"}));
}

// /dev/full accepts the open but fails every write with ENOSPC.
TEST(LineWriter, ReportsAFullDiskInsteadOfSucceeding) {
    LineWriter writer;
    ASSERT_TRUE(writer.open("/dev/full").ok);
    writer.writeLine("x");
    // The open succeeded, so the failure has to surface by the time of commit, and the message
    // must name the path.
    const IoStatus status = writer.commit();
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.message.find("/dev/full"), std::string::npos);
}

TEST(LineWriter, ReportsAFolderThatCannotHoldTheFile) {
    TempTree tree;
    const std::string notAFolder = tree.write("file", "x");
    // The parent of out.txt is a regular file, so nothing can be created there, and the status
    // carries a non-empty message.
    const IoStatus status = writeLines(notAFolder + "/out.txt", std::vector<std::string>{"a"});
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.message.empty());
}

// Writing to a FIFO that nobody reads waits, but a cancel ends the wait;
// once a reader comes the open goes through.
TEST(OpenForWriting, AFifoWithoutAReaderWaitsOnlyUntilCancelled) {
    TempTree tree;
    const std::string fifo = tree.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
    });
    // No reader ever comes, so the wait ends only when the flag turns true. The call then returns
    // -1 with errno EINTR.
    EXPECT_EQ(openForWriting(fifo, O_WRONLY, 0644, &cancel), -1);
    EXPECT_EQ(errno, EINTR);
    canceller.join();

    // The flag is reset before reuse; otherwise the second open would give up at once.
    cancel = false;
    // The reader opens after 50 ms and blocks on one byte, so only the write below can let it
    // finish.
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char c = 0;
        EXPECT_EQ(::read(fd, &c, 1), 1);
        ::close(fd);
    });
    const int fd = openForWriting(fifo, O_WRONLY, 0644, &cancel);
    ASSERT_GE(fd, 0);
    // The descriptor comes back without O_NONBLOCK, so later writes block just as they would after
    // an ordinary open.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    reader.join();
}

} // namespace
} // namespace kel
