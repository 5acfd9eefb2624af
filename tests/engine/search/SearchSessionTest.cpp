/*
 * Drives SearchSession through its public cycle: a SearchState holding the queue, options and the
 * processed and results lists goes into the constructor, start() checks it, and each step()
 * handles one queue entry. The tests then read back the queue, lists, counters and status line.
 * Folders are expanded into the queue, and files are scanned for addresses that are lower-cased
 * and kept once. Filtered finds, repeats and unreadable files each move their own counter. An
 * injected clock and an injected lister for the internet cache entry let elapsed time and cache
 * expansion be checked without real waiting or a real cache.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "search/SearchSession.h"

namespace kel {
namespace {

using test::TempTree;
using namespace std::chrono_literals;

// Copies the queue into a vector so EXPECT_EQ can compare it, in order, with a literal list.
std::vector<std::string> queueOf(const SearchSession& s) {
    return {s.state().queue.begin(), s.state().queue.end()};
}
std::vector<std::string> listOf(const IndexedList& list) {
    return {list.items().begin(), list.items().end()};
}

// Only the queue is set; every other member keeps what a default SearchState holds.
SearchState withQueue(std::vector<std::string> entries) {
    SearchState state;
    state.queue.assign(entries.begin(), entries.end());
    return state;
}

// Each step handles one entry, and the session stops itself once the queue is used up, so the loop
// ends after every queued entry, including those added by folder expansion.
void runToEnd(SearchSession& s) {
    while (s.isRunning())
        s.step();
}

// A refused start leaves the session idle; for the empty queue the counters are also not marked as
// shown, so nothing is displayed for a run that never began.
TEST(SearchSession, StartRefusesAnEmptyExtensionListOrQueue) {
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
    SearchSession session{SearchState{}};
    // With the flag set, the empty queue is accepted and the status line stays empty. The first
    // step finds nothing to take and ends the run.
    ASSERT_EQ(session.start(/*queueMayBeEmpty=*/true), SearchSession::StartResult::Started);
    EXPECT_TRUE(session.isRunning());
    EXPECT_EQ(session.statusLine(), "");
    session.step();
    EXPECT_FALSE(session.isRunning());
}

// Folder entries end in a slash. skip.bin has an extension outside the list, and the older file
// sits behind the folder so the test can see where the expansion lands.
TEST(SearchSession, ExpandsAFolderBehindTheOlderEntriesBreadthFirst) {
    TempTree tree;
    tree.write("top/b.txt", "b@b.zz");
    tree.write("top/a.txt", "a@a.zz");
    tree.write("top/sub2/x.txt", "");
    tree.write("top/Sub1/y.htm", "");
    tree.write("top/skip.bin", "n@n.zz");
    const std::string top = tree.path("top") + "/";
    const std::string older = tree.write("older.txt", "o@o.zz");

    SearchSession s(withQueue({top, older}));
    ASSERT_EQ(s.start(), SearchSession::StartResult::Started);
    s.step();
    // One step swaps the folder for its contents, put after older: subfolders first, then files,
    // each group in name order, and skip.bin is not queued at all.
    EXPECT_EQ(queueOf(s), (std::vector<std::string>{older, top + "Sub1/", top + "sub2/",
                                                    top + "a.txt", top + "b.txt"}));
    // Both counters follow the queue as it now stands: older plus the four entries from the
    // folder.
    EXPECT_EQ(s.counters().queued, 5);
    EXPECT_EQ(s.counters().total, 5);
    runToEnd(s);
    // Folders never reach the processed list. Each subfolder's file comes last because that
    // subfolder was expanded only when it reached the head of the queue.
    EXPECT_EQ(listOf(s.state().processed),
              (std::vector<std::string>{older, top + "a.txt", top + "b.txt", top + "Sub1/y.htm",
                                        top + "sub2/x.txt"}));
    // x.txt and y.htm are empty, so only the three written addresses are found, in the order their
    // files were read.
    EXPECT_EQ(listOf(s.state().results), (std::vector<std::string>{"o@o.zz", "a@a.zz", "b@b.zz"}));
    EXPECT_EQ(s.statusLine(), "Search Completed.");
    // A run that emptied its own queue leaves nothing to resume.
    EXPECT_FALSE(s.canResume());
}

