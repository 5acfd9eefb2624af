// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SearchSession.h"

#include "TempTree.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel {
namespace {

using test::TempTree;
using namespace std::chrono_literals;

// Copies the pending queue in order so a test can compare it as a plain vector.
std::vector<std::string> queueOf(const SearchSession& s) {
    return {s.state().queue.begin(), s.state().queue.end()};
}
std::vector<std::string> listOf(const IndexedList& list) {
    return {list.begin(), list.end()};
}

// Builds a state that differs from a default-constructed one only in its queue, so every test run
// uses the default options; the tests below rely on those defaults reading .txt and .htm files and
// skipping .bin ones.
SearchState withQueue(std::vector<std::string> entries) {
    SearchState state;
    state.queue.assign(entries.begin(), entries.end());
    return state;
}

// Each step handles at most one queue entry, so this loops until the session reports it has
// stopped by itself.
void runToEnd(SearchSession& s) {
    while (s.isRunning())
        s.step();
}

TEST(SearchSession, StartRefusesAnEmptyExtensionListOrQueue) {
    // The extension check comes from a state that otherwise could start, while the
    // default-constructed state has nothing queued; a refused start leaves the session stopped and
    // its counters not shown.
    SearchState noExtensions = SearchState::initial();
    noExtensions.options.extensions.clear();
    EXPECT_EQ(SearchSession(noExtensions).start(), SearchSession::StartResult::NoExtensions);
    SearchSession emptyQueue{SearchState{}};
    EXPECT_EQ(emptyQueue.start(), SearchSession::StartResult::EmptyQueue);
    EXPECT_FALSE(emptyQueue.isRunning());
    EXPECT_FALSE(emptyQueue.counters().shown);
}

// A run fed only by standard input or a pipe has nothing queued.
TEST(SearchSession, ARunMayStartWithAnEmptyQueueWhenAskedTo) {
    // With queueMayBeEmpty the start succeeds and the status line stays empty; the first step
    // finds nothing to do and ends the run.
    SearchSession session{SearchState{}};
    ASSERT_EQ(session.start(/*queueMayBeEmpty=*/true), SearchSession::StartResult::Started);
    EXPECT_TRUE(session.isRunning());
    EXPECT_EQ(session.statusLine(), "");
    session.step();
    EXPECT_FALSE(session.isRunning());
}

TEST(SearchSession, ExpandsAFolderBehindTheOlderEntriesBreadthFirst) {
    TempTree tree;
    tree.write("top/b.txt", "b@b.zz");
    tree.write("top/a.txt", "a@a.zz");
    tree.write("top/sub2/x.txt", "");
    tree.write("top/Sub1/y.htm", "");
    tree.write("top/skip.bin", "n@n.zz");
    const std::string top = tree.path("top") + "/";
    const std::string older = tree.write("older.txt", "o@o.zz");

    // The folder entry is first, so the first step expands it while the older file is still
    // waiting.
    SearchSession s(withQueue({top, older}));
    ASSERT_EQ(s.start(), SearchSession::StartResult::Started);
    s.step();
    // The expansion goes to the back: subfolders come before files, each group in byte order, so
    // "Sub1/" sorts before "sub2/", and skip.bin is left out by its extension.
    EXPECT_EQ(queueOf(s), (std::vector<std::string>{older, top + "Sub1/", top + "sub2/",
                                                    top + "a.txt", top + "b.txt"}));
    EXPECT_EQ(s.counters().queued, 5);
    EXPECT_EQ(s.counters().total, 5);
    runToEnd(s);
    // Files are read before the subfolders queued with them are expanded, which puts y.htm and
    // x.txt last; results keep the order in which the addresses were first found.
    EXPECT_EQ(listOf(s.state().processed),
              (std::vector<std::string>{older, top + "a.txt", top + "b.txt", top + "Sub1/y.htm",
                                        top + "sub2/x.txt"}));
    EXPECT_EQ(listOf(s.state().results), (std::vector<std::string>{"o@o.zz", "a@a.zz", "b@b.zz"}));
    EXPECT_EQ(s.statusLine(), "Search Completed.");
    EXPECT_FALSE(s.canResume());
}

TEST(SearchSession, ReadsAPathOnceButAPathInOtherLetterCaseAgain) {
    TempTree tree;
    const std::string file = tree.write("d/Mail.txt", "Jo@Cd.zz x jo@cd.ZZ");
    std::string otherCase = file;
    // "Mail.txt" is the last 8 bytes, so this turns "Mail" into "MAIL" and leaves the rest of the
    // path alone.
    otherCase.replace(otherCase.size() - 8, 4, "MAIL");
    // Both a repeated path and the enclosing folder would reach the same file again; only the
    // first read counts, while the path in other case is a different entry.
    SearchSession s(withQueue({file, tree.path("d") + "/", file, otherCase}));
    s.start();
    runToEnd(s);
    EXPECT_EQ(listOf(s.state().processed), (std::vector<std::string>{file, otherCase}));
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"jo@cd.zz"});
    EXPECT_EQ(s.counters().duplicates, 1); // the repeat inside the file; the other case is missing
}

