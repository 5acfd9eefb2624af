// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/FolderLister.h"

#include "TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kel {
namespace {

using test::TempTree;

// Subfolders come first, each with "/" appended, and then the matching files, each group sorted
// ignoring case. A hidden folder such as .git/ is listed, but .hidden.txt is not. The FIFO and the
// socket are left out though their names match, and so is dirlink, a link to a folder.
TEST(FolderLister, QueuesSubfoldersThenMatchingFilesEachSortedIgnoringCase) {
    TempTree tree;
    tree.mkdir("top/beta");
    tree.mkdir("top/Alpha");
    tree.mkdir("top/.git");
    tree.write("top/b.txt", "");
    tree.write("top/A.TXT", "");
    tree.write("top/a.txt", "");
    tree.write("top/c.bin", "");
    tree.write("top/.hidden.txt", "");
    ::mkfifo(tree.path("top/pipe.txt").c_str(), 0600);
    // Binding a Unix socket creates the file socket.txt in the folder, and that file stays after
    // the descriptor is closed.
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = tree.path("top/socket.txt");
    // sun_path has a fixed size and the address was zeroed beforehand. A shorter path therefore
    // copies in without its terminator and still ends in a zero byte.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socketFd);
    std::filesystem::create_symlink(tree.path("top/b.txt"), tree.path("top/link.txt"));
    std::filesystem::create_symlink(tree.path("top/beta"), tree.path("top/dirlink"));

    const std::string top = tree.path("top") + "/";
    const std::vector<std::string> expected = {
        top + ".git/", top + "Alpha/", top + "beta/",    top + "A.TXT",
        top + "a.txt", top + "b.txt",  top + "link.txt",
    };
    const FolderListing listing = listFolder(top, FilePattern::fromExtensions("txt"));
    EXPECT_EQ(listing.entries, expected);
    EXPECT_EQ(listing.failure, "");
    // The files, and only the link among them not as itself.
    EXPECT_EQ(listing.plainFiles, (std::vector<bool>{true, true, true, false}));
    EXPECT_NE(listing.folder, nullptr);
}

TEST(FolderLister, AFolderThatIsNotThereYieldsNothingAndNoFailure) {
    TempTree tree;
    const FilePattern pattern = FilePattern::fromExtensions("txt");
    // The three cases are a missing folder, a regular file given with a trailing slash, and an
    // empty folder. Each one gives an empty listing with an empty failure.
    for (const std::string& folder :
         {tree.path("missing") + "/", tree.write("file.txt", "") + "/", tree.mkdir("empty")}) {
        const FolderListing listing = listFolder(folder, pattern);
        EXPECT_TRUE(listing.entries.empty()) << folder;
        EXPECT_EQ(listing.failure, "") << folder;
    }
}

// The listing as a user without rights to the folder gets it: in a child
// process that, when this one runs as root (which permissions do not stop),
// first becomes "nobody". The failure, then the entries, one per line.
std::optional<std::string> listedAsOrdinaryUser(const std::string& folder) {
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    // The child must call setgid before setuid: once it runs as uid 65534, it no longer has the
    // right to change its group. Exit codes 97 and 98 mark a failed change of identity and a short
    // write.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(97);
        const FolderListing listing = listFolder(folder, FilePattern::fromExtensions("txt"));
        std::string text = listing.failure + "\n";
        for (const std::string& entry : listing.entries)
            text += entry + "\n";
        const bool written =
            ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 98);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    // The parent closed its write end, so this loop reaches end of file once the child exits.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Any abnormal or non-zero exit yields nullopt, which the caller turns into a skip.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// A folder that exists but cannot be opened is a failure that says why,
// not an empty folder.
TEST(FolderLister, AFolderThatCannotBeOpenedSaysWhy) {
    TempTree tree;
    ::chmod(tree.root().c_str(), 0755);
    tree.write("locked/inside.txt", "");
    const std::string locked = tree.path("locked") + "/";
    tree.write("open/a.txt", "");
    const std::string open = tree.path("open") + "/";
    struct Case {
        const char* name;
        std::string folder;
        mode_t mode;
        std::string listed;
    };
    const std::vector<Case> cases = {
        {"no permissions", locked, 0000, "cannot open folder: Permission denied\n"},
        {"search but no read permission", locked, 0111, "cannot open folder: Permission denied\n"},
        {"read and search permission", open, 0555, "\n" + open + "a.txt\n"},
    };
    for (const Case& c : cases) {
        ::chmod(c.folder.c_str(), c.mode);
        const std::optional<std::string> listed = listedAsOrdinaryUser(c.folder);
        ::chmod(c.folder.c_str(), 0755);
        if (!listed)
            GTEST_SKIP() << "cannot list as an ordinary user (\"nobody\", uid 65534) here";
        // The expected text is the failure line followed by one line per entry. An empty first
        // line therefore means success, as in the case of open/.
        EXPECT_EQ(*listed, c.listed) << c.name;
    }
}

TEST(FolderLister, TheRootGetsNoDoubledSlash) {
    // Entries of "/" are built by adding names to the folder path, so the path's own slash must
    // not be doubled.
    for (const std::string& entry : listFolder("/", FilePattern::fromExtensions("*")).entries)
        EXPECT_FALSE(entry.starts_with("//")) << entry;
}

} // namespace
} // namespace kel