TEST(SearchSession, ReadsAPathOnceButAPathInOtherLetterCaseAgain) {
    TempTree tree;
    const std::string file = tree.write("d/Mail.txt", "Jo@Cd.zz x jo@cd.ZZ");
    std::string otherCase = file;
    // "Mail.txt" is 8 bytes long, so size()-8 points at its M, and the 4 bytes replaced there
    // spell "Mail". The result is the same path with only those letters changed.
    otherCase.replace(otherCase.size() - 8, 4, "MAIL");
    SearchSession s(withQueue({file, tree.path("d") + "/", file, otherCase}));
    s.start();
    runToEnd(s);
    // The second copy of file and the copy found again by expanding d/ are both skipped because
    // the exact path was already seen. The upper-case path differs byte for byte, so it is taken
    // again.
    EXPECT_EQ(listOf(s.state().processed), (std::vector<std::string>{file, otherCase}));
    // Both spellings inside the file lower-case to one address, giving one result and one
    // duplicate.
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"jo@cd.zz"});
    EXPECT_EQ(s.counters().duplicates, 1); // the repeat inside the file; the other case is missing
}

TEST(SearchSession, CountsDuplicatesAndFilteredFinds) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "x@keep.zz y@drop.zz\r\nx@keep.zz\r\n");
    const std::string b = tree.write("b.txt", "X@KEEP.ZZ z@keep.zz y@drop.zz");
    SearchState state = withQueue({a, b});
    // The RemoveDomains slot of the filters array holds the domain text that is to be dropped.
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

// Four kinds of entry: a readable file, a path that does not exist, a file whose name starts with
// a dot, and a link to a file whose read fails.
TEST(SearchSession, AMissingOrUnreadableFileIsRecordedButNotRead) {
    TempTree tree;
    const std::string good = tree.write("good.txt", "g@g.zz");
    const std::string missing = tree.path("gone.txt");
    const std::string hidden = tree.write(".hidden.txt", "h@h.zz");
    const std::string bad = tree.path("bad.txt");
    std::filesystem::create_symlink("/proc/self/mem", bad);
    SearchSession s(withQueue({good, missing, hidden, bad}));
    s.start();
    s.step();
    // The first step reads only good.txt and moves the processed counter to 1.
    EXPECT_EQ(s.counters().processed, 1);
    runToEnd(s);
    EXPECT_EQ(listOf(s.state().processed), (std::vector<std::string>{good, missing, hidden, bad}));
    EXPECT_EQ(s.counters().processed, 1); // only files that were read move it
    // Of the three skipped entries, only the link whose read fails moves this counter.
    EXPECT_EQ(s.counters().unreadable, 1);
    // The hidden file's address is never found, so a name starting with a dot is recorded but not
    // read.
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"g@g.zz"});
}

TEST(SearchSession, StatusLineShowsTheFirst84CharactersOfTheEntry) {
    const std::string longEntry = "/" + std::string(99, 'p');
    // A 100-byte entry is cut to its first 84 bytes after the "Searching " prefix.
    EXPECT_EQ(SearchSession::statusFor(longEntry), "Searching " + longEntry.substr(0, 84));
    const std::string utf8 = "/" + std::string(82, 'p') + "\xC3\xA9\xC3\xA9";
    // For the text built as UTF-8, the expected cut is one byte longer than 84, so the status ends
    // on a whole character rather than at a plain byte count.
    EXPECT_EQ(SearchSession::statusFor(utf8), "Searching " + utf8.substr(0, 85));
    EXPECT_EQ(SearchSession::statusFor("/short"), "Searching /short");
}