TEST(SearchSession, CountsDuplicatesAndFilteredFinds) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "x@keep.zz y@drop.zz\r\nx@keep.zz\r\n");
    const std::string b = tree.write("b.txt", "X@KEEP.ZZ z@keep.zz y@drop.zz");
    SearchState state = withQueue({a, b});
    state.options.filters[ResultFilters::RemoveDomains] = "drop.zz";
    SearchSession s(state);
    s.start();
    runToEnd(s);
    EXPECT_EQ(listOf(s.state().results), (std::vector<std::string>{"x@keep.zz", "z@keep.zz"}));
    EXPECT_EQ(s.counters().found, 2);
    EXPECT_EQ(s.counters().duplicates, 2);
    EXPECT_EQ(s.counters().filtered, 2);
    EXPECT_EQ(s.counters().processed, 2);
}

TEST(SearchSession, AMissingOrUnreadableFileIsRecordedButNotRead) {
    TempTree tree;
    const std::string good = tree.write("good.txt", "g@g.zz");
    const std::string missing = tree.path("gone.txt");
    const std::string hidden = tree.write(".hidden.txt", "h@h.zz");
    const std::string bad = tree.path("bad.txt");
    std::filesystem::create_symlink("/proc/self/mem", bad);
    SearchSession s(withQueue({good, missing, hidden, bad}));
    s.start();
    // The good file is first in the queue, so a single step has already read it.
    s.step();
    EXPECT_EQ(s.counters().processed, 1);
    runToEnd(s);
    // Every entry reaches the processed list, even one that could not be opened or was skipped as
    // hidden; of the three that were not read, only the symlink into /proc counts as unreadable.
    EXPECT_EQ(listOf(s.state().processed), (std::vector<std::string>{good, missing, hidden, bad}));
    EXPECT_EQ(s.counters().processed, 1); // only files that were read move it
    EXPECT_EQ(s.counters().unreadable, 1);
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"g@g.zz"});
}

// Folders of long names, one in the other, each holding a file; the paths
// of the files, top down. Built relative to open folders, as no path beyond
// PATH_MAX can be given to the system.
std::vector<std::string> buildDeepTree(const std::string& top, int levels) {
    // Each level adds a 201-byte component, so a few levels are enough to pass PATH_MAX.
    const std::string name(200, 'd');
    std::vector<std::string> files;
    std::string path = top;
    // If the top cannot be opened or a folder cannot be made and opened, fd becomes negative and
    // the loop stops early, leaving fewer files.
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < levels && fd >= 0; ++i) {
        ::mkdirat(fd, name.c_str(), 0700);
        const int inner = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = inner;
        path += "/" + name;
        const int file = ::openat(fd, "f.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        // The line is 10 bytes including its newline; every file holds the same address.
        EXPECT_EQ(::write(file, "a@deep.zz\n", 10), 10);
        ::close(file);
        files.push_back(path + "/f.txt");
    }
    if (fd >= 0)
        ::close(fd);
    return files;
}

// What the temporary folder's own removal cannot reach: paths beyond PATH_MAX.
void removeDeepTree(int parent, const char* name) {
    // O_NOFOLLOW keeps the walk from leaving the tree through a symlink; if the open fails,
    // fdopendir gets -1 and the final unlinkat is still tried.
    if (DIR* dir =
            ::fdopendir(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view entryName = entry->d_name;
            if (entryName == "." || entryName == "..")
                continue;
            // Entries are removed through the open folder's descriptor, so no full path is ever
            // built.
            if (entry->d_type == DT_DIR)
                removeDeepTree(::dirfd(dir), entry->d_name);
            else
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
        ::closedir(dir);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

TEST(SearchSession, FilesBeyondPathMaxCountAsUnreadable) {
    TempTree tree;
    const std::string top = tree.mkdir("top");
    // Folders on both sides of the limit: files at its edge, and folders
    // whose own paths are already too long.
    const std::vector<std::string> files = buildDeepTree(top, PATH_MAX / 200 + 3);
    const auto tooLong = std::count_if(files.begin(), files.end(),
                                       [](const std::string& f) { return f.size() >= PATH_MAX; });
    ASSERT_GE(tooLong, 2);
    ASSERT_LT(tooLong, static_cast<std::ptrdiff_t>(files.size()));
    SearchSession s(withQueue({top + "/"}));
    s.start();
    runToEnd(s);
    // Files whose paths are too long are still listed as processed but are counted as unreadable
    // instead of read.
    EXPECT_EQ(s.counters().unreadable, tooLong);
    EXPECT_EQ(s.counters().processed, static_cast<std::int64_t>(files.size()) - tooLong);
    for (const std::string& file : files)
        EXPECT_TRUE(s.state().processed.contains(file)) << file.size() << " bytes";
    // Every readable file holds the same address, so repeats leave a single result.
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"a@deep.zz"});
    const int topFd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Removes the folder from the first long component down, which the temporary tree's own
    // cleanup cannot reach.
    removeDeepTree(topFd, std::string(200, 'd').c_str());
    ::close(topFd);
}

TEST(SearchSession, StatusLineShowsTheFirst84CharactersOfTheEntry) {
    // A 100-byte entry is cut to its first 84 bytes.
    const std::string longEntry = "/" + std::string(99, 'p');
    EXPECT_EQ(SearchSession::statusFor(longEntry), "Searching " + longEntry.substr(0, 84));
    // "/" plus 82 letters is 83 bytes, so an 84-byte cut would split the first two-byte character;
    // the expected 85 bytes keep that character whole.
    const std::string utf8 = "/" + std::string(82, 'p') + "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(SearchSession::statusFor(utf8), "Searching " + utf8.substr(0, 85));
    EXPECT_EQ(SearchSession::statusFor("/short"), "Searching /short");
}

TEST(SearchSession, TheInternetCacheEntryAppendsTheListedFilesAndGoes) {
    TempTree tree;
    const std::string cached = tree.write("cache/index[1].htm", "c@c.zz");
    std::string askedFor;
    // The cache marker is taken off the queue and replaced by the files the callback lists, which
    // go after the entries that were already waiting.
    SearchState state = withQueue({std::string(kInternetCacheEntry), tree.write("q.txt", "")});
    state.options.extensions = "htm, txt";
    // The callback receives the extensions option exactly as written and answers with a single
    // cached file.
    SearchSession s(state, {},
                    [&](std::string_view extensions, const std::atomic<bool>*,
                        const std::vector<std::string>&) {
                        askedFor = extensions;
                        return std::vector<std::string>{cached};
                    });
    s.start();
    s.step();
    EXPECT_EQ(askedFor, "htm, txt");
    EXPECT_EQ(queueOf(s), (std::vector<std::string>{tree.path("q.txt"), cached}));
    runToEnd(s);
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"c@c.zz"});
}