// The third constructor argument replaces the cache lister. It gets the extensions text, a
// stop-flag pointer and a list, and returns the paths that take the cache entry's place.
TEST(SearchSession, TheInternetCacheEntryAppendsTheListedFilesAndGoes) {
    TempTree tree;
    const std::string cached = tree.write("cache/index[1].htm", "c@c.zz");
    std::string askedFor;
    SearchState state = withQueue({std::string(kInternetCacheEntry), tree.write("q.txt", "")});
    state.options.extensions = "htm, txt";
    SearchSession s(state, {},
                    [&](std::string_view extensions, const std::atomic<bool>*,
                        const std::vector<std::string>&) {
                        askedFor = extensions;
                        return std::vector<std::string>{cached};
                    });
    s.start();
    s.step();
    // The lister receives the options' extension text exactly as stored, commas and spaces
    // included.
    EXPECT_EQ(askedFor, "htm, txt");
    // The cache entry leaves the queue, and the file it listed goes to the end, behind q.txt.
    EXPECT_EQ(queueOf(s), (std::vector<std::string>{tree.path("q.txt"), cached}));
    runToEnd(s);
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"c@c.zz"});
}

TEST(SearchSession, StopAfterOnlyAFolderWasExpandedOffersNoResume) {
    TempTree tree;
    tree.write("d/a.txt", "a@a.zz");
    SearchSession s(withQueue({tree.path("d") + "/"}));
    s.start();
    // This single step only expands d/ into d/a.txt; no file has been read yet.
    s.step();
    s.finish();
    // With nothing read since the start, stopping offers no resume even though a.txt is still
    // queued.
    EXPECT_FALSE(s.canResume());
    EXPECT_EQ(s.statusLine(), "Search Completed.");
    // Resume-style restart goes on with the queue as it stands.
    ASSERT_EQ(s.start(), SearchSession::StartResult::Started);
    runToEnd(s);
    EXPECT_EQ(listOf(s.state().results), std::vector<std::string>{"a@a.zz"});
}

TEST(SearchSession, ElapsedTimeCountsWholeSecondsFromTheStart) {
    SearchCounters::TimePoint now{};
    TempTree tree;
    // The second constructor argument is the clock, so elapsed time moves only when the test moves
    // now.
    SearchSession s(withQueue({tree.write("a.txt", "")}), [&] { return now; });
    s.start();
    EXPECT_EQ(s.counters().elapsed, "0 Second");
    now += 1500ms;
    s.updateElapsed();
    // 1500 ms shows as 1, so part-seconds are dropped.
    EXPECT_EQ(s.counters().elapsed, "1 Seconds");
    now += 2600ms;
    // The first step reads a.txt, and the second finds the queue empty and ends the run. The end
    // refreshes elapsed to 4100 ms, shown as 4, and sets lastChange to the clock's value.
    s.step();
    s.step();
    EXPECT_FALSE(s.isRunning());
    EXPECT_EQ(s.counters().elapsed, "4 Seconds");
    EXPECT_EQ(s.counters().lastChange, now);
}

TEST(SearchSession, AResumedRunStartsItsCountersAgainButKeepsTheLists) {
    TempTree tree;
    SearchState state = withQueue({tree.write("b.txt", "a@a.zz")});
    // results already hold the address that b.txt contains, as a state from an earlier run would.
    state.results.append("a@a.zz");
    state.processed.append(tree.path("old.txt"));
    SearchSession s(state);
    s.start();
    // start() zeroes the counters even though the lists carry entries from before.
    EXPECT_EQ(s.counters().found, 0);
    runToEnd(s);
    // The address in b.txt matches the kept result, so it counts as a duplicate, found stays 0,
    // and the list does not grow.
    EXPECT_EQ(s.counters().duplicates, 1);
    EXPECT_EQ(s.counters().found, 0);
    EXPECT_EQ(s.state().results.size(), 1U);
}

TEST(SearchSession, ScanLineRecordsWhatOneLineHolds) {
    // A default session with no queue is enough here, because scanLine works on the text it is
    // given.
    SearchSession s;
    // The mailto: prefix is not kept, the capitalised address folds into the lower-case one, and
    // x@y is not taken.
    s.scanLine("mailto:Jo@Cd.ZZ and jo@cd.zz, x@y");
    s.scanLine("");
    s.scanLine("jo+x@cd.zz");
    // The plus sign is kept as part of the address.
    EXPECT_EQ(listOf(s.state().results), (std::vector<std::string>{"jo@cd.zz", "jo+x@cd.zz"}));
    EXPECT_EQ(s.counters().duplicates, 1);
    EXPECT_EQ(s.counters().found, 2);
}

} // namespace
} // namespace kel