TEST(SearchSession, StopAfterOnlyAFolderWasExpandedOffersNoResume) {
    TempTree tree;
    tree.write("d/a.txt", "a@a.zz");
    SearchSession s(withQueue({tree.path("d") + "/"}));
    s.start();
    // This step only expands the folder; with no file read yet, stopping leaves nothing to resume,
    // though the status still reads as completed.
    s.step();
    s.finish();
    EXPECT_FALSE(s.canResume());
    EXPECT_EQ(s.statusLine(), "Search Completed.");
    // Resume-style restart goes on with the queue as it stands.
    ASSERT_EQ(s.start(), SearchSession::StartResult::Started);
    runToEnd(s);
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"a@a.zz"});
}

TEST(SearchSession, AStopBeforeAnyEntryWasAppliedLeavesCountersAgreeingWithTheLists) {
    TempTree tree;
    SearchState state = withQueue({tree.write("a.txt", "a@a.zz"), tree.write("b.txt", "")});
    state.processed.append(tree.path("old.txt"));
    SearchSession s(std::move(state));
    s.start();
    // The queued counter is zero at start and is filled in only when the run stops: 2 entries
    // still queued plus 1 already processed make a total of 3.
    EXPECT_EQ(s.counters().queued, 0);
    s.finish();
    EXPECT_EQ(s.counters().queued, 2);
    EXPECT_EQ(s.counters().total, 3);
}

TEST(SearchSession, ElapsedTimeCountsWholeSecondsFromTheStart) {
    SearchCounters::TimePoint now{};
    TempTree tree;
    SearchSession s(withQueue({tree.write("a.txt", "")}), [&] { return now; });
    s.start();
    // Zero takes the singular word, any other count the plural, even 1.
    EXPECT_EQ(s.counters().elapsed, "0 Second");
    now += 1500ms;
    // 1.5 s is floored to 1 s.
    s.updateElapsed();
    EXPECT_EQ(s.counters().elapsed, "1 Seconds");
    now += 2600ms;
    // The first step reads a.txt and the second finds the queue empty and stops; 4.1 s total is
    // floored to 4, and the stop records the clock reading as the last change.
    s.step();
    s.step();
    EXPECT_FALSE(s.isRunning());
    EXPECT_EQ(s.counters().elapsed, "4 Seconds");
    EXPECT_EQ(s.counters().lastChange, now);
}

TEST(SearchSession, AResumedRunStartsItsCountersAgainButKeepsTheLists) {
    TempTree tree;
    SearchState state = withQueue({tree.write("b.txt", "a@a.zz")});
    state.results.append("a@a.zz");
    state.processed.append(tree.path("old.txt"));
    SearchSession s(state);
    // Counters start again at zero on every start, while the results and processed lists carry
    // over.
    s.start();
    EXPECT_EQ(s.counters().found, 0);
    runToEnd(s);
    EXPECT_EQ(s.counters().duplicates, 1);
    EXPECT_EQ(s.counters().found, 0);
    EXPECT_EQ(s.state().results.size(), 1U);
}

TEST(SearchSession, ScanLineRecordsWhatOneLineHolds) {
    SearchSession s;
    s.scanLine("mailto:Jo@Cd.ZZ and jo@cd.zz, x@y");
    s.scanLine("");
    s.scanLine("jo+x@cd.zz");
    EXPECT_EQ(listOf(s.state().results), (std::vector<std::string>{"jo@cd.zz", "jo+x@cd.zz"}));
    EXPECT_EQ(s.counters().duplicates, 1);
    EXPECT_EQ(s.counters().found, 2);
}

} // namespace
} // namespace kel
